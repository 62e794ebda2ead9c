// Cost per sample of the output model's block filter alone, with each instruction set this
// processor has, for the four-state chain (A500 with the LED filter) at 48 kHz, next to the
// cost of copying the block times a gain (the plain monitor's output step) in the same run.

#include "dsp/AmigaOutputFilter.h"
#include "dsp/BlockStateSpace.h"
#include "dsp/MatchedFilterDesign.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int blockSize = 512;
constexpr int blocksPerTrial = 4096;
constexpr int trials = 15;

template <typename Run>
double bestNanosecondsPerSample (Run&& run)
{
    double best = 1e300;
    for (int trial = 0; trial < trials; ++trial)
    {
        const auto start = Clock::now();
        for (int b = 0; b < blocksPerTrial; ++b)
            run();
        const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
        best = std::min (best, elapsed.count() / (double) (blocksPerTrial * blockSize));
    }
    return best;
}
} // namespace

int main()
{
    // As in the audio callback, which flushes denormals for every block.
    const juce::ScopedNoDenormals flushDenormals;

    using namespace MatchedFilterDesign;
    const double fs = 48000.0;
    const auto lowPass = onePoleLowPassWithOneZero (AmigaOutputFilter::a500LowPassHz, fs);
    BlockStateSpace::System system;
    system.append (lowPass);
    system.append (twoPoleLowPassAfter (lowPass, AmigaOutputFilter::a500LowPassHz, AmigaOutputFilter::ledCutoffHz,
                                        AmigaOutputFilter::ledQ, fs));
    system.append (onePoleHighPass (AmigaOutputFilter::a500HighPassHz, fs));

    std::vector<float> input (blockSize), left (blockSize), right (blockSize);
    for (int i = 0; i < blockSize; ++i)
        input[(size_t) i] = (float) std::sin (i * 0.05) * 0.5f;

    const double floor = bestNanosecondsPerSample ([&] {
        for (int i = 0; i < blockSize; ++i)
            left[(size_t) i] = right[(size_t) i] = input[(size_t) i] * 0.9f;
        asm volatile ("" : : "g"(left.data()), "g"(right.data()) : "memory");
    });
    std::printf ("%-10s %10s %8s\n", "loop", "ns/sample", "x copy");
    std::printf ("%-10s %10.3f %8.2f\n", "copy", floor, 1.0);

    using Set = BlockStateSpace::InstructionSet;
    const std::pair<Set, const char*> sets[] = { { Set::baseline, "baseline" }, { Set::avx2, "avx2" }, { Set::avx512, "avx512" } };
    for (const auto& [set, name] : sets)
    {
        if (! BlockStateSpace::processorSupports (set))
            continue;
        BlockStateSpace filter;
        filter.design (system, set);
        const double cost = bestNanosecondsPerSample ([&] {
            filter.process (input.data(), blockSize, 0.9f, left.data(), right.data());
            asm volatile ("" : : "g"(left.data()), "g"(right.data()) : "memory");
        });
        std::printf ("%-10s %10.3f %8.2f\n", name, cost, cost / floor);
    }
    return 0;
}
