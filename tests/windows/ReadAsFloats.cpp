// Writes the samples of audio files as the app reads them (AudioFileReader: what LOAD and the
// converter get), as raw 32-bit floats in the file's own channels, one output per input:
//
//   quillbeck_read_as_floats <output folder> <audio file>...
//
// The Windows build's converter test runs this program of both builds on the same files: the
// decoders must give the same floats, not only the same bytes after the 8-bit quantisation
// (which hides a last-bit difference in all but the sample that lands on a rounding boundary).
#include "files/AudioFileReader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: quillbeck_read_as_floats <output folder> <audio file>...\n");
        return 2;
    }
    const std::filesystem::path folder (argv[1]);
    for (int i = 2; i < argc; ++i)
    {
        const std::filesystem::path input (argv[i]);
        juce::String whyNot;
        auto reader = AudioFileReader::open (input, whyNot);
        if (reader == nullptr)
        {
            std::fprintf (stderr, "%s: %s\n", argv[i], whyNot.toRawUTF8());
            return 1;
        }
        std::vector<float> frames (4096 * (size_t) reader->channels());
        std::ofstream out (folder / (input.filename().string() + ".f32"), std::ios::binary);
        juce::int64 read = 0;
        for (int got; (got = reader->readInterleaved (frames.data(), 4096)) > 0; read += got)
            out.write (reinterpret_cast<const char*> (frames.data()),
                       (std::streamsize) (got * reader->channels() * sizeof (float)));
        if (! out)
        {
            std::fprintf (stderr, "%s: cannot write its floats\n", argv[i]);
            return 1;
        }
        std::printf ("%s: %g Hz, %d channels, %lld frames\n", argv[i], reader->sampleRate(), reader->channels(),
                     (long long) read);
    }
    return 0;
}
