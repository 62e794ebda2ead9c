// The session with no panel open, as in a DAW whose plug-in window is closed: what it does must
// not wait for a window.

#include "amiga/Quantiser.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Gives the state a host would have saved from a processor with the monitor setting on or off. The
// source only has its setting changed; it is never prepared or started.
juce::MemoryBlock blockWithMonitoring (bool on)
{
    QuillbeckAudioProcessor source;
    source.settings().set (Setting::monitor, on);
    return stateOf (source);
}
} // namespace

// Runs both orders of restoring and preparing, each with monitoring stored on and off. No message
// loop or session update runs in between, so the mode has to be right when the second of the two
// calls returns.
TEST (TransportSession, AProjectReopenedWithMonitoringOnIsHeardWithoutAPanel)
{
    // Hosts restore before they prepare (VST3) or after (an LV2 plug-in is prepared when made).
    for (const bool restoreFirst : { true, false })
    for (const bool stored : { true, false })
    {
        SCOPED_TRACE ((juce::String (stored ? "stored on" : "stored off") + (restoreFirst ? ", restored, prepared" : ", prepared, restored")).toStdString());
        QuillbeckAudioProcessor p;
        const auto block = blockWithMonitoring (stored);
        // Exactly one of the two prepareToPlay calls runs, either before the state is restored or
        // after it.
        if (! restoreFirst)
            p.prepareToPlay (44100.0, 512);
        p.setStateInformation (block.getData(), (int) block.getSize());
        if (restoreFirst)
            p.prepareToPlay (44100.0, 512);
        EXPECT_EQ (p.engine().getMode(), stored ? TransportMode::monitoring : TransportMode::idle);

        // What is heard is the held input, as after MONITOR.
        juce::AudioBuffer<float> buffer (2, 512);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, 0.5f);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        // The input is constant, so it does not matter which sample is being held, and the last
        // one is read after the hold has had the whole block to take it up. With monitoring on,
        // the output is the input after a trip through 8 bits; with it off, the input passes
        // unchanged.
        EXPECT_EQ (buffer.getSample (0, 511), stored ? Quantiser::toLevel (Quantiser::toByte (0.5f)) : 0.5f);
    }
}

TEST (TransportSession, PreparingAgainNeverCutsARecordingOrAPlayback)
{
    ProcessorHarness h;
    // With this setting on, preparing an idle processor starts monitoring, which is what could cut
    // into the playback and the recording below.
    h.processor.settings().set (Setting::monitor, true);
    h.makeRecording (400);
    h.processor.startPlayback();
    h.processor.prepareToPlay (48000.0, 256);
    // Playback is not a transport mode: the mode reads idle while isPlaying is true. Both are
    // checked, because monitoring started by the prepare would show in the mode.
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    EXPECT_TRUE (h.processor.engine().isPlaying());

    h.processor.stopPlayback();
    h.processor.startRecording();
    // A changed rate and block size, as when a host is reconfigured in the middle of a recording.
    h.processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::recording);
}

TEST (TransportSession, ARecordingThatReachesTheLimitIsFinishedWithinATickWithoutAPanel)
{
    ProcessorHarness h;
    h.processor.settings().set (Setting::recordLimit, RecordLimit::protracker);
    h.processor.settings().set (Setting::monitor, true);
    auto& session = h.processor.session();
    ASSERT_EQ (session.toggleMonitoring(), TransportSession::MonitorOutcome::started);
    ASSERT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::started);
    // Recording took the place of monitoring, and the session remembers that it has to bring it
    // back.
    EXPECT_TRUE (session.resumesMonitoring());

    // B3 PAL: 31388 bytes a second, so the limit comes after about 4.2 s of input.
    h.setParameter ("noteIdx", 35.0f);
    // Five seconds at 31388 bytes a second would be about 157000 bytes, well past the limit.
    // Feeding does not run the message loop, so the session's timer has no chance to finish the
    // take yet.
    h.feed (44100 * 5, 512, [] (long long i) { return 0.5f * (float) std::sin ((double) i * 0.05); });
    ASSERT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    EXPECT_TRUE (h.processor.engine().getTake().empty()); // stopped, not yet finished

    // The engine stops by itself at the limit, but the take is completed by the session's timer.
    // Three ticks leave room for a late one.
    runMessageLoopFor (3 * TransportSession::tickMilliseconds);
    EXPECT_EQ (h.processor.engine().getTake().size(), RecordLimit::protrackerBytes);
    EXPECT_EQ (session.recordingsFinishedAtTheLimit(), 1u);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::monitoring); // resumed
    EXPECT_FALSE (session.resumesMonitoring());
}

TEST (TransportSession, APlaybackThatEndsResumesTheMonitoringItPaused)
{
    ProcessorHarness h;
    h.makeRecording (300);
    auto& session = h.processor.session();
    // Monitoring has to be running before playback starts, or there would be nothing to pause and
    // resume.
    session.toggleMonitoring();
    session.togglePlayback();
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    EXPECT_TRUE (h.processor.engine().isPlaying());

    h.feed (44100, 512, [] (long long) { return 0.0f; }); // 300 bytes at C2 last about 36 ms
    // The playback must be over before the loop runs, so that what follows tests the resuming and
    // not the end of the sound.
    ASSERT_FALSE (h.processor.engine().isPlaying());
    runMessageLoopFor (3 * TransportSession::tickMilliseconds);
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::monitoring);
}

TEST (TransportSession, ADisarmedRecorderGivesThePreviousTakeItsStartPointBack)
{
    ProcessorHarness h;
    h.makeRecording (3000);
    h.processor.settings().set (Setting::trigger, true);
    auto& session = h.processor.session();
    EXPECT_EQ (session.moveStartPoint (1000), 1000);

    // Arming sets the start point to 0 for the coming take, although the old take is still there.
    // A second toggle while waiting disarms instead of finishing a recording, and must undo that
    // change.
    ASSERT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::waitingForSignal);
    EXPECT_EQ (h.processor.engine().getStartPoint(), 0);
    EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::disarmed);
    EXPECT_EQ (h.processor.engine().getStartPoint(), 1000);
    EXPECT_EQ (h.processor.engine().getTake().size(), 3000);
}

TEST (TransportSession, SnapMovesTheStartPointInWholeSteps)
{
    ProcessorHarness h;
    h.makeRecording (3000);
    auto& session = h.processor.session();
    session.setSnapMode (TransportSession::SnapMode::steps);
    // Steps are 256 bytes and positions round down: 1000 lies in step 3, which starts at 768. A
    // position past the end is first limited to the last byte, 2999, which lies in step 11,
    // starting at 2816.
    EXPECT_EQ (session.moveStartPoint (1000), 768);
    EXPECT_EQ (session.moveStartPoint (5000), 2816); // the last byte's step
    session.setSnapMode (TransportSession::SnapMode::off);
    EXPECT_EQ (session.moveStartPoint (1000), 1000);
    // Positions below the take are limited to its first byte.
    EXPECT_EQ (session.moveStartPoint (-5), 0);
}

TEST (TransportSession, AKeyPlaysTheTakeAtItsNotePausingMonitoringUntilItIsOver)
{
    ProcessorHarness h;
    auto& session = h.processor.session();
    EXPECT_FALSE (session.playNote (12)); // no take
    h.makeRecording (4000);
    // With a loop the note goes on until its key is released, so the checks below do not depend on
    // the length of the take.
    session.moveLoop ({ 1000, 3000 });

    ASSERT_EQ (session.toggleMonitoring(), TransportSession::MonitorOutcome::started);
    // Only asks for the note: monitoring is paused at once, but the note starts when the next
    // block is processed.
    ASSERT_TRUE (session.playNote (15));
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    // The session's timer may tick before the audio thread plays the note: monitoring stays
    // paused for the note on its way.
    session.update();
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);
    h.run (std::vector<float> (512, 0.0f)); // the key's note is played at the block's start
    EXPECT_EQ (h.processor.engine().getPlayingNote(), 15);
    // The PAL Amiga's sound clock divided by period 360, about 9852 Hz.
    EXPECT_FLOAT_EQ (h.processor.engine().rateOfNote (15), 3546895.0f / 360.0f);

    // A release counts only for the note that is sounding, so letting go of another key must not
    // cut it off.
    session.releaseNote (14); // not the note playing
    h.run (std::vector<float> (512, 0.0f));
    EXPECT_TRUE (h.processor.engine().isPlaying());
    // Like the start, the release takes effect in the next block; the update after it then sees
    // that playback is over and resumes monitoring.
    session.releaseNote (15);
    h.run (std::vector<float> (512, 0.0f));
    EXPECT_FALSE (h.processor.engine().isPlaying());
    session.update();
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::monitoring);

    // Out of range or while recording: nothing.
    EXPECT_FALSE (session.playNote (36));
    // Valid notes are 0 to 35, three octaves of twelve.
    EXPECT_FALSE (session.playNote (-1));
    session.toggleRecording();
    // Note 12 is in range and there is a take, so the recording alone is the reason for the
    // refusal.
    EXPECT_FALSE (session.playNote (12));
    EXPECT_FALSE (h.processor.engine().isPlaying());
}

// The note is twelve for each octave above the first plus the key's own offset, with the q row
// starting twelve above the z row. In octave 2, 'd' gives 12 + 3 = 15 and '7' gives 12 + 22 = 34,
// while 'i' would give 12 + 24 = 36, past the last note, so it has none. Octaves outside 1 to 3
// are limited to that range: 9 acts as 3 and 0 as 1.
TEST (TransportSession, TheTrackerKeyboardLaysOutTwoOctavesFromTheChosenOne)
{
    TrackerKeyboard keys;
    struct Case
    {
        int octave;
        char key;
        int note; // -1: none
    };
    const Case cases[] = {
        { 1, 'z', 0 },  { 1, 'Z', 0 },  { 1, 's', 1 },  { 1, 'm', 11 }, { 1, 'q', 12 }, { 1, '2', 13 },
        { 1, 'u', 23 }, { 1, 'i', 24 }, { 1, 'p', 28 }, { 2, 'z', 12 }, { 2, 'd', 15 }, { 2, '7', 34 },
        { 2, 'u', 35 }, { 2, 'i', -1 }, { 3, 'z', 24 }, { 3, 'm', 35 }, { 3, 'q', -1 }, { 1, 'a', -1 },
        { 1, '1', -1 }, { 1, ' ', -1 }, { 9, 'z', 24 }, { 0, 'z', 0 },
    };
    for (const auto& c : cases)
    {
        // One keyboard serves the whole table, and the octave is set again for each case, so their
        // order does not matter.
        keys.setOctave (c.octave);
        EXPECT_EQ (keys.noteForKey (c.key), c.note) << "octave " << c.octave << " key " << c.key;
    }
}
