// Cost of processBlock per sample in each mode, next to the cost of the irreducible loop (the
// hold phase accumulation alone) measured in the same run, as a ratio and a real-time factor.
//
// Each figure is the best of several trials of a fixed number of samples, so a busy machine
// makes figures worse, never better. The floor's trials alternate with the mode's, so a busy
// spell on a shared machine falls on both alike and the ratio stays meaningful.
//
// A shared machine can also slow memory work alone, which the floor (an add a sample, bound by
// its own latency) hardly feels: a second loop, a store and a load through a ring as the scope
// and the block buffer take them, is measured beside it ("mem ns"), so a run taken in such a
// spell shows it.

#include "plugin/QuillbeckAudioProcessor.h"
#include "support/EngineProbe.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <map>
#include <utility>

namespace
{
constexpr long long samplesPerTrial = 1 << 20; // about 24 s of audio: a capture never fills
constexpr int trials = 21;

using Clock = std::chrono::steady_clock;

double nanosecondsPerSample (const std::function<void()>& runBlock, int blockSize)
{
    const auto blocks = samplesPerTrial / blockSize;
    const auto start = Clock::now();
    for (long long b = 0; b < blocks; ++b)
        runBlock();
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    return elapsed.count() / (double) (blocks * blockSize);
}

/** The floor: one double add, compare and store per sample, as the sample-and-hold's phase. */
struct Floor
{
    Floor (double sampleRate, int size) : blockSize (size), out ((size_t) size), step ((double) (3546895.0f / 428.0f) / sampleRate) {}

    void runBlock()
    {
        for (int i = 0; i < blockSize; ++i)
        {
            phase += step;
            if (phase >= 1.0)
                phase -= 1.0;
            out[(size_t) i] = (float) phase;
        }
        asm volatile ("" : : "g"(out.data()) : "memory");
    }

    int blockSize;
    std::vector<float> out;
    double phase = 0.0;
    double step;
};

/** Memory work alone: each sample stored into a ring and a value further on read back, through
    the first-level cache as the engine's rings go. */
struct MemoryProbe
{
    explicit MemoryProbe (int size) : blockSize (size) {}

    void runBlock()
    {
        for (int i = 0; i < blockSize; ++i)
        {
            ring[at] = value;
            value = ring[(at + 17) & (ringSize - 1)] * 0.5f + 0.25f;
            at = (at + 1) & (ringSize - 1);
        }
        asm volatile ("" : : "g"(ring.data()) : "memory");
    }

    static constexpr unsigned ringSize = 4096;
    int blockSize;
    std::vector<float> ring = std::vector<float> (ringSize);
    unsigned at = 0;
    float value = 0.0f;
};

struct Figures
{
    double floor = 1e300, memory = 1e300, mode = 1e300;
};

/** Best figures of the floor, the memory probe and a mode, their trials taken in turn. */
Figures bestOfAlternatingTrials (Floor& floor, MemoryProbe& memory, const std::function<void()>& beforeTrial,
                                 const std::function<void()>& runBlock, int blockSize)
{
    Figures best;
    for (int trial = 0; trial < trials; ++trial)
    {
        best.floor = std::min (best.floor, nanosecondsPerSample ([&] { floor.runBlock(); }, blockSize));
        best.memory = std::min (best.memory, nanosecondsPerSample ([&] { memory.runBlock(); }, blockSize));
        beforeTrial();
        best.mode = std::min (best.mode, nanosecondsPerSample (runBlock, blockSize));
    }
    return best;
}

struct Mode
{
    const char* name;
    std::function<void (QuillbeckAudioProcessor&)> beforeTrial;
    const char* base = nullptr; // the mode the last column compares it with
};

void setNote (QuillbeckAudioProcessor& p, int note)
{
    auto* parameter = p.parameterTree().getParameter ("noteIdx");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) note));
}

/** Monitoring or recording at a note, sampled HOLD or CLEAN. */
std::function<void (QuillbeckAudioProcessor&)> atNote (int note, Sampling sampling, bool recording)
{
    return [=] (QuillbeckAudioProcessor& p) {
        setNote (p, note);
        p.settings().set (Setting::sampling, (int) sampling);
        p.settings().set (Setting::recordLimit, RecordLimit::octamed);
        if (recording)
            p.startRecording();
        else
            p.startMonitoring();
    };
}

void fillTake (QuillbeckAudioProcessor& p)
{
    p.startRecording();
    for (int i = 0; i < EngineProbe::captureCapacity (p.engine()); ++i)
        inspect (p).captureBytes()[(size_t) i] = (int8_t) (std::lround (100.0 * std::sin (i * 0.01)));
    inspect (p).setCaptureLength (EngineProbe::captureCapacity (p.engine()));
    p.finishRecording();
}
} // namespace

// Arguments, both optional, narrow the run for profiling: the start of mode names and a block size
// ("quillbeck_benchmarks playback 32").
int main (int argc, char** argv)
{
    const std::string onlyMode = argc > 1 ? argv[1] : "";
    const int onlyBlockSize = argc > 2 ? std::atoi (argv[2]) : 0;

    juce::ScopedJuceInitialiser_GUI juce;

    const Mode modes[] = {
        { "idle", [] (QuillbeckAudioProcessor& p) { p.stopTransport(); } },
        { "monitoring", [] (QuillbeckAudioProcessor& p) { p.startMonitoring(); } },
        { "recording", [] (QuillbeckAudioProcessor& p) {
              p.settings().set (Setting::recordLimit, RecordLimit::octamed);
              p.startRecording();
          } },
        { "playback", [] (QuillbeckAudioProcessor& p) {
              p.stopTransport();
              p.startPlayback();
          } },
        // The take played from MIDI: C-2 (MIDI 60, the take's own rate, as PLAY) struck again every
        // 65536 samples, mid-block (see midiEvery). A higher note costs more, in PLAY as here: the
        // reader then passes more bytes per sample.
        { "midi", [] (QuillbeckAudioProcessor& p) {
              p.stopTransport();
              p.stopPlayback();
          } },
        // Monitoring heard through the Amiga output model.
        { "a500", [] (QuillbeckAudioProcessor& p) {
              p.settings().set (Setting::amigaModel, AmigaOutputFilter::a500);
              p.startMonitoring();
          } },
        { "a500+led", [] (QuillbeckAudioProcessor& p) {
              p.settings().set (Setting::amigaModel, AmigaOutputFilter::a500);
              p.settings().set (Setting::ledFilter, true);
              p.startMonitoring();
          } },
        { "a1200+led", [] (QuillbeckAudioProcessor& p) {
              p.settings().set (Setting::amigaModel, AmigaOutputFilter::a1200);
              p.settings().set (Setting::ledFilter, true);
              p.startMonitoring();
          } },
        // HOLD and CLEAN at the notes that bound the range and between, monitoring and recording:
        // CLEAN's filter does about the same work a second at every note (its kernel is as many
        // input samples long as the note's rate is below the input's).
        { "hold-mon-C1", atNote (0, Sampling::hold, false) },     { "clean-mon-C1", atNote (0, Sampling::clean, false), "hold-mon-C1" },
        { "hold-mon-C2", atNote (12, Sampling::hold, false) },    { "clean-mon-C2", atNote (12, Sampling::clean, false), "hold-mon-C2" },
        { "hold-mon-C3", atNote (24, Sampling::hold, false) },    { "clean-mon-C3", atNote (24, Sampling::clean, false), "hold-mon-C3" },
        { "hold-mon-B3", atNote (35, Sampling::hold, false) },    { "clean-mon-B3", atNote (35, Sampling::clean, false), "hold-mon-B3" },
        { "hold-rec-C1", atNote (0, Sampling::hold, true) },      { "clean-rec-C1", atNote (0, Sampling::clean, true), "hold-rec-C1" },
        { "hold-rec-C2", atNote (12, Sampling::hold, true) },     { "clean-rec-C2", atNote (12, Sampling::clean, true), "hold-rec-C2" },
        { "hold-rec-C3", atNote (24, Sampling::hold, true) },     { "clean-rec-C3", atNote (24, Sampling::clean, true), "hold-rec-C3" },
        { "hold-rec-B3", atNote (35, Sampling::hold, true) },     { "clean-rec-B3", atNote (35, Sampling::clean, true), "hold-rec-B3" },
    };

    // The last column sets a mode beside the one it builds on, at the same size: the output
    // models beside plain monitoring, MIDI notes beside PLAY, CLEAN beside HOLD.
    std::printf ("%-11s %6s %6s %10s %10s %8s %7s %12s %14s\n", "mode", "rate", "block", "ns/sample", "floor ns", "mem ns",
                 "ratio", "x real time", "x base mode");

    for (double sampleRate : { 44100.0, 48000.0 })
        for (int blockSize : { 32, 512, 4096 })
        {
            if (onlyBlockSize != 0 && blockSize != onlyBlockSize)
                continue;
            Floor floorLoop (sampleRate, blockSize);
            MemoryProbe memoryProbe (blockSize);
            double monitoringCost = 0.0, playbackCost = 0.0; // ratios to the floor, once measured at this size
            std::map<std::string, double> costs;              // every mode's, for those compared with it

            for (const auto& mode : modes)
            {
                if (! onlyMode.empty() && std::string (mode.name).rfind (onlyMode, 0) != 0) // a prefix: "clean" runs every CLEAN row
                    continue;
                QuillbeckAudioProcessor processor;
                processor.prepareToPlay (sampleRate, blockSize);
                const bool notes = std::string (mode.name) == "midi";
                if (std::string (mode.name) == "playback" || notes)
                    fillTake (processor);

                // The block is processed in place, as a host does; while monitoring, the next
                // block's input is this block's output, which is still a moving signal.
                juce::AudioBuffer<float> buffer (2, blockSize);
                for (int i = 0; i < blockSize; ++i)
                {
                    buffer.setSample (0, i, 0.7f * (float) std::sin (i * 0.03));
                    buffer.setSample (1, i, 0.6f * (float) std::sin (i * 0.05));
                }
                juce::MidiBuffer midi, noteOn;
                const int midiEvery = std::max (1, 65536 / blockSize); // blocks from one note to the next
                int blocksToNote = 1; // a count down, not a division: at 32-sample blocks that shows

                const auto [floor, memory, cost] = bestOfAlternatingTrials (
                    floorLoop, memoryProbe, [&] { mode.beforeTrial (processor); },
                    [&] {
                        if (notes && --blocksToNote == 0)
                        {
                            blocksToNote = midiEvery;
                            noteOn.clear();
                            noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), blockSize / 2);
                            processor.processBlock (buffer, noteOn);
                        }
                        else
                        {
                            processor.processBlock (buffer, midi);
                        }
                    },
                    blockSize);

                // The output model's modes are also shown against plain monitoring at the same size.
                if (std::string (mode.name) == "monitoring")
                    monitoringCost = cost / floor;
                if (std::string (mode.name) == "playback")
                    playbackCost = cost / floor;
                costs[mode.name] = cost / floor;
                const bool modelled = std::string (mode.name).rfind ("a", 0) == 0;
                std::printf ("%-11s %6.0f %6d %10.3f %10.3f %8.3f %7.2f %12.0f", mode.name, sampleRate, blockSize, cost,
                             floor, memory, cost / floor, 1.0e9 / (cost * sampleRate));
                if (modelled && monitoringCost > 0.0)
                    std::printf (" %14.2f", cost / floor / monitoringCost);
                if (notes && playbackCost > 0.0)
                    std::printf (" %14.2f", cost / floor / playbackCost);
                if (mode.base != nullptr && costs.count (mode.base) > 0)
                    std::printf (" %14.2f", cost / floor / costs[mode.base]);
                std::printf ("\n");
            }
        }
    return 0;
}
