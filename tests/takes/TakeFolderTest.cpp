// The stand-alone app's takes folder: what is kept comes back after the processor is gone,
// every file is an 8SVX file other readers open, and whatever else lies in the folder is skipped
// by name without harm.

#include "support/IffReader.h"
#include "support/ProcessorHarness.h"
#include "support/TempFiles.h"
#include "takes/TakeBlock.h"
#include "takes/TakeFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// The bytes run tag, tag + 1, tag + 2 and round again, so tag 10 gives 10, 11, 12, 10. The first
// byte is the tag itself, which is how a test tells which take came back, and the bytes are not
// all alike, so an edit or a shift shows in a comparison.
void recordTagged (ProcessorHarness& h, int count, int8_t tag)
{
    std::vector<int8_t> bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (int8_t) (tag + (i % 3));
    h.installRecording (bytes);
}

// A copy rather than a view: the tests compare it after the engine has taken another recording or
// its processor is gone.
std::vector<int8_t> takeBytes (QuillbeckAudioProcessor& p)
{
    return { p.engine().getTake().begin(), p.engine().getTake().end() };
}

// The names are sorted without regard to case because a directory is listed in no promised order;
// subfolders are not entered.
juce::StringArray takeFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    names.sort (true);
    return names;
}
} // namespace

// One processor records, edits and goes; a second one on the same folder must show the same
// history, the same take and its edits. The inner block matters: it destroys the first processor
// before the second reads the folder.
TEST (TakeFolder, TheHistoryAndTheTakeComeBackInANewProcessor)
{
    TempFolder temp;
    std::vector<int8_t> second;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        recordTagged (h, 1000, 10);
        recordTagged (h, 2000, 20);
        // These edits belong to the second take, the newest at this point. The values nest (start
        // 512, loop 600 to 1800, end 1900), and no two are alike, so one restored in another's
        // place would show.
        h.processor.session().moveStartPoint (512);
        h.processor.session().moveEndPoint (1900);
        h.processor.session().moveLoop ({ 600, 1800 });
        ASSERT_EQ (h.processor.session().useTool (TransportSession::Tool::fadeOut), TakeTools::Outcome::done);
        // Taken after the fade and before the third recording replaces the take in the engine, so
        // these are the edited bytes.
        second = takeBytes (h.processor);
        recordTagged (h, 3000, 30);
        ASSERT_TRUE (h.processor.session().stepTake (-1)); // the second is the take at the end
        h.processor.takesFolder()->flush();
    }
    // Three takes make seven files: a block and an 8SVX file for each, and "current", which tells
    // the next start which take was shown.
    EXPECT_EQ (takeFilesIn (temp.folder),
               juce::StringArray ({ "current", "take-000001.8svx", "take-000001.take", "take-000002.8svx",
                                    "take-000002.take", "take-000003.8svx", "take-000003.take" }));

    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    auto& session = h.processor.session();
    EXPECT_EQ (session.takeCount(), 3);
    // Index 1 is the second of three. Falling back on the newest take would give 2, so this proves
    // that "current" was followed.
    EXPECT_EQ (session.currentTakeIndex(), 1);
    EXPECT_EQ (takeBytes (h.processor), second);
    EXPECT_EQ (h.processor.engine().getStartPoint(), 512);
    EXPECT_EQ (h.processor.session().take().loop(), (TakeLoop { 600, 1800 }));
    EXPECT_EQ (h.processor.session().take().endPoint(), 1900);
    // A serial of 0 means that no problem has been reported; the tests with bad files or a blocked
    // folder expect another value.
    EXPECT_EQ (h.processor.takesFolder()->lastProblem().serial, 0u);
    // The fade came back as an edit: UNDO reaches the bytes as recorded.
    ASSERT_TRUE (session.undoEdit().has_value());
    EXPECT_NE (takeBytes (h.processor), second);
    EXPECT_EQ (takeBytes (h.processor), std::vector<int8_t> (session.take().recording()->bytes));
    // The fade was the one step to undo: the start point, end point and loop set before it add
    // none to the restored take.
    EXPECT_FALSE (session.undoEdit().has_value());

    // The numbering goes on after the kept takes.
    recordTagged (h, 100, 1);
    h.processor.takesFolder()->flush();
    EXPECT_TRUE ((temp / "take-000004.take").existsAsFile());
    EXPECT_TRUE ((temp / "take-000004.8svx").existsAsFile());
}

// A clear has to outlive the processor as well: the next start shows no take although the cleared
// one is still in the history. There is no flush() here, so both the take and the clear must be on
// disk once the processor has been destroyed.
TEST (TakeFolder, ClearedIsRememberedAsNoTake)
{
    TempFolder temp;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        recordTagged (h, 1000, 10);
        h.processor.clearRecording();
    }
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    EXPECT_TRUE (h.processor.engine().getTake().empty());
    EXPECT_EQ (h.processor.session().takeCount(), 1);
}

// The loop and the normalising go into the block alone; the 8SVX file stays the plain recording.
// The odd length of 1001 matters too: IFF pads an odd chunk to an even size, and that pad byte
// must not turn up as a byte of the take.
TEST (TakeFolder, ATakeIsItsBlockAndAPlainEightSvxFileOfItAsRecorded)
{
    TempFolder temp;
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    recordTagged (h, 1001, 40);
    h.processor.session().moveLoop ({ 100, 900 });
    ASSERT_EQ (h.processor.session().toggleNormalise().outcome, TransportSession::NormaliseOutcome::normalised);
    h.processor.takesFolder()->flush();

    juce::MemoryBlock block;
    ASSERT_TRUE ((temp / "take-000001.take").loadFileAsData (block));
    const auto kept = TakeBlock::read (block.getData(), block.getSize());
    ASSERT_TRUE (kept.has_value());
    EXPECT_EQ (kept->loop, (TakeLoop { 100, 900 }));
    EXPECT_TRUE (kept->normalised);

    // The 8SVX file is the take as recorded, whole, with its rate and name, and no loop.
    const auto voice = IffVoice::read (readFileBytes (temp / "take-000001.8svx"));
    EXPECT_EQ (voice.body, kept->recording->bytes);
    EXPECT_EQ (voice.samplesPerSec, 8287);
    EXPECT_EQ (voice.name, "SMPL_C2");
    EXPECT_EQ (voice.repeatHiSamples, 0u);
}

TEST (TakeFolder, AnEightSvxFileACrashKeptFromBeingWrittenIsWrittenAtTheNextStart)
{
    TempFolder temp;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        recordTagged (h, 500, 1);
        h.processor.takesFolder()->flush();
    }
    // Kept to compare with: the file written at the next start must match this one byte for byte,
    // though only the block is left to make it from.
    const auto before = readFileBytes (temp / "take-000001.8svx");
    ASSERT_TRUE ((temp / "take-000001.8svx").deleteFile());

    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    h.processor.takesFolder()->flush();
    EXPECT_EQ (readFileBytes (temp / "take-000001.8svx"), before);
    // A missing 8SVX file is made again without a word; it does not count as a skipped file.
    EXPECT_EQ (h.processor.takesFolder()->lastProblem().serial, 0u);
}

TEST (TakeFolder, FilesThatAreNotWholeTakesAreSkippedAndNamed)
{
    TempFolder temp;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        recordTagged (h, 1000, 10);
        recordTagged (h, 1000, 20);
        recordTagged (h, 1000, 30);
        h.processor.takesFolder()->flush();
    }
    // Take 2 damaged in its levels, take 3 cut short, a foreign file, a temporary file a crash
    // left, an empty take, an 8SVX file of someone else's.
    {
        juce::MemoryBlock block;
        (temp / "take-000002.take").loadFileAsData (block);
        // One bit changes and the size stays the same, so the length cannot give the damage away;
        // the content has to be checked. The block cut to a third for take 3 is the opposite case,
        // where bytes are missing.
        static_cast<char*> (block.getData())[block.getSize() - 100] ^= 0x40;
        (temp / "take-000002.take").replaceWithData (block.getData(), block.getSize());
        (temp / "take-000003.take").replaceWithData (block.getData(), block.getSize() / 3);
    }
    (temp / "notes.txt").replaceWithText ("kick on take 2");
    (temp / ".take-000004.take.tmp").replaceWithText ("half");
    (temp / "take-000009.take").create();
    (temp / "take-000050.8svx").replaceWithText ("FORM");

    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    // Takes 2 and 3 are lost to the history, which leaves take 1 with its tag of 10.
    EXPECT_EQ (h.processor.session().takeCount(), 1);
    ASSERT_EQ (h.processor.engine().getTake().size(), 1000); // the take named current is gone: the newest left
    EXPECT_EQ (h.processor.engine().getTake()[0], 10);
    const auto problem = h.processor.takesFolder()->lastProblem();
    // Five files are skipped: notes.txt, the blocks of takes 2, 3 and 9, and the 8SVX file
    // numbered 50, which has no block. That makes one name and 4 more. The 8SVX files of takes 2
    // and 3 are not counted, nor is the temporary file.
    EXPECT_NE (problem.serial, 0u);
    // The first name in the status bar, with how many more.
    EXPECT_EQ (problem.text, "SKIPPED notes.txt AND 4 MORE: NOT TAKES");
    // The leftover temporary file is the exception: it is removed, not skipped.
    EXPECT_FALSE ((temp / ".take-000004.take.tmp").exists());
    // Nothing that was there is touched.
    EXPECT_TRUE ((temp / "notes.txt").existsAsFile());
    EXPECT_TRUE ((temp / "take-000002.take").existsAsFile());
    EXPECT_EQ ((temp / "take-000050.8svx").loadFileAsString(), "FORM");
}

// Of 70 takes the oldest 6 go, so the checks sit on both sides of the edge: 6 is gone and 7 is
// there. Both files of a take must go together, or 8SVX files without a block would pile up and be
// reported at the next start.
TEST (TakeFolder, KeepsTheNewestSixtyFourTakes)
{
    TempFolder temp;
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    for (int i = 0; i < 70; ++i)
        recordTagged (h, 200, (int8_t) i);
    h.processor.takesFolder()->flush();

    const auto files = takeFilesIn (temp.folder);
    EXPECT_EQ (files.size(), 2 * TakeFolder::maximumTakes + 1); // two files a take, and "current"
    EXPECT_FALSE (files.contains ("take-000006.take"));
    EXPECT_FALSE (files.contains ("take-000006.8svx"));
    EXPECT_TRUE (files.contains ("take-000007.take"));
    EXPECT_TRUE (files.contains ("take-000007.8svx"));
    EXPECT_TRUE (files.contains ("take-000070.take"));
}

// The limit covers both files of a take. A block spends about 5 bytes on each byte recorded and
// the 8SVX file 1, so 960,000 bytes need some 5.76 million: 11 takes come to 63.4 million and fit,
// a twelfth would make 69.1 million.
TEST (TakeFolder, KeepsAtMostSixtyFourMegabytes)
{
    TempFolder temp;
    ProcessorHarness h;
    h.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    h.processor.keepTakesIn (temp.folder);
    for (int i = 0; i < 13; ++i)
        recordTagged (h, 960000, (int8_t) i); // 5.8 MB a file
    h.processor.takesFolder()->flush();

    juce::int64 total = 0;
    int count = 0;
    // The pattern leaves "current" out. Both kinds of file add to the total, but only the blocks
    // are counted, so count is a number of takes.
    for (const auto& entry : juce::RangedDirectoryIterator (temp.folder, false, "take-*"))
    {
        total += entry.getFileSize();
        count += entry.getFile().hasFileExtension ("take") ? 1 : 0;
    }
    EXPECT_LE (total, TakeFolder::maximumBytes);
    EXPECT_EQ (count, 11); // 5.8 MB a take with its 8SVX file
    EXPECT_TRUE ((temp / "take-000013.take").existsAsFile());
}

TEST (TakeFolder, AFolderThatCannotBeWrittenIsReportedAndRecordingGoesOn)
{
    TempFolder temp;
    // A plain file stands where the parent folder should be, so the takes folder cannot be created
    // beneath it.
    const auto blocked = temp / "not-a-folder";
    blocked.replaceWithText ("a file where the folder should be");

    ProcessorHarness h;
    h.processor.keepTakesIn (blocked.getChildFile ("takes"));
    recordTagged (h, 1000, 10);
    // Flushed first, so that the write has been tried by the time its problem is read.
    h.processor.takesFolder()->flush();
    const auto problem = h.processor.takesFolder()->lastProblem();
    EXPECT_NE (problem.serial, 0u);
    EXPECT_TRUE (problem.text.startsWith ("TAKE")) << problem.text;
    EXPECT_EQ (h.processor.engine().getTake().size(), 1000);
    EXPECT_EQ (h.processor.session().takeCount(), 1);
    EXPECT_EQ (blocked.loadFileAsString(), "a file where the folder should be");
}

TEST (TakeFolder, OtherReadersReadATakesEightSvxFileAsTheTake)
{
    if (system ("command -v sox >/dev/null && command -v ffprobe >/dev/null && command -v sndfile-info >/dev/null") != 0)
        GTEST_SKIP() << "sox, ffprobe or sndfile-info is not installed";
    TempFolder temp;
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    recordTagged (h, 1000, 5); // even: libsndfile counts an odd BODY's pad byte as a frame
    const auto recorded = takeBytes (h.processor);
    h.processor.takesFolder()->flush();

    const auto in = "'" + (temp / "take-000001.8svx").getFullPathName() + "'";
    const auto out = (temp / "take.raw").getFullPathName();
    // Raw output in signed 8 bits has no header, so the file can be compared with the take byte
    // for byte.
    ASSERT_EQ (system (("sox -q " + in + " -t raw -e signed -b 8 '" + out + "'").toRawUTF8()), 0);
    EXPECT_EQ (readFileBytes<int8_t> (temp / "take.raw"), recorded);

    // Runs a command that must succeed and returns what it printed, errors included. Each call
    // writes over the same said.txt.
    const auto said = [&] (const juce::String& command) {
        const auto text = (temp / "said.txt").getFullPathName();
        EXPECT_EQ (system ((command + " > '" + text + "' 2>&1").toRawUTF8()), 0) << command;
        return juce::File (text).loadFileAsString();
    };
    EXPECT_TRUE (said ("ffprobe -v error -show_entries stream=sample_rate,duration_ts -of compact " + in)
                     .contains ("sample_rate=8287|duration_ts=1000"));
    const auto info = said ("sndfile-info " + in);
    EXPECT_TRUE (info.contains ("Frames      : 1000")) << info;
}

TEST (TakeFolder, AStartReadsTheNewestTakesTheHistoryHoldsAndNumbersAfterEveryFile)
{
    TempFolder temp;
    // More takes than the history holds, yet few enough for the folder to keep them all: the files
    // of takes 1 to 4 stay, but a start does not reach them.
    constexpr int made = TakeHistory::capacity + 4;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        for (int i = 1; i <= made; ++i)
            recordTagged (h, 100, (int8_t) i);
        h.processor.takesFolder()->flush();
    }
    // The oldest file damaged: it is never read, so nothing is said of it.
    (temp / "take-000001.take").replaceWithText ("not read");
    // A file numbered above every take, damaged: skipped, and no new take may take its name.
    const auto above = TakeFolder::blockFileNameFor (made + 10);
    (temp / above.toRawUTF8()).replaceWithText ("damaged");

    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    // The damaged file has the highest number but uses up no place: the start goes on to older
    // files until the history is full, which is why take 5 is still in it.
    EXPECT_EQ (h.processor.session().takeCount(), TakeHistory::capacity);
    ASSERT_TRUE (h.processor.session().showTake (0));
    EXPECT_EQ (h.processor.engine().getTake()[0], 5); // takes 5 to the newest
    EXPECT_EQ (h.processor.takesFolder()->lastProblem().text, "SKIPPED " + above + ": NOT A TAKE");

    recordTagged (h, 100, 99);
    h.processor.takesFolder()->flush();
    // Numbering follows the highest number in the folder, whether or not that file can be read.
    // Counting from the newest good take would in time reach the damaged file's name and write
    // over it.
    EXPECT_TRUE ((temp / TakeFolder::blockFileNameFor (made + 11).toRawUTF8()).existsAsFile());
    EXPECT_EQ ((temp / above.toRawUTF8()).loadFileAsString(), "damaged");
}
