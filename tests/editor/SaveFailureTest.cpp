// A save that fails says so in red and names the folder; whatever the file held before stays.
// Real folders: one that is not there, a full disk and a read-only one (small tmpfs disks).

#include "editor/EditorFixture.h"
#include "editor/PanelTexts.h"
#include "support/TempFiles.h"
#include "widgets/Palette.h"

#include <cerrno>

// Makes saves fail on purpose and checks what the musician is told and what is left on disk. The
// first test sends three formats into three unusable folders through the editor's saveChosenFile,
// then reads the status line, the alert flag and the folder's contents. The second keeps to one
// failure and follows its message into the upper bar and its pixels. The third needs no panel: it
// hands folders and errno values straight to PanelTexts::saveFailed.
class SaveFailureTest : public EditorFixture
{
};

TEST_F (SaveFailureTest, EachKindOfFailureIsNamedWithItsFolderAndTheOldFileStays)
{
    recordATake (2.0); // about 16 KB: more than the full disk's room
    // Locals are destroyed in reverse order, so both disks go before the folder that holds them.
    const TempFolder temp;
    // tmpfs hands out whole pages: where a page is 4 KB, the three short files written below
    // already fill these 12k.
    SmallDisk full (temp / "full", "12k");
    SmallDisk readOnly (temp / "readonly", "64k");
    if (! full.mounted() || ! readOnly.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";

    // Each disk holds an earlier take of each kind's name, which a failed save must leave alone.
    using Kind = SampleFormat;
    const auto takeFile = [] (const juce::File& folder, Kind kind) { return folder.getChildFile (juce::String ("take") + SampleFormats::extension (kind)); };
    for (const auto* disk : { &full, &readOnly })
        for (const auto kind : { Kind::iff, Kind::raw, Kind::wav })
            ASSERT_TRUE (takeFile (disk->folder, kind).replaceWithText ("earlier take"));
    // Only now, since a read-only disk would have refused the earlier takes.
    ASSERT_EQ (std::system (("mount -o remount,ro '" + readOnly.folder.getFullPathName() + "'").toRawUTF8()), 0);

    struct Case
    {
        const char* label;
        juce::File folder;
        const char* reason;
    };
    // "gone" is never created, so it holds no earlier takes and must still not exist after the
    // saves.
    const Case cases[] = {
        { "no such folder", temp / "gone", "NO SUCH FOLDER" },
        { "full disk", full.folder, "DISK FULL" },
        { "read-only disk", readOnly.folder, "READ-ONLY DISK" },
    };
    for (const auto& c : cases)
        for (const auto kind : { Kind::iff, Kind::raw, Kind::wav })
        {
            SCOPED_TRACE (testing::Message() << c.label << ", kind " << (int) kind);
            // The three kinds expect the same text in a folder, so without this reset a silent
            // failure would pass on the message of the kind before.
            editor->setStatus ("SYSTEM READY.", false);
            const auto file = takeFile (c.folder, kind);
            editor->saveChosenFile (file, kind);
            EXPECT_EQ (editor->statusLine(), "CANNOT SAVE IN " + c.folder.getFullPathName() + ": " + c.reason);
            EXPECT_TRUE (editor->statusIsAlert());
            // Skipped for the folder that does not exist; on the disks, a lost file would show in
            // the counts below, which expect one file per kind.
            if (file.existsAsFile())
            {
                EXPECT_EQ (file.loadFileAsString(), "earlier take");
            }
            // No temporary file is left behind either.
            EXPECT_EQ (c.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
                       c.folder.isDirectory() ? 3 : 0);
            EXPECT_EQ (c.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), c.folder.isDirectory() ? 3 : 0)
                << "a hidden temporary is left";
        }
    // Failed EXPECTs do not leave the test, so the disk is writable again before the locals are
    // destroyed.
    std::system (("mount -o remount,rw '" + readOnly.folder.getFullPathName() + "'").toRawUTF8());
}

TEST_F (SaveFailureTest, TheAlertIsInSightInTheSampleViewAndStaysUntilTheNextAction)
{
    recordATake (0.3);
    ASSERT_TRUE (editor->isSampleViewOpen());
    press (control (*editor, "loop")); // the upper bar now speaks of the loop
    ASSERT_TRUE (editor->sampleToolLine().isNotEmpty());

    const TempFolder temp;
    editor->saveChosenFile ((temp / "gone").getChildFile ("take.iff"), SampleFormat::iff);
    const auto shown = editor->statusLine();
    EXPECT_EQ (editor->sampleViewUpperLine(), shown);
    EXPECT_TRUE (shown.startsWith ("CANNOT SAVE IN ")) << shown;

    // Drawn in red in the upper bar, and still there many ticks later.
    tick (200);
    EXPECT_EQ (editor->statusLine(), shown);
    const auto panel = renderComponent (*editor);
    // Only the first 200 pixels are compared; a longer message is cut at the same place in both
    // pictures.
    auto expected = blankImage (200, 8, juce::Colours::black);
    {
        juce::Graphics g (expected);
        editor->captionFont().drawText (g, shown, 0, 0, juce::Colour (Palette::alertRed));
    }
    EXPECT_TRUE (imagesEqual (panel.getClippedImage ({ 54, editor->statusLineTop() + 1, 200, 8 }).createCopy(), expected));
}

TEST (SaveFailureTexts, NameTheFolderShortlyAndTheReasonInTheMusiciansWords)
{
    // Looked up at run time, so the ~ case holds for whichever user runs the test.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    struct Case
    {
        juce::File folder;
        int error;
        juce::String expected;
    };
    // The reason follows from the error number alone, two numbers sharing one wording where the
    // musician's remedy is the same. A long path loses whole folders from its front, and an error
    // without its own wording, here EIO, falls back to the system's text in capitals.
    const Case cases[] = {
        { juce::File ("/media/usb"), ENOSPC, "CANNOT SAVE IN /media/usb: DISK FULL" },
        { juce::File ("/media/usb"), EDQUOT, "CANNOT SAVE IN /media/usb: DISK FULL" },
        { juce::File ("/srv/share"), EACCES, "CANNOT SAVE IN /srv/share: NO PERMISSION" },
        { juce::File ("/srv/share"), EPERM, "CANNOT SAVE IN /srv/share: NO PERMISSION" },
        { juce::File ("/mnt/cd"), EROFS, "CANNOT SAVE IN /mnt/cd: READ-ONLY DISK" },
        { juce::File ("/nowhere"), ENOENT, "CANNOT SAVE IN /nowhere: NO SUCH FOLDER" },
        { home.getChildFile ("Samples"), ENOSPC, "CANNOT SAVE IN ~/Samples: DISK FULL" },
        { juce::File ("/a/very/long/path/of/folders/that/a/sample/library/grows/into/drums"), ENOSPC,
          "CANNOT SAVE IN .../that/a/sample/library/grows/into/drums: DISK FULL" },
        { juce::File ("/x"), EIO, "CANNOT SAVE IN /x: " + juce::String (std::strerror (EIO)).toUpperCase() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PanelTexts::saveFailed (c.folder, c.error), c.expected);
}
