// Cost of storing and restoring the state with a take, as a host does when it saves and opens a
// project: getStateInformation and setStateInformation (into a fresh processor) for a take at
// ProTracker's limit (131070 bytes) and for the largest take (960000 bytes), with the size of
// the block. Restoring is measured into fresh processors (opening a project: the take's memory
// is new to the process) and again into one that holds the take (restoring the same project
// again). The floors beside them, measured in the same run: a copy of the block, and a fresh
// buffer the size of the take's levels filled once (what new memory costs on this machine).
// Each figure is the median of several trials; a frame of the panel is 16 ms.

#include "amiga/Quantiser.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "support/EngineProbe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
double medianMilliseconds (const std::function<void()>& work, int trials = 21)
{
    std::vector<double> times;
    for (int trial = 0; trial < trials; ++trial)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back (elapsed.count());
    }
    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}

void recordTake (QuillbeckAudioProcessor& processor, int bytes)
{
    processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    processor.startRecording();
    auto probe = inspect (processor);
    juce::Random random (3);
    for (int i = 0; i < bytes; ++i)
    {
        const float level = random.nextFloat() * 1.6f - 0.8f;
        probe.captureLevels()[(size_t) i] = level;
        probe.captureBytes()[(size_t) i] = (int8_t) Quantiser::toByte (level);
    }
    probe.setCaptureLength (bytes);
    processor.finishRecording();
    processor.session().moveLoop ({ 1000, bytes - 1000 });
    processor.session().toggleNormalise();
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::printf ("%-34s %10s %10s %16s %14s %12s %12s\n", "take", "state", "store", "restore (fresh)", "restore again",
                 "copy floor", "new levels");

    for (const int bytes : { 131070, 960000 })
    {
        QuillbeckAudioProcessor source;
        source.prepareToPlay (44100.0, 512);
        recordTake (source, bytes);

        juce::MemoryBlock state;
        const double store = medianMilliseconds ([&] {
            state.reset();
            source.getStateInformation (state);
        });

        std::vector<std::unique_ptr<QuillbeckAudioProcessor>> targets;
        for (int i = 0; i < 21; ++i)
            targets.push_back (std::make_unique<QuillbeckAudioProcessor>());
        size_t next = 0;
        const double restore = medianMilliseconds ([&] {
            targets[next++]->setStateInformation (state.getData(), (int) state.getSize());
        });
        if (targets.back()->engine().getTake().size() != bytes)
            std::printf ("the take did not come back\n");
        // Into a processor that holds the take already (a host restoring the project again).
        const double restoreAgain = medianMilliseconds ([&] {
            targets.back()->setStateInformation (state.getData(), (int) state.getSize());
        });

        std::vector<std::vector<float, HugePageAllocator<float>>> fresh;
        fresh.reserve (21);
        const double newMemory = medianMilliseconds ([&] { fresh.emplace_back ((size_t) bytes, 1.0f); });

        std::vector<char> copy (state.getSize());
        const double floor = medianMilliseconds ([&] {
            std::memcpy (copy.data(), state.getData(), state.getSize());
            asm volatile ("" : : "r" (copy.data()) : "memory");
        });

        std::printf ("%-34s %7.2f MB %7.2f ms %13.2f ms %11.2f ms %9.2f ms %9.2f ms\n",
                     (juce::String (bytes) + " bytes, looped, normalised").toRawUTF8(),
                     (double) state.getSize() / 1e6, store, restore, restoreAgain, floor, newMemory);
    }
    return 0;
}
