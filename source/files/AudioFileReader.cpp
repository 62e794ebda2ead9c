#include "files/AudioFileReader.h"

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstring>

struct AudioFileReader::Handle
{
    SNDFILE* file = nullptr;
    ~Handle()
    {
        if (file != nullptr)
            sf_close (file);
    }
};

AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::open (const juce::File& source, juce::String& whyNot)
{
    if (source.isDirectory())
    {
        whyNot = "A FOLDER, NOT A FILE";
        return {};
    }
    if (! source.existsAsFile())
    {
        whyNot = "NO SUCH FILE";
        return {};
    }
    if (source.getSize() == 0)
    {
        whyNot = "EMPTY FILE";
        return {};
    }

    SF_INFO info {};
    errno = 0;
    auto handle = std::make_unique<Handle>();
    handle->file = sf_open (source.getFullPathName().toRawUTF8(), SFM_READ, &info);
    if (handle->file == nullptr)
    {
        const int systemError = errno;
        switch (sf_error (nullptr))
        {
            case SF_ERR_UNRECOGNISED_FORMAT: whyNot = "NOT AN AUDIO FILE"; break;
            case SF_ERR_UNSUPPORTED_ENCODING: whyNot = "UNSUPPORTED ENCODING"; break;
            case SF_ERR_MALFORMED_FILE: whyNot = "DAMAGED AUDIO FILE"; break;
            default:
                whyNot = systemError == EACCES ? juce::String ("NO PERMISSION")
                                               : "" + juce::String (sf_strerror (nullptr)).toUpperCase();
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

int AudioFileReader::read (float* left, float* right, int count)
{
    if (count <= 0)
        return 0;
    const auto needed = (size_t) count * (size_t) channelCount;
    if (interleaved.size() < needed)
        interleaved.resize (needed);

    const auto got = (int) sf_readf_float (handle->file, interleaved.data(), count);
    const float* in = interleaved.data();
    if (floatSamples)
    {
        bool finite = true;
        for (size_t i = 0; i < (size_t) got * (size_t) channelCount; ++i)
            finite = finite && std::isfinite (in[i]);
        nonFinite = nonFinite || ! finite;
    }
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
