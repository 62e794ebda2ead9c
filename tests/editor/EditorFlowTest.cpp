// The panel driven as a user drives it: presses on the real buttons, timer ticks, audio blocks.

#include "editor/EditorFixture.h"
#include "editor/PanelTexts.h"
#include "support/TempFiles.h"

// SetUp() opens the editor without a tick, so the size and the missing font sheet are checked in
// that state first. The timer callback then styles the panel, and the texts, lights and captions
// are read after it. A test that needs the styled panel has to call tick() itself.
TEST_F (EditorFixture, AFreshPanel)
{
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 231);
    EXPECT_FALSE (editor->captionFont().sheet.isValid()); // styled at the first tick
    tick();
    EXPECT_TRUE (editor->captionFont().sheet.isValid());
    EXPECT_TRUE (editor->artwork().isValid());
    EXPECT_EQ (editor->artwork().getWidth(), 600);
    // The artwork is already as tall as the panel with the sample view open, 231 + 80 = 311, while
    // the editor still shows 231.
    EXPECT_EQ (editor->artwork().getHeight(), 311);

    EXPECT_EQ (editor->statusLine(), "SYSTEM READY.");
    // The rate is the PAL clock over the note's period: 3546895 / 428 = 8287.14 for C2.
    EXPECT_EQ (editor->infoLine(), "PAL | 8287.14 Hz | C2");
    // Twelve notes make an octave and index 0 is C1, so the default index 12 is C2 and index 35 is
    // B3.
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (noteButton (*editor, i)->isOn, i == 12) << i;
    EXPECT_EQ (noteButton (*editor, 13)->caption, "C#2");
    EXPECT_EQ (control<PixelSlider> (*editor, "input_gain").value, 0.0); // decibels
    EXPECT_EQ (control<PixelSlider> (*editor, "output_gain").value, 0.0);

    EXPECT_TRUE (control (*editor, "oktalyzer").isOn);
    EXPECT_FALSE (control (*editor, "protracker").isOn);
    EXPECT_TRUE (control (*editor, "pal").isOn);
    EXPECT_FALSE (control (*editor, "ntsc").isOn);
    EXPECT_EQ (control (*editor, "record").caption, "RECORD");
    EXPECT_TRUE (control (*editor, "record").isActive);
    EXPECT_TRUE (control (*editor, "monitor").isActive);
    // These four need a take, and a fresh processor has none.
    for (auto* button : { &control (*editor, "play"), &control (*editor, "save_iff"), &control (*editor, "save_raw"), &control (*editor, "clear") })
        EXPECT_FALSE (button->isActive) << button->caption;
    EXPECT_FALSE (control<WaveformPlayer> (*editor, "waveform").isVisible());
}

TEST_F (EditorFixture, LayoutAtFullWidth)
{
    struct Row { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    auto& e = *editor;
    // The bounds follow from a few sums. The tracker buttons share 500 pixels, 500 / 3 = 166 with
    // 2 left over, so the last is 168 wide and ends at 550. Notes repeat every 41 pixels across
    // and 17 down: note 11 sits at 54 + 11 * 41 = 505. The two pages cover exactly the grid, from
    // 54 to 505 + 40 = 545 and from 146 to 180 + 16 = 196.
    const Row rows[] = {
        { "scope", &control<AmigaScope> (e, "scope"), { 50, 40, 500, 70 } },
        { "PROTRACKER", &control (e, "protracker"), { 50, 111, 166, 10 } },
        { "OKTALYZER", &control (e, "oktalyzer"), { 216, 111, 166, 10 } },
        { "OCTAMED takes the remainder", &control (e, "octamed"), { 382, 111, 168, 10 } },
        { "PAL", &control (e, "pal"), { 474, 122, 38, 10 } },
        { "NTSC", &control (e, "ntsc"), { 512, 122, 38, 10 } },
        { "C1", noteButton (e, 0), { 54, 146, 40, 16 } },
        { "B1", noteButton (e, 11), { 505, 146, 40, 16 } },
        { "C2", noteButton (e, 12), { 54, 163, 40, 16 } },
        { "B3", noteButton (e, 35), { 505, 180, 40, 16 } },
        { "MONITOR", &control (e, "monitor"), { 60, 200, 79, 14 } },
        { "RECORD", &control (e, "record"), { 140, 200, 79, 14 } },
        { "PLAY", &control (e, "play"), { 220, 200, 79, 14 } },
        { "SAVE IFF", &control (e, "save_iff"), { 300, 200, 79, 14 } },
        { "SAVE RAW", &control (e, "save_raw"), { 380, 200, 79, 14 } },
        { "CLEAR", &control (e, "clear"), { 460, 200, 80, 14 } },
        { "input gain", &control<PixelSlider> (e, "input_gain"), { 18, 40, 50, 175 } },
        { "output gain", &control<PixelSlider> (e, "output_gain"), { 532, 40, 50, 175 } },
        { "X2", &control (e, "zoom"), { 532, 215, 18, 10 } },
        { "OPT, X2's mirror image", &control (e, "options"), { 50, 215, 18, 10 } },
        { "options page, over the note grid", &control<OptionsPage> (e, "options_page"), { 54, 146, 491, 50 } },
        { "tools' page, in the same place", &control<TakeToolsPage> (e, "tools_page"), { 54, 146, 491, 50 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.name;
    EXPECT_EQ (e.statusLineTop(), 122);
    EXPECT_EQ (e.infoLineTop(), 133);

    // Drawing order: scope, waveform, four sliders, the eleven buttons, X2, DITHER, the set's five
    // (out of sight until there are takes), then the notes.
    EXPECT_EQ (e.getIndexOfChildComponent (&control<AmigaScope> (e, "scope")), 0);
    EXPECT_EQ (e.getIndexOfChildComponent (&control<WaveformPlayer> (e, "waveform")), 1);
    EXPECT_EQ (e.getIndexOfChildComponent (&control<PixelSlider> (e, "waveform_zoom")), 5);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "pal")), 6);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "octamed")), 16);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "zoom")), 17);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "dither")), 18);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "set")), 19);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "kit_slots")), 23);
    // Hidden children still hold their places in the order, so the indices around them are the
    // same with and without takes.
    for (const char* name : { "set", "chip_memory", "save_mod", "save_kit", "kit_slots" })
        EXPECT_FALSE (control (e, name).isVisible()) << name;
    // The notes fill 24 to 59, which puts OPT at 24 + 36 = 60. A child added anywhere before this
    // point moves the numbers that follow, down to the total at the end.
    EXPECT_EQ (e.getIndexOfChildComponent (noteButton (e, 0)), 24);
    // After the 36 notes: OPT and the options page it shows in the grid's place.
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "options")), 60);
    EXPECT_EQ (e.getIndexOfChildComponent (&control<OptionsPage> (e, "options_page")), 61);
    EXPECT_EQ (e.getIndexOfChildComponent (&control<TakeToolsPage> (e, "tools_page")), 62);
    // Then the sample view's tools.
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "loop")), 63);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "norm")), 64);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "snap")), 65);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "tools")), 66);
    // Then the take history's stepper.
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "take_back")), 67);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "take_forward")), 69);
    // Then the finetune's.
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "fine_down")), 70);
    EXPECT_EQ (e.getIndexOfChildComponent (&control (e, "fine_up")), 72);
    // Last, the hover help, over everything.
    EXPECT_EQ (e.getIndexOfChildComponent (&editor->hoverHelp()), 73);
    // The last index is 73, so 74 children; a child added without a place in this list fails here.
    EXPECT_EQ (e.getNumChildComponents(), 74);
}

// Follows one recording from monitoring to the stop and back. The session remembers that
// monitoring was on when RECORD took over and restores it when the take ends. Mode and status are
// checked straight after a press, captions and lights after the next tick.
TEST_F (EditorFixture, RecordWhileMonitoringThenStopByTheButton)
{
    tick();
    press (control (*editor, "monitor"));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    EXPECT_EQ (editor->statusLine(), "MONITORING ACTIVE");
    EXPECT_TRUE (processor().settings().isOn (Setting::monitor));
    tick();
    EXPECT_EQ (control (*editor, "monitor").caption, "MONITOR OFF");
    EXPECT_TRUE (control (*editor, "monitor").isOn);

    press (control (*editor, "record"));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::recording);
    EXPECT_TRUE (processor().session().resumesMonitoring());
    EXPECT_EQ (editor->statusLine(), "RECORDING...");
    EXPECT_TRUE (editor->statusIsAlert());
    tick();
    // No block has been fed since RECORD was pressed, so the time shown is still zero.
    EXPECT_EQ (editor->statusLine(), "REC 0.0S");
    EXPECT_EQ (control (*editor, "record").caption, "STOP REC");
    EXPECT_TRUE (control (*editor, "record").isOn);
    EXPECT_EQ (control (*editor, "record").onFillColour, juce::Colour (0xFFBB2200));
    EXPECT_FALSE (control (*editor, "monitor").isOn);

    // MONITOR while recording changes nothing.
    press (control (*editor, "monitor"));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::recording);
    EXPECT_EQ (editor->statusLine(), "REC 0.0S");

    // 2.5 s are 110250 samples at the device rate of 44100 and about 2.5 * 8287.14 = 20718 in the
    // take.
    play (2.5);
    tick();
    EXPECT_EQ (editor->statusLine(), "REC 2.5S");
    EXPECT_TRUE (editor->statusIsAlert());

    press (control (*editor, "record"));
    const int n = processor().engine().getTake().size();
    // The tolerance of 200 samples is about 24 ms at the take's rate. Later checks build their
    // texts from the measured n and not from the ideal length.
    EXPECT_NEAR (n, 2.5 * 8287.14, 200);
    EXPECT_EQ (editor->statusLine(), "RECORDED: " + juce::String (n) + " SAMPLES @ 8287 HZ");
    EXPECT_FALSE (editor->statusIsAlert());
    // The sample view opens in the press itself; no tick has run since.
    EXPECT_EQ (editor->getHeight(), 311);
    EXPECT_TRUE (control<WaveformPlayer> (*editor, "waveform").isVisible());
    // The waveform and both sliders lie in the 80 pixels gained below the closed panel's 231; the
    // lower slider ends at 296 + 8 = 304.
    EXPECT_EQ (control<WaveformPlayer> (*editor, "waveform").getBounds(), juce::Rectangle<int> (51, 237, 498, 40));
    EXPECT_EQ (control<PixelSlider> (*editor, "start").getBounds(), juce::Rectangle<int> (96, 284, 452, 8));
    EXPECT_EQ (control<PixelSlider> (*editor, "waveform_zoom").getBounds(), juce::Rectangle<int> (96, 296, 452, 8));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring); // resumed
    EXPECT_FALSE (processor().session().resumesMonitoring());
    // One percent of 512K is 524288 / 100 = 5242.88 bytes, and a sample is one byte. A take of
    // 20718 samples gives about 3.95 percent and 2.50 s.
    EXPECT_EQ (editor->sampleInfoLine(), "PAL | 8287 Hz | " + juce::String (n) + " samples | "
                                           + PanelTexts::fixed ((double) n / (double) (3546895.0f / 428.0f), 2) + "s | "
                                           + PanelTexts::fixed (n / 5242.88, 1) + "% OF 512K");
}

// Here the audio side ends the recording and no button is pressed. The engine goes idle by itself,
// and the next tick has to do what the second press of RECORD does otherwise: show the length,
// open the sample view and resume monitoring.
TEST_F (EditorFixture, TheTrackerLimitStopsTheRecordingWithinOneTick)
{
    tick();
    press (control (*editor, "monitor"));
    press (control (*editor, "record"));
    // 130560 / 8287.14 = 15.754 s, so 15.8 s run just past the limit. Blocks of 4096 need about
    // 170 calls where 512 would need about 1360.
    play (15.8, 4096); // OKTALYZER ends at 130560 bytes, about 15.75 s
    ASSERT_TRUE (processor().engine().hasStoppedAtLimit());
    // Checked before the tick: monitoring is not back yet, since the audio blocks only stop the
    // recording.
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);

    tick();
    EXPECT_EQ (editor->statusLine(), "RECORDED: 130560 SAMPLES @ 8287 HZ");
    EXPECT_EQ (editor->getHeight(), 311);
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    EXPECT_EQ (processor().engine().getTake().size(), 130560);
    // The view zooms from the whole take down to eight columns a byte.
    auto& zoom = control<PixelSlider> (*editor, "waveform_zoom");
    // The waveform is 498 columns wide, so eight columns a byte need a zoom of 130560 * 8 / 498 =
    // 2097.35, rounded up to 2098.
    EXPECT_EQ (zoom.maximum, 2098.0);
    zoom.setValueFromX (zoom.getWidth());
    // At most an eighth, not exactly: the rounded-up zoom gives 130560 / 498 / 2098 = 0.12496
    // bytes a column.
    EXPECT_LE (control<WaveformPlayer> (*editor, "waveform").byteView().bytesPerColumn, 1.0 / 8.0);
}

// Playback and monitoring exclude each other: PLAY sets the mode to idle and notes that monitoring
// is to resume. It comes back by two ways, both covered here: on the next tick when the take runs
// out, and within the press when the user stops it.
TEST_F (EditorFixture, PlaybackPausesMonitoringAndTheButtonsFollow)
{
    tick();
    press (control (*editor, "play")); // nothing recorded: nothing happens
    EXPECT_FALSE (processor().engine().isPlaying());

    press (control (*editor, "record"));
    play (0.5);
    press (control (*editor, "record"));
    // Monitoring is switched on after the take is made, so that PLAY has something to pause.
    press (control (*editor, "monitor"));
    tick();
    for (auto* button : { &control (*editor, "play"), &control (*editor, "save_iff"), &control (*editor, "save_raw"), &control (*editor, "clear") })
        EXPECT_TRUE (button->isActive) << button->caption;

    press (control (*editor, "play"));
    EXPECT_TRUE (processor().engine().isPlaying());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    EXPECT_TRUE (processor().session().resumesMonitoring());
    tick();
    EXPECT_EQ (control (*editor, "play").caption, "STOP");
    EXPECT_TRUE (control (*editor, "play").isOn);
    for (auto* button : { &control (*editor, "monitor"), &control (*editor, "save_iff"), &control (*editor, "save_raw"), &control (*editor, "clear") })
        EXPECT_FALSE (button->isActive) << button->caption;

    // 0.6 s of blocks outlast the take of 0.5 s. The engine stops playing during them, before any
    // tick.
    play (0.6); // the half-second take plays to its end
    EXPECT_FALSE (processor().engine().isPlaying());
    tick();
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring); // back within one tick
    EXPECT_EQ (control (*editor, "play").caption, "PLAY");
    // The tick before this one resumed monitoring; MONITOR's own state is read after one more.
    tick();
    EXPECT_TRUE (control (*editor, "monitor").isActive);
    EXPECT_EQ (control (*editor, "monitor").caption, "MONITOR OFF");

    // Stopped by the button instead, monitoring comes back at once.
    press (control (*editor, "play"));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    // PLAY is the stop button while the take plays, and no tick is needed before monitoring is
    // back.
    press (control (*editor, "play"));
    EXPECT_FALSE (processor().engine().isPlaying());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
}

TEST_F (EditorFixture, ClearDiscardsTheTakeAndClosesTheSampleView)
{
    tick();
    press (control (*editor, "record"));
    play (0.3);
    press (control (*editor, "record"));
    // Without an open sample view the height check after CLEAR would pass for nothing.
    ASSERT_EQ (editor->getHeight(), 311);
    // CLEAR is inactive on a fresh panel; the tick brings it up to date with the new take.
    tick();
    press (control (*editor, "clear"));
    EXPECT_TRUE (processor().engine().getTake().empty());
    EXPECT_EQ (editor->getHeight(), 231);
    EXPECT_FALSE (control<WaveformPlayer> (*editor, "waveform").isVisible());
    EXPECT_EQ (editor->statusLine(), "SYSTEM READY.");
    tick();
    EXPECT_FALSE (control (*editor, "clear").isActive);
    EXPECT_FALSE (control (*editor, "play").isActive);
}

TEST_F (EditorFixture, StartAndZoomSliders)
{
    tick();
    // A take of a known length, put in without recording. No RECORD press opens the sample view
    // this time, so the test opens it.
    h.installRecording (std::vector<int8_t> (1000, 9));
    editor->showSampleView();
    tick();

    const int w = control<PixelSlider> (*editor, "start").getWidth();
    // x = w is one past the slider's last pixel and stands for its right end. The start point
    // stops at 999, the last index of 1000 bytes, and never reaches the length itself.
    press (control<PixelSlider> (*editor, "start"), { w, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 999);
    press (control<PixelSlider> (*editor, "start"), { w / 2, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 500);
    press (control<PixelSlider> (*editor, "start"), { 0, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 0);

    // 1000 * 8 / 498 = 16.06, rounded up to 17.
    press (control<PixelSlider> (*editor, "waveform_zoom"), { control<PixelSlider> (*editor, "waveform_zoom").getWidth(), 4 });
    EXPECT_EQ (control<WaveformPlayer> (*editor, "waveform").zoom, 17.0f) << "1000 bytes at 8 columns a byte";
    // The double click puts the zoom back to 1 wherever it lands; x = 3 is not read as a position.
    control<PixelSlider> (*editor, "waveform_zoom").mouseDoubleClick (mouseEventAt (control<PixelSlider> (*editor, "waveform_zoom"), { 3, 3 }));
    EXPECT_EQ (control<PixelSlider> (*editor, "waveform_zoom").value, 1.0);
    EXPECT_EQ (control<WaveformPlayer> (*editor, "waveform").zoom, 1.0f);

    // The take goes behind the editor's back, with no tick to tell it. A press at the right end
    // must then leave the start point at 0, as there is no last byte to point at.
    processor().clearRecording();
    press (control<PixelSlider> (*editor, "start"), { w, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 0);
}

TEST_F (EditorFixture, GainSlidersMapOntoTheParameters)
{
    tick();
    // The gain sliders are vertical: y = 0 is the top, +64 dB, and y = 175, their height, is the
    // bottom, -64 dB.
    press (control<PixelSlider> (*editor, "input_gain"), { 25, 0 });
    EXPECT_EQ (control<PixelSlider> (*editor, "input_gain").value, 64.0);
    EXPECT_FLOAT_EQ (h.rawParameter ("micGain"), 64.0f);

    press (control<PixelSlider> (*editor, "output_gain"), { 25, 175 });
    EXPECT_FLOAT_EQ (h.rawParameter ("outGain"), -64.0f);

    // The click is at the top, where a press gives 64, so a 0 shows that the double click resets
    // and does not follow the mouse.
    control<PixelSlider> (*editor, "input_gain").mouseDoubleClick (mouseEventAt (control<PixelSlider> (*editor, "input_gain"), { 25, 0 }));
    EXPECT_EQ (control<PixelSlider> (*editor, "input_gain").value, 0.0);
    EXPECT_FLOAT_EQ (h.rawParameter ("micGain"), 0.0f);
    control<PixelSlider> (*editor, "output_gain").mouseDoubleClick (mouseEventAt (control<PixelSlider> (*editor, "output_gain"), { 25, 0 }));
    EXPECT_FLOAT_EQ (h.rawParameter ("outGain"), 0.0f);

    // The sliders take the parameter values when a panel is built.
    h.setParameter ("micGain", 32.0f);
    // No tick follows, so the value read next was set while the panel was being built.
    openEditor();
    EXPECT_NEAR (control<PixelSlider> (*editor, "input_gain").value, 32.0, 1e-4); // a float parameter
}

TEST_F (EditorFixture, NoteClockAndTrackerButtons)
{
    tick();
    // The light moves from C2 to C1 within the press; no tick comes between.
    press (*noteButton (*editor, 0));
    EXPECT_FLOAT_EQ (h.rawParameter ("noteIdx"), 0.0f);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (noteButton (*editor, i)->isOn, i == 0) << i;

    press (control (*editor, "ntsc"));
    EXPECT_FLOAT_EQ (h.rawParameter ("palMode"), 0.0f);
    tick();
    // Clock and note both changed: the NTSC clock 3579545 over C1's period 856 gives 4181.71.
    EXPECT_EQ (editor->infoLine(), "NTSC | 4181.71 Hz | C1");
    EXPECT_TRUE (control (*editor, "ntsc").isOn);
    EXPECT_FALSE (control (*editor, "pal").isOn);

    // A host change relights PAL, the info line and the note grid.
    h.setParameter ("palMode", 1.0f);
    h.setParameter ("noteIdx", 35.0f);
    tick();
    EXPECT_TRUE (control (*editor, "pal").isOn);
    // 3546895 over B3's period 113 gives 31388.45.
    EXPECT_EQ (editor->infoLine(), "PAL | 31388.45 Hz | B3");
    EXPECT_FALSE (noteButton (*editor, 0)->isOn);
    EXPECT_TRUE (noteButton (*editor, 35)->isOn);

    struct Tracker { PixelButton* button; int32_t limit; };
    // The limit is stored as 0 for PROTRACKER, 1 for OKTALYZER and 2 for OCTAMED. OKTALYZER comes
    // twice because a second press on the lit button must leave it on: the three act as a choice,
    // not as switches.
    for (const auto& t : { Tracker { &control (*editor, "protracker"), 0 }, Tracker { &control (*editor, "octamed"), 2 },
                           Tracker { &control (*editor, "oktalyzer"), 1 }, Tracker { &control (*editor, "oktalyzer"), 1 } })
    {
        press (*t.button);
        EXPECT_EQ (processor().settings().integer (Setting::recordLimit), t.limit);
        tick();
        EXPECT_EQ (control (*editor, "protracker").isOn, t.limit == 0);
        EXPECT_EQ (control (*editor, "oktalyzer").isOn, t.limit == 1);
        EXPECT_EQ (control (*editor, "octamed").isOn, t.limit == 2);
    }
}

TEST_F (EditorFixture, DoubleSizeToggleAndAReopenedPanel)
{
    tick();
    press (control (*editor, "zoom"));
    EXPECT_TRUE (editor->getTransform() == juce::AffineTransform::scale (2.0f));
    EXPECT_TRUE (processor().settings().isOn (Setting::zoomed));
    EXPECT_TRUE (control (*editor, "zoom").isOn);
    press (control (*editor, "zoom"));
    EXPECT_TRUE (editor->getTransform().isIdentity());
    EXPECT_FALSE (processor().settings().isOn (Setting::zoomed));

    // Set in the settings and not by presses, so the next panel can learn of them only from there.
    processor().settings().set (Setting::zoomed, true);
    processor().settings().set (Setting::monitor, true);
    openEditor();
    EXPECT_TRUE (control (*editor, "zoom").isOn);
    EXPECT_TRUE (editor->getTransform().isIdentity()); // applied at the first tick
    // Monitoring starts as the panel opens, while the double size waits for the tick.
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    EXPECT_EQ (editor->statusLine(), "MONITORING ACTIVE");
    tick();
    EXPECT_TRUE (editor->getTransform() == juce::AffineTransform::scale (2.0f));

    // A restored state acts the same way on the next panel.
    juce::MemoryBlock state;
    processor().getStateInformation (state);
    // A second processor that shares nothing with the first but the state block. Its editor is
    // declared after it and so is destroyed before it, as an editor must not outlive its
    // processor.
    ProcessorHarness other;
    other.processor.setStateInformation (state.getData(), (int) state.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> restored (other.processor.createEditor());
    EXPECT_EQ (other.processor.engine().getMode(), TransportMode::monitoring);
    EXPECT_TRUE (control (*restored, "zoom").isOn);
}

// The status names the file as it is on disk; a name typed without an extension gets the
// kind's, and a file that extension lands on is not written over (the user named another).
TEST_F (EditorFixture, SavingNamesTheFileAndAddsTheKindsExtension)
{
    tick();
    press (control (*editor, "record"));
    play (0.2);
    press (control (*editor, "record"));
    const auto recorded = editor->statusLine();
    TempFolder temp;

    // An empty file is what a cancelled dialog hands over; the status from the recording has to
    // survive it.
    editor->saveChosenFile ({}, SampleFormat::raw); // cancelled
    EXPECT_EQ (editor->statusLine(), recorded);

    editor->saveChosenFile (temp / "Loop 1.raw", SampleFormat::raw);
    EXPECT_EQ (editor->statusLine(), "SAVED: Loop 1.raw");
    EXPECT_FALSE (editor->statusIsAlert());
    // A raw file is the take alone, one byte a sample with no header, so both sizes agree exactly.
    EXPECT_EQ ((temp / "Loop 1.raw").getSize(), processor().engine().getTake().size());

    struct Typed { const char* name; SampleFormat kind; const char* written; };
    for (const auto& typed : { Typed { "kick", SampleFormat::iff, "kick.iff" }, Typed { "Bass", SampleFormat::raw, "Bass.raw" },
                               Typed { "pad", SampleFormat::wav, "pad.wav" }, Typed { "lead.raw", SampleFormat::iff, "lead.raw" } })
    {
        // An extension is added only where none was typed: "lead.raw" keeps its name even though
        // the kind is iff.
        editor->saveChosenFile (temp / typed.name, typed.kind);
        EXPECT_EQ (editor->statusLine(), juce::String ("SAVED: ") + typed.written);
        EXPECT_TRUE ((temp / typed.written).existsAsFile()) << typed.written;
        // The typed name may exist on disk only if it is also the written one: true for
        // "lead.raw", false for "kick", which must not be left beside kick.iff.
        EXPECT_EQ (juce::String (typed.name) == typed.written, (temp / typed.name).existsAsFile()) << typed.name;
    }

    // "kick" again: kick.iff is there and was not the name typed, so it stays as it is.
    (temp / "kick.iff").replaceWithText ("an earlier kick");
    editor->saveChosenFile (temp / "kick", SampleFormat::iff);
    EXPECT_EQ (editor->statusLine(), "NOT SAVED: kick.iff EXISTS. PICK IT IN THE LIST TO REPLACE IT");
    EXPECT_TRUE (editor->statusIsAlert());
    EXPECT_EQ ((temp / "kick.iff").loadFileAsString(), "an earlier kick");
    EXPECT_FALSE ((temp / "kick").exists());
    // A dangling link there is a name taken as well: left, and nothing made where it points.
    ASSERT_TRUE ((temp / "nowhere.iff").createSymbolicLink (temp / "snare.iff", false));
    editor->saveChosenFile (temp / "snare", SampleFormat::iff);
    EXPECT_EQ (editor->statusLine(), "NOT SAVED: snare.iff EXISTS. PICK IT IN THE LIST TO REPLACE IT");
    EXPECT_TRUE ((temp / "snare.iff").isSymbolicLink());
    EXPECT_FALSE ((temp / "nowhere.iff").exists());
    // With the extension in the name the user named this very file, so replacing it is allowed.
    editor->saveChosenFile (temp / "kick.iff", SampleFormat::iff); // picked: replaced
    EXPECT_EQ (editor->statusLine(), "SAVED: kick.iff");
    EXPECT_NE ((temp / "kick.iff").loadFileAsString(), "an earlier kick");

    (temp / "taken.iff").getChildFile ("x").create();
    // Creating the child made taken.iff a folder, so the save fails with EISDIR. The expected text
    // is built from that error code, and its ending is checked on its own.
    editor->saveChosenFile (temp / "taken.iff", SampleFormat::iff);
    EXPECT_EQ (editor->statusLine(), PanelTexts::saveFailed (temp.folder, EISDIR));
    EXPECT_TRUE (editor->statusLine().endsWith (": A FOLDER HAS THAT NAME")) << editor->statusLine();
    EXPECT_TRUE (editor->statusIsAlert());
}

// The answer depends on the machine, as not every system has a desktop folder; the test works out
// the same choice.
TEST_F (EditorFixture, SaveDialogStartsOnTheDesktopOrAtHome)
{
    const auto folder = QuillbeckAudioProcessorEditor::saveDialogStartFolder();
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, desktop.isDirectory() ? desktop : juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

// The start folder comes from a static function, so the last save's folder is remembered outside
// any one editor.
TEST_F (EditorFixture, SaveDialogOpensWhereTheLastSaveWent)
{
    tick();
    press (control (*editor, "record"));
    play (0.2);
    press (control (*editor, "record"));

    // Read before the save, to compare with once the remembered folder is gone.
    const auto fallback = QuillbeckAudioProcessorEditor::saveDialogStartFolder();
    {
        // The inner block ends this object's life, and the folder goes with it, before the last
        // check.
        TempFolder temp;
        editor->saveChosenFile (temp / "snare.iff", SampleFormat::iff);
        ASSERT_TRUE ((temp / "snare.iff").existsAsFile());
        EXPECT_EQ (QuillbeckAudioProcessorEditor::saveDialogStartFolder(), (temp / "snare.iff").getParentDirectory());
    }
    // A remembered folder that is gone since counts as none.
    EXPECT_EQ (QuillbeckAudioProcessorEditor::saveDialogStartFolder(), fallback);
}
