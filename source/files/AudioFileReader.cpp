#include "files/AudioFileReader.h"

#include "files/SndfileInput.h"

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::unique_ptr<AudioFileReader> AudioFileReader::open (const juce::File& source, juce::String& whyNot)
{
    // Non-blocking, so that a pipe or a device named by mistake is refused instead of waited on.
    const int fd = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        whyNot = errno == EACCES ? juce::String ("NO PERMISSION")
               : errno == ENOENT ? juce::String ("NO SUCH FILE")
                                 : juce::String (std::strerror (errno)).toUpperCase();
        return {};
    }
    auto handle = std::make_unique<Handle>();
    struct stat status {};
    const bool known = ::fstat (fd, &status) == 0;
    handle->input = std::make_unique<SndfileInput> (fd, known ? (sf_count_t) status.st_size : 0);
    if (known && S_ISDIR (status.st_mode))
    {
        whyNot = "A FOLDER, NOT A FILE";
        return {};
    }
    if (! known || ! S_ISREG (status.st_mode))
    {
        whyNot = "NOT AN AUDIO FILE";
        return {};
    }
    if (status.st_size == 0)
    {
        whyNot = "EMPTY FILE";
        return {};
    }

    SF_INFO info {};
    handle->file = sf_open_virtual (SndfileInput::callbacks(), SFM_READ, &info, handle->input.get());
    if (handle->file == nullptr)
    {
        switch (sf_error (nullptr))
        {
            case SF_ERR_UNRECOGNISED_FORMAT: whyNot = "NOT AN AUDIO FILE"; break;
            case SF_ERR_UNSUPPORTED_ENCODING: whyNot = "UNSUPPORTED ENCODING"; break;
            case SF_ERR_MALFORMED_FILE: whyNot = "DAMAGED AUDIO FILE"; break;
            default: whyNot = juce::String (sf_strerror (nullptr)).toUpperCase();
        }
        return {};
    }
    if (info.frames <= 0 || info.channels <= 0)
    {
        whyNot = "NO SOUND IN THE FILE";
        return {};
    }
    // libsndfile reads what there is of a file cut short and says so only in its log.
    char log[4096] {};
    sf_command (handle->file, SFC_GET_LOG_INFO, log, (int) sizeof (log) - 1);
    if (std::strstr (log, "(should be") != nullptr)
    {
        whyNot = "THE FILE IS CUT SHORT";
        return {};
    }
    if (info.samplerate < lowestRate || info.samplerate > highestRate)
    {
        whyNot = "SAMPLE RATE " + juce::String (info.samplerate) + " HZ (8 TO 192 KHZ)";
        return {};
    }

    std::unique_ptr<AudioFileReader> reader (new AudioFileReader());
    reader->handle = std::move (handle);
    reader->rate = (double) info.samplerate;
    reader->channelCount = info.channels;
    reader->frameCount = info.frames;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    reader->floatSamples = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    return reader;
}

int AudioFileReader::readInterleaved (float* frames, int count)
{
    if (count <= 0)
        return 0;
    const auto got = (int) sf_readf_float (handle->file, frames, count);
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
