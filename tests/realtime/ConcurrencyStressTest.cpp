// The audio callback runs without pause on one thread while this thread issues every engine
// command in random order, as a user hammering the panel would. Built with ThreadSanitizer this
// proves there is no data race between the two; in any build it checks the outputs stay sane.

#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"

#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

namespace
{
double stressSeconds()
{
    if (const char* text = std::getenv ("QUILLBECK_STRESS_SECONDS"))
        return std::atof (text);
    return 4.0;
}

struct AudioThreadReport
{
    std::atomic<long> blocks { 0 };
    std::atomic<long> badSamples { 0 };
    std::atomic<long> voicesChecked { 0 };
    std::atomic<long> mismatchedVoices { 0 }; // a note heard at a rate no clock or finetune gives it
    std::atomic<bool> stop { false };

    // Raised by the message thread before it first turns the Amiga output model on. Its AC
    // coupling can take a full-scale step to twice full scale, so from then on the bound on
    // the output doubles; before, the output gain alone bounds it.
    std::atomic<bool> outputModelUsed { false };
};

/** Whether rate is the rate of note on either clock at some finetune (the take's, which the
    message thread may change meanwhile). */
bool isARateOfNote (float rate, int note)
{
    for (const float pal : { 0.0f, 1.0f })
        for (int fineTune = AmigaRate::lowestFineTune; fineTune <= AmigaRate::highestFineTune; ++fineTune)
            if (AmigaRate::rateFor ((float) note, pal, (float) fineTune) == rate)
                return true;
    return false;
}

void runAudioThread (QuillbeckAudioProcessor& processor, AudioThreadReport& report)
{
    juce::AudioBuffer<float> buffer (2, 256);
    // MIDI notes (from every MIDI note, so some lie outside the take's octaves) start, release
    // and stop the take's voice in every fourth block, at places inside and past its end.
    juce::MidiBuffer notes, none;
    for (int i = 0; i < 24; ++i)
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, (i * 11) % 128, (juce::uint8) (1 + (i * 13) % 127)), i * 30);
        notes.addEvent (juce::MidiMessage::noteOff (1, (i * 17) % 128), i * 30 + 11);
    }
    notes.addEvent (juce::MidiMessage::allNotesOff (1), 650);
    double phase = 0.0;
    int blockSize = 1;
    long count = 0;

    while (! report.stop.load())
    {
        // Vary the block length, including blocks longer than announced.
        blockSize = blockSize * 7 % 701 + 1;
        buffer.setSize (2, blockSize, false, false, true);
        for (int i = 0; i < blockSize; ++i, phase += 0.02)
        {
            buffer.setSample (0, i, 0.8f * (float) std::sin (phase));
            buffer.setSample (1, i, 0.8f * (float) std::cos (phase * 0.7));
        }

        processor.processBlock (buffer, ++count % 4 == 0 ? notes : none);

        // Output gain stays at most +6 dB in this run; a note over the monitor may add a second
        // full scale. Read after the block: a block that saw the model on also sees the flag
        // raised before it.
        const float bound = 2.0f * (report.outputModelUsed.load() ? 2.0f * 2.1f : 2.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                if (! (std::abs (buffer.getSample (c, i)) <= bound))
                    report.badSamples.fetch_add (1);
        // The keyboard's notes (queued by the message thread) and MIDI's meet here: the voice
        // heard must have its own note's rate.
        if (const auto voice = processor.engine().playingVoice(); voice.note >= 0)
        {
            report.voicesChecked.fetch_add (1);
            if (! isARateOfNote (voice.rate, voice.note))
                report.mismatchedVoices.fetch_add (1);
        }
        report.blocks.fetch_add (1);
    }
}

void runDisplayThread (QuillbeckAudioProcessor& processor, std::atomic<bool>& stop, std::atomic<long>& badReads)
{
    // What the oscilloscope and the timer read while the audio thread writes.
    while (! stop.load())
    {
        const int pos = processor.engine().scopeWritePosition();
        float sum = 0.0f;
        for (int i = 0; i < AmigaEngine::scopeSize; ++i)
            sum += std::abs (processor.engine().scopeValue ((pos + i) & 4095));
        if (! (sum <= 4096.0f) || processor.engine().peakLevel() > 1.0f)
            badReads.fetch_add (1);
        (void) processor.engine().getCaptureLength();
        (void) processor.engine().getMode();
        std::this_thread::yield();
    }
}
} // namespace

TEST (ConcurrencyStress, EveryCommandWhileTheAudioThreadRuns)
{
    ProcessorHarness h (44100.0, 256);
    auto& p = h.processor;
    h.setParameter ("outGain", 6.0f);

    AudioThreadReport report;
    std::atomic<bool> stopDisplay { false };
    std::atomic<long> badDisplayReads { 0 };
    std::thread audio ([&] { runAudioThread (p, report); });
    std::thread display ([&] { runDisplayThread (p, stopDisplay, badDisplayReads); });

    const TempFolder temp;
    const auto file = temp / "take.iff";
    // Every take also goes to a takes folder, whose writer thread reads what the history shares.
    p.keepTakesIn (temp / "takes");

    // A sound file that the loader thread makes takes of now and then.
    const auto sound = temp / "sound.wav";
    {
        juce::MemoryBlock wav;
        juce::MemoryOutputStream out (wav, false);
        const int frames = 4410;
        const auto u32 = [&out] (uint32_t v) { out.writeInt ((int) v); };
        out.write ("RIFF", 4);
        u32 (36 + (uint32_t) frames * 2);
        out.write ("WAVEfmt ", 8);
        u32 (16);
        out.writeShort (1);
        out.writeShort (1);
        u32 (44100);
        u32 (88200);
        out.writeShort (2);
        out.writeShort (16);
        out.write ("data", 4);
        u32 ((uint32_t) frames * 2);
        for (int i = 0; i < frames; ++i)
            out.writeShort ((short) (12000.0 * std::sin (i * 0.05)));
        out.flush();
        sound.replaceWithData (wav.getData(), wav.getSize());
    }

    // A host saving its project from a thread of its own now and then.
    std::atomic<bool> stopHost { false };
    std::atomic<long> hostSaves { 0 };
    std::thread host ([&] {
        while (! stopHost.load())
        {
            juce::MemoryBlock state;
            p.getStateInformation (state);
            hostSaves.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });
    std::mt19937 random (1234);
    long commands = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (stressSeconds());

    while (std::chrono::steady_clock::now() < end)
    {
        switch (random() % 29)
        {
            case 0: p.startMonitoring(); break;
            case 1: p.stopTransport(); break;
            case 2: // armed now and then, so triggers and disarms race the audio thread
                p.settings().set (Setting::trigger, random() % 3 == 0);
                p.settings().set (Setting::triggerLevel, -(float) (random() % 12));
                p.startRecording();
                break;
            case 3: case 4: p.finishRecording(); break; // replaces the take, often during playback
            case 5: p.startPlayback(); break;
            case 6: p.stopPlayback(); break;
            case 7: p.clearRecording(); break;
            case 8: p.session().moveStartPoint ((int) (random() % 4000)); break;
            case 9: p.settings().set (Setting::recordLimit, (int) (random() % 3)); break;
            case 10: h.setParameter ("noteIdx", (float) (random() % 36)); break;
            case 11: h.setParameter ("palMode", (float) (random() % 2)); break;
            case 12: h.setParameter ("micGain", (float) (random() % 40) - 20.0f); break;
            case 13:
                if (p.engine().takeStopAtLimit())
                    p.finishRecording();
                break;
            case 14:
            {
                juce::MemoryBlock state;
                p.getStateInformation (state);
                p.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
            case 15:
                if (random() % 8 == 0)
                    p.writeIffFile (file);
                break;
            case 16: // the second half of the run, so the first keeps the tighter bound
                if (std::chrono::steady_clock::now() > end - std::chrono::duration<double> (stressSeconds() / 2))
                {
                    report.outputModelUsed = true;
                    p.settings().set (Setting::amigaModel, (int) (random() % 3));
                    p.settings().set (Setting::ledFilter, random() % 2 == 0);
                }
                break;
            case 17: // loops of every size, set and cleared while playback runs over them
            {
                const int loopStart = (int) (random() % 5000);
                p.session().moveLoop (random() % 4 == 0 ? TakeLoop {} : TakeLoop { loopStart, loopStart + 1 + (int) (random() % 3000) });
                break;
            }
            case 18: p.session().stepTake (random() % 2 == 0 ? -1 : 1); break; // a kept take replaces the one playing
            case 19: p.session().toggleNormalise(); break;
            case 20:
                if (random() % 8 == 0)
                    p.loadAudioFile (sound); // its take joins the history at a later update
                break;
            case 21: p.session().update(); break;
            case 22: p.session().playNote ((int) (random() % 40) - 2); break; // the tracker keyboard
            case 23: p.session().releaseNote ((int) (random() % 36)); break;
            case 24: p.settings().set (Setting::midiBaseNote, (int) (random() % 93)); break;
            case 25: p.session().moveEndPoint ((int) (random() % 5000), (int) (random() % 3) - 1); break;
            case 26: // each tool republishes the take's bytes and tuning while playback runs over them
                p.session().useTool ((TransportSession::Tool) (random() % 7));
                break;
            case 27: p.session().undoEdit(); break;
            case 28: // HOLD and CLEAN in turn; the next update makes CLEAN's kernel for the note
                p.settings().set (Setting::sampling, (int) (random() % 2));
                p.settings().set (Setting::dither, random() % 2 == 0);
                p.session().update();
                break;
        }
        ++commands;

        // Let playback run for a while now and then, so replacements hit it mid-block.
        if (random() % 64 == 0)
        {
            p.startPlayback();
            std::this_thread::sleep_for (std::chrono::microseconds (random() % 500));
        }
    }

    report.stop = true;
    stopDisplay = true;
    stopHost = true;
    audio.join();
    display.join();
    host.join();
    p.takesFolder()->flush();
    file.deleteFile();
    EXPECT_GT (hostSaves.load(), 10);

    EXPECT_GT (report.blocks.load(), 1000);
    EXPECT_GT (commands, 1000);
    EXPECT_EQ (report.badSamples.load(), 0);
    EXPECT_GT (report.voicesChecked.load(), 0);
    EXPECT_EQ (report.mismatchedVoices.load(), 0);
    EXPECT_EQ (badDisplayReads.load(), 0);
    EXPECT_GE (p.engine().getCaptureLength(), 0);
    EXPECT_LE (p.engine().getCaptureLength(), EngineProbe::captureCapacity (p.engine()));
}

TEST (ConcurrencyStress, TakeHandoverNeverShowsAHalfWrittenTake)
{
    // Every take is one repeated byte value; a block that read a take while it was replaced
    // would mix two values inside one take.
    TakeHandover take (4096);
    std::atomic<bool> stop { false };
    std::atomic<long> torn { 0 }, reads { 0 };

    // The reader keeps its claim across most "blocks", as playback does, and gives it back now
    // and then, as a stopped playback may: both the kept claim and a fresh one are exercised.
    std::thread audio ([&] {
        for (long block = 0; ! stop.load(); ++block)
        {
            const auto view = take.claimForPlayback();
            for (int i = 1; i < view.size; ++i)
                if (view.bytes[i] != view.bytes[0])
                {
                    torn.fetch_add (1);
                    break;
                }
            if (block % 7 == 0)
                take.releasePlaybackClaim();
            reads.fetch_add (1);
        }
    });

    std::vector<int8_t> source (4096);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (stressSeconds() / 2);
    for (int8_t value = 0; std::chrono::steady_clock::now() < end; ++value)
    {
        std::fill (source.begin(), source.end(), value);
        if (value % 5 == 0)
            take.clear();
        else
            take.replace (source.data(), 1 + (value & 0x7F) * 31);
    }

    stop = true;
    audio.join();
    EXPECT_GT (reads.load(), 100);
    EXPECT_EQ (torn.load(), 0);
}
