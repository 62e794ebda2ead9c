// The panel's keyboard shortcuts: each does what a click on its control does, and only while that
// control is active; the keys go through the real editor.

#include "editor/EditorFixture.h"
#include "editor/PanelKeys.h"

#include <set>

namespace
{
juce::KeyPress key (int code, juce::ModifierKeys modifiers = {})
{
    return juce::KeyPress (code, modifiers, 0);
}
} // namespace

TEST (PanelKeys, EachKeyHasItsCommandAndOnlyThatOne)
{
    using PanelKeys::Command;
    const auto shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier,
               alt = juce::ModifierKeys::altModifier;
    struct Case
    {
        juce::KeyPress key;
        Command command;
    };
    const Case cases[] = {
        { key (juce::KeyPress::spaceKey), Command::playStop }, { key ('r'), Command::record },
        { key ('R', shift), Command::record },                  { key ('m'), Command::monitor },
        { key ('s', ctrl), Command::saveIff },                  { key ('S', juce::ModifierKeys (ctrl | shift)), Command::saveRaw },
        { key (juce::KeyPress::leftKey), Command::startBack },  { key (juce::KeyPress::rightKey, shift), Command::startForward },
        { key (juce::KeyPress::upKey), Command::noteUp },       { key (juce::KeyPress::downKey), Command::noteDown },
        { key (juce::KeyPress::deleteKey), Command::clear },    { key (juce::KeyPress::tabKey), Command::takeKeys },
        { key (juce::KeyPress::F1Key), Command::guide },        { key ('s'), Command::none },
        { key (juce::KeyPress::insertKey), Command::setMark },  { key (juce::KeyPress::insertKey, ctrl), Command::none },
        { key ('r', ctrl), Command::none },                     { key ('m', alt), Command::none },
        { key ('s', juce::ModifierKeys (ctrl | alt)), Command::none }, { key ('z'), Command::none },
        { key ('z', ctrl), Command::undo },                     { key ('Z', juce::ModifierKeys (ctrl | shift)), Command::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PanelKeys::commandFor (c.key), c.command) << c.key.getTextDescription();

    // The list the options page and the guide show has every command once.
    std::set<Command> listed;
    for (const auto& shortcut : PanelKeys::shortcuts)
        EXPECT_TRUE (listed.insert (shortcut.command).second) << shortcut.keys;
    EXPECT_EQ (listed.size(), (size_t) Command::setMark);
}

class PanelKeysTest : public EditorFixture
{
protected:
    bool pressKey (int code, juce::ModifierKeys modifiers = {}) { return editor->keyPressed (key (code, modifiers)); }
};

TEST_F (PanelKeysTest, TheTransportAndTheNoteFromTheKeyboard)
{
    tick();
    const auto& engine = processor().engine();

    EXPECT_TRUE (pressKey ('m'));
    EXPECT_EQ (engine.getMode(), TransportMode::monitoring);
    EXPECT_TRUE (pressKey ('m'));
    EXPECT_EQ (engine.getMode(), TransportMode::idle);

    EXPECT_TRUE (pressKey (juce::KeyPress::upKey));
    EXPECT_EQ (engine.getSelectedNote(), 13);
    EXPECT_TRUE (noteButton (*editor, 13)->isOn);
    EXPECT_TRUE (pressKey (juce::KeyPress::downKey));
    EXPECT_TRUE (pressKey (juce::KeyPress::downKey));
    EXPECT_EQ (engine.getSelectedNote(), 11);
    h.setParameter ("noteIdx", 0.0f);
    EXPECT_TRUE (pressKey (juce::KeyPress::downKey));
    EXPECT_EQ (engine.getSelectedNote(), 0); // no note below C-1

    // Space without a take: PLAY is dark, nothing happens.
    EXPECT_TRUE (pressKey (juce::KeyPress::spaceKey));
    EXPECT_FALSE (engine.isPlaying());

    h.setParameter ("noteIdx", 12.0f);
    EXPECT_TRUE (pressKey ('r'));
    EXPECT_EQ (engine.getMode(), TransportMode::recording);
    play (0.5);
    EXPECT_TRUE (pressKey ('R'));
    tick();
    ASSERT_FALSE (engine.getTake().empty());
    EXPECT_TRUE (editor->isSampleViewOpen());

    EXPECT_TRUE (pressKey (juce::KeyPress::spaceKey));
    EXPECT_TRUE (engine.isPlaying());
    tick();
    EXPECT_TRUE (pressKey (juce::KeyPress::spaceKey));
    EXPECT_FALSE (engine.isPlaying());

    // Delete: CLEAR, the take kept in the history.
    tick();
    EXPECT_TRUE (pressKey (juce::KeyPress::deleteKey));
    EXPECT_TRUE (engine.getTake().empty());
    EXPECT_EQ (processor().session().takeCount(), 1);

    EXPECT_FALSE (pressKey ('z')); // not a shortcut: the host may have it
}

TEST_F (PanelKeysTest, LeftAndRightMoveTheStartByAByteOrAStepAndTabGivesTheTakeTheKeys)
{
    tick();
    press (control (*editor, "record"));
    play (1.0);
    press (control (*editor, "record"));
    tick();
    const auto& engine = processor().engine();
    const int size = engine.getTake().size();
    ASSERT_GT (size, 600);

    EXPECT_TRUE (pressKey (juce::KeyPress::leftKey));
    EXPECT_EQ (engine.getStartPoint(), 0); // not before the first byte
    EXPECT_TRUE (pressKey (juce::KeyPress::rightKey));
    EXPECT_TRUE (pressKey (juce::KeyPress::rightKey));
    EXPECT_EQ (engine.getStartPoint(), 2);
    EXPECT_TRUE (pressKey (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (engine.getStartPoint(), 258);
    EXPECT_EQ (editor->sampleToolLine(), "START 258 = 9XX 01 + 2");
    EXPECT_NEAR (control<PixelSlider> (*editor, "start").value, 258.0 / size, 1e-4);

    // With SNAP every step is 256.
    press (control (*editor, "snap"));
    EXPECT_TRUE (pressKey (juce::KeyPress::rightKey));
    EXPECT_EQ (engine.getStartPoint() % 256, 0);
    const int snapped = engine.getStartPoint();
    EXPECT_TRUE (pressKey (juce::KeyPress::leftKey));
    EXPECT_EQ (engine.getStartPoint(), snapped - 256);

    // Tab: the letters play the take (R is F of the upper row there), and Tab gives them back.
    EXPECT_FALSE (editor->keysPlayTheTake());
    EXPECT_TRUE (pressKey (juce::KeyPress::tabKey));
    EXPECT_TRUE (editor->keysPlayTheTake());
    EXPECT_TRUE (pressKey ('r'));
    h.run (std::vector<float> (64, 0.0f)); // the host's next block plays the key's note
    EXPECT_EQ (engine.getPlayingNote(), 17);
    EXPECT_EQ (engine.getMode(), TransportMode::idle);
    EXPECT_TRUE (pressKey (juce::KeyPress::spaceKey)); // still a shortcut: STOP
    EXPECT_FALSE (engine.isPlaying());
    EXPECT_TRUE (pressKey (juce::KeyPress::tabKey));
    EXPECT_FALSE (editor->keysPlayTheTake());
    EXPECT_TRUE (editor->sampleToolLine().isEmpty());
    EXPECT_TRUE (pressKey ('r'));
    EXPECT_EQ (engine.getMode(), TransportMode::recording);
}

// Insert puts the take now in the set and takes it out, as SET does, also while the letters play
// the take; without a take it does nothing.
TEST_F (PanelKeysTest, InsertPutsTheTakeInTheSetAndTakesItOut)
{
    tick();
    auto& session = processor().session();
    pressKey (juce::KeyPress::insertKey); // the panel's key, whether or not SET is there to press
    EXPECT_EQ (session.setSize(), 0);

    h.makeRecording (2000);
    h.makeRecording (1000);
    tick();
    EXPECT_TRUE (pressKey (juce::KeyPress::insertKey));
    tick();
    EXPECT_EQ (session.setSlot(), 1);
    EXPECT_EQ (control (*editor, "set").caption, "SET 1");

    editor->showSampleView();
    EXPECT_TRUE (pressKey (juce::KeyPress::tabKey));
    ASSERT_TRUE (editor->keysPlayTheTake());
    EXPECT_TRUE (pressKey (juce::KeyPress::insertKey));
    tick();
    EXPECT_EQ (session.setSize(), 0);
    EXPECT_EQ (control (*editor, "set").caption, "SET");
}
