// The scripts click the real window at the centres of the layout table's places: each centre
// must reach the control it names, with the view it belongs to open.

#include "editor/EditorFixture.h"
#include "editor/PanelLayout.h"

#include <functional>
#include <map>
#include <string>

class PanelLayoutTest : public EditorFixture
{
};

TEST_F (PanelLayoutTest, EveryPlaceTheScriptsClickReachesItsControl)
{
    editor->setVisible (true); // as in a window: only a visible component is found under a point
    h.makeRecording (3000);
    editor->showSampleView();
    press (editor->sampleTools.loopButton); // the waveform takes the mouse while there is a loop
    tick();

    auto& e = *editor;
    const std::map<std::string, juce::Component*> controls {
        { "protracker", &e.protrackerButton }, { "oktalyzer", &e.oktalyzerButton }, { "octamed", &e.octamedButton },
        { "pal", &e.palButton }, { "ntsc", &e.ntscButton }, { "monitor", &e.monitorButton },
        { "record", &e.recordButton }, { "play", &e.playButton }, { "save_iff", &e.saveIffButton },
        { "save_raw", &e.saveRawButton }, { "clear", &e.clearButton }, { "input_gain", &e.micGainSlider },
        { "output_gain", &e.outGainSlider }, { "zoom", &e.zoomButton }, { "options", &e.optionsButton },
        { "take_back", &e.takeStepper.backButton }, { "take_forward", &e.takeStepper.forwardButton },
        { "fine_down", &e.fineTuneStepper.downButton }, { "fine_value", &e.fineTuneStepper.valueButton },
        { "fine_up", &e.fineTuneStepper.upButton },
        { "waveform", &e.waveform }, { "start", &e.startSlider }, { "waveform_zoom", &e.zoomSlider },
        { "loop", &e.sampleTools.loopButton }, { "norm", &e.sampleTools.normaliseButton },
        { "snap", &e.sampleTools.snapButton }, { "amiga_off", &e.optionsPage.modelOffButton },
        { "amiga_a500", &e.optionsPage.a500Button }, { "amiga_a1200", &e.optionsPage.a1200Button },
        { "led", &e.optionsPage.ledButton }, { "trigger", &e.optionsPage.triggerButton },
        { "trigger_level", &e.optionsPage.triggerLevelSlider }, { "pre_roll", &e.optionsPage.preRollSlider },
        { "pt_safe", &e.optionsPage.ptSafeButton }, { "load", &e.optionsPage.loadButton },
        { "save_wav", &e.optionsPage.saveWavButton }, { "midi_down", &e.optionsPage.midiDownButton },
        { "midi_value", &e.optionsPage.midiValueButton }, { "midi_up", &e.optionsPage.midiUpButton },
        { "keys", &e.optionsPage.keysButton },
    };
    ASSERT_EQ (controls.size(), std::size (PanelLayout::clickable));

    const auto reached = [&] (const PanelPlace& place) {
        return e.getComponentAt (juce::Point<int> { place.centreX(), place.centreY() });
    };

    for (int note = 0; note < AmigaRate::numNotes; ++note)
    {
        EXPECT_EQ (reached (PanelLayout::note (note)), e.noteButtons[note]) << "note " << note;
        EXPECT_EQ (e.findChildWithID (juce::String ("note_") + juce::String (AmigaRate::NoteNames[(size_t) note]).toLowerCase()),
                   e.noteButtons[note]);
    }
    EXPECT_EQ (e.findChildWithID (PanelLayout::firstNote.name), e.noteButtons[0]);

    press (e.optionsButton); // the options page in the note grid's place
    ASSERT_TRUE (e.optionsPage.isVisible());
    for (const auto& place : PanelLayout::clickable)
    {
        SCOPED_TRACE (place.name);
        const auto found = controls.find (place.name);
        ASSERT_NE (found, controls.end());
        EXPECT_EQ (reached (place), found->second);
        EXPECT_EQ (found->second->getComponentID(), juce::String (place.name)) << "not found by its name";
    }
}
