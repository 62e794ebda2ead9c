// The panel driven as a user drives it: presses on the real buttons, timer ticks, audio blocks.

#include "editor/EditorFixture.h"
#include "editor/PanelTexts.h"
#include "support/TempFiles.h"

TEST_F (EditorFixture, AFreshPanel)
{
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 231);
    EXPECT_FALSE (editor->smallFont.sheet.isValid()); // styled at the first tick
    tick();
    EXPECT_TRUE (editor->smallFont.sheet.isValid());
    EXPECT_TRUE (editor->panelImage.isValid());
    EXPECT_EQ (editor->panelImage.getWidth(), 600);
    EXPECT_EQ (editor->panelImage.getHeight(), 311);

    EXPECT_EQ (editor->statusText, "SYSTEM READY.");
    EXPECT_EQ (editor->infoText, "PAL | 8287.14 Hz | C2");
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (editor->noteButtons[i]->isOn, i == 12) << i;
    EXPECT_EQ (editor->noteButtons[13]->caption, "C#2");
    EXPECT_EQ (editor->micGainSlider.value, 0.0); // decibels
    EXPECT_EQ (editor->outGainSlider.value, 0.0);

    EXPECT_TRUE (editor->oktalyzerButton.isOn);
    EXPECT_FALSE (editor->protrackerButton.isOn);
    EXPECT_TRUE (editor->palButton.isOn);
    EXPECT_FALSE (editor->ntscButton.isOn);
    EXPECT_EQ (editor->recordButton.caption, "RECORD");
    EXPECT_TRUE (editor->recordButton.isActive);
    EXPECT_TRUE (editor->monitorButton.isActive);
    for (auto* button : { &editor->playButton, &editor->saveIffButton, &editor->saveRawButton, &editor->clearButton })
        EXPECT_FALSE (button->isActive) << button->caption;
    EXPECT_FALSE (editor->waveform.isVisible());
}

TEST_F (EditorFixture, LayoutAtFullWidth)
{
    struct Row { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    auto& e = *editor;
    const Row rows[] = {
        { "scope", &e.scope, { 50, 40, 500, 70 } },
        { "PROTRACKER", &e.protrackerButton, { 50, 111, 166, 10 } },
        { "OKTALYZER", &e.oktalyzerButton, { 216, 111, 166, 10 } },
        { "OCTAMED takes the remainder", &e.octamedButton, { 382, 111, 168, 10 } },
        { "PAL", &e.palButton, { 474, 122, 38, 10 } },
        { "NTSC", &e.ntscButton, { 512, 122, 38, 10 } },
        { "C1", e.noteButtons[0], { 54, 146, 40, 16 } },
        { "B1", e.noteButtons[11], { 505, 146, 40, 16 } },
        { "C2", e.noteButtons[12], { 54, 163, 40, 16 } },
        { "B3", e.noteButtons[35], { 505, 180, 40, 16 } },
        { "MONITOR", &e.monitorButton, { 60, 200, 79, 14 } },
        { "RECORD", &e.recordButton, { 140, 200, 79, 14 } },
        { "PLAY", &e.playButton, { 220, 200, 79, 14 } },
        { "SAVE IFF", &e.saveIffButton, { 300, 200, 79, 14 } },
        { "SAVE RAW", &e.saveRawButton, { 380, 200, 79, 14 } },
        { "CLEAR", &e.clearButton, { 460, 200, 80, 14 } },
        { "input gain", &e.micGainSlider, { 18, 40, 50, 175 } },
        { "output gain", &e.outGainSlider, { 532, 40, 50, 175 } },
        { "X2", &e.zoomButton, { 532, 215, 18, 10 } },
        { "OPT, X2's mirror image", &e.optionsButton, { 50, 215, 18, 10 } },
        { "options page, over the note grid", &e.optionsPage, { 54, 146, 491, 50 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.name;
    EXPECT_EQ (e.statusLineY, 122);
    EXPECT_EQ (e.infoLineY, 133);

    // Drawing order: scope, waveform, four sliders, the eleven buttons, X2, then the notes.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.scope), 0);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.waveform), 1);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.zoomSlider), 5);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.palButton), 6);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.octamedButton), 16);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.zoomButton), 17);
    EXPECT_EQ (e.getIndexOfChildComponent (e.noteButtons[0]), 18);
    // After the 36 notes: OPT and the options page it shows in the grid's place.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.optionsButton), 54);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.optionsPage), 55);
    // Then the sample view's tools.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.sampleTools.loopButton), 56);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.sampleTools.normaliseButton), 57);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.sampleTools.snapButton), 58);
    // Then the take history's stepper.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.takeStepper.backButton), 59);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.takeStepper.forwardButton), 61);
    // Then the finetune's.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.fineTuneStepper.downButton), 62);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.fineTuneStepper.upButton), 64);
    EXPECT_EQ (e.getNumChildComponents(), 65);
}

TEST_F (EditorFixture, RecordWhileMonitoringThenStopByTheButton)
{
    tick();
    press (editor->monitorButton);
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    EXPECT_EQ (editor->statusText, "MONITORING ACTIVE");
    EXPECT_TRUE (processor().settings().isOn (Setting::monitor));
    tick();
    EXPECT_EQ (editor->monitorButton.caption, "MONITOR OFF");
    EXPECT_TRUE (editor->monitorButton.isOn);

    press (editor->recordButton);
    EXPECT_EQ (processor().engine().getMode(), TransportMode::recording);
    EXPECT_TRUE (processor().session().resumesMonitoring());
    EXPECT_EQ (editor->statusText, "RECORDING...");
    EXPECT_TRUE (editor->statusAlert);
    tick();
    EXPECT_EQ (editor->statusText, "REC 0.0S");
    EXPECT_EQ (editor->recordButton.caption, "STOP REC");
    EXPECT_TRUE (editor->recordButton.isOn);
    EXPECT_EQ (editor->recordButton.onFillColour, juce::Colour (0xFFBB2200));
    EXPECT_FALSE (editor->monitorButton.isOn);

    // MONITOR while recording changes nothing.
    press (editor->monitorButton);
    EXPECT_EQ (processor().engine().getMode(), TransportMode::recording);
    EXPECT_EQ (editor->statusText, "REC 0.0S");

    play (2.5);
    tick();
    EXPECT_EQ (editor->statusText, "REC 2.5S");
    EXPECT_TRUE (editor->statusAlert);

    press (editor->recordButton);
    const int n = processor().engine().getTake().size();
    EXPECT_NEAR (n, 2.5 * 8287.14, 200);
    EXPECT_EQ (editor->statusText, "RECORDED: " + juce::String (n) + " SAMPLES @ 8287 HZ");
    EXPECT_FALSE (editor->statusAlert);
    EXPECT_EQ (editor->getHeight(), 311);
    EXPECT_TRUE (editor->waveform.isVisible());
    EXPECT_EQ (editor->waveform.getBounds(), juce::Rectangle<int> (51, 237, 498, 40));
    EXPECT_EQ (editor->startSlider.getBounds(), juce::Rectangle<int> (96, 284, 452, 8));
    EXPECT_EQ (editor->zoomSlider.getBounds(), juce::Rectangle<int> (96, 296, 452, 8));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring); // resumed
    EXPECT_FALSE (processor().session().resumesMonitoring());
    EXPECT_EQ (editor->sampleInfoText, "PAL | 8287 Hz | " + juce::String (n) + " samples | "
                                           + PanelTexts::fixed ((double) n / (double) (3546895.0f / 428.0f), 2) + "s");
}

TEST_F (EditorFixture, TheTrackerLimitStopsTheRecordingWithinOneTick)
{
    tick();
    press (editor->monitorButton);
    press (editor->recordButton);
    play (15.8, 4096); // OKTALYZER ends at 130560 bytes, about 15.75 s
    ASSERT_TRUE (processor().engine().hasStoppedAtLimit());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);

    tick();
    EXPECT_EQ (editor->statusText, "RECORDED: 130560 SAMPLES @ 8287 HZ");
    EXPECT_EQ (editor->getHeight(), 311);
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    EXPECT_EQ (processor().engine().getTake().size(), 130560);
    EXPECT_EQ (editor->waveform.overview.size(), 500u);
}

TEST_F (EditorFixture, PlaybackPausesMonitoringAndTheButtonsFollow)
{
    tick();
    press (editor->playButton); // nothing recorded: nothing happens
    EXPECT_FALSE (processor().engine().isPlaying());

    press (editor->recordButton);
    play (0.5);
    press (editor->recordButton);
    press (editor->monitorButton);
    tick();
    for (auto* button : { &editor->playButton, &editor->saveIffButton, &editor->saveRawButton, &editor->clearButton })
        EXPECT_TRUE (button->isActive) << button->caption;

    press (editor->playButton);
    EXPECT_TRUE (processor().engine().isPlaying());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    EXPECT_TRUE (processor().session().resumesMonitoring());
    tick();
    EXPECT_EQ (editor->playButton.caption, "STOP");
    EXPECT_TRUE (editor->playButton.isOn);
    for (auto* button : { &editor->monitorButton, &editor->saveIffButton, &editor->saveRawButton, &editor->clearButton })
        EXPECT_FALSE (button->isActive) << button->caption;

    play (0.6); // the half-second take plays to its end
    EXPECT_FALSE (processor().engine().isPlaying());
    tick();
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring); // back within one tick
    EXPECT_EQ (editor->playButton.caption, "PLAY");
    tick();
    EXPECT_TRUE (editor->monitorButton.isActive);
    EXPECT_EQ (editor->monitorButton.caption, "MONITOR OFF");

    // Stopped by the button instead, monitoring comes back at once.
    press (editor->playButton);
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    press (editor->playButton);
    EXPECT_FALSE (processor().engine().isPlaying());
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
}

TEST_F (EditorFixture, ClearDiscardsTheTakeAndClosesTheSampleView)
{
    tick();
    press (editor->recordButton);
    play (0.3);
    press (editor->recordButton);
    ASSERT_EQ (editor->getHeight(), 311);
    tick();
    press (editor->clearButton);
    EXPECT_TRUE (processor().engine().getTake().empty());
    EXPECT_EQ (editor->getHeight(), 231);
    EXPECT_FALSE (editor->waveform.isVisible());
    EXPECT_EQ (editor->statusText, "SYSTEM READY.");
    tick();
    EXPECT_FALSE (editor->clearButton.isActive);
    EXPECT_FALSE (editor->playButton.isActive);
}

TEST_F (EditorFixture, StartAndZoomSliders)
{
    tick();
    h.installRecording (std::vector<int8_t> (1000, 9));
    editor->showSampleView();
    tick();

    const int w = editor->startSlider.getWidth();
    press (editor->startSlider, { w, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 999);
    press (editor->startSlider, { w / 2, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 500);
    press (editor->startSlider, { 0, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 0);

    press (editor->zoomSlider, { editor->zoomSlider.getWidth(), 4 });
    EXPECT_EQ (editor->waveform.zoom, 16.0f);
    editor->zoomSlider.mouseDoubleClick (mouseEventAt (editor->zoomSlider, { 3, 3 }));
    EXPECT_EQ (editor->zoomSlider.value, 1.0);
    EXPECT_EQ (editor->waveform.zoom, 1.0f);

    processor().clearRecording();
    press (editor->startSlider, { w, 4 });
    EXPECT_EQ (processor().engine().getStartPoint(), 0);
}

TEST_F (EditorFixture, GainSlidersMapOntoTheParameters)
{
    tick();
    press (editor->micGainSlider, { 25, 0 });
    EXPECT_EQ (editor->micGainSlider.value, 64.0);
    EXPECT_FLOAT_EQ (h.rawParameter ("micGain"), 64.0f);

    press (editor->outGainSlider, { 25, 175 });
    EXPECT_FLOAT_EQ (h.rawParameter ("outGain"), -64.0f);

    editor->micGainSlider.mouseDoubleClick (mouseEventAt (editor->micGainSlider, { 25, 0 }));
    EXPECT_EQ (editor->micGainSlider.value, 0.0);
    EXPECT_FLOAT_EQ (h.rawParameter ("micGain"), 0.0f);
    editor->outGainSlider.mouseDoubleClick (mouseEventAt (editor->outGainSlider, { 25, 0 }));
    EXPECT_FLOAT_EQ (h.rawParameter ("outGain"), 0.0f);

    // The sliders take the parameter values when a panel is built.
    h.setParameter ("micGain", 32.0f);
    openEditor();
    EXPECT_NEAR (editor->micGainSlider.value, 32.0, 1e-4); // a float parameter
}

TEST_F (EditorFixture, NoteClockAndTrackerButtons)
{
    tick();
    press (*editor->noteButtons[0]);
    EXPECT_FLOAT_EQ (h.rawParameter ("noteIdx"), 0.0f);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (editor->noteButtons[i]->isOn, i == 0) << i;

    press (editor->ntscButton);
    EXPECT_FLOAT_EQ (h.rawParameter ("palMode"), 0.0f);
    tick();
    EXPECT_EQ (editor->infoText, "NTSC | 4181.71 Hz | C1");
    EXPECT_TRUE (editor->ntscButton.isOn);
    EXPECT_FALSE (editor->palButton.isOn);

    // A host change relights PAL, the info line and the note grid.
    h.setParameter ("palMode", 1.0f);
    h.setParameter ("noteIdx", 35.0f);
    tick();
    EXPECT_TRUE (editor->palButton.isOn);
    EXPECT_EQ (editor->infoText, "PAL | 31388.45 Hz | B3");
    EXPECT_FALSE (editor->noteButtons[0]->isOn);
    EXPECT_TRUE (editor->noteButtons[35]->isOn);

    struct Tracker { PixelButton* button; int32_t limit; };
    for (const auto& t : { Tracker { &editor->protrackerButton, 0 }, Tracker { &editor->octamedButton, 2 },
                           Tracker { &editor->oktalyzerButton, 1 }, Tracker { &editor->oktalyzerButton, 1 } })
    {
        press (*t.button);
        EXPECT_EQ (processor().settings().integer (Setting::recordLimit), t.limit);
        tick();
        EXPECT_EQ (editor->protrackerButton.isOn, t.limit == 0);
        EXPECT_EQ (editor->oktalyzerButton.isOn, t.limit == 1);
        EXPECT_EQ (editor->octamedButton.isOn, t.limit == 2);
    }
}

TEST_F (EditorFixture, DoubleSizeToggleAndAReopenedPanel)
{
    tick();
    press (editor->zoomButton);
    EXPECT_TRUE (editor->getTransform() == juce::AffineTransform::scale (2.0f));
    EXPECT_TRUE (processor().settings().isOn (Setting::zoomed));
    EXPECT_TRUE (editor->zoomButton.isOn);
    press (editor->zoomButton);
    EXPECT_TRUE (editor->getTransform().isIdentity());
    EXPECT_FALSE (processor().settings().isOn (Setting::zoomed));

    processor().settings().set (Setting::zoomed, true);
    processor().settings().set (Setting::monitor, true);
    openEditor();
    EXPECT_TRUE (editor->zoomButton.isOn);
    EXPECT_TRUE (editor->getTransform().isIdentity()); // applied at the first tick
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
    EXPECT_EQ (editor->statusText, "MONITORING ACTIVE");
    tick();
    EXPECT_TRUE (editor->getTransform() == juce::AffineTransform::scale (2.0f));

    // A restored state acts the same way on the next panel.
    juce::MemoryBlock state;
    processor().getStateInformation (state);
    ProcessorHarness other;
    other.processor.setStateInformation (state.getData(), (int) state.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> restored (other.processor.createEditor());
    EXPECT_EQ (other.processor.engine().getMode(), TransportMode::monitoring);
    EXPECT_TRUE (dynamic_cast<QuillbeckAudioProcessorEditor&> (*restored).zoomButton.isOn);
}

TEST_F (EditorFixture, SavingReportsTheFileNameUpperCased)
{
    tick();
    press (editor->recordButton);
    play (0.2);
    press (editor->recordButton);
    const auto recorded = editor->statusText;
    TempFolder temp;

    editor->saveChosenFile ({}, SampleFormat::raw); // cancelled
    EXPECT_EQ (editor->statusText, recorded);

    editor->saveChosenFile (temp / "Loop 1.raw", SampleFormat::raw);
    EXPECT_EQ (editor->statusText, "SAVED: LOOP 1.RAW");
    EXPECT_FALSE (editor->statusAlert);
    EXPECT_EQ ((temp / "Loop 1.raw").getSize(), processor().engine().getTake().size());

    editor->saveChosenFile (temp / "kick", SampleFormat::iff);
    EXPECT_EQ (editor->statusText, "SAVED: KICK"); // no extension of our own
    EXPECT_TRUE ((temp / "kick").existsAsFile());

    (temp / "taken").getChildFile ("x").create();
    editor->saveChosenFile (temp / "taken", SampleFormat::iff);
    EXPECT_EQ (editor->statusText, PanelTexts::saveFailed (temp.folder, EISDIR).toUpperCase());
    EXPECT_TRUE (editor->statusText.endsWith (": A FOLDER HAS THAT NAME")) << editor->statusText;
    EXPECT_TRUE (editor->statusAlert);
}

TEST_F (EditorFixture, SaveDialogStartsOnTheDesktopOrAtHome)
{
    const auto folder = QuillbeckAudioProcessorEditor::saveDialogStartFolder();
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, desktop.isDirectory() ? desktop : juce::File::getSpecialLocation (juce::File::userHomeDirectory));
}

TEST_F (EditorFixture, SaveDialogOpensWhereTheLastSaveWent)
{
    tick();
    press (editor->recordButton);
    play (0.2);
    press (editor->recordButton);

    const auto fallback = QuillbeckAudioProcessorEditor::saveDialogStartFolder();
    {
        TempFolder temp;
        editor->saveChosenFile (temp / "snare.iff", SampleFormat::iff);
        ASSERT_TRUE ((temp / "snare.iff").existsAsFile());
        EXPECT_EQ (QuillbeckAudioProcessorEditor::saveDialogStartFolder(), (temp / "snare.iff").getParentDirectory());
    }
    // A remembered folder that is gone since counts as none.
    EXPECT_EQ (QuillbeckAudioProcessorEditor::saveDialogStartFolder(), fallback);
}
