// The reader fuzzer on its own, built with AddressSanitizer and UBSan: the readers and the take
// block compiled with juce_core alone, so the instrumented build is small.
//     quillbeck_reader_fuzz [SECONDS [SEED]]
// Exit status 0 when every case passed; a sanitizer report ends it at once.

#include "files/AudioFileReader.h"
#include "fuzz/ReaderFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char* argv[])
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 60.0;
    const auto seed = (uint32_t) (argc > 2 ? std::strtoul (argv[2], nullptr, 10) : 20261217u);

    char folder[] = "/tmp/quillbeck-fuzz-XXXXXX";
    if (::mkdtemp (folder) == nullptr)
        return 2;

    std::vector<float> frames (2 * 4096);
    const auto report = ReaderFuzz::run (seed, seconds, 100000000, folder, [&] (const std::filesystem::path& file) {
        juce::String whyNot;
        auto reader = AudioFileReader::open (file, whyNot);
        if (reader == nullptr)
            return false;
        std::vector<float> interleaved ((size_t) reader->channels() * 4096);
        while (reader->readInterleaved (interleaved.data(), 4096) > 0)
        {
        }
        return ! reader->endedEarly();
    });
    std::filesystem::remove_all (folder);

    std::printf ("%d damaged files (seed %u, %.0f s): %d audio files still read, %d take blocks still read\n", report.cases,
                 seed, seconds, report.audioOpened, report.blocksTaken);
    for (const auto& accepted : report.silentlyAccepted)
        std::printf ("damaged take block read as whole: %s\n", accepted.c_str());
    std::printf ("%d passed, %d failed\n", report.cases - (int) report.silentlyAccepted.size(), (int) report.silentlyAccepted.size());
    return report.silentlyAccepted.empty() ? 0 : 1;
}
