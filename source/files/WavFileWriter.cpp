// 8-bit PCM WAV, the format modern trackers and hardware samplers load first: unsigned bytes (as
// WAV stores 8-bit data), mono, at the take's rate, with a "smpl" chunk for the loop and the note
// (written by libsndfile from its instrument data).

#include "files/SampleFileWriter.h"

#include "files/IffImage.h"
#include "files/SafeFileWrite.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace SampleFileWriter
{
int midiNoteOf (int noteIndex) noexcept
{
    return 48 + juce::jlimit (0, 35, noteIndex); // C1 (the panel's lowest note) is MIDI 48
}

bool writeWav (const juce::File& file, const Take& take, int* error)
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

    // Written beside the file and renamed over it, so a failed write leaves what was there.
    const auto temporary = SafeFileWrite::temporaryFor (file);
    SF_INFO info {};
    info.samplerate = juce::jmax (1, (int) IffImage::rateField (take.rate));
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    errno = 0;
    SNDFILE* out = sf_open (temporary.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    if (out == nullptr)
        return finishedWith (error, errno != 0 ? errno : EIO);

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

    errno = 0;
    const auto written = sf_write_raw (out, data.data(), (sf_count_t) data.size());
    if (take.flushToDisk)
        sf_write_sync (out);
    const bool whole = written == (sf_count_t) data.size() && sf_error (out) == SF_ERR_NO_ERROR;
    const bool closed = sf_close (out) == 0;
    const int writeError = errno;
    // What libsndfile wrote must be all there (a full disk can cut the file short without its
    // calls failing): read back, it has every frame and a header that fits the file.
    bool complete = whole && closed;
    if (complete)
    {
        SF_INFO readBack {};
        SNDFILE* in = sf_open (temporary.getFullPathName().toRawUTF8(), SFM_READ, &readBack);
        char log[2048] {};
        if (in != nullptr)
            sf_command (in, SFC_GET_LOG_INFO, log, (int) sizeof (log) - 1);
        complete = in != nullptr && readBack.frames == (sf_count_t) data.size() && std::strstr (log, "(should be") == nullptr;
        if (in != nullptr)
            sf_close (in);
    }
    // A file cut short without a failing call is what a full disk does.
    int problem = complete ? 0 : (writeError != 0 ? writeError : ENOSPC);
    if (problem == 0)
    {
        errno = 0;
        if (! temporary.moveFileTo (file))
            problem = errno != 0 ? errno : EIO;
    }
    if (problem != 0)
        temporary.deleteFile();
    return finishedWith (error, problem);
}
} // namespace SampleFileWriter
