// 8-bit PCM WAV, the format modern trackers and hardware samplers load first: unsigned bytes (as
// WAV stores 8-bit data), mono, at the take's rate, with a "smpl" chunk for the loop and the note
// (written by libsndfile from its instrument data).

#include "files/SampleFileWriter.h"

#include "files/IffImage.h"
#include "files/SafeFileWrite.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace SampleFileWriter
{
namespace
{
/** A file in memory for libsndfile's virtual I/O, written at any offset as a file is. */
struct MemoryImage
{
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
    bool failed = false; // out of memory

    static SF_VIRTUAL_IO* callbacks() noexcept
    {
        static SF_VIRTUAL_IO io {
            [] (void* self) { return (sf_count_t) static_cast<MemoryImage*> (self)->bytes.size(); },
            [] (sf_count_t offset, int whence, void* self) { return static_cast<MemoryImage*> (self)->seek (offset, whence); },
            [] (void* destination, sf_count_t count, void* self) { return static_cast<MemoryImage*> (self)->read (destination, count); },
            [] (const void* source, sf_count_t count, void* self) { return static_cast<MemoryImage*> (self)->write (source, count); },
            [] (void* self) { return static_cast<MemoryImage*> (self)->position; },
        };
        return &io;
    }

    sf_count_t seek (sf_count_t offset, int whence) noexcept
    {
        const sf_count_t base = whence == SEEK_CUR ? position : whence == SEEK_END ? (sf_count_t) bytes.size() : 0;
        if (base + offset < 0)
            return -1;
        position = base + offset;
        return position;
    }

    sf_count_t read (void* destination, sf_count_t count) noexcept
    {
        const auto available = std::max<sf_count_t> (0, std::min (count, (sf_count_t) bytes.size() - position));
        if (available > 0)
            std::memcpy (destination, bytes.data() + position, (size_t) available);
        position += available;
        return available;
    }

    sf_count_t write (const void* source, sf_count_t count) noexcept
    {
        try
        {
            if ((size_t) (position + count) > bytes.size())
                bytes.resize ((size_t) (position + count));
        }
        catch (const std::bad_alloc&)
        {
            failed = true;
            return 0;
        }
        std::memcpy (bytes.data() + position, source, (size_t) count);
        position += count;
        return count;
    }
};
} // namespace

int midiNoteOf (int noteIndex) noexcept
{
    return 48 + juce::jlimit (0, 35, noteIndex); // C1 (the panel's lowest note) is MIDI 48
}

bool writeWav (const Destination& file, const Take& take, int* error)
{
    if (take.bytes == nullptr || take.count <= 0)
        return finishedWith (error, EINVAL);

    const auto body = bodyOf (take);
    std::vector<uint8_t> data ((size_t) body.length(), 128); // the padding byte is silence: 128
    for (int i = 0; i < body.count; ++i)
        data[(size_t) i] = (uint8_t) (take.bytes[i] + 128);
    if (body.zeroFirstWord)
        for (int i = 0; i < juce::jmin (2, body.length()); ++i)
            data[(size_t) i] = 128;

    // libsndfile writes the file into memory (it seeks back to finish the header), and the image
    // goes to the disk whole or not at all as every file does.
    MemoryImage image;
    SF_INFO info {};
    info.samplerate = juce::jmax (1, (int) IffImage::rateField (take.rate));
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* out = sf_open_virtual (MemoryImage::callbacks(), SFM_WRITE, &info, &image);
    if (out == nullptr)
        return finishedWith (error, image.failed ? ENOMEM : EIO);

    SF_INSTRUMENT instrument {};
    instrument.basenote = (char) midiNoteOf (take.note);
    instrument.velocity_lo = 0;
    instrument.velocity_hi = 127;
    instrument.key_lo = 0;
    instrument.key_hi = 127;
    if (body.repeat > 0)
    {
        instrument.loop_count = 1;
        instrument.loops[0].mode = SF_LOOP_FORWARD;
        instrument.loops[0].start = (unsigned) body.oneShot;
        instrument.loops[0].end = (unsigned) (body.oneShot + body.repeat); // one past the loop's last byte
        instrument.loops[0].count = 0;                                      // for ever
    }
    sf_command (out, SFC_SET_INSTRUMENT, &instrument, (int) sizeof (instrument));

    const auto written = sf_write_raw (out, data.data(), (sf_count_t) data.size());
    const bool whole = written == (sf_count_t) data.size() && sf_error (out) == SF_ERR_NO_ERROR;
    const bool closed = sf_close (out) == 0;
    if (! whole || ! closed || image.failed)
        return finishedWith (error, image.failed ? ENOMEM : EIO);
    return finishedWith (error, SafeFileWrite::write (file.path, image.bytes.data(), image.bytes.size(), take.flushToDisk, file.existing));
}
} // namespace SampleFileWriter
