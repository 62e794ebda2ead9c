// The stand-alone app's takes folder: what is kept comes back after the processor is gone,
// every file is an 8SVX file other readers open, and whatever else lies in the folder is skipped
// by name without harm.

#include "support/ProcessorHarness.h"
#include "support/TempFiles.h"
#include "takes/TakeFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
void recordTagged (ProcessorHarness& h, int count, int8_t tag)
{
    std::vector<int8_t> bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (int8_t) (tag + (i % 3));
    h.installRecording (bytes);
}

std::vector<int8_t> takeBytes (QuillbeckAudioProcessor& p)
{
    return { p.engine().getTake().begin(), p.engine().getTake().end() };
}

juce::StringArray takeFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    names.sort (true);
    return names;
}
} // namespace

TEST (TakeFolder, TheHistoryAndTheTakeComeBackInANewProcessor)
{
    TempFolder temp;
    std::vector<int8_t> second;
    {
        ProcessorHarness h;
        h.processor.keepTakesIn (temp.folder);
        recordTagged (h, 1000, 10);
        recordTagged (h, 2000, 20);
        h.processor.session().moveStartPoint (512);
        h.processor.session().moveLoop ({ 600, 1800 });
        second = takeBytes (h.processor);
        recordTagged (h, 3000, 30);
        ASSERT_TRUE (h.processor.session().stepTake (-1)); // the second is the take at the end
        h.processor.takesFolder()->flush();
    }
    EXPECT_EQ (takeFilesIn (temp.folder),
               juce::StringArray ({ "current", "take-000001.8svx", "take-000002.8svx", "take-000003.8svx" }));

    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    auto& session = h.processor.session();
    EXPECT_EQ (session.takeCount(), 3);
    EXPECT_EQ (session.currentTakeIndex(), 1);
    EXPECT_EQ (takeBytes (h.processor), second);
    EXPECT_EQ (h.processor.engine().getStartPoint(), 512);
    EXPECT_EQ (h.processor.engine().getTakeLoop(), (TakeLoop { 600, 1800 }));
    EXPECT_EQ (h.processor.takesFolder()->lastProblem().serial, 0u);

    // The numbering goes on after the kept takes.
    recordTagged (h, 100, 1);
    h.processor.takesFolder()->flush();
    EXPECT_TRUE ((temp / "take-000004.8svx").existsAsFile());
}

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

TEST (TakeFolder, ATakeFileIsAnEightSvxFileOfTheTakeAsRecorded)
{
    ProcessorHarness h;
    recordTagged (h, 1001, 40);
    const auto image = TakeFolder::imageOf (h.processor.session().takeForState());
    const auto* bytes = static_cast<const uint8_t*> (image.getData());

    ASSERT_GT (image.getSize(), 1001u + 5 * 1001u);
    EXPECT_EQ (std::string ((const char*) bytes, 4), "FORM");
    EXPECT_EQ (std::string ((const char*) bytes + 8, 4), "8SVX");
    const uint32_t formLength = juce::ByteOrder::bigEndianInt (bytes + 4);
    EXPECT_EQ ((size_t) formLength + 8, image.getSize());
    EXPECT_EQ (image.getSize() % 2, 0u);
    EXPECT_TRUE (TakeFolder::takeInImage (image.getData(), image.getSize()).has_value());

    // Cut anywhere, it is no take.
    for (size_t cut : { (size_t) 0, (size_t) 11, (size_t) 100, image.getSize() / 2, image.getSize() - 2 })
        EXPECT_FALSE (TakeFolder::takeInImage (image.getData(), cut).has_value()) << cut;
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
    // left, an empty take name.
    {
        juce::MemoryBlock image;
        (temp / "take-000002.8svx").loadFileAsData (image);
        static_cast<char*> (image.getData())[image.getSize() - 100] ^= 0x40;
        (temp / "take-000002.8svx").replaceWithData (image.getData(), image.getSize());
        (temp / "take-000003.8svx").replaceWithData (image.getData(), image.getSize() / 3);
    }
    (temp / "notes.txt").replaceWithText ("kick on take 2");
    (temp / ".take-000004.8svx.tmp").replaceWithText ("half");
    (temp / "take-000009.8svx").create();

    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    EXPECT_EQ (h.processor.session().takeCount(), 1);
    ASSERT_EQ (h.processor.engine().getTake().size(), 1000); // the take named current is gone: the newest left
    EXPECT_EQ (h.processor.engine().getTake()[0], 10);
    const auto problem = h.processor.takesFolder()->lastProblem();
    EXPECT_NE (problem.serial, 0u);
    for (const char* name : { "notes.txt", "take-000002.8svx", "take-000003.8svx", "take-000009.8svx" })
        EXPECT_TRUE (problem.text.contains (name)) << problem.text;
    EXPECT_FALSE ((temp / ".take-000004.8svx.tmp").exists());
    // Nothing that was there is touched.
    EXPECT_TRUE ((temp / "notes.txt").existsAsFile());
    EXPECT_TRUE ((temp / "take-000002.8svx").existsAsFile());
}

TEST (TakeFolder, KeepsTheNewestSixtyFourTakes)
{
    TempFolder temp;
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    for (int i = 0; i < 70; ++i)
        recordTagged (h, 200, (int8_t) i);
    h.processor.takesFolder()->flush();

    const auto files = takeFilesIn (temp.folder);
    EXPECT_EQ (files.size(), TakeFolder::maximumTakes + 1); // and "current"
    EXPECT_FALSE (files.contains ("take-000006.8svx"));
    EXPECT_TRUE (files.contains ("take-000007.8svx"));
    EXPECT_TRUE (files.contains ("take-000070.8svx"));
}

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
    for (const auto& entry : juce::RangedDirectoryIterator (temp.folder, false, "take-*.8svx"))
    {
        total += entry.getFileSize();
        ++count;
    }
    EXPECT_LE (total, TakeFolder::maximumBytes);
    EXPECT_EQ (count, 11);
    EXPECT_TRUE ((temp / "take-000013.8svx").existsAsFile());
}

TEST (TakeFolder, AFolderThatCannotBeWrittenIsReportedAndRecordingGoesOn)
{
    TempFolder temp;
    const auto blocked = temp / "not-a-folder";
    blocked.replaceWithText ("a file where the folder should be");

    ProcessorHarness h;
    h.processor.keepTakesIn (blocked.getChildFile ("takes"));
    recordTagged (h, 1000, 10);
    h.processor.takesFolder()->flush();
    const auto problem = h.processor.takesFolder()->lastProblem();
    EXPECT_NE (problem.serial, 0u);
    EXPECT_TRUE (problem.text.startsWith ("TAKE")) << problem.text;
    EXPECT_EQ (h.processor.engine().getTake().size(), 1000);
    EXPECT_EQ (h.processor.session().takeCount(), 1);
    EXPECT_EQ (blocked.loadFileAsString(), "a file where the folder should be");
}

TEST (TakeFolder, OtherReadersOpenATakeFile)
{
    if (system ("command -v sox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed";
    TempFolder temp;
    ProcessorHarness h;
    h.processor.keepTakesIn (temp.folder);
    recordTagged (h, 999, 5);
    const auto recorded = takeBytes (h.processor);
    h.processor.takesFolder()->flush();

    const auto in = (temp / "take-000001.8svx").getFullPathName();
    const auto out = (temp / "take.raw").getFullPathName();
    ASSERT_EQ (system (("sox -q '" + in + "' -t raw -e signed -b 8 '" + out + "'").toRawUTF8()), 0);
    EXPECT_EQ (readFileBytes<int8_t> (temp / "take.raw"), recorded);
}
