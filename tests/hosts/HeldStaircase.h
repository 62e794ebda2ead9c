#pragma once

// What a monitoring QUILLBECK must put out for a sine: the input quantised to signed 8 bits and
// held at the rate the Amiga plays the note, checked sample by sample.

#include "ProcessCallCost.h"

#include <gtest/gtest.h>

#include <vector>

namespace HostSupport
{
// The Amiga plays a sample at clock / period, in single precision.
inline constexpr float palRateC2 = 3546895.0f / 428.0f;
inline constexpr float ntscRateB3 = 3579545.0f / 113.0f;

/** The same sine in both channels, and what came out of the left (the right must equal it). */
struct Take
{
    std::vector<float> input, output;
    bool channelsEqual = true;
};

/** A 997 Hz sine at 0.9 that runs on from call to call. */
class SineSource
{
public:
    explicit SineSource (double sampleRateToUse) : sampleRate (sampleRateToUse) {}

    /** Runs blocks through the plug-in on this thread, each call counted in cost. */
    Take process (juce::AudioPluginInstance& plugin, int blocks, int samplesPerBlock, CallCost& cost);

private:
    double sampleRate;
    long long n = 0;
};

/** Success when the output is the input quantised to 8 bits, times gain, and held at the rate:
    every sample is the level of the input where a hold phase advancing rate / sampleRate per
    sample last wrapped. The phase at the start is unknown (it runs on from earlier blocks), so
    every phase that gives a different pattern of wraps over the take is tried. */
testing::AssertionResult isHeldStaircase (const Take& take, float rate, double sampleRate, float gain);
} // namespace HostSupport
