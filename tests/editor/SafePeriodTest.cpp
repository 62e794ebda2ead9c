// Notes a real Amiga cannot play (a period below 124: Paula's DMA falls behind): the info line
// shows them in amber, the status bar names the period when one is chosen, and RECORD still works.

#include "amiga/ProTrackerPeriods.h"
#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"
#include "editor/PanelTexts.h"

namespace
{
/** Pixels of a colour in the info bar of a rendering of the panel. */
int pixelsOf (const juce::Image& panel, juce::uint32 colour)
{
    // Only exact colour matches count, and the fixed coordinates fit a rendering at 1x. The area
    // is 500 by 10, so the result lies between 0 and 5000.
    int count = 0;
    for (int y = PanelLayout::infoLineY; y < PanelLayout::infoLineY + 10; ++y)
        for (int x = 50; x < 550; ++x)
            count += panel.getPixelAt (x, y).getARGB() == colour ? 1 : 0;
    return count;
}
} // namespace

class SafePeriodTest : public EditorFixture
{
};

TEST_F (SafePeriodTest, AnUnsafeNoteIsShownInAmberAndNamedWhenChosen)
{
    // At finetune 0 exactly A#3 and B-3 are too fast; a positive finetune adds notes.
    int unsafeAtZero = 0, unsafeAtSeven = 0;
    for (int note = 0; note < AmigaRate::numNotes; ++note)
    {
        unsafeAtZero += AmigaRate::isSafePeriod (ProTrackerPeriods::periodOf (note, 0)) ? 0 : 1;
        unsafeAtSeven += AmigaRate::isSafePeriod (ProTrackerPeriods::periodOf (note, 7)) ? 0 : 1;
    }
    // A positive finetune shortens the periods, so more notes fall below the limit at 7 than at 0.
    EXPECT_EQ (unsafeAtZero, 2);
    EXPECT_GT (unsafeAtSeven, 2);

    struct Case
    {
        int note, fineTune;
    };
    tick();
    // Taken before any note is chosen, to show at the end that the default note gives no warning.
    const auto readyStatus = editor->statusLine();
    // Note 33 comes twice because finetune alone decides it: safe at 0, but as the next fastest
    // after 34 and 35 it drops below the limit at 7.
    for (const auto& c : { Case { 12, 0 }, Case { 35, 0 }, Case { 34, 0 }, Case { 33, 0 }, Case { 33, 7 }, Case { 12, 7 } })
    {
        const int period = ProTrackerPeriods::periodOf (c.note, c.fineTune);
        // The limit is written out here instead of calling isSafePeriod, so the expectation does
        // not depend on that function. 113 is unsafe, 124 itself is safe.
        const bool unsafe = period < 124;
        SCOPED_TRACE ("note " + juce::String (c.note) + " finetune " + juce::String (c.fineTune) + " period " + juce::String (period));
        // Clears the previous case's warning, which could otherwise pass for this one's.
        editor->setStatus ("SYSTEM READY.", false);
        h.setParameter ("fineTune", (float) c.fineTune);
        press (*noteButton (*editor, c.note));
        tick();

        EXPECT_EQ (editor->statusLine(), unsafe ? PanelTexts::unsafePeriod (period) : juce::String ("SYSTEM READY."));
        EXPECT_EQ (editor->statusIsAlert(), unsafe);
        const auto panel = renderComponent (*editor);
        // The two colours exclude each other: the bar holds amber or cream pixels, not both.
        EXPECT_EQ (pixelsOf (panel, Palette::meterAmber) > 0, unsafe);
        EXPECT_EQ (pixelsOf (panel, Palette::captionCream) > 0, ! unsafe);
    }
    EXPECT_EQ (readyStatus, "SYSTEM READY."); // the default note says nothing

    // Recording at B-3 works all the same.
    h.setParameter ("fineTune", 0.0f);
    // The last case left finetune 7, so it is set back to 0 first; B-3 then has period 113.
    press (*noteButton (*editor, 35));
    press (control (*editor, "record"));
    play (0.2);
    press (control (*editor, "record"));
    tick();
    EXPECT_GT (h.processor.engine().getTake().size(), 0);
    // The take keeps the rate of the chosen period, 113, and is not held back to the slowest safe
    // one.
    EXPECT_EQ (h.processor.engine().getTakeRate(), AmigaRate::palClock / 113.0f);
}

TEST_F (SafePeriodTest, TheWarningGoesWhenItsCauseGoesAndOtherMessagesStay)
{
    struct Step
    {
        const char* what;
        int note, fineTune;
        const char* statusBefore; // set just before the step, or nullptr
        juce::String expected;
        bool alert;
    };
    // Each step starts from the note and status the one before it left, so the rows cannot be
    // reordered freely.
    const Step steps[] = {
        { "A#3 warns", 34, 0, nullptr, PanelTexts::unsafePeriod (120), true },
        { "back to C2: the warning goes", 12, 0, nullptr, "SYSTEM READY.", false },
        { "B-3 warns", 35, 0, nullptr, PanelTexts::unsafePeriod (113), true },
        { "FINE -8 on B-3: still too fast, the new period named", 35, -8, nullptr,
          PanelTexts::unsafePeriod (ProTrackerPeriods::periodOf (35, -8)), true },
        { "FINE back to 0 on A-3: safe, the warning goes", 33, 0, nullptr, "SYSTEM READY.", false },
        { "a confirmation stays when a safe note follows a safe one", 12, 0, "SAVED: KICK.IFF", "SAVED: KICK.IFF", false },
        { "an unsafe note over a confirmation warns", 34, 0, nullptr, PanelTexts::unsafePeriod (120), true },
        { "a later message stays when the cause goes", 12, 0, "SAVED: SNARE.IFF", "SAVED: SNARE.IFF", false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // In the last step this replaces the warning of A#3. Going back to C2 must then leave the
        // new message alone, as only the warning itself is taken away.
        if (step.statusBefore != nullptr)
            editor->setStatus (step.statusBefore, false);
        // Finetune and note are both set before the one tick, so the result is judged for the
        // final pair.
        h.setParameter ("fineTune", (float) step.fineTune);
        press (*noteButton (*editor, step.note));
        tick();
        EXPECT_EQ (editor->statusLine(), step.expected);
        EXPECT_EQ (editor->statusIsAlert(), step.alert);
    }
}

// Calls the text functions directly, without an editor. The rate is rounded to two decimals,
// 8287.1377 to 8287.14, and a whole 4000 is padded to 4000.00. A finetune left out adds nothing,
// while 3 is written with its plus sign.
TEST (SafePeriodTexts, InfoLineAndStatus)
{
    EXPECT_EQ (PanelTexts::infoLine (true, 8287.1377f, 12), "PAL | 8287.14 Hz | C2");
    EXPECT_EQ (PanelTexts::infoLine (true, 8465.143f, 12, 3), "PAL | 8465.14 Hz | C2 +3");
    EXPECT_EQ (PanelTexts::infoLine (false, 4000.0f, 13, -4), "NTSC | 4000.00 Hz | C#2 -4");
    EXPECT_EQ (PanelTexts::unsafePeriod (113), "PERIOD 113: TOO FAST FOR A REAL AMIGA");
}
