#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <memory>
#include <vector>

/** An audio file read as the live input takes it: frames of two channels, a mono file as the
    same signal on both, a file of more channels as its channels 0 and 1 (as a device with more
    inputs than two is taken). Reads every format libsndfile reads (WAV, AIFF, FLAC, Ogg Vorbis,
    Opus, MP3 and more), as 32-bit floats (float files keep their values, NaN and infinities
    included; the capture chain deals with them as with a live input). Any thread, one at a time. */
class AudioFileReader
{
public:
    static constexpr double lowestRate = 8000.0;
    static constexpr double highestRate = 192000.0;

    ~AudioFileReader();

    /** Opens a file by its path as the system spells it (bytes on Linux); on failure nothing,
        and why, as a phrase ("not an audio file", "sample rate 4000 Hz (8 to 192 kHz)"). A
        file whose header promises more sound than the file holds (cut short) is refused. */
    static std::unique_ptr<AudioFileReader> open (const std::filesystem::path&, juce::String& whyNot);
    static std::unique_ptr<AudioFileReader> open (const juce::File&, juce::String& whyNot);

    double sampleRate() const noexcept { return rate; }
    int channels() const noexcept { return channelCount; }
    /** The frames the file says it has (a truncated file may deliver fewer). */
    juce::int64 frames() const noexcept { return frameCount; }

    /** Reads up to count frames into left and right; returns how many (0 at the end). */
    int read (float* left, float* right, int count);
    /** Reads up to count frames as the file holds them, channels() floats a frame; returns how
        many (0 at the end). */
    int readInterleaved (float* frames, int count);

    /** True once a sample read was not a number or infinite (only float files can hold one). */
    bool sawNonFiniteSample() const noexcept { return nonFinite; }

    /** True once the decoder ended (or failed) before the frames the file says it has: the file
        is cut short or damaged past its header. MP3 without a frame count in its first frame
        only estimates its length from its size; there an early end is no sign of damage. */
    bool endedEarly() const noexcept { return stoppedEarly; }

private:
    AudioFileReader() = default;
    struct Handle;
    std::unique_ptr<Handle> handle;
    double rate = 0.0;
    int channelCount = 0;
    juce::int64 frameCount = 0;
    bool floatSamples = false;
    bool nonFinite = false;
    bool lengthIsExact = true; // frameCount is what the file says, not an estimate
    bool stoppedEarly = false;
    juce::int64 delivered = 0;
    std::vector<float> interleaved;
};
