/*
 * Counts heap allocations and mutex locks while the audio callback runs, and expects both counts
 * to be zero. The first test shows that the counters do register events, because a zero from a
 * dead probe would prove nothing. The later tests set up a processor with the hooks unarmed, then
 * arm them around the calls under test, so the cost of the setup does not count. Where a run
 * depends on an event such as a stop or a started note, the test also checks that the event took
 * place. The last test uses the same hooks differently: it makes allocations fail and looks at
 * what happens to a file.
 */
#include "realtime/AllocationHooks.h"
#include "support/ProcessorHarness.h"

#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace
{
/** Runs one block through the real callback with the hooks armed around exactly that call. */
AllocationHooks::Counts countDuringBlock (QuillbeckAudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    // Built before arming, so that only the callback's own work is counted.
    juce::MidiBuffer midi;
    AllocationHooks::arm();
    p.processBlock (buffer, midi);
    return AllocationHooks::disarm();
}

// The phase belongs to the caller and carries on from block to block, so the wave has no jump at a
// block's edge. Every channel gets the same samples, with a peak of 0.9. An empty buffer leaves
// the phase as it was.
void fillSine (juce::AudioBuffer<float>& buffer, double& phase)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.031)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, 0.9f * (float) std::sin (phase));
}

// One way of using the processor. The enter function runs once with the hooks unarmed, so it may
// allocate; the given number of blocks then runs with them armed.
struct ModeCase
{
    const char* label;
    std::function<void (ProcessorHarness&)> enter;
    int blocks;
};
} // namespace

TEST (RealtimeSafety, TheHooksSeeAllocationsAndLocks)
{
    // The probe itself must be able to fail.
    AllocationHooks::arm();
    // The barriers keep the compiler from eliding the allocation pairs.
    auto* p = new int (3);
    // Passing the pointer to an empty asm statement that clobbers memory makes the allocation
    // observable. Without it the compiler may remove the new and delete pair, and the count would
    // fall short of 2.
    asm volatile ("" : : "g"(p) : "memory");
    delete p;
    void* q = std::malloc (10);
    asm volatile ("" : : "g"(q) : "memory");
    std::free (q);
    std::mutex m;
    m.lock();
    m.unlock();
    const auto counts = AllocationHooks::disarm();
    // One for new and one for malloc; the two releases add nothing. In the same way the unlock
    // does not count as a second lock.
    EXPECT_EQ (counts.allocations, 2);
    EXPECT_EQ (counts.locks, 1);
}

TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocksInAnyMode)
{
    const ModeCase cases[] = {
        { "idle", [] (ProcessorHarness&) {}, 20 },
        { "monitoring", [] (ProcessorHarness& h) { h.processor.startMonitoring(); }, 20 },
        { "recording", [] (ProcessorHarness& h) { h.processor.startRecording(); }, 20 },
        { "recording through the automatic stop",
          [] (ProcessorHarness& h) {
              // The highest note takes the most bytes per second, so the limit comes soonest. At
              // 44.1 kHz, 4.2 s is about 45 blocks of 4096 samples, and 60 blocks leave a margin.
              h.setParameter ("noteIdx", 35.0f);
              h.processor.startRecording();
          },
          // about 4.2 s of audio at B3: the OKTALYZER limit falls inside these blocks
          60 },
        { "armed recording through its trigger",
          [] (ProcessorHarness& h) {
              h.processor.settings().set (Setting::trigger, true);
              h.processor.settings().set (Setting::triggerLevel, -3.0f); // the test sine reaches it some samples into the first block
              h.processor.startRecording();
          },
          20 },
        { "playback through its end",
          [] (ProcessorHarness& h) {
              // 20000 bytes at 8287 a second last about 2.4 s, or some 26 blocks at 44.1 kHz, so
              // the end falls well inside the 60.
              h.makeRecording (20000);
              h.processor.startPlayback();
          },
          60 },
        { "looped playback, round a short loop many times",
          [] (ProcessorHarness& h) {
              h.makeRecording (20000);
              // The loop is about 400 bytes, or 48 ms at 8287 bytes a second. At 44.1 kHz that is
              // nearly two rounds in each block, at 8 kHz more than ten, so the wrap happens
              // inside blocks too.
              h.processor.session().moveLoop ({ 1000, 1400 });
              h.processor.startPlayback();
          },
          30 },
        { "playback paused under monitoring",
          [] (ProcessorHarness& h) {
              // The order matters: monitoring has to start over a playback that is already
              // running.
              h.makeRecording (2000);
              h.processor.startPlayback();
              h.processor.startMonitoring();
          },
          10 },
    };

    // Each mode plain and through both Amiga output models, sampled HOLD and CLEAN, rounded and
    // dithered; at 8 kHz C-2 (8287 Hz) takes more than one byte on some samples.
    for (const bool dither : { false, true })
    for (const auto sampling : { Sampling::hold, Sampling::clean })
    for (const double rate : { 44100.0, 8000.0 })
    for (const int model : { AmigaOutputFilter::off, AmigaOutputFilter::a500, AmigaOutputFilter::a1200 })
    for (const auto& c : cases)
    {
        // The loops make 24 combinations of settings for each of the 8 cases, 192 runs in all, and
        // a failure in the shared body could not be told apart without this text.
        SCOPED_TRACE (c.label + std::string (", output model ") + std::to_string (model) + ", " + std::to_string ((int) rate)
                      + " Hz" + (sampling == Sampling::clean ? ", CLEAN" : "") + (dither ? ", dithered" : ""));
        // A new processor for each run, so no mode, take or setting carries over from the one
        // before.
        ProcessorHarness h (rate, 4096);
        h.processor.settings().set (Setting::amigaModel, model);
        // The LED filter is on only with the A500 model, so the runs cover the output stage with
        // and without it.
        h.processor.settings().set (Setting::ledFilter, model == AmigaOutputFilter::a500);
        h.processor.settings().set (Setting::sampling, (int) sampling);
        h.processor.settings().set (Setting::dither, dither);
        h.processor.session().update(); // as the panel's timer does: CLEAN's kernel for the note
        // Comes after the settings and the update, so the mode starts with the configuration under
        // test already in place.
        c.enter (h);

        juce::AudioBuffer<float> buffer (2, 4096);
        double phase = 0.0;
        long allocations = 0, locks = 0;
        bool sawAutomaticStop = false, sawPlaybackEnd = false;

        for (int block = 0; block < c.blocks; ++block)
        {
            fillSine (buffer, phase);
            // Both states are read before the block, because a stop or an end is only visible as a
            // change across the callback. This ties the event to a block that ran with the hooks
            // armed.
            const bool wasRecording = h.processor.engine().getMode() == TransportMode::recording;
            const bool wasPlaying = h.processor.engine().isPlaying();
            const auto counts = countDuringBlock (h.processor, buffer);
            // Summed over the run, so a single allocation in one block, such as the one where a
            // loop wraps or a recording stops, still fails the test.
            allocations += counts.allocations;
            locks += counts.locks;
            sawAutomaticStop |= wasRecording && h.processor.engine().hasStoppedAtLimit();
            sawPlaybackEnd |= wasPlaying && ! h.processor.engine().isPlaying()
                              && h.processor.engine().getMode() == TransportMode::idle;
        }

        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0);
        // Zero counts mean little if the event never came, so these cases must also show that it
        // did. The label selects the check: keep these phrases when rewording a case.
        if (std::string (c.label).find ("automatic stop") != std::string::npos)
        {
            EXPECT_TRUE (sawAutomaticStop);
        }
        if (std::string (c.label).find ("its end") != std::string::npos)
        {
            EXPECT_TRUE (sawPlaybackEnd);
        }
        if (std::string (c.label).find ("its trigger") != std::string::npos)
        {
            // The trigger must have fired and bytes must have been captured; otherwise the run
            // would have measured nothing but waiting.
            EXPECT_FALSE (h.processor.engine().isWaitingForTrigger());
            EXPECT_GT (h.processor.engine().getCaptureLength(), 0);
        }
    }
}

TEST (RealtimeSafety, MidiNotesNeitherAllocateNorLock)
{
    // Notes, releases and all-notes-off at many places in a block, idle and over the monitor,
    // looped and not, through the output models: the events are put in the buffer beforehand,
    // as a host does.
    for (const bool monitoring : { false, true })
    for (const bool looped : { false, true })
    for (const int model : { AmigaOutputFilter::off, AmigaOutputFilter::a1200 })
    {
        SCOPED_TRACE (testing::Message() << (monitoring ? "monitoring" : "idle") << (looped ? ", looped" : "") << ", model " << model);
        ProcessorHarness h (44100.0, 1024);
        h.processor.settings().set (Setting::amigaModel, model);
        // The notes need a take to play.
        h.makeRecording (20000);
        if (looped)
            h.processor.session().moveLoop ({ 1000, 1400 });
        if (monitoring)
            h.processor.startMonitoring();

        juce::MidiBuffer midi;
        for (int i = 0; i < 40; ++i)
        {
            // Since 7 and 40 share no factor, the 40 notes are all different, from 48 to 87.
            // Velocities run from 1 to 118: never 0, which MIDI reads as a release, and never
            // above 127. The last note starts at sample 975 and its release is at 982, so
            // everything stays inside the 1024-sample block.
            midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 48 + (i * 7) % 40, (juce::uint8) (1 + i * 3)), i * 25);
            if (i % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (i * 7) % 40), i * 25 + 7);
        }
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 1020);

        juce::AudioBuffer<float> buffer (2, 1024);
        double phase = 0.0;
        long allocations = 0, locks = 0;
        for (int block = 0; block < 10; ++block)
        {
            fillSine (buffer, phase);
            // Armed by hand, because countDuringBlock passes an empty MIDI buffer.
            AllocationHooks::arm();
            h.processor.processBlock (buffer, midi);
            const auto counts = AllocationHooks::disarm();
            allocations += counts.allocations;
            locks += counts.locks;
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0);
        // Proves that the events reached the engine and started notes, without which the zeros
        // above would say nothing.
        EXPECT_GT (h.processor.engine().notesStarted(), 0u);
    }
}

TEST (RealtimeSafety, OversizedAndOddBlocksNeitherAllocateNorLock)
{
    // Prepared for 64 samples, then given up to 1000. A buffer that grew on demand in the callback
    // would show up as an allocation.
    ProcessorHarness h (48000.0, 64);
    h.processor.startMonitoring();
    for (int channels : { 1, 2, 8 })
        for (int samples : { 0, 1, 127, 1000 })
        {
            // The sizes include an empty block and 127, which is not a multiple of the prepared
            // 64. The buffer is allocated here, before the hooks are armed.
            juce::AudioBuffer<float> buffer (channels, samples);
            double phase = 0.0;
            fillSine (buffer, phase);
            const auto counts = countDuringBlock (h.processor, buffer);
            EXPECT_EQ (counts.allocations, 0) << channels << "x" << samples;
            EXPECT_EQ (counts.locks, 0) << channels << "x" << samples;
        }
}

TEST (RealtimeSafety, FinishingATakeDoesNotAllocate)
{
    ProcessorHarness h (44100.0, 4096);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.startRecording();
    // 200 blocks of 4096 samples are about 18.6 s of input at 44.1 kHz.
    for (int i = 0; i < 200; ++i)
        h.run (std::vector<float> (4096, 0.3f));

    // The engine's part: the capture becomes the take in storage reserved beforehand. (The
    // session then copies the take into its history, on the message thread, by design.)
    AllocationHooks::arm();
    // Clearing is measured in the same window as finishing. Only allocations are checked here, not
    // locks.
    h.processor.engine().finishRecording();
    h.processor.engine().clearRecording();
    const auto counts = AllocationHooks::disarm();
    EXPECT_EQ (counts.allocations, 0);
}

TEST (RealtimeSafety, AnIffImageThatCannotBeAllocatedTouchesNoFile)
{
    ProcessorHarness h;
    h.makeRecording (5000);
    const TempFolder temp;
    const auto file = temp / "take.iff";
    ASSERT_TRUE (file.replaceWithText ("previous take"));

    // The failure is set for the one write and switched off straight after it, so the checks below
    // and the second write run with normal allocation.
    AllocationHooks::failCallocsFrom (4000);
    const bool written = h.processor.writeIffFile (file);
    AllocationHooks::failCallocsFrom (0);

    EXPECT_FALSE (written);
    // A failed export must leave the older file as it was, neither emptied nor cut short.
    EXPECT_EQ (file.loadFileAsString(), "previous take");
    EXPECT_TRUE (h.processor.writeIffFile (file));
    // The 5000 bytes of the take plus 64 bytes of IFF structure around them.
    EXPECT_EQ (file.getSize(), 5064);
    file.deleteFile();
}
