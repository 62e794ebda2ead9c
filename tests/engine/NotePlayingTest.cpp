// The take played at other notes, as a tracker's one voice plays a sample: MIDI notes at their own
// sample in the block and keys from the message thread, sample for sample against the playback
// model at the note's period rate.

#include "amiga/ProTrackerPeriods.h"
#include "amiga/Quantiser.h"
#include "engine/KeyNoteQueue.h"
#include "engine/MidiNotes.h"
#include "engine/PlayingVoice.h"
#include "support/PlaybackModel.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// stepOf divides by this device rate while TakeFixture runs a default ProcessorHarness, so the two
// rates have to agree; with another rate the model would drift away from the output within a few
// bytes.
constexpr int blockSize = 512;
constexpr double deviceRate = 44100.0;

// Neighbouring bytes lie 97 or 98 apart modulo 256 (-128, -31, 66, -93, ...), so a read one byte
// off gives a different level. The i / 7 term keeps the pattern from repeating after 256 bytes:
// byte 256 is -92, where byte 0 is -128.
std::vector<int8_t> pattern (int count)
{
    std::vector<int8_t> bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (int8_t) ((i * 97 + i / 7) % 256 - 128);
    return bytes;
}

/** The read step of a note: the clock over ProTracker's period for the note at the take's finetune. */
double stepOf (int note, int fineTune, bool pal)
{
    const float clock = pal ? AmigaRate::palClock : AmigaRate::ntscClock;
    // The rate is divided out in float and only then widened, because the tests compare output
    // levels exactly and a rate rounded differently could move a read to the next byte. C-2 on PAL
    // without finetune gives about 0.188 bytes a sample, so a byte lasts about 5.3 samples.
    return (double) (clock / (float) ProTrackerPeriods::periodOf (note, fineTune)) / deviceRate;
}

/** A take of 1200 bytes recorded at C-2 with a finetune and clock, saved from byte 100 on. */
struct TakeFixture
{
    explicit TakeFixture (int fineTune = 3, bool pal = true, TakeLoop requestedLoop = {})
    {
        h.setParameter ("fineTune", (float) fineTune);
        h.setParameter ("palMode", pal ? 1.0f : 0.0f);
        // The take goes in before the start point and the loop, because a new take drops the loop
        // of the one before. The start point comes before the loop, because a loop's offsets are
        // kept even as counted from it.
        h.installRecording (bytes);
        h.processor.session().moveStartPoint (startPoint);
        h.processor.session().moveLoop (requestedLoop);
        // Read back rather than copied from the request, since the session may move a requested
        // loop; the model has to repeat the loop that is in force. { 400, 1000 } lies 300 and 900
        // bytes after the start point and stays as it is.
        this->loop = h.processor.session().take().loop();
    }

    /** Runs blocks of silence, a MIDI message at (block, sample) for each event; all the output. */
    std::vector<float> play (int numBlocks, const std::vector<std::tuple<int, int, juce::MidiMessage>>& events, float input = 0.0f)
    {
        // The blocks are joined, so an event at (block, sample) sounds from index block * 512 +
        // sample. Block numbers count from this call: a second play() on the same fixture starts
        // at 0 again, while the engine carries on from where it was.
        std::vector<float> out;
        for (int b = 0; b < numBlocks; ++b)
        {
            juce::MidiBuffer midi;
            for (const auto& [block, sample, message] : events)
                if (block == b)
                    midi.addEvent (message, sample);
            const auto buffer = h.run (std::vector<float> (blockSize, input), midi);
            for (int i = 0; i < blockSize; ++i)
            {
                out.push_back (buffer.getSample (0, i));
                // The right channel is checked here against the left, so the tests need only
                // compare the left one that is returned.
                EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
            }
        }
        return out;
    }

    ProcessorHarness h;
    const std::vector<int8_t> bytes = pattern (1200);
    // Not zero, so that a voice starting at the take's first byte instead of the saved part's
    // would fail. It leaves 1100 bytes to play.
    const int startPoint = 100;
    TakeLoop loop;
};

// The cast picks JUCE's overload that takes the velocity as 0 to 127, not the one that takes a
// float. The default of 127 scales by exactly 1, so tests that give no velocity compare with the
// bare model.
juce::MidiMessage noteOn (int midiNote, int velocity = 127) { return juce::MidiMessage::noteOn (1, midiNote, (juce::uint8) velocity); }
juce::MidiMessage noteOff (int midiNote) { return juce::MidiMessage::noteOff (1, midiNote); }

/** out[from, from + expected.size()) against the model, then silence (the input) to to. */
void expectModelThenSilence (const std::vector<float>& out, size_t from, const std::vector<float>& expected, size_t to,
                             float scale = 1.0f)
{
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next lines.
    for (size_t i = 0; i < from; ++i)
        ASSERT_EQ (out[i], 0.0f) << "before the note, sample " << i;
    // A model that reaches past `to` is cut there. The scale is applied in float and compared
    // exactly, so the engine's product has to round to the same value.
    for (size_t j = 0; j < expected.size() && from + j < to; ++j)
        ASSERT_EQ (out[from + j], expected[j] * scale) << "sample " << from + j;
    for (size_t i = from + expected.size(); i < to; ++i)
        ASSERT_EQ (out[i], 0.0f) << "after the take's end, sample " << i;
}
} // namespace

TEST (NotePlaying, AMidiNotePlaysTheSavedPartAtItsPeriodRateFromItsOwnSample)
{
    struct Case
    {
        int midiNote, trackerNote, fineTune;
        bool pal, looped;
    };
    const Case cases[] = {
        { 48, 0, 3, true, false },  { 48, 0, 3, true, true },   // C-1
        { 63, 15, 3, true, false }, { 63, 15, -2, false, true }, // D#2
        { 80, 32, 0, true, false }, { 80, 32, 3, true, true },   // G#3
    };
    // 30 blocks are 15360 samples, 14711 of them after the note starts. C-1 reads about 0.094
    // bytes a sample before finetune, so the 1100 saved bytes are over in fewer than 12000.
    constexpr int numBlocks = 30; // long enough for the take to end at C-1
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "MIDI " << c.midiNote << " finetune " << c.fineTune << (c.pal ? " PAL" : " NTSC")
                                         << (c.looped ? " looped" : ""));
        TakeFixture take (c.fineTune, c.pal, c.looped ? TakeLoop { 400, 1000 } : TakeLoop {});
        ASSERT_EQ (take.loop.isOn(), c.looped);

        const auto out = take.play (numBlocks, { { 1, 137, noteOn (c.midiNote) } });
        // Block 1, sample 137 is index 649: silence up to 648, and the start point's byte on 649
        // itself.
        const size_t from = blockSize + 137;
        const auto expected = playbackModel (take.bytes, take.startPoint, stepOf (c.trackerNote, c.fineTune, c.pal),
                                             (int) (out.size() - from), take.loop);
        expectModelThenSilence (out, from, expected, out.size());
        // Holds for the one-shot cases too, where the take has already ended: the note keeps its
        // value after the voice stops, so it tells what sounds only together with isPlaying().
        EXPECT_EQ (take.h.processor.engine().getPlayingNote(), c.trackerNote);
        EXPECT_EQ (take.h.processor.engine().isPlaying(), c.looped);
    }
}

TEST (NotePlaying, TheVoiceTravelsAsOneWordWithEveryNoteVelocityAndRateIntact)
{
    // Every note (and PLAY's -1) with every MIDI velocity, at the rates they play at: the word
    // gives back the very floats the voice was given.
    for (int note = -1; note < AmigaRate::numNotes; ++note)
        for (int velocity = 0; velocity <= 127; ++velocity)
            for (const float pal : { 0.0f, 1.0f })
            {
                // PLAY's -1 has no rate of its own, so it is given the rate of note 0.
                const PlayingVoice voice { AmigaRate::rateFor ((float) juce::jmax (0, note), pal, (float) (note % 16 - 8)), note,
                                           (float) velocity / 127.0f };
                const auto back = PlayingVoice::unpacked (voice.packed());
                ASSERT_EQ (back.rate, voice.rate);
                ASSERT_EQ (back.note, voice.note);
                ASSERT_EQ (back.velocity, voice.velocity) << velocity;
            }
}

TEST (NotePlaying, KeyNotesQueueInOrderAndAFullQueueRefusesTheNewest)
{
    KeyNoteQueue queue;
    std::vector<int> heard;
    // A press is noted as +note and a release as -note, so one list checks kind, note and order.
    // The notes pushed run from 1 to 36, because 0 would lose its sign.
    const auto listen = [&] (const MidiNotes::Message& m) { heard.push_back (m.kind == MidiNotes::Kind::noteOn ? m.note : -m.note); };
    for (int round = 0; round < 3; ++round) // past the ring's end and round again
    {
        heard.clear();
        for (int i = 0; i < (int) KeyNoteQueue::capacity; ++i)
            ASSERT_TRUE (queue.push ({ i % 2 == 0 ? MidiNotes::Kind::noteOn : MidiNotes::Kind::noteOff, i % 36 + 1 }));
        // The refused press must leave the queue as it was: the drain below still hears exactly
        // `capacity` messages, the first one pushed coming first.
        EXPECT_FALSE (queue.push ({ MidiNotes::Kind::noteOn, 7 })) << "a full queue took another press";
        queue.drain (listen);
        ASSERT_EQ (heard.size(), (size_t) KeyNoteQueue::capacity);
        for (int i = 0; i < (int) KeyNoteQueue::capacity; ++i)
            EXPECT_EQ (heard[(size_t) i], i % 2 == 0 ? i % 36 + 1 : -(i % 36 + 1));
        queue.drain (listen);
        EXPECT_EQ (heard.size(), (size_t) KeyNoteQueue::capacity) << "drained twice";
    }
}

TEST (NotePlaying, TheNoteATakeWasRecordedAtSoundsExactlyAsPlay)
{
    for (const bool pal : { true, false })
    {
        TakeFixture keyed (3, pal), played (3, pal);
        // Queued from outside the audio callback and taken up at the start of the next block: the
        // output has to match PLAY from sample 0 on.
        keyed.h.processor.engine().queueKeyNote (AmigaRate::defaultNote);
        played.h.processor.startPlayback();
        const auto a = keyed.play (8, {});
        const auto b = played.play (8, {});
        EXPECT_EQ (a, b);
        // Guards against two silent outputs counting as equal. Sample 100 is about 19 bytes in, at
        // byte 119, where the pattern has -88.
        EXPECT_NE (a[100], 0.0f);
    }
}

TEST (NotePlaying, ANoteOffStopsALoopedTakeAndLetsAOneShotRunToItsEnd)
{
    for (const bool looped : { false, true })
    {
        SCOPED_TRACE (looped ? "looped" : "one shot");
        TakeFixture take (0, true, looped ? TakeLoop { 400, 1000 } : TakeLoop {});
        const auto out = take.play (6, { { 0, 10, noteOn (60) }, { 2, 300, noteOff (60) } });
        const auto expected = playbackModel (take.bytes, take.startPoint, stepOf (12, 0, true), (int) out.size() - 10, take.loop);
        // Index 1324, which is 1314 samples into the note. At 0.188 bytes a sample the position is
        // then near byte 346, short of the loop's start at 400: the release stops a take because
        // it has a loop, not because the loop has been reached.
        const size_t off = 2 * blockSize + 300;
        if (looped)
        {
            std::vector<float> untilOff (expected.begin(), expected.begin() + (long) (off - 10));
            expectModelThenSilence (out, 10, untilOff, out.size());
            EXPECT_FALSE (take.h.processor.engine().isPlaying());
        }
        else
        {
            expectModelThenSilence (out, 10, expected, out.size());
            EXPECT_TRUE (take.h.processor.engine().isPlaying()); // 1100 bytes last longer than 6 blocks
        }
    }
}

TEST (NotePlaying, TheNewestNoteWinsAndAnOlderNotesOffIsIgnored)
{
    TakeFixture take (0, true, { 400, 1000 });
    const auto out = take.play (4, { { 0, 50, noteOn (48) }, { 0, 300, noteOn (72) }, { 1, 20, noteOff (48) } });
    // The first note sounds for 300 - 50 = 250 samples. The second cuts it off at sample 300 and
    // starts again from the start point, not from where the first had got to. The release of MIDI
    // 48 comes at index 532, when note 24 holds the voice, and changes nothing.
    const auto first = playbackModel (take.bytes, take.startPoint, stepOf (0, 0, true), 250, take.loop);
    const auto second = playbackModel (take.bytes, take.startPoint, stepOf (24, 0, true), (int) out.size() - 300, take.loop);
    std::vector<float> expected (first);
    expected.insert (expected.end(), second.begin(), second.end());
    expectModelThenSilence (out, 50, expected, out.size());
    EXPECT_EQ (take.h.processor.engine().getPlayingNote(), 24);
    EXPECT_TRUE (take.h.processor.engine().isPlaying());
}

TEST (NotePlaying, VelocityScalesTheLevel)
{
    // The scale is linear: 64 gives about 0.504 and 1 about 0.008. Velocity 0 is left out because
    // MIDI reads such a note-on as a release.
    for (const int velocity : { 1, 64, 100 })
    {
        TakeFixture take;
        const auto out = take.play (2, { { 0, 0, noteOn (60, velocity) } });
        const auto expected = playbackModel (take.bytes, take.startPoint, stepOf (12, 3, true), (int) out.size(), take.loop);
        expectModelThenSilence (out, 0, expected, out.size(), (float) velocity / 127.0f);
    }
}

TEST (NotePlaying, TheLowestNoteSettingPlacesTheOctavesAndNotesOutsideThemAreIgnored)
{
    struct Case
    {
        int lowest, midiNote, trackerNote; // -1: ignored
    };
    // The tracker note is the MIDI note less the lowest one, and counts from 0 to 35: with 48 as
    // the lowest, 47 gives -1 and 84 gives 36, both ignored. With 92, MIDI's highest note 127
    // lands on 35.
    const Case cases[] = {
        { 48, 47, -1 }, { 48, 48, 0 }, { 48, 83, 35 }, { 48, 84, -1 },
        { 36, 36, 0 },  { 36, 60, 24 }, { 36, 72, -1 }, { 92, 127, 35 }, { 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "lowest " << c.lowest << ", MIDI " << c.midiNote);
        TakeFixture take;
        take.h.processor.settings().set (Setting::midiBaseNote, c.lowest);
        take.play (1, { { 0, 0, noteOn (c.midiNote) } });
        EXPECT_EQ (take.h.processor.engine().isPlaying(), c.trackerNote >= 0);
        if (c.trackerNote >= 0)
        {
            EXPECT_EQ (take.h.processor.engine().getPlayingNote(), c.trackerNote);
        }
    }
}

TEST (NotePlaying, ANoteSoundsOverTheMonitoredInputWhichSoundsAsBefore)
{
    for (const float input : { 0.0f, 0.5f })
    {
        SCOPED_TRACE (input);
        TakeFixture monitored, alone;
        monitored.h.processor.startMonitoring();
        alone.h.processor.startMonitoring();
        const auto withNote = monitored.play (3, { { 0, 64, noteOn (60) } }, input);
        // A second fixture monitoring the same input without a note is the reference, so the
        // monitored sound itself needs no model.
        const auto without = alone.play (3, {}, input);
        const auto voice = playbackModel (monitored.bytes, monitored.startPoint, stepOf (12, 3, true), (int) withNote.size() - 64);
        for (size_t i = 0; i < 64; ++i)
            ASSERT_EQ (withNote[i], without[i]) << i;
        for (size_t j = 0; j < voice.size(); ++j)
            ASSERT_EQ (withNote[64 + j], without[64 + j] + voice[j]) << 64 + j;
        EXPECT_EQ (monitored.h.processor.engine().getMode(), TransportMode::monitoring);
    }
}

TEST (NotePlaying, NothingPlaysWhileRecordingAndARecordingStopsANote)
{
    // Looped, so the note cannot have ended by itself before the recording starts.
    TakeFixture take (0, true, { 400, 1000 });
    take.play (1, { { 0, 0, noteOn (60) } });
    ASSERT_TRUE (take.h.processor.engine().isPlaying());

    take.h.processor.startRecording();
    // Checked before another block runs: startRecording() itself has to end the note.
    EXPECT_FALSE (take.h.processor.engine().isPlaying());
    take.play (1, { { 0, 10, noteOn (62) } });
    EXPECT_FALSE (take.h.processor.engine().isPlaying());
    take.h.processor.finishRecording();
    // An empty block after the recording shows that the note sent meanwhile was dropped, not held
    // back until the engine could play again.
    take.play (1, {});
    EXPECT_FALSE (take.h.processor.engine().isPlaying());
}

TEST (NotePlaying, AllNotesOffStopsANoteButNotPlay)
{
    for (const int controller : { 120, 123 })
    {
        TakeFixture noted (0, true, { 400, 1000 }), played (0, true, { 400, 1000 });
        noted.play (1, { { 0, 0, noteOn (60) } });
        played.h.processor.startPlayback();
        // The controllers arrive on channel 3 though the note came on channel 1, so the channel
        // makes no difference. They end a voice that a note started and leave one started by PLAY
        // running.
        for (auto* take : { &noted, &played })
            take->play (1, { { 0, 5, juce::MidiMessage::controllerEvent (3, controller, 0) } });
        EXPECT_FALSE (noted.h.processor.engine().isPlaying()) << controller;
        EXPECT_TRUE (played.h.processor.engine().isPlaying()) << controller;
    }
}

TEST (NotePlaying, MidiMessagesAreReadSafely)
{
    // The status bytes carry different channels in their low four bits (0x93, 0x90, 0x8f), which
    // must not affect the kind that is read.
    const uint8_t noteOnBytes[] = { 0x93, 60, 100 }, zeroVelocity[] = { 0x90, 60, 0 }, offBytes[] = { 0x8f, 50, 64 },
                  shortBytes[] = { 0x90, 60 }, pressure[] = { 0xa0, 60, 10 }, sysex[] = { 0xf0, 0x7e, 0xf7 };
    EXPECT_EQ (MidiNotes::read (noteOnBytes, 3, 48).kind, MidiNotes::Kind::noteOn);
    EXPECT_EQ (MidiNotes::read (noteOnBytes, 3, 48).note, 12);
    EXPECT_FLOAT_EQ (MidiNotes::read (noteOnBytes, 3, 48).velocity, 100.0f / 127.0f);
    EXPECT_EQ (MidiNotes::read (zeroVelocity, 3, 48).kind, MidiNotes::Kind::noteOff);
    EXPECT_EQ (MidiNotes::read (offBytes, 3, 48).note, 2);
    // The length has to be tested before the velocity is read, since this array has no third byte.
    EXPECT_EQ (MidiNotes::read (shortBytes, 2, 48).kind, MidiNotes::Kind::other);
    EXPECT_EQ (MidiNotes::read (pressure, 3, 48).kind, MidiNotes::Kind::other);
    EXPECT_EQ (MidiNotes::read (sysex, 3, 48).kind, MidiNotes::Kind::other);
    // The length claims three bytes here, so the pointer needs a test of its own.
    EXPECT_EQ (MidiNotes::read (nullptr, 3, 48).kind, MidiNotes::Kind::other);
}
