#pragma once

#include "support/SoundFileOpen.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/** A mono 16-bit WAV of a sine: a sound with one clear pitch, for the tests that measure it. */
inline void writeSineFile (const juce::File& file, double hz, double seconds, int rate = 48000, double amplitude = 0.7)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = openSoundFile (file, SFM_WRITE, &info);
    ASSERT_NE (out, nullptr) << file.getFullPathName();
    std::vector<float> samples ((size_t) (seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / rate));
    sf_writef_float (out, samples.data(), (sf_count_t) samples.size());
    sf_close (out);
}
