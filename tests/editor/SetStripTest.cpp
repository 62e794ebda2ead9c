// The set on the panel: SET appears with the first take and puts the take now in the set (lit,
// with its slot); once the set holds a take, its chip memory meter (amber past 90 %, red past
// the chip, a click for the next Amiga), SAVE MOD, SAVE KIT and EVEN appear; the saves write
// what the processor's set files are, and a set that cannot be saved says why.

#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"
#include "support/TempFiles.h"

class SetStripTest : public EditorFixture
{
protected:
    const char* setButtons[5] = { "set", "chip_memory", "save_mod", "save_kit", "kit_slots" };
};

TEST_F (SetStripTest, SetComesWithTheFirstTakeAndTheRestWithTheSet)
{
    tick();
    for (const char* name : setButtons)
        EXPECT_FALSE (control (*editor, name).isVisible()) << name;

    h.makeRecording (3000);
    tick();
    EXPECT_TRUE (control (*editor, "set").isVisible());
    EXPECT_EQ (control (*editor, "set").caption, "SET");
    EXPECT_FALSE (control (*editor, "set").isOn);
    EXPECT_FALSE (control (*editor, "save_mod").isVisible());

    press (control (*editor, "set"));
    EXPECT_EQ (editor->statusLine(), "IN THE SET: SLOT 1");
    tick();
    EXPECT_TRUE (control (*editor, "set").isOn);
    EXPECT_EQ (control (*editor, "set").caption, "SET 1");
    for (const char* name : setButtons)
        EXPECT_TRUE (control (*editor, name).isVisible()) << name;
    // 3000 bytes, the header and one pattern: 5108 bytes of 512K.
    EXPECT_EQ (control (*editor, "chip_memory").caption, "1% OF 512K");

    // A click chooses the next Amiga and says the size to the byte.
    press (control (*editor, "chip_memory"));
    EXPECT_EQ (processor().settings().integer (Setting::chipMemory), 1);
    EXPECT_EQ (editor->statusLine(), "MODULE 5108 BYTES: 0% OF 1M CHIP MEMORY");
    tick();
    EXPECT_EQ (control (*editor, "chip_memory").caption, "0% OF 1M");

    // Out of the set again: the set's buttons go, SET stays.
    press (control (*editor, "set"));
    EXPECT_EQ (editor->statusLine(), "OUT OF THE SET");
    tick();
    EXPECT_TRUE (control (*editor, "set").isVisible());
    EXPECT_FALSE (control (*editor, "save_mod").isVisible());
}

TEST_F (SetStripTest, TheMeterTurnsAmberPastNinetyPercentAndRedPastTheChip)
{
    struct Case
    {
        int bytes;
        const char* caption;
        juce::uint32 colour;
    };
    // The module adds 2108 bytes (header and one pattern) to the take's.
    const Case cases[] = {
        { 469000, "90% OF 512K", Palette::statusGreen },
        { 472000, "90% OF 512K", Palette::meterAmber },
        { 522180, "100% OF 512K", Palette::meterAmber },
        { 522181, "1K OVER 512K", Palette::meterRed },
        { 540000, "18K OVER 512K", Palette::meterRed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        h.makeRecording (c.bytes);
        ASSERT_TRUE (processor().session().toggleSet());
        tick();
        EXPECT_EQ (control (*editor, "chip_memory").caption, c.caption);
        EXPECT_EQ (control (*editor, "chip_memory").offTextColour, juce::Colour (c.colour));
        ASSERT_TRUE (processor().session().toggleSet());
    }
}

TEST_F (SetStripTest, SaveModAndSaveKitWriteTheSetOrSayWhyNot)
{
    TempFolder temp;
    h.makeRecording (3000);
    ASSERT_TRUE (processor().session().toggleSet());
    h.makeRecording (2000);
    ASSERT_TRUE (processor().session().toggleSet());
    tick();

    // The module, titled as typed.
    editor->saveChosenSetFile (temp / "beats", false);
    EXPECT_EQ (editor->statusLine(), "SAVED: beats.mod");
    ASSERT_TRUE (processor().writeModuleFile (temp / "expected.mod"));
    auto expected = readFileBytes (temp / "expected.mod");
    std::copy_n ("beats\0\0\0", 8, expected.begin()); // the title is the file's name
    EXPECT_EQ (readFileBytes (temp / "beats.mod"), expected);

    // The kit, as RAW because its name says so; EVEN makes its slots equal.
    press (control (*editor, "kit_slots"));
    EXPECT_TRUE (processor().settings().isOn (Setting::kitSlots));
    editor->saveChosenSetFile (temp / "kit.raw", true);
    EXPECT_EQ (editor->statusLine(), "SAVED: kit.raw");
    EXPECT_EQ ((temp / "kit.raw").getSize(), 2 * 3072); // two slots as long as the longest take, rounded up to 256

    // A take at another note: SAVE KIT says why, and opens no dialog.
    h.setParameter ("noteIdx", 30.0f);
    h.makeRecording (1000);
    ASSERT_TRUE (processor().session().toggleSet());
    press (control (*editor, "save_kit"));
    EXPECT_EQ (editor->statusLine(), "SLOT 3 IS AT ANOTHER NOTE OR CLOCK THAN SLOT 1: NO KIT");
    EXPECT_TRUE (editor->statusIsAlert());
}

TEST_F (SetStripTest, GoldenPictureWithASet)
{
    h.makeRecording (3000);
    ASSERT_TRUE (processor().session().toggleSet());
    h.makeRecording (480000); // the set past 90 % of 512K: the meter in amber
    ASSERT_TRUE (processor().session().toggleSet());
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "set-strip"));
    EXPECT_TRUE (matchesGolden (renderComponent (*editor, 2), "set-strip-double-size"));
}

TEST_F (SetStripTest, TheSampleViewSaysWhere9xxStartsTheTakeInTheKit)
{
    h.makeRecording (3000);
    ASSERT_TRUE (processor().session().toggleSet());
    h.makeRecording (5000);
    editor->showSampleView();
    tick();
    EXPECT_FALSE (editor->sampleInfoLine().contains ("KIT")) << "not in the set";

    press (control (*editor, "set")); // slot 2, after 3000 bytes made 3072
    tick();
    EXPECT_TRUE (editor->sampleInfoLine().endsWith (" | KIT 9XX 0C")) << editor->sampleInfoLine();
    press (control (*editor, "kit_slots")); // slots as long as 5000 made 5120
    tick();
    EXPECT_TRUE (editor->sampleInfoLine().endsWith (" | KIT 9XX 14")) << editor->sampleInfoLine();

    // The first take at another note: no kit, so no offset.
    ASSERT_TRUE (processor().session().showTake (0));
    press (control (*editor, "set"));
    h.setParameter ("noteIdx", 30.0f);
    h.makeRecording (1000);
    press (control (*editor, "set"));
    tick();
    EXPECT_FALSE (editor->sampleInfoLine().contains ("KIT")) << editor->sampleInfoLine();
}

TEST_F (SetStripTest, ASavedKitIsTheTakeNowWithItsSlotsInTheSampleView)
{
    TempFolder temp;
    h.makeRecording (3000);
    ASSERT_TRUE (processor().session().toggleSet());
    h.makeRecording (2000);
    ASSERT_TRUE (processor().session().toggleSet());
    editor->showSampleView();
    tick();

    editor->saveChosenSetFile (temp / "drums", true);
    EXPECT_EQ (editor->statusLine(), "SAVED: drums.iff");
    tick();
    EXPECT_EQ (processor().session().takeCount(), 3);
    EXPECT_EQ (processor().session().currentTakeIndex(), 2);
    EXPECT_TRUE (editor->sampleInfoLine().endsWith (" | KIT: 2 SLOTS")) << editor->sampleInfoLine();
    EXPECT_EQ (control (*editor, "set").caption, "SET") << "a new take, in no slot yet";
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "kit-take"));

    // Its start point off the slots' steps: no slot of it starts where 9xx reaches.
    processor().session().moveStartPoint (100);
    tick();
    EXPECT_FALSE (editor->sampleInfoLine().contains ("KIT")) << editor->sampleInfoLine();
}
