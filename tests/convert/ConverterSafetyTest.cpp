// `quillbeck convert` in a careless user's and a hostile world's hands: names that clash, outputs
// that are inputs through links and folders, damaged and odd files, disks that are full or
// read-only, signals in the middle of a batch. Each row builds its files with the shell tools a
// user has (sox, ffmpeg, ln, printf), runs the real app binary, and checks the exit status, the
// message, and that every file that was there is byte for byte what it was: only the outputs the
// row names may appear, and no temporary file is left.

#include "support/Commands.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace
{
namespace fs = std::filesystem;

/** Every file below a folder (names as bytes), with its contents. */
std::map<std::string, std::string> snapshot (const fs::path& root)
{
    std::map<std::string, std::string> files;
    // The iterator does not descend into linked folders, so a case that makes a link to its own
    // folder ("ln -s . here") does not send it round in circles. It throws when the root does not
    // exist.
    for (fs::recursive_directory_iterator it (root), end; it != end; ++it)
    {
        // is_regular_file follows links, so links are ruled out first. A file reached through a
        // link is still compared under its own name when it lies below the root.
        if (it->is_symlink() || ! it->is_regular_file())
            continue;
        std::ifstream in (it->path(), std::ios::binary);
        // Keys are relative to the root, in the form the cases write them ("out/x.iff"), and
        // native() keeps bytes that are not UTF-8.
        files[fs::relative (it->path(), root).native()] = std::string (std::istreambuf_iterator<char> (in), {});
    }
    return files;
}

CommandRun shell (const fs::path& folder, const std::string& script)
{
    // Status 99 tells a failed cd from a failure of the script. The script passes through a
    // juce::String as UTF-8, so the cases spell other bytes as printf escapes (\351) and let the
    // shell produce them.
    return runCommand ({ "sh", "-c", juce::String::fromUTF8 (("cd '" + folder.native() + "' || exit 99; " + script).c_str()) });
}

struct SafetyCase
{
    // The label also becomes the test's name, with everything but letters, digits and spaces
    // dropped, so labels must still differ after that.
    const char* label;
    std::string setup;                   // shell, in the case's folder
    // Pasted into the script unquoted: the shell splits it into words and runs any $(printf ...)
    // in it.
    std::string arguments;               // after "quillbeck convert", as shell words
    int exitCode;
    std::vector<std::string> said;       // each must be in what it printed
    // Paths relative to the case's folder. A row that fails can still list files here, when other
    // inputs of the same run are converted.
    std::set<std::string> newFiles;      // the only files that may appear
    std::string notSaid = {};            // must not be in what it printed
};

// Must stay above safetyCases: these strings are built at start-up in the order they are defined,
// and the table's rows are made from this one.
const std::string sine = "sox -n -r 44100 -c 1 ";
// The command ends in "&& ", so tones can be chained but something must follow the last one; rows
// with nothing more to do end in "true".
const std::string tone (const char* name, double seconds = 0.3)
{
    return sine + name + " synth " + std::to_string (seconds) + " sine 440 && ";
}

// Some rows rest on numbers. A 0.2 s tone becomes 1657 bytes at the default settings, so changing
// those changes two messages. The longest accepted name is 244 + 4 = 248 characters, near the
// usual limit of 255, which leaves little room for a temporary name made by lengthening it; 300 +
// 4 is over the limit. The dd commands patch the WAV header in place: byte 24 starts the sample
// rate, byte 28 the bytes per second, lowest byte first, so octal 000 050 153 356 is hex EE6B2800,
// or 4000000000 Hz.
const SafetyCase safetyCases[] = {
    // Data that was lost before: an input written over by another input's output.
    { "two inputs to one output, forced", tone ("x.wav") + tone ("x.flac") + "true", "--format wav --force x.wav x.flac", 1,
      { "x.wav and x.flac would both be written to x.wav" }, {} },
    { "two inputs to one output, every job count", tone ("a.wav") + tone ("a.flac") + "true", "a.wav a.flac", 1,
      { "a.wav and a.flac would both be written to a.iff: convert them apart with -o, or into other folders with --out-dir" }, {} },
    { "one name in two folders under --out-dir", "mkdir d1 d2 && " + tone ("d1/x.wav") + tone ("d2/x.wav") + "true",
      "-j 4 --out-dir out d1 d2", 1, { "d1/x.wav and d2/x.wav would both be written to out/x.iff" }, {} },
    { "three into one", tone ("k.wav") + tone ("k.aiff") + tone ("k.flac") + "true", "k.wav k.aiff k.flac", 1,
      { "k.wav, k.aiff and k.flac would all be written to k.iff" }, {} },
    { "--out-dir inside the folder it reads", "mkdir -p a/b && sox -n -r 44100 -b 24 a/1.wav synth 0.3 sine 300 && "
      "sox -n -r 44100 -b 24 a/b/1.wav synth 0.3 sine 500", "--format wav --out-dir a/b -r a", 1,
      { "a/1.wav: the output a/b/1.wav is an input of this run (use --out-dir or -o)" }, { "a/b/b/1.wav" } },
    { "-o through a linked folder", tone ("x.wav") + "ln -s . here", "--format wav --force -o here/x.wav x.wav", 1,
      { "the output would replace the input" }, {} },
    { "--out-dir through a linked folder", tone ("x.wav") + "ln -s . here", "--format wav --force --out-dir here x.wav", 1,
      { "the output would replace the input" }, {} },
    { "-o naming a hard link of the input", tone ("x.wav") + "ln x.wav twin.wav", "--format wav --force -o twin.wav x.wav", 1,
      { "the output would replace the input" }, {} },
    { "an output that is a link to another input", tone ("x.wav") + tone ("y.wav") + "mkdir out && ln -s ../y.wav out/x.wav",
      "--format wav --force --out-dir out x.wav y.wav", 1,
      { "x.wav: the output out/x.wav is y.wav, an input of this run (use --out-dir or -o)" }, { "out/y.wav" } },
    { "an existing output kept without --force", tone ("pad.wav") + "printf yesterday > pad.iff", "pad.wav", 1,
      { "pad.iff exists (--force overwrites it)" }, {} },
    { "an output that is a folder", tone ("pad.wav") + "mkdir pad.iff", "--force pad.wav", 1,
      { "cannot write pad.iff: a folder has that name" }, {} },
    { "a planted link where the old temporary name was", tone ("song.wav") + "printf victim > victim && ln -s victim .song.iff.tmp",
      "song.wav", 0, {}, { "song.iff" } },
    { "a temporary file a killed run left", tone ("x.wav") + "mkdir out && printf half > out/.quillbeck-999999-abcdefgh.tmp",
      "--out-dir out x.wav", 0, {}, { "out/x.iff" } },
    // Wrong results that came with exit status 0.
    { "--start past the take", tone ("x.wav", 0.2) + "true", "--start 100000 x.wav", 1,
      { "x.wav: --start 100000 is past the take's last byte (the take is 1657 bytes)" }, {} },
    { "--loop past the take", tone ("x.wav", 0.2) + "true", "--loop 100:9000 x.wav", 1,
      { "x.wav: --loop 100:9000 runs past the take's end (the take is 1657 bytes)" }, {} },
    { "-o with a folder of one file", "mkdir one && " + tone ("one/x.wav") + "true", "-o named.iff one", 0, {}, { "named.iff" } },
    { "a name that is not UTF-8", tone ("x.wav") + "cp x.wav \"$(printf 'caf\\351.wav')\" && printf junk > \"$(printf 'd\\351mo.wav')\"",
      "\"$(printf 'caf\\351.wav')\" \"$(printf 'd\\351mo.wav')\"", 1, { "d\\xe9mo.wav: cannot read: not an audio file" },
      { "caf\xe9.iff" } },
    { "a folder whose name is not UTF-8",
      "mkdir in && d=\"$(printf 'in/d\\351mos')\" && mkdir \"$d\" && " + sine + "\"$d/x.wav\" synth 0.3 sine 440",
      "-r --out-dir out in", 0, {}, { "out/d\xe9mos/x.iff" } },
    { "an output name too long for the file system", tone ("x.wav") + "true", "-o " + std::string (300, 'o') + ".iff x.wav", 1,
      { "x.wav: cannot write " + std::string (300, 'o') + ".iff: the name is too long for the file system" }, {} },
    { "a name of 248 characters", tone ("x.wav") + "cp x.wav " + std::string (244, 'n') + ".wav", std::string (244, 'n') + ".wav",
      0, {}, { std::string (244, 'n') + ".iff" } },
    // Complete files that were refused, and cut-short ones that were taken.
    { "a WAV written to a pipe", "ffmpeg -loglevel error -f lavfi -i sine=f=440:d=0.5 -f wav - | cat > piped.wav", "piped.wav", 0, {},
      { "piped.iff" } },
    { "IMA ADPCM", "sox -n -r 44100 -c 1 -e ima-adpcm ima.wav synth 0.4 sine 440", "ima.wav", 0, {}, { "ima.iff" } },
    { "MS ADPCM", "sox -n -r 44100 -c 1 -e ms-adpcm ms.wav synth 0.4 sine 440", "ms.wav", 0, {}, { "ms.iff" } },
    { "a wrong bytes-per-second field", tone ("rate.wav") + "printf '\\001\\002\\003\\004' | dd of=rate.wav bs=1 seek=28 conv=notrunc 2>/dev/null",
      "rate.wav", 0, {}, { "rate.iff" } },
    { "a cut-short WAV", tone ("cut.wav", 1.0) + "truncate -s 40000 cut.wav", "cut.wav", 1,
      { "cut.wav: cannot read: the file is cut short" }, {} },
    { "a cut-short FLAC", "sox -n -r 44100 -c 1 whole.flac synth 2 sine 440 && head -c 30000 whole.flac > cut.flac && rm whole.flac",
      "cut.flac", 1, { "cut.flac: cannot read: the file is cut short" }, {} },
    { "a cut-short MP3", tone ("w.wav", 2.0) + "ffmpeg -loglevel error -i w.wav -c:a libmp3lame cut.mp3 && truncate -s 12000 cut.mp3 && rm w.wav",
      "cut.mp3", 1, { "cut.mp3: cannot read: the file is cut short" }, {}, "Xing" },
    { "a rate of 0 Hz", tone ("zero.wav") + "printf '\\000\\000\\000\\000' | dd of=zero.wav bs=1 seek=24 conv=notrunc 2>/dev/null",
      "zero.wav", 1, { "zero.wav: cannot read: sample rate 0 Hz (8 to 192 kHz)" }, {} },
    { "a rate of 4 GHz", tone ("fast.wav") + "printf '\\000\\050\\153\\356' | dd of=fast.wav bs=1 seek=24 conv=notrunc 2>/dev/null",
      "fast.wav", 1, { "fast.wav: cannot read: sample rate 4000000000 Hz (8 to 192 kHz)" }, {} },
    // Messages that name the reason.
    { "a missing input beside an output that exists", "printf old > gone.iff", "gone.wav", 1,
      { "gone.wav: cannot read: no such file" }, {}, "exists" },
    { "a folder that cannot be made", tone ("a.wav") + "printf file > blocked", "--out-dir blocked/out a.wav", 1,
      { "a.wav: cannot make the folder blocked/out: a file stands where a folder should be" }, {} },
};

// Needs no members: it only gives the parameterised test its row type, and each run makes its own
// folder.
class ConverterSafety : public testing::TestWithParam<SafetyCase>
{
};
} // namespace

TEST_P (ConverterSafety, KeepsEveryFileAndSaysWhatIsWrong)
{
    const auto& c = GetParam();
    TempFolder temp;
    const fs::path folder (temp.folder.getFullPathName().toStdString());
    const auto made = shell (folder, c.setup);
    // A setup that fails, for instance because sox is not installed, stops the case here and is
    // not mistaken for a fault of the converter.
    ASSERT_EQ (made.exitCode, 0) << made.output;

    // Taken after the setup, so everything the tools made counts as the user's own files.
    const auto before = snapshot (folder);
    // exec puts the app in the shell's place, so the status is the app's own.
    const auto run = shell (folder, std::string ("exec '") + QUILLBECK_APP + "' convert " + c.arguments);
    const auto after = snapshot (folder);

    EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
    for (const auto& line : c.said)
        EXPECT_TRUE (run.output.contains (juce::String::fromUTF8 (line.c_str()))) << line << "\n" << run.output;
    // An empty string is found in any text, so rows that leave notSaid out must skip this check.
    // The missing-input row uses it: gone.iff exists, but the reason given has to be the absent
    // gone.wav.
    if (! c.notSaid.empty())
    {
        EXPECT_FALSE (run.output.contains (c.notSaid)) << run.output;
    }
    // A successful run prints nothing at all, so a stray warning fails the case too.
    if (c.exitCode == 0)
    {
        EXPECT_TRUE (run.output.isEmpty()) << run.output;
    }

    for (const auto& [name, bytes] : before)
    {
        if (name.find (".quillbeck-") != std::string::npos)
            continue; // a stale temporary file, removed on purpose
        const auto now = after.find (name);
        // Has to be an assertion: the next line reads through the iterator.
        ASSERT_NE (now, after.end()) << name << " is gone";
        // Compared inside EXPECT_TRUE so that a mismatch prints the name and not two whole audio
        // files.
        EXPECT_TRUE (now->second == bytes) << name << " was changed";
    }
    for (const auto& [name, bytes] : after)
    {
        if (before.count (name) == 0)
        {
            EXPECT_EQ (c.newFiles.count (name), 1u) << "unexpected " << name;
        }
        // Asked of every file there is now, not only the new ones, so the temporary file planted
        // by the killed-run row must have been removed by the converter.
        EXPECT_EQ (name.find (".quillbeck-"), std::string::npos) << "temporary left: " << name;
    }
    // The other direction: the loop above catches files too many, this one files too few.
    for (const auto& name : c.newFiles)
        EXPECT_EQ (after.count (name), 1u) << name << " was not written";
}

INSTANTIATE_TEST_SUITE_P (Converter, ConverterSafety, testing::ValuesIn (safetyCases),
                          [] (const testing::TestParamInfo<SafetyCase>& param) {
                              // GoogleTest allows only letters, digits and underscores in these
                              // names: "-o with a folder of one file" becomes
                              // "o_with_a_folder_of_one_file".
                              auto name = juce::String (param.param.label).retainCharacters (
                                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });

TEST (ConverterSafety, AFullOrReadOnlyDiskIsNamedAndLeavesNothingHalfWritten)
{
    TempFolder temp;
    // Declared after temp and so destroyed before it: the disk is dealt with while the folder that
    // holds it still exists.
    const SmallDisk small (temp / "disk", "64k");
    if (! small.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const fs::path folder (temp.folder.getFullPathName().toStdString());
    // The lengths are chosen to fill the disk with the third file. At 1657 bytes for 0.2 s, 3 s
    // come to about 24,900 bytes: two outputs take some 50,000 of the 65,536, and a third does not
    // fit.
    ASSERT_EQ (shell (folder, tone ("long.wav", 3.0) + tone ("long2.wav", 3.0) + tone ("long3.wav", 3.0) + "true").exitCode, 0);

    auto run = shell (folder, std::string ("exec '") + QUILLBECK_APP + "' convert -j 1 --out-dir disk long.wav long2.wav long3.wav");
    EXPECT_EQ (run.exitCode, 1) << run.output;
    // One job keeps the order of writing fixed, so it is known that long3.wav is the one to fail.
    EXPECT_TRUE (run.output.contains ("long3.wav: cannot write disk/long3.iff: the disk is full")) << run.output;
    // Two whole outputs and nothing else: neither a partial long3.iff nor a temporary file may be
    // left on the full disk.
    EXPECT_EQ (snapshot (folder / "disk").size(), 2u);

    ASSERT_EQ (std::system (("mount -o remount,ro '" + (folder / "disk").native() + "'").c_str()), 0);
    // long.iff is already there from the first run. Without --force that would be the reason
    // given, and the write would never be tried.
    run = shell (folder, std::string ("exec '") + QUILLBECK_APP + "' convert --force --out-dir disk long.wav");
    // Made writable again before anything is checked, so the disk can be cleared whatever the
    // expectations say.
    std::system (("mount -o remount,rw '" + (folder / "disk").native() + "'").c_str());
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("long.wav: cannot write disk/long.iff: the disk is read-only")) << run.output;
}

TEST (ConverterSafety, CtrlCStopsCleanlyAndAKilledRunLeavesNothingTheNextRunKeeps)
{
    TempFolder temp;
    const fs::path folder (temp.folder.getFullPathName().toStdString());
    // Sixty inputs, 0 to 59, each four seconds of 96 kHz stereo: enough work for one job that the
    // signal arrives long before the end.
    ASSERT_EQ (shell (folder, "mkdir in && sox -n -r 96000 -c 2 -b 24 in/0.flac synth 4 sine 440 sine 660 && "
                              "for i in $(seq 1 59); do cp in/0.flac in/$i.flac; done").exitCode, 0);
    // The signal comes once the first output is there, while the rest are being converted.
    const std::string converter = std::string ("'") + QUILLBECK_APP + "' convert -j 1 --force --out-dir out in & pid=$!; "
                                  "while [ ! -e out/0.iff ]; do sleep 0.01; done; ";

    // SIGINT: status 130, the count says only the files finished, each output whole.
    auto run = shell (folder, converter + "kill -INT $pid; wait $pid");
    // wait hands on the converter's status, 128 + 2 for SIGINT. A shell without job control starts
    // background commands with SIGINT ignored, so this status also shows that the app sets up its
    // own handling of the signal.
    EXPECT_EQ (run.exitCode, 130) << run.output;
    const auto written = snapshot (folder / "out");
    EXPECT_LT (written.size(), 60u);
    // The count in the message is held against the files on the disk, so a file still in progress
    // may not be counted as done.
    EXPECT_TRUE (run.output.contains ("interrupted; " + juce::String ((int) written.size()) + " of 60 files done")) << run.output;
    for (const auto& [name, bytes] : written)
    {
        EXPECT_EQ (name.find (".quillbeck-"), std::string::npos) << name;
        // IFF, the default format, opens with these four letters.
        EXPECT_EQ (bytes.substr (0, 4), "FORM") << name;
    }

    // SIGKILL: whatever it left, the next run converts the rest and leaves no temporary file.
    run = shell (folder, "rm -r out; " + converter + "kill -KILL $pid; wait $pid; exec '" + QUILLBECK_APP
                             + "' convert -q --force --out-dir out in");
    // The script removes out first, or the wait for out/0.iff would end at once on the file from
    // the interrupted run. The final run needs --force because the killed one left outputs behind,
    // which would otherwise be refused.
    EXPECT_EQ (run.exitCode, 0) << run.output;
    const auto all = snapshot (folder / "out");
    // The snapshot includes temporary files, so one left over would make this 61.
    EXPECT_EQ (all.size(), 60u);
    for (const auto& [name, bytes] : all)
        EXPECT_EQ (name.find (".quillbeck-"), std::string::npos) << name;
}

TEST (ConverterSafety, EachFileOfAParallelBatchGetsItsOwnReason)
{
    // libsndfile keeps the reason an open failed in one number for the process: with workers
    // opening files side by side, each refusal must still be its own file's.
    TempFolder temp;
    const fs::path folder (temp.folder.getFullPathName().toStdString());
    // Makes 41 good files, a00 to a40, and 40 junk ones, b01 to b40. seq -w pads the numbers to
    // two digits, which the padding in the loop below has to match.
    ASSERT_EQ (shell (folder, "mkdir in && " + tone ("in/a00.wav", 0.05)
                                  + "for i in $(seq -w 1 40); do cp in/a00.wav in/a$i.wav; printf junk > in/b$i.wav; done")
                   .exitCode,
               0);
    const auto run = shell (folder, std::string ("exec '") + QUILLBECK_APP + "' convert -j 8 --out-dir out in");
    EXPECT_EQ (run.exitCode, 1);
    // One line for each refused file and none for the others. The last newline is trimmed off so
    // that it cannot count as a line.
    EXPECT_EQ (juce::StringArray::fromLines (run.output.trim()).size(), 40) << run.output;
    // The newline at the end of the expected text makes sure nothing follows the reason, such as
    // part of another file's message.
    for (int i = 1; i <= 40; ++i)
        EXPECT_TRUE (run.output.contains ("b" + juce::String (i).paddedLeft ('0', 2) + ".wav: cannot read: not an audio file\n"))
            << i << "\n" << run.output;
    // All the good files were converted although their neighbours in the batch were refused.
    EXPECT_EQ (snapshot (folder / "out").size(), 41u);
}
