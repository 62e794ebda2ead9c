#include "files/AudioFileReader.h"

#include "files/DeclaredSound.h"
#include "files/FilePath.h"
#include "files/SndfileInput.h"
#include "platform/FileSystem.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

struct AudioFileReader::Handle
{
    std::unique_ptr<SndfileInput> input;
    SNDFILE* file = nullptr;
    ~Handle()
    {
        if (file != nullptr)
            sf_close (file); // before the input it reads from
    }
};

AudioFileReader::~AudioFileReader() = default;

namespace
{
juce::String rateProblem (double rate)
{
    return "sample rate " + juce::String ((juce::int64) std::llround (rate)) + " Hz (8 to 192 kHz)";
}

/** Whether an MP3 states its length: a Xing, Info or VBRI frame first (LAME and ffmpeg write
    one). Without it libsndfile estimates the length from the file's size and bit rate. */
bool mp3StatesItsLength (const uint8_t* bytes, int64_t available)
{
    int64_t at = 0;
    if (available >= 10 && std::memcmp (bytes, "ID3", 3) == 0)
        at = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f))
           + ((bytes[5] & 0x10) != 0 ? 10 : 0);
    for (; at + 1 < available && ! (bytes[at] == 0xff && (bytes[at + 1] & 0xe0) == 0xe0); ++at)
    {
    }
    const int64_t end = std::min (available, at + 200); // the tag sits after the side information
    for (int64_t i = at; i + 4 <= end; ++i)
        for (const char* tag : { "Xing", "Info", "VBRI" })
            if (std::memcmp (bytes + i, tag, 4) == 0)
                return true;
    return false;
}
} // namespace

std::unique_ptr<AudioFileReader> AudioFileReader::open (const juce::File& source, juce::String& whyNot)
{
    return open (pathOf (source), whyNot);
}

std::unique_ptr<AudioFileReader> AudioFileReader::open (const std::filesystem::path& source, juce::String& whyNot)
{
    // Never waited on, so that a pipe or a device named by mistake is refused.
    Platform::OpenFile file;
    if (const int error = Platform::openForReading (source, file); error != 0)
    {
        whyNot = error == EACCES ? juce::String ("no permission")
               : error == ENOENT ? juce::String ("no such file")
                                 : juce::String (std::strerror (error)).toLowerCase();
        return {};
    }
    auto handle = std::make_unique<Handle>();
    Platform::FileStatus status;
    const bool known = Platform::statusOf (file, status) == 0;
    handle->input = std::make_unique<SndfileInput> (std::move (file), known ? (sf_count_t) status.size : 0);
    if (known && status.folder)
    {
        whyNot = "a folder, not a file";
        return {};
    }
    if (! known || ! status.regular)
    {
        whyNot = "not an audio file";
        return {};
    }
    if (status.size == 0)
    {
        whyNot = "empty file";
        return {};
    }

    // The header as the format defines it, read apart from the decoder: libsndfile reads what
    // there is of a file cut short and says so only in its log.
    sf_count_t startBytes = 0;
    const uint8_t* const start = handle->input->start (startBytes);
    const auto declared = DeclaredSound::parse (start, std::min<int64_t> (startBytes, DeclaredSound::headerBytes));

    SF_INFO info {};
    int error = SF_ERR_NO_ERROR;
    {
        // libsndfile says why an open failed only in one number for the whole process: another
        // thread's open (the converter's workers) must not change it before it is read.
        static std::mutex opening;
        const std::lock_guard guard (opening);
        handle->file = sf_open_virtual (SndfileInput::callbacks(), SFM_READ, &info, handle->input.get());
        if (handle->file == nullptr)
            error = sf_error (nullptr);
    }
    if (handle->file == nullptr)
    {
        if (declared.has_value() && declared->sampleRate.has_value()
            && (*declared->sampleRate < lowestRate || *declared->sampleRate > highestRate))
            whyNot = rateProblem (*declared->sampleRate);
        else if (declared.has_value() && declared->isCutShort (status.size))
            whyNot = "the file is cut short";
        else if (error == SF_ERR_UNRECOGNISED_FORMAT)
            whyNot = "not an audio file";
        else if (error == SF_ERR_UNSUPPORTED_ENCODING)
            whyNot = "unsupported encoding";
        else
            whyNot = "damaged audio file"; // libsndfile's own words are about its structures
        return {};
    }
    if (info.frames <= 0 || info.channels <= 0)
    {
        whyNot = "no sound in the file";
        return {};
    }
    if (declared.has_value() && declared->isCutShort (status.size))
    {
        whyNot = "the file is cut short";
        return {};
    }
    if (info.samplerate < lowestRate || info.samplerate > highestRate)
    {
        whyNot = rateProblem (info.samplerate);
        return {};
    }

    std::unique_ptr<AudioFileReader> reader (new AudioFileReader());
    reader->handle = std::move (handle);
    reader->rate = (double) info.samplerate;
    reader->channelCount = info.channels;
    reader->frameCount = info.frames;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    reader->floatSamples = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    reader->lengthIsExact = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG
                         || mp3StatesItsLength (start, startBytes);
    return reader;
}

int AudioFileReader::readInterleaved (float* frames, int count)
{
    if (count <= 0)
        return 0;
    const auto got = (int) sf_readf_float (handle->file, frames, count);
    delivered += std::max (0, got);
    if ((got < count && delivered < frameCount && lengthIsExact) || sf_error (handle->file) != SF_ERR_NO_ERROR)
        stoppedEarly = true;
    if (floatSamples && got > 0)
    {
        bool finite = true;
        for (size_t i = 0; i < (size_t) got * (size_t) channelCount; ++i)
            finite = finite && std::isfinite (frames[i]);
        nonFinite = nonFinite || ! finite;
    }
    return juce::jmax (0, got);
}

int AudioFileReader::read (float* left, float* right, int count)
{
    if (count <= 0)
        return 0;
    const auto needed = (size_t) count * (size_t) channelCount;
    if (interleaved.size() < needed)
        interleaved.resize (needed);

    const int got = readInterleaved (interleaved.data(), count);
    const float* in = interleaved.data();
    if (channelCount == 1)
    {
        std::memcpy (left, in, (size_t) got * sizeof (float));
        std::memcpy (right, in, (size_t) got * sizeof (float));
        return got;
    }
    for (int i = 0; i < got; ++i, in += channelCount)
    {
        left[i] = in[0];
        right[i] = in[1];
    }
    return got;
}
