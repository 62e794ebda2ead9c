/*
 * Records what a plug-in makes of a sine and decides whether that output is an 8-bit
 * sample-and-hold of the input at a given rate. SineSource::process fills a Take with input and
 * output of equal length, and isHeldStaircase replays the hold for each distinguishable starting
 * phase until one reproduces the whole output. Samples are compared exactly, without a tolerance.
 */
#include "HeldStaircase.h"

#include <algorithm>
#include <cmath>

namespace HostSupport
{
Take SineSource::process (juce::AudioPluginInstance& plugin, int blocks, int samplesPerBlock, CallCost& cost)
{
    Take take;
    juce::AudioBuffer<float> buffer (2, samplesPerBlock);
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < samplesPerBlock; ++i)
        {
            // n is a member, so the sine continues without a jump across blocks and calls.
            const auto v = 0.9f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * (double) n++ / sampleRate);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
            // Kept now because the plug-in overwrites the buffer in place.
            take.input.push_back (v);
        }
        processCounted (plugin, buffer, cost);
        for (int i = 0; i < samplesPerBlock; ++i)
        {
            take.output.push_back (buffer.getSample (0, i));
            take.channelsEqual = take.channelsEqual && buffer.getSample (1, i) == buffer.getSample (0, i);
        }
    }
    return take;
}

namespace
{
/** The level of the signed byte a sample quantises to: clipped, times 127, ties to even. */
float eightBitLevel (float x)
{
    const float clipped = std::clamp (x, -1.0f, 1.0f);
    // 0.9 gives 114.3, rounds to 114 and returns 114 / 127, about 0.898. Full scale is 127 either
    // way, so -128 does not occur.
    return (float) (int) std::nearbyint (clipped * 127.0f) / 127.0f;
}
} // namespace

testing::AssertionResult isHeldStaircase (const Take& take, float rate, double sampleRate, float gain)
{
    if (! take.channelsEqual)
        return testing::AssertionFailure() << "the two output channels differ";

    const double step = (double) rate / sampleRate;
    const auto& in = take.input;
    const auto& out = take.output;

    std::vector<double> cuts { 0.0, 1.0 };
    // A cut is a starting phase at which sample i begins or stops wrapping. With a step of 0.17
    // the first cut is 0.83: starting above it wraps on the first sample. Between neighbouring
    // cuts the wrap pattern is the same, so one midpoint stands for the whole interval.
    for (size_t i = 0; i < out.size(); ++i)
        cuts.push_back (1.0 - std::fmod ((double) (i + 1) * step, 1.0));
    std::sort (cuts.begin(), cuts.end());

    size_t bestMatch = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
    {
        // Cuts that coincide apart from rounding enclose no phase worth trying.
        if (cuts[k + 1] - cuts[k] < 1e-12)
            continue;
        double phase = 0.5 * (cuts[k] + cuts[k + 1]);
        bool wrapped = false;
        float held = 0.0f;
        size_t i = 0, changes = 0;
        for (; i < out.size(); ++i)
        {
            phase += step;
            if (phase >= 1.0)
            {
                // One subtraction is enough as long as rate stays below sampleRate.
                phase -= 1.0;
                held = eightBitLevel (in[i]) * gain;
                wrapped = true;
            }
            // Until the first wrap the held level comes from input before this take, so the output
            // need only stay at its first value.
            if (out[i] != (wrapped ? held : out[0]))
                break;
            changes += (i > 0 && out[i] != out[i - 1]) ? 1 : 0;
        }
        // About step times the sample count wraps are expected, and half must change the level:
        // 4800 samples at a step of 0.17 expect 816 and need 408.
        if (i == out.size())
        {
            // A rate that only fits because the level hardly changed proves nothing.
            if ((double) changes < 0.5 * step * (double) out.size())
                return testing::AssertionFailure() << "only " << changes << " changes in " << out.size() << " samples";
            return testing::AssertionSuccess() << changes << " held steps";
        }
        bestMatch = std::max (bestMatch, i);
    }
    return testing::AssertionFailure() << "no hold phase at " << rate << " Hz explains the output; the best fits "
                                       << bestMatch << " of " << out.size() << " samples (output there "
                                       << out[bestMatch] << ", input " << in[bestMatch] << ")";
}
} // namespace HostSupport
