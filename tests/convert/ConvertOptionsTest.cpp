// The converter's arguments: note names as the panel and the trackers write them, and every
// usage error refused with a message.

#include "convert/ConvertOptionTable.h"
#include "convert/ConvertOptions.h"

#include <gtest/gtest.h>

#include <functional>

// Hands argument lists straight to ConvertOptions in the test's own process and compares what
// comes back with expected settings or exact message text. Parsing returns an optional and writes
// the reason for a refusal into the caller's string, so the tests that expect success assert the
// optional before reading it and print that string on failure. The last two tests walk
// ConvertOptionTable::rows instead of a list of their own, so a row added to the table fails here
// until the help text and the manual page both carry it. Nothing is shared between the tests.
TEST (ConvertOptions, NoteNamesAsThePanelAndTheTrackersWriteThem)
{
    struct Case
    {
        const char* name;
        int index; // -1: not a note
    };
    // An index counts semitones from C1, twelve to an octave: A#3 is 2 * 12 + 10 = 34, and E#2 is
    // 12 + 4 + 1 = 17, the same key as F2. Accidentals are applied before the range is judged, so
    // Cb1 comes to -1 and B#3 to 36, both outside 0 to 35. The hyphen in "C-1" is a tracker's
    // filler and no minus sign; one is accepted, two are not.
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
    std::string error;
    // The list mixes the ways a value can be given: as the next word even when it starts with a
    // minus ("-4", "-24"), after an equals sign, or joined to a short option ("-j3"). "-rf" is two
    // flags in one word, and after "--" even "-b.wav" is an input.
    const auto options = ConvertOptions::parse (
        { "--note", "D#2", "--finetune", "-4", "--ntsc", "--gain", "-6.5", "--tracker", "protracker", "--trigger", "-24", "--pre-roll", "120",
          "--sampling", "clean", "--dither", "--start", "512", "--loop", "1000:3000", "--normalise", "--pt-safe", "--format=wav", "--out-dir", "/tmp/out",
          "-rf", "-j3", "-q", "a.wav", "--", "-b.wav" },
        error);
    ASSERT_TRUE (options.has_value()) << error;
    // D#2 is one octave and three semitones above C1: 12 + 3 = 15. The note is held as a float,
    // like the fine tune and the PAL switch below.
    EXPECT_EQ (options->capture.rawNote, 15.0f);
    EXPECT_EQ (options->capture.rawFineTune, -4.0f);
    EXPECT_EQ (options->capture.rawPal, 0.0f);
    EXPECT_EQ (options->capture.inputGainDb, -6.5f);
    EXPECT_EQ (options->capture.recordLimit, 0);
    // One option sets two fields: --trigger turns the trigger on and its value becomes the level.
    EXPECT_TRUE (options->capture.trigger);
    EXPECT_EQ (options->capture.triggerLevelDb, -24.0f);
    EXPECT_EQ (options->capture.preRollMs, 120);
    EXPECT_EQ (options->capture.sampling, Sampling::clean);
    EXPECT_TRUE (options->capture.dither);
    EXPECT_EQ (options->startPoint, 512);
    // A missing loop is replaced by a default TakeLoop, which differs from the expected one, so
    // the check fails without reading an empty optional.
    EXPECT_EQ (options->loop.value_or (TakeLoop {}), (TakeLoop { 1000, 3000 }));
    EXPECT_TRUE (options->normalise && options->protrackerSafe && options->recursive && options->force && options->quiet);
    EXPECT_EQ (options->format, SampleFormat::wav);
    EXPECT_EQ (options->jobs, 3);
    EXPECT_EQ (options->outputFolder, std::filesystem::path ("/tmp/out"));
    // Inputs keep the order they were given in, on both sides of the "--".
    EXPECT_EQ (options->inputs, (std::vector<std::filesystem::path> { "a.wav", "-b.wav" }));
}

TEST (ConvertOptions, TheEditingToolsAreReadWithTheirDefaults)
{
    struct Case
    {
        std::vector<std::string> arguments;
        // Each row brings its own check, because the rows set different options and what matters
        // is also what stays unset.
        std::function<void (const ConvertOptions&)> check;
    };
    const Case cases[] = {
        { { "--end", "9000", "--trim", "--fix-dc", "--boost", "--fade-in", "5", "--fade-out", "0", "--tune", "a.wav" },
          [] (const ConvertOptions& o) {
              EXPECT_EQ (o.endPoint.value_or (-1), 9000);
              // A bare --trim means -48 dB. A value can only be joined with "=", which is why
              // "--fix-dc" after it is still read as an option.
              EXPECT_EQ (o.trimDb.value_or (0.0), -48.0);
              EXPECT_TRUE (o.fixDc && o.boost && o.tune);
              EXPECT_EQ (o.fadeInMs, 5);
              EXPECT_EQ (o.fadeOutMs, 0);
              EXPECT_FALSE (o.crossfadeMs.has_value());
              EXPECT_EQ (o.inputs.size(), 1u) << "--trim takes no value from the next word";
          } },
        { { "--trim=-30.5", "--loop", "10:800", "--xfade", "a.wav" },
          [] (const ConvertOptions& o) {
              EXPECT_EQ (o.trimDb.value_or (0.0), -30.5);
              // A bare --xfade means 10 ms. The row also gives --loop because --xfade is refused
              // without one.
              EXPECT_EQ (o.crossfadeMs.value_or (0), 10);
          } },
        { { "--loop", "10:800", "--xfade=40", "a.wav" }, [] (const ConvertOptions& o) { EXPECT_EQ (o.crossfadeMs.value_or (0), 40); } },
        { { "a.wav" },
          [] (const ConvertOptions& o) {
              // The defaults of --trim and --xfade apply when the option is given without a value;
              // with no option at all the settings stay empty, so a plain conversion edits
              // nothing.
              EXPECT_FALSE (o.endPoint || o.trimDb || o.crossfadeMs || o.fixDc || o.boost || o.tune || o.fadeInMs || o.fadeOutMs);
          } },
    };
    for (const auto& c : cases)
    {
        std::string error;
        const auto options = ConvertOptions::parse (c.arguments, error);
        // The assertion ends the whole test at the first refused row, since the check below
        // dereferences the result.
        ASSERT_TRUE (options.has_value()) << error;
        c.check (*options);
    }
}

TEST (ConvertOptions, NamesAreKeptAsTheSystemGaveThem)
{
    std::string error;
#if JUCE_WINDOWS
    // Windows' names are UTF-16; the command line reaches the options as UTF-8.
    const auto options = ConvertOptions::parse ({ "-o", "d\xc3\xa9j\xc3\xa0.iff", "caf\xc3\xa9 \xe9\x9f\xb3.wav" }, error);
    ASSERT_TRUE (options.has_value()) << error;
    // native() is the path's stored form, so no conversion on the way out can hide a wrong one on
    // the way in: the two bytes c3 a9 must have become the single UTF-16 unit 00e9.
    EXPECT_EQ (options->inputs.at (0).native(), L"caf\u00e9 \u97f3.wav");
    EXPECT_EQ (options->output.native(), L"d\u00e9j\u00e0.iff");
#else
    // A Latin-1 name from an old disk is not UTF-8; it must reach the file system unchanged.
    const std::string latin1 = "caf\xe9.wav";
    const auto options = ConvertOptions::parse ({ "-o", "d\xe9j\xe0.iff", latin1 }, error);
    ASSERT_TRUE (options.has_value()) << error;
    // On POSIX systems native() is the raw bytes. The lone e9 followed by a point is invalid
    // UTF-8, so a detour through a Unicode string type would alter it and the file would no longer
    // be found.
    EXPECT_EQ (options->inputs.at (0).native(), latin1);
    EXPECT_EQ (options->output.native(), "d\xe9j\xe0.iff");
#endif
}

TEST (ConvertOptions, UsageErrorsAreRefusedWithAMessage)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Each row holds a single mistake, so the expected message does not depend on the order of the
    // parser's checks. Numeric rows sit just outside a limit (36 for 0 to 35, 8 for -8 to 7, 65
    // for -64 to 64) or are malformed: "1e1" would be 10 and in range, so only its spelling can
    // refuse it. "-rx" holds a known flag and an unknown one, and the whole word is named. In the
    // last row the byte ff is printed as the four characters \xff, which keeps the message valid
    // text.
    const Case cases[] = {
        { {}, "no input: give audio files or folders" },
        { { "--note", "H2", "a.wav" }, "--note: not a note from C1 to B3: 'H2'" },
        { { "--note-index", "36", "a.wav" }, "--note-index: not from 0 to 35: '36'" },
        { { "--finetune", "8", "a.wav" }, "--finetune: not from -8 to 7: '8'" },
        { { "--finetune", "+", "a.wav" }, "--finetune: not a whole number: '+'" },
        // Numbers are read whole or refused: no prefix taken, no exponent, no lone point.
        { { "--gain", "loud", "a.wav" }, "--gain: not a number (digits, with a point for a fraction): 'loud'" },
        { { "--gain", "1-2", "a.wav" }, "--gain: not a number (digits, with a point for a fraction): '1-2'" },
        { { "--gain", ".", "a.wav" }, "--gain: not a number (digits, with a point for a fraction): '.'" },
        { { "--gain", "e", "a.wav" }, "--gain: not a number (digits, with a point for a fraction): 'e'" },
        { { "--gain", "1e1", "a.wav" }, "--gain: not a number (digits, with a point for a fraction): '1e1'" },
        { { "--gain", "65", "a.wav" }, "--gain: not from -64 to 64: '65'" },
        { { "--start", "1.5", "a.wav" }, "--start: not a whole number: '1.5'" },
        { { "--start", "-3", "a.wav" }, "--start: not a byte position (0 or more): '-3'" },
        { { "--tracker", "fasttracker", "a.wav" }, "--tracker: not protracker, oktalyzer or octamed: 'fasttracker'" },
        { { "--sampling", "sinc", "a.wav" }, "--sampling: not hold or clean: 'sinc'" },
        { { "--trigger", "3", "a.wav" }, "--trigger: not from -60 to 0: '3'" },
        { { "--pre-roll", "20", "a.wav" }, "--pre-roll needs --trigger" },
        { { "--loop", "300:200", "a.wav" }, "--loop: not START:END with 0 <= START < END: '300:200'" },
        { { "--format", "mp3", "a.wav" }, "--format: not iff, raw or wav: 'mp3'" },
        { { "--jobs", "0", "a.wav" }, "--jobs: not from 1 to 256: '0'" },
        { { "-o", "x.iff", "--out-dir", "out", "a.wav" }, "-o and --out-dir exclude each other" },
        { { "-o", "", "a.wav" }, "-o: an empty name: ''" },
        { { "-o", "newdir/", "a.wav" }, "-o 'newdir/' is a folder: give a file name, or use --out-dir 'newdir/'" },
        { { "--end", "0", "a.wav" }, "--end: not a byte after the first (1 or more): '0'" },
        { { "--start", "500", "--end", "500", "a.wav" }, "--end 500 is not after --start 500" },
        { { "--trim=", "a.wav" }, "--trim= needs a value (DB), or leave out the '='" },
        { { "--trim=-3", "a.wav" }, "--trim: not from -90 to -6: '-3'" },
        { { "--trim=loud", "a.wav" }, "--trim: not a number (digits, with a point for a fraction): 'loud'" },
        { { "--fade-in", "-5", "a.wav" }, "--fade-in: not from 0 to 600000: '-5'" },
        { { "--xfade", "a.wav" }, "--xfade needs --loop" },
        { { "--loop", "0:100", "--xfade=0", "a.wav" }, "--xfade: not from 1 to 1000: '0'" },
        { { "--boost=1", "a.wav" }, "--boost takes no value (it is on when given): '--boost=1'" },
        { { "--colour", "a.wav" }, "unknown option --colour" },
        { { "-x", "a.wav" }, "unknown option -x" },
        { { "-rx", "a.wav" }, "unknown option -rx" },
        { { "a.wav", "--note" }, "--note needs a value (NOTE)" },
        // A flag takes no value: "--ntsc=0" must not switch NTSC on.
        { { "--ntsc=0", "a.wav" }, "--ntsc takes no value (it is on when given): '--ntsc=0'" },
        { { "--quiet=0", "a.wav" }, "--quiet takes no value (it is on when given): '--quiet=0'" },
        { { "--force=no", "a.wav" }, "--force takes no value (it is on when given): '--force=no'" },
        { { "--gain", "\xff", "a.wav" }, "--gain: not a number (digits, with a point for a fraction): '\\xff'" },
    };
    for (const auto& c : cases)
    {
        std::string error;
        std::string joined;
        // The words are joined only to identify the row when an expectation fails.
        for (const auto& argument : c.arguments)
            joined += argument + " ";
        EXPECT_FALSE (ConvertOptions::parse (c.arguments, error).has_value()) << joined;
        // The text is compared whole, so rewording a message in the parser means changing its row
        // here too.
        EXPECT_EQ (error, c.message) << joined;
    }
}

TEST (ConvertOptions, HelpListsEveryRowOfTheTableWithItsRangeAndDefault)
{
    const auto help = ConvertOptions::helpText();
    for (const auto& row : ConvertOptionTable::rows)
    {
        // The search takes the first place the name occurs, so a row must come before any text
        // that contains its name. "--note" is also the start of "--note-index" and has to be
        // listed first, or the wrong line would be checked.
        const auto line = help.find (std::string ("--") + row.longName);
        ASSERT_NE (line, std::string::npos) << row.longName;
        // The row's text runs to the end of its line. If no newline follows, the count is huge and
        // substr stops at the end of the help.
        const auto text = help.substr (line, help.find ('\n', line) - line);
        EXPECT_NE (text.find (row.help), std::string::npos) << text;
        // A row without a default has a null text here and need not print one.
        if (row.defaultText != nullptr)
        {
            EXPECT_NE (text.find (std::string ("(default ") + row.defaultText + ")"), std::string::npos) << text;
        }
    }
    // Ranges come from the settings and the parameters, not from text of their own.
    EXPECT_NE (help.find ("input gain in decibels, -64 to 64 (default 0)"), std::string::npos) << help;
    EXPECT_NE (help.find ("milliseconds kept before it, 0 to 500 (default 50)"), std::string::npos) << help;
    // 130 is the shell's convention for a program ended by SIGINT: 128 plus signal number 2.
    EXPECT_NE (help.find ("130 when interrupted"), std::string::npos) << help;
}

TEST (ConvertOptions, TheManualPageListsEveryRowOfTheTable)
{
    const auto page = juce::File (QUILLBECK_MAN_PAGE).loadFileAsString();
    // loadFileAsString gives an empty string when the file cannot be read, so a wrong path stops
    // here and not as one failure for each row.
    ASSERT_TRUE (page.isNotEmpty());
    for (const auto& row : ConvertOptionTable::rows)
    {
        // troff writes each minus sign as "\-".
        const auto name = "\\-\\-" + juce::String (row.longName).replace ("-", "\\-");
        EXPECT_TRUE (page.contains (name)) << row.longName;
        // Flags have a null valueName, which becomes an empty string here; neither branch below
        // uses it for them.
        const auto value = juce::String (row.valueName).replace ("-", "\\-");
        // This has to be asked first: a row with an optional value has a valueName too and would
        // otherwise be held to the required form. --trim is expected as \-\-trim "[=DB]", --note
        // as \-\-note " NOTE".
        if (ConvertOptionTable::valueIsOptional (row))
        {
            EXPECT_TRUE (page.contains (name + " \"[=" + value + "]\"")) << row.longName << "[=" << row.valueName << "]";
        }
        else if (row.valueName != nullptr)
        {
            EXPECT_TRUE (page.contains (name + " \" " + value + "\"")) << row.longName << " " << row.valueName;
        }
    }
    EXPECT_TRUE (page.contains ("130 when interrupted"));
}
