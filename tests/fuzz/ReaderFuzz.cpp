/*
 * Makes valid audio files and take blocks, damages copies of them and counts what the readers
 * still accept. run builds the seeds once, then gives each case its own generator, lets mutate
 * damage one seed and sends the result down one of two paths. A take block is parsed in memory and
 * must serialise back to the bytes that were read; an audio file is written to scratch and handed
 * to the readAudio callback. Audio cases are just counted, so a reported failure comes from the
 * take block path.
 */
#include "fuzz/ReaderFuzz.h"

#include "amiga/AmigaRate.h"
#include "amiga/Dither.h"
#include "amiga/Quantiser.h"
#include "takes/TakeBlock.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

namespace ReaderFuzz
{
namespace
{
std::vector<uint8_t> readAll (const std::filesystem::path& file)
{
    std::ifstream in (file, std::ios::binary);
    // Stream buffer iterators take bytes unformatted, so whitespace values survive. A file that
    // did not open gives an empty vector.
    return { std::istreambuf_iterator<char> (in), {} };
}

void writeAll (const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    // Replaces what an earlier case left under the same name. The stream is flushed and closed on
    // return, before run passes the path to readAudio.
    std::ofstream out (file, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
}

/** A short file of a format: a chord that swells, in two channels. */
std::vector<uint8_t> soundFile (const std::filesystem::path& file, int format, int rate, int channels, int frames)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open (file.u8string().c_str(), SFM_WRITE, &info);
    // libsndfile refuses a format its build has no encoder for; the empty result tells makeSeeds
    // to leave that seed out.
    if (out == nullptr)
        return {};
    std::vector<float> samples ((size_t) frames * (size_t) channels);
    // Samples are interleaved: frame 10 of channel 1 in a stereo file lands at index 21. The
    // second channel has twice the frequency, and the level stays below 0.3, so no format clips.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[(size_t) (i * channels + c)] = (float) (0.3 * std::sin (0.05 * i * (c + 1)) * i / frames);
    sf_writef_float (out, samples.data(), frames);
    // Closing completes the header and flushes the encoder, so it has to come before the file is
    // read back.
    sf_close (out);
    return readAll (file);
}

// Serialises with TakeBlock::appendTo, the same call run uses for its round trip, so a seed has
// the form that check compares against.
std::vector<uint8_t> takeBlock (int size, int startPoint, TakeLoop loop, bool normalised, int endPoint = 0,
                                std::vector<TakeEdit> edits = {}, Sampling sampling = Sampling::hold, uint32_t ditherSeed = 0)
{
    auto recording = std::make_shared<TakeAsRecorded>();
    recording->sampling = sampling;
    recording->ditherSeed = ditherSeed;
    recording->note = 14;
    recording->fineTune = -3;
    // Derived from the note 14 and fine tune -3 stored just above; change these values together.
    recording->rate = AmigaRate::rateFor (14.0f, 1.0f, -3.0f);
    for (int i = 0; i < size; ++i)
    {
        const float level = (float) (0.7 * std::sin (0.1 * i));
        recording->levels.push_back (level);
        // Each byte comes from its own level, the recording's dither seed and the sample index,
        // which keeps levels and bytes the same length and in step.
        recording->bytes.push_back ((int8_t) Dither::toByte (level, ditherSeed, (uint32_t) i));
    }
    KeptTake take;
    take.recording = recording;
    take.startPoint = startPoint;
    take.loop = loop;
    take.normalised = normalised;
    take.endPoint = endPoint;
    take.edits = std::move (edits);
    juce::MemoryBlock block;
    TakeBlock::appendTo (block, take);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    // Copies the bytes out, because the block frees its memory on return.
    return { data, data + block.getSize() };
}
} // namespace

std::vector<Seed> makeSeeds (const std::filesystem::path& scratch)
{
    struct Format
    {
        const char* label;
        const char* extension;
        int format;
    };
    const Format formats[] = {
        { "wav 16", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 },   { "wav float", "wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT },
        { "wav ima", "wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM }, { "aiff 24", "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24 },
        { "au", "au", SF_FORMAT_AU | SF_FORMAT_PCM_16 },          { "caf", "caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 },
        { "flac", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16 },    { "ogg", "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS },
        { "opus", "opus", SF_FORMAT_OGG | SF_FORMAT_OPUS },       { "mp3", "mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III },
    };
    std::vector<Seed> seeds;
    for (const auto& f : formats)
    {
        // Opus encodes at a few fixed rates, and 22050 Hz is not among them. The codec bits are
        // compared because Vorbis shares the Ogg container.
        const bool opus = (f.format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS;
        auto bytes = soundFile (scratch / (std::string ("seed.") + f.extension), f.format, opus ? 48000 : 22050, 2, 3000);
        // A skipped format shifts the seeds after it, so which file a case number damages depends
        // on the libsndfile build. With all 15 seeds case 20 takes index 5, the caf file; without
        // mp3 it takes index 6, flac.
        if (! bytes.empty())
            seeds.push_back ({ f.label, std::move (bytes), false });
    }
    seeds.push_back ({ "take block", takeBlock (700, 3, TakeLoop { 100, 500 }, false), true });
    seeds.push_back ({ "take block normalised", takeBlock (64, 0, TakeLoop {}, true), true });
    seeds.push_back ({ "take block edited",
                       takeBlock (600, 10, TakeLoop { 100, 400 }, true, 500,
                                  { { TakeEdit::Kind::fadeIn, 10, 60 }, { TakeEdit::Kind::trim, 0, 0 },
                                    { TakeEdit::Kind::loopCrossfade, 100, 400, 20 }, { TakeEdit::Kind::tune, 0, 0, 0, -2 } }),
                       true });
    // Version 3: how the bytes were made, before the end point and edits.
    seeds.push_back ({ "take block clean", takeBlock (500, 0, TakeLoop {}, false, 0, {}, Sampling::clean), true });
    // Combines a dither seed with an end point and an edit; the other take blocks leave the dither
    // seed at 0.
    seeds.push_back ({ "take block dithered edited",
                       takeBlock (400, 5, TakeLoop { 50, 300 }, true, 350, { { TakeEdit::Kind::fadeOut, 300, 350 } }, Sampling::hold,
                                  Dither::takeSeed),
                       true });
    return seeds;
}

// Damages a copy, so the seed can be used again. The order and number of draws from random decide
// the result: an added draw changes what the same seed and case number produce. Plain modulo is
// used because the standard distributions may give different values in different libraries.
std::vector<uint8_t> mutate (const std::vector<uint8_t>& valid, std::mt19937& random)
{
    auto bytes = valid;
    // Uses the current size, which earlier damage may have changed, and avoids a modulo by zero
    // when nothing is left.
    const auto anywhere = [&] { return bytes.empty() ? (size_t) 0 : (size_t) (random() % bytes.size()); };
    // Damage close to the front hits the headers that decide how the rest is read.
    const auto nearFront = [&] { return bytes.empty() ? (size_t) 0 : (size_t) (random() % std::min<size_t> (bytes.size(), 96)); };
    const int kinds = 1 + (int) (random() % 3);
    // One to three kinds of damage pile up on the same bytes; a cut to nothing ends the loop
    // early.
    for (int k = 0; k < kinds && ! bytes.empty(); ++k)
    {
        switch (random() % 7)
        {
            case 0: // bits flipped
                // The same bit can be hit twice and so restored, which means the result may equal
                // the valid file. run allows for that.
                for (int n = 1 + (int) (random() % 8); n > 0; --n)
                    bytes[anywhere()] ^= (uint8_t) (1u << (random() % 8));
                break;
            case 1: // edge values in the header
            {
                static constexpr uint8_t edges[] = { 0x00, 0xff, 0x7f, 0x80, 0x01, 0xfe };
                for (int n = 1 + (int) (random() % 4); n > 0; --n)
                    bytes[nearFront()] = edges[random() % std::size (edges)];
                break;
            }
            case 2: // cut short
                // The new size is below the old one, so at least one byte goes, and possibly all
                // of them.
                bytes.resize (anywhere());
                break;
            case 3: // a 32-bit length field set to nonsense, either byte order
            {
                static constexpr uint32_t lengths[] = { 0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffff0, 44, 4096 };
                // Rounded down to a multiple of four, where header fields often lie: 95 becomes
                // 92. The loop below stops at the end of a file too short for all four bytes.
                const auto at = nearFront() & ~(size_t) 3;
                const auto value = lengths[random() % std::size (lengths)];
                for (size_t b = 0; b < 4 && at + b < bytes.size(); ++b)
                    bytes[at + b] = (uint8_t) (random() % 2 == 0 ? value >> (8 * b) : value >> (8 * (3 - b)));
                break;
            }
            case 4: // a piece repeated
            {
                const auto from = anywhere();
                const auto length = std::min<size_t> (bytes.size() - from, 1 + random() % 512);
                // Copied out first, since a vector may not insert a range of its own elements. The
                // length is at least 1, because from lies inside the bytes.
                const std::vector<uint8_t> piece (bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t) (from + length));
                bytes.insert (bytes.begin() + (std::ptrdiff_t) anywhere(), piece.begin(), piece.end());
                break;
            }
            case 5: // random bytes inserted
            {
                std::vector<uint8_t> noise (1 + random() % 64);
                for (auto& b : noise)
                    b = (uint8_t) random();
                bytes.insert (bytes.begin() + (std::ptrdiff_t) anywhere(), noise.begin(), noise.end());
                break;
            }
            default: // a stretch zeroed
            {
                // Zeroes 1 to 256 bytes without changing the size, stopping at the end: from 690
                // in 700 bytes, at most 10 are cleared.
                const auto from = anywhere();
                std::fill (bytes.begin() + (std::ptrdiff_t) from,
                           bytes.begin() + (std::ptrdiff_t) std::min (bytes.size(), from + 1 + random() % 256), 0);
                break;
            }
        }
    }
    return bytes;
}

Report run (uint32_t seed, double seconds, int maxCases, const std::filesystem::path& scratch,
            const std::function<bool (const std::filesystem::path&)>& readAudio)
{
    const auto seeds = makeSeeds (scratch);
    // The clock starts after the seeds are made. It is checked between cases, so a slow read can
    // run past the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    Report report;
    for (int n = 0; n < maxCases && std::chrono::steady_clock::now() < until; ++n)
    {
        // A fresh generator per case makes its damage independent of the cases before it. Case 5
        // of seed 100 uses generator 105, but starting a run at seed 105 would apply it to the
        // first seed file, so replay with the original seed.
        std::mt19937 random (seed + (uint32_t) n);
        const auto& valid = seeds[(size_t) n % seeds.size()];
        const auto damaged = mutate (valid.bytes, random);
        ++report.cases;
        if (valid.takeBlock)
        {
            const auto take = TakeBlock::read (damaged.data(), damaged.size());
            // Rejecting damage is the expected outcome and counts as a pass.
            if (! take.has_value())
                continue;
            ++report.blocksTaken;
            // A block that reads is a whole, sound block: written again, it is the same bytes.
            juce::MemoryBlock again;
            TakeBlock::appendTo (again, *take);
            const auto* data = static_cast<const uint8_t*> (again.getData());
            // Different bytes mean the reader accepted something it did not keep. The second test
            // excuses mutations that cancelled out and left the valid block.
            if (damaged != std::vector<uint8_t> (data, data + again.getSize()) && damaged != valid.bytes)
                report.silentlyAccepted.push_back (valid.label + ", case " + std::to_string (n));
            continue;
        }
        // Sixteen rotating numbers keep scratch small. The first word of the label serves as the
        // extension, so new audio labels must begin with one: case 17 of 15 seeds is "wav ima" and
        // becomes case.1.wav.
        const auto file = scratch / ("case." + std::to_string (n % 16) + "." + valid.label.substr (0, valid.label.find (' ')));
        writeAll (file, damaged);
        report.audioOpened += readAudio (file) ? 1 : 0;
    }
    return report;
}
} // namespace ReaderFuzz
