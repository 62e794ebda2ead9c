// The converter's arguments: note names as the panel and the trackers write them, and every
// usage error refused with a message.

#include "convert/ConvertOptions.h"

#include <gtest/gtest.h>

TEST (ConvertOptions, NoteNamesAsThePanelAndTheTrackersWriteThem)
{
    struct Case
    {
        const char* name;
        int index; // -1: not a note
    };
    for (const auto& c : { Case { "C1", 0 }, Case { "C-1", 0 }, Case { "c-1", 0 }, Case { "C#1", 1 }, Case { "Db1", 1 },
                           Case { "DB1", 1 }, Case { "C2", 12 }, Case { "C-2", 12 }, Case { "A#3", 34 }, Case { "Bb3", 34 },
                           Case { "B-3", 35 }, Case { "B3", 35 }, Case { "Cb1", -1 }, Case { "B#3", -1 }, Case { "C4", -1 },
                           Case { "C0", -1 }, Case { "H2", -1 }, Case { "E#2", 17 }, Case { "", -1 }, Case { "C", -1 },
                           Case { "C--2", -1 }, Case { "C+2", -1 } })
    {
        const auto note = ConvertOptions::noteFromName (c.name);
        if (c.index < 0)
            EXPECT_FALSE (note.has_value()) << c.name;
        else
            EXPECT_EQ (note.value_or (-1), c.index) << c.name;
    }
}

TEST (ConvertOptions, EverySettingIsRead)
{
    juce::String error;
    const auto options = ConvertOptions::parse (
        { "--note", "D#2", "--finetune", "-4", "--ntsc", "--gain", "-6.5", "--tracker", "protracker", "--trigger", "-24", "--pre-roll", "120",
          "--start", "512", "--loop", "1000:3000", "--normalise", "--pt-safe", "--format=wav", "--out-dir", "/tmp/out",
          "-r", "-f", "-j", "3", "-q", "a.wav", "--", "-b.wav" },
        error);
    ASSERT_TRUE (options.has_value()) << error;
    EXPECT_EQ (options->capture.rawNote, 15.0f);
    EXPECT_EQ (options->capture.rawFineTune, -4.0f);
    EXPECT_EQ (options->capture.rawPal, 0.0f);
    EXPECT_EQ (options->capture.inputGainDb, -6.5f);
    EXPECT_EQ (options->capture.recordLimit, 0);
    EXPECT_TRUE (options->capture.trigger);
    EXPECT_EQ (options->capture.triggerLevelDb, -24.0f);
    EXPECT_EQ (options->capture.preRollMs, 120);
    EXPECT_EQ (options->startPoint, 512);
    EXPECT_EQ (options->loop.value_or (TakeLoop {}), (TakeLoop { 1000, 3000 }));
    EXPECT_TRUE (options->normalise && options->protrackerSafe && options->recursive && options->force && options->quiet);
    EXPECT_EQ (options->format, ConvertOptions::Format::wav);
    EXPECT_EQ (options->jobs, 3);
    EXPECT_EQ (options->outputFolder, juce::File ("/tmp/out"));
    EXPECT_EQ (options->inputs, juce::StringArray ({ "a.wav", "-b.wav" }));
}

TEST (ConvertOptions, UsageErrorsAreRefusedWithAMessage)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    const Case cases[] = {
        { {}, "no input: give audio files or folders" },
        { { "--note", "H2", "a.wav" }, "--note: not a note from C1 to B3: 'H2'" },
        { { "--note-index", "36", "a.wav" }, "--note-index: not a note index from 0 to 35: '36'" },
        { { "--finetune", "8", "a.wav" }, "--finetune: not a finetune from -8 to 7: '8'" },
        { { "--finetune", "+", "a.wav" }, "--finetune: not a finetune from -8 to 7: '+'" },
        { { "--gain", "loud", "a.wav" }, "--gain: not a gain from -64 to 64 dB: 'loud'" },
        { { "--gain", "65", "a.wav" }, "--gain: not a gain from -64 to 64 dB: '65'" },
        { { "--tracker", "fasttracker", "a.wav" }, "--tracker: not protracker, oktalyzer or octamed: 'fasttracker'" },
        { { "--trigger", "3", "a.wav" }, "--trigger: not a level from -60 to 0 dBFS: '3'" },
        { { "--pre-roll", "20", "a.wav" }, "--pre-roll needs --trigger" },
        { { "--loop", "300:200", "a.wav" }, "--loop: not START:END with START < END: '300:200'" },
        { { "--format", "mp3", "a.wav" }, "--format: not iff, raw or wav: 'mp3'" },
        { { "--jobs", "0", "a.wav" }, "--jobs: not a number of jobs from 1 to 256: '0'" },
        { { "-o", "x.iff", "--out-dir", "out", "a.wav" }, "-o and --out-dir exclude each other" },
        { { "--colour", "a.wav" }, "unknown option --colour" },
        { { "a.wav", "--note" }, "--note needs a value" },
    };
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (ConvertOptions::parse (c.arguments, error).has_value()) << c.arguments.joinIntoString (" ");
        EXPECT_EQ (error, c.message);
    }
}
