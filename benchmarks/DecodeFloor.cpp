// The floor of the converter benchmark: libsndfile alone decoding the same files to floats, one
// after the other in blocks of 4096 frames as the converter's reader asks for them, and nothing
// else. By default libsndfile opens and reads each file itself; with --large-reads it reads
// through the converter's own input (64 KB reads at the file's offsets), so the difference
// between the converter and this is the converter's own work.
//
//   quillbeck_decode_floor [--large-reads] FILE...     prints the seconds it took

#include "files/SndfileInput.h"

#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct DecodedFile
{
    std::unique_ptr<SndfileInput> input;
    SNDFILE* file = nullptr;
    ~DecodedFile()
    {
        if (file != nullptr)
            sf_close (file);
    }
};

bool open (DecodedFile& open, const char* path, bool largeReads, SF_INFO& info)
{
    if (! largeReads)
        return (open.file = sf_open (path, SFM_READ, &info)) != nullptr;
    Platform::OpenFile file;
    Platform::FileStatus status;
    if (Platform::openForReading (path, file) != 0 || Platform::statusOf (file, status) != 0)
        return false;
    open.input = std::make_unique<SndfileInput> (std::move (file), (sf_count_t) status.size);
    return (open.file = sf_open_virtual (SndfileInput::callbacks(), SFM_READ, &info, open.input.get())) != nullptr;
}
} // namespace

int main (int argc, char* argv[])
{
    const bool largeReads = argc > 1 && std::strcmp (argv[1], "--large-reads") == 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<float> block;
    double sum = 0.0;
    for (int i = largeReads ? 2 : 1; i < argc; ++i)
    {
        SF_INFO info {};
        DecodedFile file;
        if (! open (file, argv[i], largeReads, info))
        {
            std::fprintf (stderr, "%s: %s\n", argv[i], sf_strerror (nullptr));
            return 1;
        }
        block.resize ((size_t) 4096 * (size_t) info.channels);
        for (sf_count_t got; (got = sf_readf_float (file.file, block.data(), 4096)) > 0;)
            sum += block[0];
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf ("%.3f\n", elapsed.count());
    return sum == 12345.678 ? 2 : 0; // keeps the reads from being optimised away
}
