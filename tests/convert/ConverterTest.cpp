// `quillbeck convert` as a user runs it: the real app binary in a child process. Its output for
// a file is byte for byte what the panel saves after loading that file with the same settings;
// folders, overwriting, exit statuses and bad input behave as Linux tools do.

#include "files/SampleFormat.h"
#include "support/Commands.h"
#include "support/LinuxOnly.h"
#include "support/ProcessorHarness.h"
#include "support/SineFile.h"
#include "support/SoundFileOpen.h"
#include "support/TempFiles.h"
#include "takes/TakeKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
// Puts the app's path and the word convert in front of the arguments and hands them on as an
// array, one element each, so paths with spaces need no quoting here. The tests read exit status,
// messages and listings from the one CommandRun it returns.
CommandRun convert (const juce::StringArray& arguments)
{
    juce::StringArray command { QUILLBECK_APP, "convert" };
    command.addArray (arguments);
    return runCommand (command);
}

// Makes the 16-bit WAV most tests convert. It returns void because ASSERT_NE needs that. A failed
// open ends this helper but not the calling test, which goes on without its input. Missing parent
// folders are made first, so callers can name a file several levels down.
void writeSound (const juce::File& file, double seconds, int rate = 44100, int channels = 2)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    file.getParentDirectory().createDirectory();
    SNDFILE* out = openSoundFile (file, SFM_WRITE, &info);
    ASSERT_NE (out, nullptr) << file.getFullPathName();
    const auto frames = (size_t) (seconds * rate);
    std::vector<float> samples (frames * (size_t) channels);
    // Channel 0 turns 0.03 radians a frame and channel 1 turns 0.04, about 211 and 281 Hz at
    // 44100, so mixing and taking one channel give different bytes. The level climbs from a tenth
    // to full over 0.9 s: a 0.3 s file ends at 0.4 of the ramp and peaks near 0.16 of full scale.
    // Trim and trigger levels thus have a rising edge to find.
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * (size_t) channels + (size_t) c] = (float) (0.4 * std::sin ((double) i * (0.03 + 0.01 * c))
                                                                   * std::min (1.0, (double) i / rate + 0.1));
    sf_writef_float (out, samples.data(), (sf_count_t) frames);
    sf_close (out);
}

// One group of settings told twice, as converter arguments and as panel actions. The two must be
// changed together, since the test holds the resulting files against each other byte for byte.
struct PanelCase
{
    // Becomes the test's name once its spaces are underscores, so it must stay unique and
    // otherwise hold letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* label;
    juce::StringArray arguments; // without --format
    std::function<void (ProcessorHarness&)> before;  // the panel's settings before LOAD
    std::function<void (ProcessorHarness&)> after;   // the take tools after it
};

// What shapes the sound while it loads (note, gain, limit, trigger, sampling) stands in the before
// function; what edits or saves the loaded take stands in the after function. A setting put on the
// wrong side would miss the load or have no take to work on.
const PanelCase panelCases[] = {
    { "defaults", {}, [] (ProcessorHarness&) {}, [] (ProcessorHarness&) {} },
    { "every tool",
      { "--note", "A-3", "--finetune", "+3", "--ntsc", "--gain", "-3", "--tracker", "protracker", "--start", "700",
        "--loop", "1000:5001", "--normalise", "--pt-safe" },
      [] (ProcessorHarness& h) {
          // The index counts semitones up from C-1, so A-3 is two octaves and nine semitones: 2 *
          // 12 + 9 = 33. In the cases below C1 is 0 and C3 is 24, written there without the dash.
          h.setParameter ("noteIdx", 33.0f);
          h.setParameter ("fineTune", 3.0f);
          h.setParameter ("palMode", 0.0f);
          h.setParameter ("micGain", -3.0f);
          h.processor.settings().set (Setting::recordLimit, RecordLimit::protracker);
      },
      [] (ProcessorHarness& h) {
          h.processor.session().moveStartPoint (700);
          // Both sides get the odd end 5001, so a difference in how the panel and the converter
          // treat odd positions would show in the saved bytes.
          h.processor.session().moveLoop ({ 1000, 5001 });
          // This is a toggle, not a setter: one call on a new harness turns normalising on, and a
          // second would undo it.
          h.processor.session().toggleNormalise();
          h.processor.settings().set (Setting::ptSafe, true);
      } },
    { "the editing tools",
      { "--start", "300", "--end", "11001", "--trim=-30", "--loop", "3000:9001", "--fix-dc", "--boost", "--fade-in",
        "5", "--fade-out", "20", "--xfade=15", "--tune" },
      [] (ProcessorHarness&) {},
      [] (ProcessorHarness& h) {
          // In the converter's order, each as a press of the panel's tool.
          using Tool = TransportSession::Tool;
          auto& session = h.processor.session();
          auto& settings = h.processor.settings();
          session.moveStartPoint (300);
          session.moveEndPoint (11001);
          // The level is set before the press that uses it. Trim comes after both end points are
          // moved and before the loop is placed, and the converter has to give the same result
          // whatever order its arguments arrive in.
          settings.set (Setting::trimLevel, -30.0);
          session.useTool (Tool::trim);
          session.moveLoop ({ 3000, 9001 });
          for (const auto tool : { Tool::fixDc, Tool::boost })
              EXPECT_EQ (session.useTool (tool), TakeTools::Outcome::done);
          // Both fades read the same setting, so it is changed between the two presses: 5 ms for
          // the fade in, then 20 ms for the fade out. Setting both lengths first would give the
          // fades one length.
          settings.set (Setting::fadeMs, 5.0);
          EXPECT_EQ (session.useTool (Tool::fadeIn), TakeTools::Outcome::done);
          settings.set (Setting::fadeMs, 20.0);
          EXPECT_EQ (session.useTool (Tool::fadeOut), TakeTools::Outcome::done);
          settings.set (Setting::crossfadeMs, 15.0);
          EXPECT_EQ (session.useTool (Tool::crossfade), TakeTools::Outcome::done);
          EXPECT_EQ (session.useTool (Tool::tune), TakeTools::Outcome::done);
      } },
    { "the default trim and crossfade", { "--trim", "--loop", "1000:4000", "--xfade" },
      [] (ProcessorHarness&) {},
      [] (ProcessorHarness& h) {
          // No trim level or crossfade length is set here, so the bare options must fall back on
          // the same defaults as the panel. The loop is placed after the trim, as in the case
          // above.
          h.processor.session().useTool (TransportSession::Tool::trim);
          h.processor.session().moveLoop ({ 1000, 4000 });
          EXPECT_EQ (h.processor.session().useTool (TransportSession::Tool::crossfade), TakeTools::Outcome::done);
      } },
    { "trigger and pre roll", { "--note", "C3", "--trigger", "-12", "--pre-roll", "20" },
      [] (ProcessorHarness& h) {
          h.setParameter ("noteIdx", 24.0f);
          h.processor.settings().set (Setting::trigger, true);
          h.processor.settings().set (Setting::triggerLevel, -12.0);
          h.processor.settings().set (Setting::preRollMs, 20);
      },
      [] (ProcessorHarness&) {} },
    { "clean sampling", { "--sampling", "clean", "--note", "C1", "--normalise" },
      [] (ProcessorHarness& h) {
          h.setParameter ("noteIdx", 0.0f);
          h.processor.settings().set (Setting::sampling, (int) Sampling::clean);
      },
      [] (ProcessorHarness& h) { h.processor.session().toggleNormalise(); } },
    { "dither normalised", { "--dither", "--gain", "-30", "--normalise" },
      [] (ProcessorHarness& h) {
          h.setParameter ("micGain", -30.0f);
          h.processor.settings().set (Setting::dither, true);
      },
      [] (ProcessorHarness& h) { h.processor.session().toggleNormalise(); } },
    { "clean sampling triggered", { "--sampling", "CLEAN", "--trigger", "-20", "--pre-roll", "5" },
      [] (ProcessorHarness& h) {
          // The argument is written CLEAN here and clean in the earlier case, and both map to the
          // same setting, so the option's value has to be read without regard to case.
          h.processor.settings().set (Setting::sampling, (int) Sampling::clean);
          h.processor.settings().set (Setting::trigger, true);
          h.processor.settings().set (Setting::triggerLevel, -20.0);
          h.processor.settings().set (Setting::preRollMs, 5);
      },
      [] (ProcessorHarness&) {} },
};

class ConvertLikeThePanel : public testing::TestWithParam<PanelCase>
{
};
} // namespace

// Loads one file in the panel with the case's settings, saves it in three formats, and has the
// converter make each from the same input. Comparing whole files covers headers and loop data as
// well as the samples.
TEST_P (ConvertLikeThePanel, EveryFormatIsWhatThePanelSaves)
{
    const auto& c = GetParam();
    TempFolder temp;
    const auto input = temp / "break.wav";
    writeSound (input, 1.5);

    ProcessorHarness h;
    c.before (h);
    ASSERT_TRUE (h.processor.loadAudioFile (input));
    // Loading is not over when loadAudioFile returns true. It has to be finished before the load's
    // problem is read and before the after function moves points in the take.
    h.processor.session().finishLoading();
    ASSERT_TRUE (h.processor.session().lastLoad().problem.isEmpty());
    c.after (h);

    for (const char* format : { "iff", "raw", "wav" })
    {
        SCOPED_TRACE (format);
        // The temporary String lives to the end of the full expression, so the raw pointer is
        // still valid while the path is built from it. Keeping that pointer in a variable of its
        // own would leave it dangling.
        const auto panelFile = temp / (juce::String ("panel.") + format).toRawUTF8();
        const bool saved = juce::String (format) == "iff" ? h.processor.writeIffFile (panelFile)
                         : juce::String (format) == "raw" ? h.processor.writeRawFile (panelFile)
                                                          : h.processor.writeWavFile (panelFile);
        ASSERT_TRUE (saved);

        auto arguments = c.arguments;
        // The shared arguments go after the case's own, with the input last. With -q a successful
        // run has nothing to say, which is why the output is expected to be empty and is printed
        // if it is not.
        arguments.addArray ({ "--format", format, "-q", "--out-dir", (temp / "out").getFullPathName(), input.getFullPathName() });
        const auto run = convert (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.isEmpty()) << run.output;
        // The converter names its output after the input, with the format's extension: break.wav
        // becomes out/break.iff. Even the WAV round has no clash with the input, as the out folder
        // is a separate one.
        const auto converted = (temp / "out").getChildFile ("break").withFileExtension (format);
        EXPECT_EQ (readFileBytes (converted), readFileBytes (panelFile));
        converted.deleteFile();
    }
}

INSTANTIATE_TEST_SUITE_P (Converter, ConvertLikeThePanel, testing::ValuesIn (panelCases),
                          [] (const testing::TestParamInfo<PanelCase>& param) {
                              // GoogleTest refuses parameter names with spaces, so the label
                              // "every tool" is registered as every_tool.
                              return juce::String (param.param.label).replaceCharacter (' ', '_').toStdString();
                          });

TEST (Converter, AFolderKeepsItsRelativeNamesAndSubfoldersNeedRecursive)
{
    TempFolder temp;
    writeSound (temp / "kit/kick.wav", 0.3);
    // A mono file at 48000 Hz beside the stereo one at 44100, so one folder run meets both layouts
    // and rates.
    writeSound (temp / "kit/snares/snare 1.wav", 0.3, 48000, 1);
    (temp / "kit/readme.txt").replaceWithText ("not sound");
    // Hidden files and folders are left alone: a Mac's "._" file beside each take is not audio.
    (temp / "kit/._kick.wav").replaceWithText ("Mac OS X resource fork");
    writeSound (temp / "kit/.trash/old kick.wav", 0.3);

    auto run = convert ({ "-q", "--out-dir", (temp / "out").getFullPathName(), (temp / "kit").getFullPathName() });
    // Status 0 with readme.txt in the folder: a file that is not sound is passed over when a
    // folder is searched, not counted as a failure.
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE ((temp / "out/kick.iff").existsAsFile());
    EXPECT_FALSE ((temp / "out/snares").exists());

    // A different format from the first run, because out/kick.iff is already there and would be
    // refused without --force.
    run = convert ({ "-q", "-r", "--format", "raw", "--out-dir", (temp / "out").getFullPathName(), (temp / "kit").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE ((temp / "out/kick.raw").existsAsFile());
    EXPECT_TRUE ((temp / "out/snares/snare 1.raw").existsAsFile());

    EXPECT_FALSE ((temp / "out/._kick.raw").exists());
    EXPECT_FALSE ((temp / "out/.trash").exists());

    // Without --out-dir each output goes beside its input.
    run = convert ({ "-q", "-r", (temp / "kit").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE ((temp / "kit/snares/snare 1.iff").existsAsFile());
}

// Eight workers share 24 files over three folders, eight files to each, and neither out nor
// converted exists at the start. Several workers can therefore try to make the same folder at
// once, and one that finds it already made must carry on.
TEST (Converter, WorkersMakeTheOutputFoldersTheyShare)
{
    TempFolder temp;
    for (int i = 0; i < 24; ++i)
        writeSound (temp / ("pads/bank " + juce::String (i % 3) + "/pad " + juce::String (i) + ".wav").toRawUTF8(), 0.05);
    const auto run = convert ({ "-q", "-r", "-j", "8", "--out-dir", (temp / "out/converted").getFullPathName(),
                                (temp / "pads").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE ((temp / ("out/converted/bank " + juce::String (i % 3) + "/pad " + juce::String (i) + ".iff").toRawUTF8())
                         .existsAsFile()) << i;
}

// Without --out-dir the output lands beside the input, on the pad.iff placed there beforehand. The
// old text is checked after the refusal, as a run that emptied the file before failing would also
// exit with 1.
TEST (Converter, NeverOverwritesWithoutForce)
{
    TempFolder temp;
    writeSound (temp / "pad.wav", 0.3);
    (temp / "pad.iff").replaceWithText ("the take I saved yesterday");

    auto run = convert ({ (temp / "pad.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("pad.iff exists (--force overwrites it)")) << run.output;
    EXPECT_EQ ((temp / "pad.iff").loadFileAsString(), "the take I saved yesterday");

    run = convert ({ "--force", (temp / "pad.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_NE ((temp / "pad.iff").loadFileAsString(), "the take I saved yesterday");
}

// With the WAV format and no output folder, the output's name is the input's own. --force permits
// replacing an older output but not the source, so the run is refused and the input's bytes stay
// the same.
TEST (Converter, NeverWritesOverItsInput)
{
    TempFolder temp;
    writeSound (temp / "pad.wav", 0.3);
    const auto before = readFileBytes (temp / "pad.wav");
    const auto run = convert ({ "--format", "wav", "--force", (temp / "pad.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("the output would replace the input (use --out-dir or -o)")) << run.output;
    EXPECT_EQ (readFileBytes (temp / "pad.wav"), before);
}

// Status 2 means the command line itself is wrong, as with one output name for two inputs or an
// unknown option. Status 1, in the other tests, means that a well-formed command could not do its
// work on some file.
TEST (Converter, UsageErrorsExitWithTwoAndHelpListsEveryOption)
{
    TempFolder temp;
    writeSound (temp / "a.wav", 0.2);
    writeSound (temp / "b.wav", 0.2);
    auto run = convert ({ "-o", (temp / "x.iff").getFullPathName(), (temp / "a.wav").getFullPathName(),
                          (temp / "b.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("-o names one output, but there are 2 inputs")) << run.output;
    EXPECT_EQ (convert ({ "--bogus" }).exitCode, 2);

    run = convert ({ "--help" });
    EXPECT_EQ (run.exitCode, 0);
    for (const char* option : { "--note", "--note-index", "--finetune", "--ntsc", "--gain", "--tracker", "--trigger", "--pre-roll",
                                "--start", "--loop", "--normalise", "--pt-safe", "--format", "--output", "--out-dir",
                                "--recursive", "--force", "--jobs", "--quiet", "--help", "--version" })
        EXPECT_TRUE (run.output.contains (option)) << option;
    EXPECT_TRUE (convert ({ "--version" }).output.startsWith ("quillbeck convert "));

    // -o for the one input.
    run = convert ({ "-q", "-o", (temp / "named.iff").getFullPathName(), (temp / "a.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE ((temp / "named.iff").existsAsFile());
}

TEST (Converter, BadInputIsNamedWithItsReasonAndLeavesNoPartialOutput)
{
    TempFolder temp;
    const auto in = temp / "in";
    writeSound (in.getChildFile ("good.wav"), 0.3);
    // The literal is split after \x9f because a hex escape takes in each hex digit that follows,
    // and the e of the name is one: joined up, it would read as \x9fe, too large for a char.
    // CharPointer_UTF8 tells JUCE how the bytes are encoded.
    writeSound (in.getChildFile (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln.wav")), 0.3);
    // This file and the empty one carry a sound file's extension, so the folder search takes them
    // as inputs and each must be reported. readme.txt in the other folder has no such extension
    // and is skipped.
    in.getChildFile ("notes.wav").replaceWithText ("kick drum ideas");
    in.getChildFile ("empty.wav").create();
    {
        juce::MemoryBlock whole;
        writeSound (in.getChildFile ("cut.wav"), 0.5);
        // The whole file is read into memory before half of it is written back. The header still
        // promises the full 22050 frames, and that mismatch is what lets the converter tell a cut
        // file from a short one.
        in.getChildFile ("cut.wav").loadFileAsData (whole);
        in.getChildFile ("cut.wav").replaceWithData (whole.getData(), whole.getSize() / 2);
    }
    {
        SF_INFO info {};
        info.samplerate = 44100;
        info.channels = 1;
        // Float samples are needed here, as 16-bit PCM has no way to store a NaN.
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* out = openSoundFile (in.getChildFile ("nan.wav"), SFM_WRITE, &info);
        std::vector<float> samples (10000, 0.1f);
        // One bad sample in the middle of 10000, so a check of just the file's beginning would
        // miss it.
        samples[5000] = std::nanf ("");
        sf_writef_float (out, samples.data(), 10000);
        sf_close (out);
    }
    (temp / "nothing here").createDirectory();
    (temp / "nothing here/readme.txt").replaceWithText ("no sound");

    const auto out = temp / "out";
    const auto run = convert ({ "--out-dir", out.getFullPathName(), in.getFullPathName(), (temp / "nothing here").getFullPathName() });
    // One failed input makes the status 1 even though others were converted; the run goes on past
    // the bad files instead of stopping at the first.
    EXPECT_EQ (run.exitCode, 1) << run.output;
    for (const char* line : { "notes.wav: cannot read: not an audio file", "empty.wav: cannot read: empty file",
                              "cut.wav: cannot read: the file is cut short",
                              "nan.wav: cannot read: samples that are not numbers",
                              "nothing here: no audio files in this folder" })
        EXPECT_TRUE (run.output.contains (line)) << line << "\n" << run.output;

    // The good files, the one with spaces and letters beyond ASCII among them, were converted;
    // nothing else was written, and no temporary file is left.
    juce::StringArray written;
    // The search goes into subfolders and takes any name, hidden ones included, so a leftover
    // temporary file would show up in the list whatever it was called.
    for (const auto& entry : juce::RangedDirectoryIterator (out, true, "*", juce::File::findFiles))
        written.add (entry.getFile().getFileName());
    // A directory is listed in no fixed order, so both lists are sorted by the same rule before
    // they are compared.
    written.sort (true);
    juce::StringArray expected;
    expected.add (juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln.iff")));
    expected.add ("good.iff");
    expected.sort (true);
    EXPECT_EQ (written, expected);
}

// Each case is well formed but asks for something the take cannot give, so the status is 1 and the
// message names the file, the option and a way out.
TEST (Converter, AToolThatCannotActOnAFileNamesTheFileAndWritesNothing)
{
    TempFolder temp;
    {
        // A second of silence: nothing to trim to, no pitch to tune to.
        SF_INFO info {};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* out = openSoundFile ((temp / "quiet.wav"), SFM_WRITE, &info);
        const std::vector<float> samples (44100, 0.0f);
        sf_writef_float (out, samples.data(), 44100);
        sf_close (out);
    }
    writeSound (temp / "pad.wav", 0.5);
    struct Case
    {
        juce::StringArray arguments;
        const char* line;
    };
    // The last argument is a bare file name, which the loop turns into a full path. In the first
    // case --trim stands right before the name and must not take it as its level. The 4143 bytes
    // are half a second at the default note, a byte a sample at roughly 8287 samples a second.
    const Case cases[] = {
        { { "--trim", "quiet.wav" }, "quiet.wav: --trim: the take is silent, no sound to trim to (leave out --trim)" },
        { { "--tune", "quiet.wav" }, "quiet.wav: --tune: no pitch heard in the take (noise or silence; leave out --tune)" },
        { { "--loop", "0:2000", "--xfade", "pad.wav" },
          "pad.wav: --xfade: the loop starts at the take's first byte, with nothing before it to blend in (start the loop later)" },
        { { "--end", "99999", "pad.wav" }, "pad.wav: --end 99999 is past the take's end (the take is 4143 bytes)" },
    };
    for (const auto& c : cases)
    {
        auto arguments = c.arguments;
        arguments.set (arguments.size() - 1, (temp / arguments[arguments.size() - 1].toRawUTF8()).getFullPathName());
        arguments.addArray ({ "--out-dir", (temp / "out").getFullPathName() });
        const auto run = convert (arguments);
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains (c.line)) << c.line << "\n" << run.output;
        // Not even the folder may be there: it is to be made once there is something to write. The
        // cases share this path, so a folder left by one would fail the next ones too.
        EXPECT_FALSE ((temp / "out").exists()) << c.line;
    }
}

// A plain file stands where a parent folder is needed, so making the folder fails even for root,
// which a folder without write permission would not ensure.
TEST (Converter, AnOutputFolderThatCannotBeMadeOrWrittenIsNamed)
{
    TempFolder temp;
    writeSound (temp / "a.wav", 0.2);
    (temp / "blocked").replaceWithText ("a file where the folder should be");
    const auto run = convert ({ "--out-dir", (temp / "blocked/out").getFullPathName(), (temp / "a.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("a.wav: cannot make the folder")) << run.output;
}

TEST (Converter, AFullDiskLeavesNoPartialOutput)
{
    TempFolder temp;
    // Declared after temp, so it is destroyed first: the disk lies inside that folder and has to
    // be gone before the folder is cleared away.
    const SmallDisk small (temp / "disk", "64k");
    if (! small.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const auto& disk = small.folder;
    writeSound (temp / "long.wav", 3.0); // 25 KB at C2; the 64 KB disk takes two of them
    writeSound (temp / "long2.wav", 3.0);
    writeSound (temp / "long3.wav", 3.0);
    // One worker keeps the files in the order given. Two outputs take about 50 KB of the 64, so
    // the third is the one that runs out of room; with more workers, any of them could fail.
    const auto run = convert ({ "-j", "1", "--out-dir", disk.getFullPathName(), (temp / "long.wav").getFullPathName(),
                                (temp / "long2.wav").getFullPathName(), (temp / "long3.wav").getFullPathName() });
    juce::StringArray written;
    for (const auto& entry : juce::RangedDirectoryIterator (disk, false, "*", juce::File::findFiles))
        written.add (entry.getFile().getFileName());
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("long3.wav: cannot write")) << run.output;
    written.sort (true);
    // The two finished files stay, and nothing of the third remains, under its own name or a
    // temporary one.
    EXPECT_EQ (written, juce::StringArray ({ "long.iff", "long2.iff" }));
}

TEST (AppCommandLine, AnswersHelpAndVersionAndSaysSoWhenThereIsNoDisplay)
{
    SKIP_WHERE_WINDOWS_HAS_NO ("DISPLAY, env or a package's shared folder");
    auto run = runCommand ({ QUILLBECK_APP, "--version" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.startsWith ("quillbeck ")) << run.output;
    run = runCommand ({ QUILLBECK_APP, "--help" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("quillbeck convert [OPTIONS] FILE|FOLDER...")) << run.output;
    // The manual page and the guide: this build's own, beside the program as a package puts it.
    EXPECT_TRUE (run.output.contains ("See 'man quillbeck' and the user guide (")) << run.output;
    // Takes the path between the bracket and the next comma of the help text, so the test follows
    // the help's wording. The file must then exist on this machine, not just look right.
    const auto guide = run.output.fromFirstOccurrenceOf ("user guide (", false, false).upToFirstOccurrenceOf (",", false, false);
    EXPECT_TRUE (guide.endsWith ("/share/doc/quillbeck/guide.md") && juce::File (guide).existsAsFile()) << guide;

    EXPECT_EQ (runCommand ({ QUILLBECK_APP, "--version" }).output.trim(), "quillbeck " JucePlugin_VersionString);
    // The version is written out here, so raising it in the build means changing this line as
    // well.
    EXPECT_EQ (juce::String (JucePlugin_VersionString), "1.2.0") << "the package's version, three numbers";

    // A mistyped word is named, not taken for a missing display.
    struct Unknown
    {
        const char* word;
        const char* said;
    };
    // A word close to a real command gets a suggestion, as conver does; play is close to none and
    // is just named as unknown.
    for (const auto& c : { Unknown { "conver", "quillbeck: unknown command 'conver' (did you mean 'convert'?)" },
                           Unknown { "--frobnicate", "quillbeck: unknown option --frobnicate" },
                           Unknown { "play", "quillbeck: unknown command 'play'" } })
    {
        // DISPLAY is emptied so that an app which ignored the word and tried to open its window
        // would give the message about a graphical session with status 1, not this one with status
        // 2.
        run = runCommand ({ "env", "DISPLAY=", QUILLBECK_APP, c.word, "x.wav" });
        EXPECT_EQ (run.exitCode, 2) << c.word;
        EXPECT_TRUE (run.output.startsWith (c.said)) << run.output;
        EXPECT_FALSE (run.output.contains ("graphical session")) << run.output;
    }

    // No display, or one that does not answer: a message and status 1, not a crash.
    for (const char* display : { "DISPLAY=", "DISPLAY=:97" })
    {
        run = runCommand ({ "env", display, QUILLBECK_APP });
        EXPECT_EQ (run.exitCode, 1) << display;
        EXPECT_TRUE (run.output.contains ("the app needs a graphical session ('quillbeck convert' works without one)"))
            << run.output;
    }
}

TEST (Converter, ProgressGoesToATerminalOnly)
{
    SKIP_WHERE_WINDOWS_HAS_NO ("POSIX shell or terminal for script(1) to give the converter");
    TempFolder temp;
    for (const char* name : { "kit/a.wav", "kit/b.wav", "kit/c.wav" })
        writeSound (temp / name, 0.1);
    // One string, because both sh -c and script -c take the command as a single argument. The
    // paths stand in single quotes to keep spaces whole, and -j 1 makes the files finish in the
    // order the counter is checked in.
    const auto command = juce::String (QUILLBECK_APP) + " convert -j 1 --out-dir '" + (temp / "out").getFullPathName()
                       + "' '" + (temp / "kit").getFullPathName() + "'";

    // Standard error not a terminal: nothing at all.
    auto run = runCommand ({ "sh", "-c", command });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.isEmpty()) << run.output;

    // On a terminal (script gives the command one): files done of all and the current file, each
    // line written over the last, and the cursor left on a fresh line.
    (temp / "out").deleteRecursively();
    // The -e passes on the converter's exit status, which script would otherwise hide, and
    // /dev/null takes the typescript. The out folder is removed before each further run because
    // the command has no --force and would be refused over the earlier outputs.
    run = runCommand ({ "script", "-qec", command, "/dev/null" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // The carriage return goes back to the first column and the escape sequence clears to the
    // line's end, so a shorter name leaves no tail of a longer one behind.
    for (const char* shown : { "[1/3] a.wav", "[2/3] b.wav", "[3/3] c.wav" })
        EXPECT_TRUE (run.output.contains (juce::String ("\r\033[K") + shown)) << shown << "\n" << run.output;
    EXPECT_TRUE (run.output.trimEnd().endsWith ("[3/3] c.wav")) << run.output;
    EXPECT_TRUE (run.output.endsWith ("\n")) << run.output;

    // --quiet on a terminal: nothing.
    (temp / "out").deleteRecursively();
    run = runCommand ({ "script", "-qec", command + " -q", "/dev/null" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.trim().isEmpty()) << run.output;
}

namespace
{
/** Every file under a folder with its bytes: what a refused run must leave as it was. */
std::map<juce::String, juce::MemoryBlock> contentsOf (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> contents;
    // Indexing the map makes the entry before anything is loaded, so a folder, which cannot be
    // read as data, is still recorded with empty bytes. A new empty folder therefore counts as a
    // change, and so does a stray temporary file.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        entry.getFile().loadFileAsData (contents[entry.getFile().getRelativePathFrom (folder)]);
    return contents;
}
} // namespace

TEST (Converter, AModuleIsWrittenWholeOrNotAtAllAndEachRefusalSaysWhy)
{
    TempFolder temp;
    const auto at = [&temp] (const char* name) { return (temp / name).getFullPathName(); };
    writeSound (temp / "kick.wav", 0.3);
    writeSound (temp / "snare.wav", 0.3);
    writeSound (temp / "long.wav", 5.0); // 156,942 bytes at B-3
    (temp / "notes.wav").replaceWithText ("kick drum ideas");
    (temp / "empty").createDirectory();
    (temp / "many").createDirectory();
    // One more than the 31 samples a module can hold. The padded numbers, hit00 to hit31, keep the
    // names in numeric order when sorted.
    for (int i = 0; i < 32; ++i)
        writeSound ((temp / "many").getChildFile ("hit" + juce::String (i).paddedLeft ('0', 2) + ".wav"), 0.05);
    (temp / "kept.mod").replaceWithText ("a module of last week's");
    // Windows makes links only with a privilege: without one, the case of a link is left out there.
    const bool linked = makeSymbolicLink (temp / "kick.wav", temp / "kick link.mod");
#if ! JUCE_WINDOWS
    ASSERT_TRUE (linked);
#endif
    (temp / "a folder.mod").createDirectory();

    struct Case
    {
        const char* label;
        juce::StringArray arguments;
        int exitCode;
        std::vector<const char*> lines;
    };
    // Each text in a case's lines must appear in the output, in any order. The slot limit of
    // 131070 is 65535 words of two bytes, the most a 16-bit length can say; five seconds at B-3,
    // about 31388 bytes a second, come to 156942 and do not fit.
    const Case cases[] = {
        { "32 inputs", { "--mod", at ("set.mod"), at ("many") }, 2,
          { "a module holds 31 samples, but there are 32 inputs (make two modules)" } },
        { "a take too long for a slot", { "--mod", at ("set.mod"), "--note", "B-3", "--tracker", "octamed", at ("kick.wav"), at ("long.wav") }, 1,
          { "long.wav: its saved part is 156942 bytes, more than the 131070 a module's sample holds (set --end, or convert at a lower note)",
            "set.mod not written" } },
        { "an input that is not sound", { "--mod", at ("set.mod"), at ("kick.wav"), at ("notes.wav") }, 1,
          { "notes.wav: cannot read: not an audio file", "set.mod not written: 1 of 2 files failed" } },
        { "an empty folder", { "--mod", at ("set.mod"), at ("empty") }, 1,
          { "empty: no audio files in this folder", "set.mod not written: no audio files to make it of" } },
        { "the output is an input", { "--mod", at ("kick.wav"), at ("kick.wav"), at ("snare.wav") }, 1,
          { "the output", "kick.wav would replace the input", "(choose another name)" } },
        { "the output leads to an input", { "--mod", at ("kick link.mod"), at ("kick.wav") }, 1,
          { "kick link.mod would replace the input", "kick.wav (choose another name)" } },
        { "the output exists", { "--mod", at ("kept.mod"), at ("kick.wav") }, 1, { "kept.mod exists (--force overwrites it)" } },
        { "the output is a folder", { "--mod", at ("a folder.mod"), at ("kick.wav") }, 2,
          { "a folder.mod' is a folder: give the module's file name" } },
        { "-o beside --mod", { "--mod", at ("set.mod"), "-o", at ("x.iff"), at ("kick.wav") }, 2,
          { "--mod names the one output: leave out -o and --out-dir" } },
        { "--format beside --mod", { "--mod", at ("set.mod"), "--format", "wav", at ("kick.wav") }, 2,
          { "--format does not apply to --mod (a module holds its samples' bytes)" } },
    };
    // Taken once, after the last fixture is in place. As each refused run must leave the folder
    // just like this, the one snapshot serves for all the cases.
    const auto before = contentsOf (temp.folder);
    for (const auto& c : cases)
    {
        // Found by the words of its label, so renaming that case means changing this test too.
        if (! linked && juce::String (c.label).contains ("leads to"))
            continue;
        SCOPED_TRACE (c.label);
        const auto run = convert (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        for (const auto* line : c.lines)
            EXPECT_TRUE (run.output.contains (line)) << line << "\n" << run.output;
        EXPECT_TRUE (contentsOf (temp.folder) == before) << "a refused run changed the folder";
    }

    // With --force the module replaces the file that was there, and only that.
    const auto run = convert ({ "--mod", at ("kept.mod"), "--force", at ("kick.wav"), at ("snare.wav") });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    const auto reading = readFileBytes (temp / "kept.mod");
    // The mark follows the title of 20 bytes, 31 sample headers of 30, two single bytes and the
    // order table of 128: 20 + 930 + 2 + 128 = 1080.
    EXPECT_EQ (juce::String ((const char*) reading.data() + 1080, 4), "M.K.");
    // The count of entries is unchanged, as the module took the place of kept.mod and nothing was
    // left beside it.
    EXPECT_EQ (contentsOf (temp.folder).size(), before.size());
}

TEST (Converter, AKitIsThePanelsTakesStackedWithItsOffsetsListedAndAnnotated)
{
    TempFolder temp;
    const auto at = [&temp] (const char* name) { return (temp / name).getFullPathName(); };
    writeSound (temp / "kick.wav", 0.3);
    writeSound (temp / "snare.wav", 0.2);
    writeSound (temp / "hat.wav", 0.05);

    // The panel's takes of the same files, stacked and saved as the converter should have.
    std::vector<std::vector<int8_t>> bytes;
    std::vector<SavedTake> takes;
    bytes.reserve (3);
    for (const char* name : { "kick.wav", "snare.wav", "hat.wav" })
    {
        ProcessorHarness h;
        ASSERT_TRUE (h.processor.loadAudioFile (temp / name));
        h.processor.session().finishLoading();
        auto take = h.processor.session().take().fromStartPoint();
        // Copies the bytes out and points the take at the copy, because the harness that made them
        // is gone when this round of the loop ends. The right side is worked out first, so it
        // still reads the session's pointer.
        take.bytes = bytes.emplace_back (take.bytes, take.bytes + take.count).data();
        takes.push_back (take);
    }
    for (const auto layout : { TakeKit::Layout::packed, TakeKit::Layout::equalSlots })
    {
        const bool equal = layout == TakeKit::Layout::equalSlots;
        SCOPED_TRACE (equal ? "equal slots" : "packed");
        const auto kit = TakeKit::stack (takes, layout);
        auto saved = kit.saved();
        // The annotation does not come with saved() and has to be added, or the expected IFF would
        // lack text that the converter writes.
        saved.annotation = kit.annotation();
        ASSERT_TRUE (SampleFormats::write (SampleFormat::iff, temp / "expected.iff", saved));

        // --force is needed from the second layout on, since drums.iff is still there from the
        // first.
        juce::StringArray arguments { "--kit", at ("drums.iff"), "--force", at ("kick.wav"), at ("snare.wav"), at ("hat.wav") };
        if (equal)
            arguments.add ("--equal-slots");
        const auto run = convert (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (readFileBytes (temp / "drums.iff"), readFileBytes (temp / "expected.iff"));
        // Each line is the 9xx command that starts the take, two spaces and the input's path. The
        // offset is written as two upper-case hex digits, so an offset of 10 gives 90A; the first
        // take starts at 0, hence 900.
        const auto listing = juce::String ("900  ") + at ("kick.wav") + "\n9" + juce::String::toHexString (kit.offsetOf (1)).paddedLeft ('0', 2).toUpperCase()
                           + "  " + at ("snare.wav") + "\n9" + juce::String::toHexString (kit.offsetOf (2)).paddedLeft ('0', 2).toUpperCase()
                           + "  " + at ("hat.wav") + "\n";
        EXPECT_EQ (run.output, listing);
        EXPECT_TRUE (readFileBytes (temp / "drums.iff").size() > kit.bytes.size());
    }

    // A RAW kit by its name: the same bytes as the IFF's BODY.
    const auto raw = convert ({ "--kit", at ("drums.raw"), "-q", at ("kick.wav"), at ("snare.wav"), at ("hat.wav") });
    ASSERT_EQ (raw.exitCode, 0) << raw.output;
    EXPECT_TRUE (raw.output.isEmpty()) << raw.output;
    // A RAW file has no header, so the whole file must equal the kit's bytes. They are read as
    // signed to match the kit's own type.
    EXPECT_EQ (readFileBytes<int8_t> (temp / "drums.raw"), TakeKit::stack (takes, TakeKit::Layout::packed).bytes);

    // Each refusal names why; nothing is written.
    writeSound (temp / "long.wav", 3.0);
    writeSineFile (temp / "a.wav", 261.63, 0.5);  // C at finetune 0
    writeSineFile (temp / "a sharper.wav", 269.0, 0.5); // three eighths of a semitone sharper
    struct Case
    {
        const char* label;
        juce::StringArray arguments;
        int exitCode;
        const char* line;
    };
    // A 9xx command counts in steps of 256 bytes, so 9FF reaches 255 * 256 = 65280. Three seconds
    // at B-3 are about 94165 bytes, and the next take starts at the following multiple of 256: 368
    // * 256 = 94208, out of reach. The order of the inputs matters here, as the long take must
    // come first.
    const Case cases[] = {
        { "takes at two rates", { "--kit", at ("k.iff"), "--tune", at ("a.wav"), at ("a sharper.wav") }, 1,
          "a sharper.wav: made at another rate than" },
        { "a take out of 9FF's reach", { "--kit", at ("k.iff"), "--note", "B-3", at ("long.wav"), at ("kick.wav") }, 1,
          "kick.wav: would start at byte 94208, beyond the reach of 9FF (65280): fewer or shorter takes (set --end)" },
        { "--equal-slots alone", { "--equal-slots", at ("kick.wav") }, 2, "--equal-slots needs --kit" },
        { "a name and a format at odds", { "--kit", at ("k.wav"), "--format", "raw", at ("kick.wav") }, 2,
          "names a WAV file, but --format says RAW" },
        { "--kit beside --mod", { "--kit", at ("k.iff"), "--mod", at ("k.mod"), at ("kick.wav") }, 2,
          "--kit names the one output: leave out --mod, -o and --out-dir" },
    };
    const auto before = contentsOf (temp.folder);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto run = convert (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE (run.output.contains (c.line)) << c.line << "\n" << run.output;
        EXPECT_TRUE (contentsOf (temp.folder) == before) << "a refused run changed the folder";
    }
}

// Builds one set in the panel and saves it as a module, a packed kit and a kit of equal slots,
// then has the converter make all three from the same files. The set's order and the argument
// order must agree, as it decides which sample comes where.
TEST (Converter, ModuleAndKitAreWhatThePanelsSetSaves)
{
    TempFolder temp;
    const auto at = [&temp] (const char* name) { return (temp / name).getFullPathName(); };
    writeSineFile (temp / "low.wav", 130.81, 0.4);
    writeSineFile (temp / "mid.wav", 261.63, 0.3);
    writeSineFile (temp / "high.wav", 523.25, 0.2);

    // The panel: each file loaded, trimmed a little, put in the set.
    ProcessorHarness h;
    auto& session = h.processor.session();
    for (const char* name : { "low.wav", "mid.wav", "high.wav" })
    {
        ASSERT_TRUE (h.processor.loadAudioFile (temp / name));
        session.finishLoading();
        session.moveStartPoint (100);
        // Puts the current take into the set, so the start point has to be moved before this call
        // for the slot to hold the shortened take.
        ASSERT_TRUE (session.toggleSet());
    }
    EXPECT_EQ (session.setSize(), 3);
    EXPECT_TRUE (h.processor.setProblem (false).isEmpty());
    // With true the question is about a kit, which asks more of the set than a module does: its
    // takes share one sample and so must share one rate.
    EXPECT_TRUE (h.processor.setProblem (true).isEmpty());

    const auto module = h.processor.saveModuleUnderTypedName (temp / "tones");
    ASSERT_TRUE (module.written) << module.error;
    EXPECT_EQ (module.file, temp / "tones.mod");
    EXPECT_EQ ((size_t) module.file.getSize(), h.processor.setChipBytes());
    // The typed extension picks the format, here RAW. The names without one get .mod for the
    // module and .iff for the kit, as the checks on the files show.
    const auto kit = h.processor.saveKitUnderTypedName (temp / "tones kit.raw");
    ASSERT_TRUE (kit.written) << kit.error;
    h.processor.settings().set (Setting::kitSlots, true);
    ASSERT_TRUE (h.processor.saveKitUnderTypedName (temp / "tones even").written);

    // The converter, the same files with the same start: the same bytes.
    const auto withFiles = [&] (juce::StringArray arguments) {
        arguments.addArray ({ at ("low.wav"), at ("mid.wav"), at ("high.wav") });
        return arguments;
    };
    // The converted folder does not exist yet, so this run also shows that the converter makes the
    // folder a module goes into.
    auto run = convert (withFiles ({ "--mod", at ("converted/tones.mod"), "--start", "100" }));
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (readFileBytes (temp / "converted/tones.mod"), readFileBytes (temp / "tones.mod"));
    run = convert (withFiles ({ "--kit", at ("converted/tones kit.raw"), "--start", "100", "-q" }));
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (readFileBytes (temp / "converted/tones kit.raw"), readFileBytes (temp / "tones kit.raw"));
    run = convert (withFiles ({ "--kit", at ("converted/tones even.iff"), "--equal-slots", "--start", "100", "-q" }));
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (readFileBytes (temp / "converted/tones even.iff"), readFileBytes (temp / "tones even.iff"));

    // A take at another note makes no kit; the panel says why and writes nothing.
    h.setParameter ("noteIdx", 20.0f);
    ASSERT_TRUE (h.processor.loadAudioFile (temp / "low.wav"));
    session.finishLoading();
    ASSERT_TRUE (session.toggleSet());
    EXPECT_EQ (h.processor.setProblem (true), "SLOT 4 IS AT ANOTHER NOTE OR CLOCK THAN SLOT 1: NO KIT");
    EXPECT_FALSE (h.processor.saveKitUnderTypedName (temp / "mixed").written);
    EXPECT_FALSE ((temp / "mixed.iff").exists());

    // Each file at a note of its own: FILE@NOTE, a folder's files all at its note, the others at
    // --note's. The panel loads each at that note.
    (temp / "highs").createDirectory();
    ASSERT_TRUE ((temp / "high.wav").copyFileTo (temp / "highs/high.wav"));
    // A second harness, because the first one's set already holds four takes and would add them to
    // this module.
    ProcessorHarness notes;
    auto& noted = notes.processor.session();
    struct Load
    {
        const char* file;
        float note;
    };
    // The same notes as the arguments below, in their order: C-1 is 0, C-3 is 24, B-3 is 35, and
    // the last file, with no note of its own, gets C#2 from --note: 12 + 1 = 13. mid.wav is there
    // twice at two notes, so a note must belong to the argument and not to the file.
    for (const auto& load : { Load { "low.wav", 0.0f }, Load { "mid.wav", 24.0f }, Load { "high.wav", 35.0f }, Load { "mid.wav", 13.0f } })
    {
        notes.setParameter ("noteIdx", load.note);
        ASSERT_TRUE (notes.processor.loadAudioFile (temp / load.file));
        noted.finishLoading();
        ASSERT_TRUE (noted.toggleSet());
    }
    ASSERT_TRUE (notes.processor.writeModuleFile (temp / "notes.mod"));
    run = convert ({ "--mod", at ("converted/notes.mod"), "--note", "C#2", at ("low.wav") + "@C-1", at ("mid.wav") + "@c3",
                     at ("highs") + "@B-3", at ("mid.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (readFileBytes (temp / "converted/notes.mod"), readFileBytes (temp / "notes.mod"));

    // A name that is there as it stands is that file, @ and all; text after @ that is no note is
    // part of the name.
    ASSERT_TRUE ((temp / "low.wav").copyFileTo (temp / "hit@C-3"));
    // The first name exists as a file and must be opened as it stands, though C-3 is a note. H-2
    // is not a note, so the second is looked up whole, is not found and fails the run. That the
    // output does not mention the first shows it was read without complaint.
    run = convert ({ "--mod", at ("converted/at.mod"), at ("hit@C-3"), at ("low.wav") + "@H-2" });
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("low.wav@H-2: cannot")) << run.output;
    EXPECT_FALSE (run.output.contains ("hit@C-3")) << run.output;
}
