// OPT and the options page: every setting reachable with the mouse, shown as it is, restored
// with the state; and the triggered recording as the panel shows it.

#include "dsp/AmigaOutputFilter.h"
#include "editor/EditorFixture.h"
#include "support/TempFiles.h"
#include "editor/GoldenPictures.h"
#include "editor/PanelKeys.h"
#include "widgets/Palette.h"

namespace
{
/** The status bar as the panel draws it (x 50 to 473). */
juce::Image statusBarOf (const juce::Image& panel) { return panel.getClippedImage ({ 50, 122, 424, 10 }).createCopy(); }

// Same size as the crop above, so the two can be compared whole. The text at (4, 1) falls on panel
// x 54, y 123.
juce::Image statusReference (const PixelFont& font, const juce::String& text, juce::Colour colour)
{
    auto image = blankImage (424, 10, juce::Colours::black);
    juce::Graphics g (image);
    font.drawText (g, text, 4, 1, colour);
    return image;
}

const juce::Colour alertRed { 0xFFBB2200 }, statusGreen { 0xFF00FF66 };
} // namespace

// Opening and closing the page must leave no trace: the last check uses the same golden picture
// "fresh" as the painting test of an untouched panel.
TEST_F (EditorFixture, OptShowsThePageInTheNoteGridsPlaceAndBack)
{
    tick();
    EXPECT_FALSE (control<OptionsPage> (*editor, "options_page").isVisible());
    press (control (*editor, "options"));
    EXPECT_TRUE (control (*editor, "options").isOn);
    EXPECT_TRUE (control<OptionsPage> (*editor, "options_page").isVisible());
    // The page takes the place of the notes, so the two are never visible together; all of the
    // notes are checked, as one left visible would lie in the page's area.
    for (int note = 0; note < AmigaRate::numNotes; ++note)
        EXPECT_FALSE (noteButton (*editor, note)->isVisible());

    press (control (*editor, "options"));
    EXPECT_FALSE (control<OptionsPage> (*editor, "options_page").isVisible());
    for (int note = 0; note < AmigaRate::numNotes; ++note)
        EXPECT_TRUE (noteButton (*editor, note)->isVisible());
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "fresh")) << "closed again, the panel is as before";
}

TEST_F (EditorFixture, EverySettingIsReachableWithTheMouse)
{
    tick();
    press (control (*editor, "options"));
    auto& page = control<OptionsPage> (*editor, "options_page");

    // One press and the whole state expected after it, not just the setting it changes, so a press
    // that disturbs a neighbouring setting fails too.
    struct Step
    {
        const char* name;
        PixelButton* button;
        int model;
        bool led, trigger;
    };
    // Each row builds on the one before, so the order cannot be changed. LED goes on in the second
    // step, stays on through the change to A1200, and goes off only at its own second press;
    // choosing OFF for the model leaves the trigger on.
    const Step steps[] = {
        { "A500", &control (page, "amiga_a500"), AmigaOutputFilter::a500, false, false },
        { "LED", &control (page, "led"), AmigaOutputFilter::a500, true, false },
        { "A1200", &control (page, "amiga_a1200"), AmigaOutputFilter::a1200, true, false },
        { "ON", &control (page, "trigger"), AmigaOutputFilter::a1200, true, true },
        { "LED again", &control (page, "led"), AmigaOutputFilter::a1200, false, true },
        { "OFF", &control (page, "amiga_off"), AmigaOutputFilter::off, false, true },
        { "ON again", &control (page, "trigger"), AmigaOutputFilter::off, false, false },
    };
    for (const auto& step : steps)
    {
        press (*step.button);
        tick();
        EXPECT_EQ (processor().settings().integer (Setting::amigaModel), step.model) << step.name;
        EXPECT_EQ (processor().settings().isOn (Setting::ledFilter), step.led) << step.name;
        EXPECT_EQ (processor().settings().isOn (Setting::trigger), step.trigger) << step.name;
        // The three model buttons act as a radio group: just the one that matches the setting is
        // lit.
        EXPECT_EQ (control (page, "amiga_off").isOn, step.model == AmigaOutputFilter::off) << step.name;
        EXPECT_EQ (control (page, "amiga_a500").isOn, step.model == AmigaOutputFilter::a500) << step.name;
        EXPECT_EQ (control (page, "amiga_a1200").isOn, step.model == AmigaOutputFilter::a1200) << step.name;
        EXPECT_EQ (control (page, "led").isOn, step.led) << step.name;
        EXPECT_EQ (control (page, "trigger").isOn, step.trigger) << step.name;
    }

    // The sliders: the left end is the lowest value, the right end the highest, in steps.
    press (control<PixelSlider> (page, "trigger_level"), { 0, 4 });
    EXPECT_EQ (processor().settings().level (Setting::triggerLevel), -60.0f);
    // Width - 1 is the last pixel inside the slider, and it must already give the full 0 dB.
    press (control<PixelSlider> (page, "trigger_level"), { control<PixelSlider> (page, "trigger_level").getWidth() - 1, 4 });
    EXPECT_EQ (processor().settings().level (Setting::triggerLevel), 0.0f);
    press (control<PixelSlider> (page, "pre_roll"), { control<PixelSlider> (page, "pre_roll").getWidth() - 1, 4 });
    EXPECT_EQ (processor().settings().integer (Setting::preRollMs), 500);
    press (control<PixelSlider> (page, "pre_roll"), { control<PixelSlider> (page, "pre_roll").getWidth() / 2, 4 });
    // Half the width may fall to either side of 250 ms depending on rounding, so only the 10 ms
    // step and the span between 200 and 300 are checked.
    EXPECT_EQ (processor().settings().integer (Setting::preRollMs) % 10, 0);
    EXPECT_GT (processor().settings().integer (Setting::preRollMs), 200);
    EXPECT_LT (processor().settings().integer (Setting::preRollMs), 300);
}

TEST_F (EditorFixture, ThePageShowsARestoredStateAndGoldenPictures)
{
    // A state block restored while the panel is open shows at the next tick.
    QuillbeckAudioProcessor source;
    // The settings are made on a second processor and travel only through the state block, so what
    // the panel shows can have come from nowhere else.
    source.settings().set (Setting::amigaModel, AmigaOutputFilter::a500);
    source.settings().set (Setting::ledFilter, true);
    source.settings().set (Setting::trigger, true);
    source.settings().set (Setting::triggerLevel, -24.0f);
    source.settings().set (Setting::preRollMs, 120);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    processor().setStateInformation (block.getData(), (int) block.getSize());

    tick();
    press (control (*editor, "options"));
    tick();
    auto& page = control<OptionsPage> (*editor, "options_page");
    EXPECT_TRUE (control (page, "amiga_a500").isOn);
    EXPECT_TRUE (control (page, "led").isOn);
    EXPECT_TRUE (control (page, "trigger").isOn);
    EXPECT_FALSE (control (page, "amiga_a1200").isOn);
    // Exact comparison is fine here, as -24 and 120 are whole numbers that float and double both
    // hold without rounding.
    EXPECT_EQ (control<PixelSlider> (page, "trigger_level").value, -24.0);
    EXPECT_EQ (control<PixelSlider> (page, "pre_roll").value, 120.0);

    // The value texts are drawn in the pixel font beside their sliders.
    const auto panel = renderComponent (*editor);
    // The first pair spells out its type so that the list's element type can be deduced; the
    // second may then be bare braces.
    for (const auto& [text, x] : { std::pair<juce::String, int> { "-24 DB", 54 + 233 }, { "120 MS", 54 + 435 } })
    {
        // Both texts have six characters of six pixels each, which makes the width of 36.
        auto expected = blankImage (36, 8, juce::Colours::black);
        {
            juce::Graphics g (expected);
            editor->captionFont().drawText (g, text, 0, 0, juce::Colour (0xFFEFE4C8));
        }
        EXPECT_TRUE (imagesEqual (panel.getClippedImage ({ x, 163 + 4, 36, 8 }).createCopy(), expected)) << text;
    }

    EXPECT_TRUE (matchesGolden (panel, "options"));
    press (control (*editor, "zoom"));
    tick();
    // The same state drawn at scale 2 is held against its golden picture and then against the
    // scale 1 drawing, so nothing may be pressed or ticked between the two.
    const auto doubled = renderComponent (*editor, 2);
    EXPECT_TRUE (matchesGolden (doubled, "options-double-size"));
    EXPECT_TRUE (isDoubledExactly (renderComponent (*editor, 1), doubled));
}

TEST_F (EditorFixture, ATriggeredRecordingWaitsThenStartsAndRecordDisarmsIt)
{
    tick();
    processor().settings().set (Setting::trigger, true);

    // A first take, and a start point chosen in it.
    press (control (*editor, "record"));
    tick();
    // Armed and with no audio fed yet, the panel must already say that it waits, in the red of a
    // recording.
    EXPECT_TRUE (imagesEqual (statusBarOf (renderComponent (*editor)),
                              statusReference (editor->captionFont(), "WAITING FOR SIGNAL...", alertRed)));
    play (0.2); // the test sine is loud: the trigger fires at once
    tick();
    EXPECT_FALSE (processor().engine().isWaitingForTrigger());
    EXPECT_GT (processor().engine().getCaptureLength(), 0);
    EXPECT_TRUE (editor->statusLine().startsWith ("REC ")) << editor->statusLine();
    press (control (*editor, "record"));
    tick();
    ASSERT_TRUE (editor->isSampleViewOpen());
    // Copied out of the engine so that it can still be compared after the engine has been armed
    // again.
    const std::vector<int8_t> firstTake (processor().engine().getTake().begin(), processor().engine().getTake().end());
    press (control<PixelSlider> (*editor, "start"), { 113, 4 });
    const int chosenStart = processor().engine().getStartPoint();
    // With a start point of 0 the later check could not tell a kept point from a reset one.
    ASSERT_GT (chosenStart, 0);

    // Armed again, nothing comes, RECORD again: no take, the first one back as it was.
    press (control (*editor, "record"));
    // The generator returns 0 for each sample, so the trigger has nothing to fire on however many
    // blocks run.
    h.feed (22050, 512, [] (long long) { return 0.0f; });
    tick();
    EXPECT_TRUE (processor().engine().isWaitingForTrigger());
    EXPECT_EQ (editor->statusLine(), "WAITING FOR SIGNAL...");
    press (control (*editor, "record"));
    tick();
    EXPECT_FALSE (processor().engine().isWaitingForTrigger());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    // Disarming must give back the samples, the open sample view and the start point, as if RECORD
    // had not been pressed.
    EXPECT_EQ (std::vector<int8_t> (processor().engine().getTake().begin(), processor().engine().getTake().end()), firstTake);
    EXPECT_TRUE (editor->isSampleViewOpen());
    EXPECT_EQ (processor().engine().getStartPoint(), chosenStart);
    // Only the bar's top left pixel is compared. The text starts four pixels further in, so this
    // checks the black ground and the line below checks the words.
    EXPECT_TRUE (imagesEqual (statusBarOf (renderComponent (*editor)).getClippedImage ({ 0, 0, 1, 1 }).createCopy(),
                              blankImage (1, 1, juce::Colours::black)));
    EXPECT_EQ (editor->statusLine(), "TRIGGER DISARMED");
}

TEST_F (EditorFixture, PtSafeIsOnTheThirdRowAndShowsARestoredState)
{
    tick();
    press (control (*editor, "options"));
    auto& page = control<OptionsPage> (*editor, "options_page");
    // The bounds are relative to the page. Rows are 17 pixels apart, so y 34 is 2 * 17, the third
    // row.
    EXPECT_EQ (control (page, "pt_safe").getBounds(), juce::Rectangle<int> (62, 34, 64, 16));
    EXPECT_FALSE (control (page, "pt_safe").isOn);

    // The setting and the lamp are checked without a tick, so a press has to show at once. Only a
    // change from outside, like the restored state further down, may wait for the next tick.
    press (control (page, "pt_safe"));
    EXPECT_TRUE (processor().settings().isOn (Setting::ptSafe));
    EXPECT_TRUE (control (page, "pt_safe").isOn);
    press (control (page, "pt_safe"));
    EXPECT_FALSE (processor().settings().isOn (Setting::ptSafe));

    // Set by a restored state while the page is open: lit at the next tick.
    QuillbeckAudioProcessor source;
    // The two presses above left the switch off, so the restored state makes a real change.
    source.settings().set (Setting::ptSafe, true);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    processor().setStateInformation (block.getData(), (int) block.getSize());
    tick();
    EXPECT_TRUE (control (page, "pt_safe").isOn);
}

TEST_F (EditorFixture, EightBitWavMakesTheSecondSaveButtonWriteWav)
{
    h.makeRecording (1000);
    tick();
    EXPECT_EQ (control (*editor, "save_raw").caption, "SAVE RAW");
    press (control (*editor, "options"));
    press (control (*editor, "save_wav"));
    tick();
    EXPECT_TRUE (h.processor.settings().isOn (Setting::saveWav));
    EXPECT_TRUE (control (*editor, "save_wav").isOn);
    EXPECT_EQ (control (*editor, "save_raw").caption, "SAVE WAV");

    TempFolder temp;
    // Hands over a file as if it had been chosen, so the test needs no file dialog.
    editor->saveChosenFile (temp / "take.wav", SampleFormat::wav);
    const auto bytes = readFileBytes (temp / "take.wav");
    // The 1000 samples take a byte each and a plain WAV header 44, so more than 1044 bytes means
    // that the file carries something besides these two. An ASSERT, because the next line reads
    // the first four bytes.
    ASSERT_GT (bytes.size(), 1044u);
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ (editor->statusLine(), "SAVED: take.wav");
}

TEST_F (EditorFixture, TheMidiRowMovesTheNoteThatPlaysC1AndAMidiNoteFollowsIt)
{
    tick();
    press (control (*editor, "options"));
    tick();
    auto& page = control<OptionsPage> (*editor, "options_page");
    // 48 is the default. As with the finetune, the value is lit only while it differs from it.
    EXPECT_EQ (control (page, "midi_value").caption, "48");
    EXPECT_FALSE (control (page, "midi_value").isOn);

    press (control (page, "midi_down"));
    press (control (page, "midi_down"));
    EXPECT_EQ (processor().settings().integer (Setting::midiBaseNote), 46);
    EXPECT_EQ (control (page, "midi_value").caption, "46");
    EXPECT_TRUE (control (page, "midi_value").isOn);

    // MIDI 46 now plays C-1 of a take.
    h.makeRecording (2000);
    juce::MidiBuffer midi;
    // The event sits at sample 0 of a silent block of 64 samples, so the note is already playing
    // when the block is done.
    midi.addEvent (juce::MidiMessage::noteOn (1, 46, (juce::uint8) 100), 0);
    h.run (std::vector<float> (64, 0.0f), midi);
    // The note index is the MIDI note less the base: 46 - 46 = 0. With the base still at 48 the
    // same key would lie two below the lowest note.
    EXPECT_EQ (processor().engine().getPlayingNote(), 0);

    press (control (page, "midi_value"));
    EXPECT_EQ (processor().settings().integer (Setting::midiBaseNote), 48);

    // The ends: 0 and 92 (B-3 on MIDI 127); the arrow goes dark there.
    processor().settings().set (Setting::midiBaseNote, 92);
    tick();
    EXPECT_FALSE (control (page, "midi_up").isActive);
    // A press on a dark arrow must change nothing, so the base stays at 92.
    press (control (page, "midi_up"));
    EXPECT_EQ (processor().settings().integer (Setting::midiBaseNote), 92);
    processor().settings().set (Setting::midiBaseNote, 0);
    tick();
    EXPECT_FALSE (control (page, "midi_down").isActive);
    EXPECT_TRUE (control (page, "midi_up").isActive);
}

TEST_F (EditorFixture, KeysListsTheShortcutsInPlaceOfTheRowsAndGivesThemBack)
{
    tick();
    press (control (*editor, "options"));
    tick();
    auto& page = control<OptionsPage> (*editor, "options_page");
    press (control (page, "keys"));
    EXPECT_TRUE (control (page, "keys").isOn);
    EXPECT_FALSE (control (page, "amiga_a500").isVisible());
    EXPECT_FALSE (control<PixelSlider> (page, "trigger_level").isVisible());

    // Three lines of the one table, each drawn in the label font where a row's label stands.
    const auto expectListed = [&] (const juce::StringArray& lines) {
        // Drawn afresh at each call and returned, so the caller can hold the same picture against
        // a golden one.
        const auto panel = renderComponent (*editor);
        for (int row = 0; row < lines.size(); ++row)
        {
            auto expected = blankImage (420, 8, juce::Colours::black);
            {
                juce::Graphics g (expected);
                editor->captionFont().drawText (g, lines[row], 0, 0, juce::Colour (Palette::captionCream));
            }
            // Row 2 starts 2 * 17 + 4 = 38 pixels below the page's top. The width of 420 is 70
            // characters of six pixels, the same 70 that the lines are broken at.
            const juce::Rectangle<int> area { PanelLayout::optionsPage.x + 4, PanelLayout::optionsPage.y + row * 17 + 4, 420, 8 };
            EXPECT_TRUE (imagesEqual (panel.getClippedImage (area).createCopy(), expected)) << lines[row];
        }
        return panel;
    };
    const auto lines = PanelKeys::listedInLines (70);
    // An ASSERT, since the checks below index three lines.
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[0].startsWith ("SPACE PLAY/STOP  R RECORD"));
    EXPECT_TRUE (lines[1].contains ("CTRL+SHIFT+S SAVE RAW"));
    EXPECT_TRUE (lines[1].contains ("LEFT/RIGHT START -/+1 (256)  UP/DOWN NOTE +/-1"));
    EXPECT_TRUE (lines[2].endsWith ("F1 GUIDE  INS SET"));
    EXPECT_TRUE (matchesGolden (expectListed (lines), "options-keys"));

    // A second press puts the rows back. One button and one slider stand for them, as they did
    // when the list opened.
    press (control (page, "keys"));
    EXPECT_FALSE (control (page, "keys").isOn);
    EXPECT_TRUE (control (page, "amiga_a500").isVisible());
    EXPECT_TRUE (control<PixelSlider> (page, "trigger_level").isVisible());

    // With 8-BIT WAV on, the second save button says SAVE WAV, and so does the list.
    press (control (page, "save_wav"));
    press (control (page, "keys"));
    tick();
    // The second argument asks for the list as it reads with 8-BIT WAV on. It must match what the
    // page chose by itself from the setting.
    const auto withWav = PanelKeys::listedInLines (70, true);
    ASSERT_EQ (withWav.size(), 3);
    EXPECT_TRUE (withWav[1].contains ("CTRL+SHIFT+S SAVE WAV"));
    EXPECT_EQ (control (*editor, "save_raw").caption, "SAVE WAV");
    expectListed (withWav);
}

// HOLD / CLEAN: the switch sets the sampling, a recording keeps the one it started with (the
// switch rests meanwhile), and the sample view says CLEAN for a CLEAN take whatever the switch
// says later.
TEST_F (EditorFixture, TheSamplingSwitchChoosesCleanAndTheTakeKeepsIt)
{
    tick();
    press (control (*editor, "options"));
    tick();
    auto& page = control<OptionsPage> (*editor, "options_page");
    // The reference is kept through the whole test; caption and lamp are read from it anew after
    // each tick.
    auto& sampling = control (page, "sampling");
    EXPECT_FALSE (sampling.isOn);
    EXPECT_EQ (sampling.caption, "HOLD");

    press (sampling);
    tick();
    // Settings hold plain integers, so the enum value is cast before it is compared.
    EXPECT_EQ (processor().settings().integer (Setting::sampling), (int) Sampling::clean);
    EXPECT_TRUE (sampling.isOn);
    EXPECT_EQ (sampling.caption, "CLEAN");

    h.setParameter ("micGain", 0.0f);
    press (control (*editor, "record"));
    tick();
    // The switch is looked at only after a tick, since it is the tick that brings the panel in
    // line with the running recording.
    EXPECT_FALSE (sampling.isActive) << "a recording keeps the sampling it started with";
    play (1.0);
    press (control (*editor, "record"));
    tick();
    EXPECT_TRUE (sampling.isActive);
    // The rate is C2's 8287.14 Hz, shown here without decimals.
    EXPECT_TRUE (editor->sampleInfoLine().startsWith ("PAL CLEAN | 8287 Hz | ")) << editor->sampleInfoLine();

    press (sampling);
    tick();
    EXPECT_EQ (processor().settings().integer (Setting::sampling), (int) Sampling::hold);
    EXPECT_EQ (sampling.caption, "HOLD");
    // By now the switch says HOLD, so CLEAN can only come from what was stored with the take.
    EXPECT_TRUE (editor->sampleInfoLine().startsWith ("PAL CLEAN | ")) << "the take was made CLEAN";
}

// DITHER, right of the finetune: a switch for the recordings to come, resting while one runs;
// the take keeps its dither whatever the switch says later.
TEST_F (EditorFixture, TheDitherSwitchDithersTheRecordingsToCome)
{
    tick();
    auto& dither = control (*editor, "dither");
    EXPECT_FALSE (dither.isOn);
    press (dither);
    tick();
    EXPECT_TRUE (processor().settings().isOn (Setting::dither));
    EXPECT_TRUE (dither.isOn);

    press (control (*editor, "record"));
    tick();
    EXPECT_FALSE (dither.isActive);
    play (0.5);
    press (control (*editor, "record"));
    tick();
    EXPECT_TRUE (dither.isActive);
    // An ASSERT, because the pointer is followed in the next line.
    ASSERT_NE (processor().session().take().recording(), nullptr);
    // A seed other than 0 marks a take made with dither.
    EXPECT_NE (processor().session().take().recording()->ditherSeed, 0u);

    press (dither);
    tick();
    EXPECT_FALSE (processor().settings().isOn (Setting::dither));
    // Read from the recording again after the switch has gone off, so a seed taken from the
    // current setting would fail here.
    EXPECT_NE (processor().session().take().recording()->ditherSeed, 0u) << "the take keeps how it was made";
}
