// The floor of the converter benchmark: libsndfile alone decoding the same files to floats, one
// after the other, as the converter's reader does (blocks of 4096 frames), and nothing else.
//
//   quillbeck_decode_floor FILE...     prints the seconds it took

#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <vector>

int main (int argc, char* argv[])
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<float> block;
    double sum = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        SF_INFO info {};
        SNDFILE* file = sf_open (argv[i], SFM_READ, &info);
        if (file == nullptr)
        {
            std::fprintf (stderr, "%s: %s\n", argv[i], sf_strerror (nullptr));
            return 1;
        }
        block.resize ((size_t) 4096 * (size_t) info.channels);
        for (sf_count_t got; (got = sf_readf_float (file, block.data(), 4096)) > 0;)
            sum += block[0];
        sf_close (file);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf ("%.3f\n", elapsed.count());
    return sum == 12345.678 ? 2 : 0; // keeps the reads from being optimised away
}
