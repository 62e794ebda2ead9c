// The computer keyboard in the sample view plays the take as a tracker's keyboard plays a sample.
// The keys go through the real editor; only the platform's "is this key still down" is answered
// by the test, as there is no display.

#include "editor/EditorFixture.h"
#include "widgets/Palette.h"

#include <set>

class TakeKeysTest : public EditorFixture
{
protected:
    std::set<int> keysDown;

    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->takeKeyboard().isKeyDown = [this] (int code) { return keysDown.count (code) > 0; };
    }

    /** Tab: the letter keys play the take from now on. */
    void giveTheTakeTheKeys()
    {
        ASSERT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
        ASSERT_TRUE (editor->keysPlayTheTake());
    }

    /** The host's next audio block, where the keys' notes are played. */
    void nextBlock() { h.run (std::vector<float> (64, 0.0f)); }

    bool keyDown (int code)
    {
        // As the system sees it: a key, whatever the case of its letter.
        keysDown.insert (code < 128 ? (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) : code);
        const bool used = editor->keyPressed (juce::KeyPress (code));
        nextBlock();
        return used;
    }

    void keyUp (int code)
    {
        keysDown.erase (code);
        editor->keyStateChanged (false);
        nextBlock();
    }
};

TEST_F (TakeKeysTest, AKeyPlaysTheTakeAtItsNoteUntilLetGoWithALoop)
{
    recordATake (1.0);
    press (control (*editor, "loop"));
    ASSERT_TRUE (processor().session().take().loop().isOn());
    const auto& engine = processor().engine();
    giveTheTakeTheKeys();
    EXPECT_EQ (editor->sampleToolLine(), "KEYS: C1 TO B2");

    EXPECT_TRUE (keyDown ('e')); // upper row, fifth key: E of the octave above C-1
    tick();
    EXPECT_EQ (engine.getPlayingNote(), 16);
    EXPECT_TRUE (engine.isPlaying());
    EXPECT_EQ (editor->sampleViewUpperLine(), "PLAYING E2");
    // Drawn in the sample view's upper bar, in the status font and colour.
    {
        const auto panel = renderComponent (*editor);
        auto expected = blankImage (120, 8, juce::Colours::black);
        juce::Graphics g (expected);
        editor->captionFont().drawText (g, "PLAYING E2", 0, 0, juce::Colour (Palette::statusGreen));
        EXPECT_TRUE (imagesEqual (panel.getClippedImage ({ 54, editor->statusLineTop() + 1, 120, 8 }).createCopy(), expected));
    }
    EXPECT_EQ (control (*editor, "play").caption, "STOP");

    // The system repeats a held key: the note does not start again.
    const auto started = engine.notesStarted();
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('e')));
    EXPECT_EQ (engine.notesStarted(), started);

    // Another key while the first is held: the newest note wins; letting the first go changes nothing.
    EXPECT_TRUE (keyDown ('D'));
    tick();
    EXPECT_EQ (engine.getPlayingNote(), 3);
    EXPECT_EQ (editor->sampleViewUpperLine(), "PLAYING D#1");
    keyUp ('e');
    EXPECT_TRUE (engine.isPlaying());
    keyUp ('d');
    EXPECT_FALSE (engine.isPlaying());

    // F3: the lower row plays the third octave.
    EXPECT_TRUE (keyDown (juce::KeyPress::F3Key));
    EXPECT_EQ (editor->sampleToolLine(), "KEYS: C3 TO B3");
    EXPECT_TRUE (keyDown ('m'));
    EXPECT_EQ (engine.getPlayingNote(), 35);
    EXPECT_FALSE (keyDown ('q')) << "past B-3";
    keyUp ('m');
    keyUp ('q');
    EXPECT_FALSE (engine.isPlaying());
}

TEST_F (TakeKeysTest, WithoutALoopTheTakePlaysToItsEndAndMonitoringComesBack)
{
    processor().session().toggleMonitoring();
    recordATake (1.0);
    ASSERT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    giveTheTakeTheKeys();

    EXPECT_TRUE (keyDown ('q'));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    keyUp ('q');
    EXPECT_TRUE (processor().engine().isPlaying()); // a one-shot plays on
    play (2.0);
    tick();
    EXPECT_FALSE (processor().engine().isPlaying());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
}

TEST_F (TakeKeysTest, KeysAreLeftAloneWithoutTheSampleViewOrWithModifiers)
{
    EXPECT_FALSE (keyDown ('z')); // no take, no sample view
    EXPECT_FALSE (processor().engine().isPlaying());

    recordATake (1.0);
    EXPECT_FALSE (keyDown ('z')) << "the keys are shortcuts until Tab";
    EXPECT_FALSE (processor().engine().isPlaying());
    giveTheTakeTheKeys();
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0))) << "Ctrl+Z is UNDO";
    EXPECT_FALSE (keyDown ('a'));
    EXPECT_FALSE (processor().engine().isPlaying());

    // A held note is let go when the view closes.
    processor().session().moveLoop ({ 0, 1000 });
    EXPECT_TRUE (keyDown ('z'));
    editor->hideSampleView();
    nextBlock();
    EXPECT_FALSE (processor().engine().isPlaying());
    EXPECT_FALSE (editor->keysPlayTheTake());
}
