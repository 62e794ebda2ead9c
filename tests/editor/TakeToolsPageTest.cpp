// The take's tools as a user reaches them: TOOLS and its page in the note grid's place, each
// button with what it did in the upper bar, UNDO and Ctrl+Z, the lengths' sliders, the end
// point dragged in the waveform, SNAP's three states, and golden pictures of the sample view
// with an end point, fades and the tuner.

#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"
#include "editor/PanelTexts.h"
#include "editor/TakeToolsPage.h"

// The tools' own controls are looked up inside page(), the panel's in *editor. What a press did is
// read back from the session, the engine and the settings as well as from the texts on the panel.
class TakeToolsPageTest : public EditorFixture
{
protected:
    // A copy, so bytes taken before a tool runs can still be compared after it has changed the
    // take.
    std::vector<int8_t> takeBytes() { return { processor().engine().getTake().begin(), processor().engine().getTake().end() }; }
    TakeToolsPage& page() { return control<TakeToolsPage> (*editor, "tools_page"); }
};

TEST_F (TakeToolsPageTest, ToolsAndOptTakeTurnsInTheNoteGridsPlaceAndTheToolsGoWithTheTake)
{
    EXPECT_FALSE (control (*editor, "tools").isVisible()) << "no take, no sample view";
    recordATake();
    auto& tools = control (*editor, "tools");
    ASSERT_TRUE (tools.isVisible());

    press (tools);
    EXPECT_TRUE (page().isVisible());
    EXPECT_TRUE (tools.isOn);
    EXPECT_FALSE (control (*editor, "note_c1").isVisible());

    // TOOLS and OPT share one place, so opening either page must close the other and put out its
    // button; both directions are tried.
    press (control (*editor, "options"));
    EXPECT_FALSE (page().isVisible());
    EXPECT_FALSE (tools.isOn);
    EXPECT_TRUE (control<OptionsPage> (*editor, "options_page").isVisible());

    press (tools);
    EXPECT_TRUE (page().isVisible());
    EXPECT_FALSE (control<OptionsPage> (*editor, "options_page").isVisible());
    EXPECT_FALSE (control (*editor, "options").isOn);

    // Cleared while the tools page is open, the case in which a page could be left standing
    // without a take.
    press (control (*editor, "clear"));
    tick();
    EXPECT_FALSE (page().isVisible()) << "the tools go with the take";
    EXPECT_TRUE (control (*editor, "note_c1").isVisible());
}

TEST_F (TakeToolsPageTest, EachButtonDoesItsToolAndSaysWhatItDid)
{
    recordATake();
    press (control (*editor, "tools"));
    tick();
    auto& session = processor().session();
    const auto recorded = takeBytes();
    EXPECT_FALSE (control (page(), "undo").isActive) << "nothing to undo yet";
    EXPECT_FALSE (control (page(), "xfade").isActive) << "no loop to crossfade";

    // A fade of 10 ms at the PAL rate for C2: 3546895 / 428 is about 8287.14 bytes a second, 0.010
    // of that is 82.87, and rounding up gives 83 bytes.
    const int fadeBytes = (int) std::ceil (0.010 * 3546895.0 / 428.0);
    struct Case
    {
        const char* button;
        // A function and not a finished text, because TUNE's message holds a finetune that is
        // known only after the press.
        std::function<juce::String()> said;
    };
    // TUNE comes last because it changes the rate, and fadeBytes holds only for the rate before
    // it. The undo loop further down relies on the same order.
    const Case cases[] = {
        { "fade_in", [&] { return "FADED IN OVER " + juce::String (fadeBytes) + " BYTES"; } },
        { "fade_out", [&] { return "FADED OUT OVER " + juce::String (fadeBytes) + " BYTES"; } },
        { "boost", [] { return juce::String ("BOOSTED"); } },
        { "fix_dc", [] { return juce::String ("DC OFFSET REMOVED"); } },
        { "tune", [&] {
              // Only a positive finetune needs its plus sign added: 3 reads "+3", while -2 brings
              // its own sign and 0 has none.
              const int fineTune = session.take().tuning().fineTune;
              return "TUNED TO FINE " + juce::String (fineTune > 0 ? "+" : "") + juce::String (fineTune);
          } },
    };
    // Entry i holds the bytes as they were before case i ran, which is what undoing that case must
    // bring back.
    std::vector<std::vector<int8_t>> before;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        before.push_back (takeBytes());
        // Bytes and rate are both compared, since a tool that retunes the take may show only in
        // its rate.
        const float rateBefore = processor().engine().getTakeRate();
        press (control (page(), c.button));
        tick();
        EXPECT_EQ (editor->sampleViewUpperLine(), c.said());
        EXPECT_TRUE (takeBytes() != before.back() || processor().engine().getTakeRate() != rateBefore) << "nothing changed";
        EXPECT_TRUE (control (page(), "undo").isActive);
    }

    // The tuner's reading on the page is the session's; TUNE moved the take to its finetune, and
    // the sample information follows the rate.
    const auto reading = session.tunerReading();
    // Without a found pitch the advice compared below would mean nothing.
    ASSERT_TRUE (reading.found);
    EXPECT_EQ (reading.advice.fineTune, session.take().tuning().fineTune);
    EXPECT_TRUE (editor->sampleInfoLine().startsWith ("PAL | " + juce::String ((int) processor().engine().getTakeRate()) + " Hz"))
        << editor->sampleInfoLine();
    // The take already has the advised finetune, so this press must add no undo step. One step too
    // many would upset the count at the end, where five undos have to leave nothing.
    press (control (page(), "tune"));
    EXPECT_EQ (editor->sampleViewUpperLine(), "IN TUNE ALREADY AT FINE " + juce::String (reading.advice.fineTune > 0 ? "+" : "")
                                                   + juce::String (reading.advice.fineTune));

    // XFADE once there is a loop with bytes before it; then UNDO and Ctrl+Z take the tools
    // back, newest first.
    press (control (*editor, "loop"));
    tick();
    // The loop just switched on has no bytes before it, so the tool refuses and says why; this
    // press must not leave an undo step either.
    press (control (page(), "xfade"));
    EXPECT_EQ (editor->sampleViewUpperLine(), "XFADE: NOTHING BEFORE THE LOOP TO BLEND IN");
    // A start at 2000 leaves far more bytes before the loop than a crossfade of 10 ms needs.
    session.moveLoop ({ 2000, 8000 }); // as its markers are dragged
    tick();
    EXPECT_TRUE (control (page(), "xfade").isActive);
    const auto beforeCrossfade = takeBytes();
    press (control (page(), "xfade"));
    // Worked out anew instead of using fadeBytes, because TUNE has changed the rate since.
    const int crossfadeBytes = (int) std::ceil (0.010 * processor().engine().getTakeRate()); // at the tuned rate
    EXPECT_EQ (editor->sampleViewUpperLine(), "LOOP CROSSFADED OVER " + juce::String (crossfadeBytes) + " BYTES");
    press (control (page(), "undo"));
    EXPECT_EQ (editor->sampleViewUpperLine(), "UNDONE: XFADE");
    EXPECT_EQ (takeBytes(), beforeCrossfade);
    // The test comes before the decrement, so i runs from 4 down to 0 and the unsigned counter
    // never wraps inside the loop.
    for (size_t i = before.size(); i-- > 0;)
    {
        ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
        EXPECT_EQ (takeBytes(), before[i]) << cases[i].button;
    }
    EXPECT_EQ (takeBytes(), recorded);
    tick();
    EXPECT_FALSE (control (page(), "undo").isActive);
    // With nothing left the shortcut is still used up by the panel, which answers with a message
    // instead of passing the key on.
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (editor->sampleViewUpperLine(), "NOTHING TO UNDO");
}

TEST_F (TakeToolsPageTest, TheLengthsAndTrimsLevelAreSettingsShownWhereverTheyWereSet)
{
    recordATake();
    press (control (*editor, "tools"));
    tick();
    auto& fade = control<PixelSlider> (page(), "fade_length");
    auto& crossfade = control<PixelSlider> (page(), "xfade_length");

    // The slider's last column. The setting may exceed the exact length, hence "at least" below:
    // 8287 bytes at 8287.14 Hz last 999.98 ms, which a setting of 1000 covers.
    press (fade, { fade.getWidth() - 1, 4 });
    const double savedMs = 1000.0 * processor().engine().getTake().size() / processor().engine().getTakeRate();
    EXPECT_GE (processor().settings().get (Setting::fadeMs), savedMs) << "the last column fades the whole saved part";
    tick();
    EXPECT_TRUE (page().isVisible());
    // The first column stands for the shortest crossfade, 1 ms.
    press (crossfade, { 0, 4 });
    EXPECT_EQ (processor().settings().get (Setting::crossfadeMs), 1.0);

    // Set elsewhere (a restored state): the sliders follow on the next tick.
    processor().settings().set (Setting::fadeMs, 10.0);
    processor().settings().set (Setting::crossfadeMs, 40.0);
    tick();
    EXPECT_EQ (fade.value, 10.0);
    EXPECT_EQ (crossfade.value, 40.0);

    // A click on a length's value types it: digits and a point, Return takes it, Escape does
    // not; keys it has no use for (Space) go on to the panel's shortcuts.
    auto& fadeText = control<PixelNumberField> (page(), "fade_ms");
    // Types a text key by key, each key carrying its character as well as its code; the field has
    // to use every one of them.
    const auto type = [&] (const char* keys) {
        for (const char* k = keys; *k != 0; ++k)
            EXPECT_TRUE (fadeText.keyPressed (juce::KeyPress (*k, {}, (juce::juce_wchar) *k))) << *k;
    };
    // Typing starts from an empty field: the 10 set above is replaced, not added to, or the result
    // would not be 25.
    press (fadeText);
    EXPECT_TRUE (fadeText.isTyping());
    type ("25.5");
    EXPECT_TRUE (fadeText.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    // The refused Space leaves the field typing, since Return on the next line still takes the
    // value.
    EXPECT_FALSE (fadeText.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ')));
    EXPECT_TRUE (fadeText.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (fadeText.isTyping());
    EXPECT_EQ (processor().settings().get (Setting::fadeMs), 25.0) << "25.5 less its last digit, whole milliseconds";
    EXPECT_EQ (fadeText.text(), "25 MS");
    EXPECT_EQ (fade.value, 25.0);
    press (fadeText);
    type ("999");
    EXPECT_TRUE (fadeText.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (processor().settings().get (Setting::fadeMs), 25.0) << "Escape keeps the value";
    press (control<PixelNumberField> (page(), "xfade_ms"));
    // Going through a std::string leaves out the closing zero that a character array would add as
    // a fifth key.
    for (const char k : std::string ("5000"))
        control<PixelNumberField> (page(), "xfade_ms").keyPressed (juce::KeyPress (k, {}, (juce::juce_wchar) k));
    // The range is applied when the value is taken: 5000 can be typed in full and becomes 1000 on
    // Return.
    control<PixelNumberField> (page(), "xfade_ms").keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (processor().settings().get (Setting::crossfadeMs), 1000.0) << "brought into XFADE's range";

    // Typed and not yet taken, then a tool pressed: the tool uses what was typed.
    press (fadeText);
    type ("40");
    // The press has to end the typing before the tool reads its length. The edit's span shows that
    // it did: 40 ms at 8287.14 Hz are 331.49 bytes, rounded up to 332.
    press (control (page(), "fade_in"));
    EXPECT_FALSE (fadeText.isTyping());
    EXPECT_EQ (processor().settings().get (Setting::fadeMs), 40.0);
    EXPECT_EQ (processor().session().take().edits().back().end - processor().session().take().edits().back().start,
               (int) std::ceil (0.040 * processor().engine().getTakeRate()));

    press (control (*editor, "options"));
    auto& trimLevel = control<PixelSlider> (control<OptionsPage> (*editor, "options_page"), "trim_level");
    press (trimLevel, { 0, 4 });
    // Compared with the setting's declaration, so a changed range needs no change here.
    EXPECT_EQ (processor().settings().get (Setting::trimLevel), declarationOf (Setting::trimLevel).minimum);
}

TEST_F (TakeToolsPageTest, TheEndPointIsDraggedInTheWaveformAndSnapHasThreeStates)
{
    recordATake();
    const int size = processor().engine().getTake().size();
    auto& view = control<WaveformPlayer> (*editor, "waveform");
    const int w = view.getWidth();
    // The end marker of an untouched take is at the last column, so the drag has to start there to
    // take hold of it.
    drag (view, { w - 1, 20 }, { w / 2, 20 });
    const int end = processor().session().take().endPoint();
    // One column of the waveform can stand for many bytes, so the end is only expected within a
    // hundredth of the take.
    EXPECT_NEAR (end, size / 2, size / 100);
    // Session and engine must agree exactly, or the panel would show another end than the one
    // played.
    EXPECT_EQ (processor().engine().getEndPoint(), end);
    EXPECT_EQ (editor->sampleViewUpperLine(), PanelTexts::endPoint (end, end));
    EXPECT_TRUE (editor->sampleInfoLine().contains (" " + juce::String (end) + " samples")) << editor->sampleInfoLine();

    auto& snap = control (*editor, "snap");
    // The states in the order the presses reach them, starting from off. The caption is "SNAP"
    // both for steps and for off, so only the light tells those two apart.
    const struct
    {
        TransportSession::SnapMode mode;
        const char* caption;
        bool lit;
    } presses[] = { { TransportSession::SnapMode::steps, "SNAP", true },
                    { TransportSession::SnapMode::zeroCrossings, "ZERO", true },
                    { TransportSession::SnapMode::off, "SNAP", false } };
    for (const auto& p : presses)
    {
        press (snap);
        EXPECT_EQ (processor().session().snapMode(), p.mode);
        EXPECT_EQ (snap.caption, p.caption);
        EXPECT_EQ (snap.isOn, p.lit);
    }

    // With ZERO, the end dragged left lands on a zero crossing of the levels.
    press (snap);
    // Two presses from off: the first gives steps, the second zero crossings.
    press (snap);
    // Starts where the first drag left the end marker.
    drag (view, { w / 2, 20 }, { w / 3, 20 });
    const int snapped = processor().session().take().endPoint();
    const float* levels = processor().session().take().levels();
    // The end point is the first byte no longer kept, so the crossing lies between the byte before
    // it and the one at it. Zero counts as not negative: -0.1 followed by 0.0 is a crossing, 0.0
    // followed by 0.1 is not.
    EXPECT_TRUE ((levels[snapped - 1] < 0.0f) != (levels[snapped] < 0.0f)) << snapped;
}

TEST_F (TakeToolsPageTest, GoldenPicturesOfTheSampleViewWithAnEndPointFadesAndTheTuner)
{
    recordATake();
    auto& view = control<WaveformPlayer> (*editor, "waveform");
    // With the end at four fifths the picture also shows a part of the waveform that is left out.
    drag (view, { view.getWidth() - 1, 20 }, { (view.getWidth() * 4) / 5, 20 });
    press (control (*editor, "tools"));
    // At 8287.14 Hz a fade of 400 ms covers 3315 bytes, where one of 10 ms covers only 83.
    processor().settings().set (Setting::fadeMs, 400.0);
    tick();
    press (control (page(), "fade_in"));
    press (control (page(), "fade_out"));
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "sample-tools"));
    // The same state drawn at scale 2 and held against a picture of its own.
    EXPECT_TRUE (matchesGolden (renderComponent (*editor, 2), "sample-tools-double-size"));
}
