// The scripts click the real window at the centres of the layout table's places: each centre
// must reach the control it names, with the view it belongs to open.

#include "editor/EditorFixture.h"
#include "editor/PanelLayout.h"
#include "editor/TakeToolsPage.h"

#include <functional>
#include <map>
#include <string>

// Hit-tests the layout table against a live editor: controls are looked up by component ID, and
// the component found under each place's centre is compared with them by pointer. The take, loop
// and set are prepared first, because they decide which controls can be reached. The note buttons
// are checked while the grid is in sight. The table is then walked twice, once with the options
// page up and once with the tools' page up, since the two share the grid's place.
class PanelLayoutTest : public EditorFixture
{
};

TEST_F (PanelLayoutTest, EveryPlaceTheScriptsClickReachesItsControl)
{
    editor->setVisible (true); // as in a window: only a visible component is found under a point
    // The sample view, the loop and the set opened below all work on a take, so there must be one
    // before them.
    h.makeRecording (3000);
    editor->showSampleView();
    press (control (*editor, "loop")); // the waveform takes the mouse while there is a loop
    tick();
    press (control (*editor, "set")); // the set's buttons are in sight once it holds a take
    tick();

    auto& e = *editor;
    // control() throws on a missing name or another kind of control, so a wrong row ends the test
    // here, before any point is tried. Sliders, number fields and the waveform must name their
    // type, as the default is PixelButton. The search does not look at visibility, so controls on
    // a closed page are found too.
    const std::map<std::string, juce::Component*> controls {
        { "protracker", &control (e, "protracker") }, { "oktalyzer", &control (e, "oktalyzer") }, { "octamed", &control (e, "octamed") },
        { "pal", &control (e, "pal") }, { "ntsc", &control (e, "ntsc") }, { "monitor", &control (e, "monitor") },
        { "record", &control (e, "record") }, { "play", &control (e, "play") }, { "save_iff", &control (e, "save_iff") },
        { "save_raw", &control (e, "save_raw") }, { "clear", &control (e, "clear") }, { "input_gain", &control<PixelSlider> (e, "input_gain") },
        { "output_gain", &control<PixelSlider> (e, "output_gain") }, { "zoom", &control (e, "zoom") }, { "options", &control (e, "options") },
        { "take_back", &control (e, "take_back") }, { "take_forward", &control (e, "take_forward") },
        { "fine_down", &control (e, "fine_down") }, { "fine_value", &control (e, "fine_value") },
        { "fine_up", &control (e, "fine_up") },
        { "waveform", &control<WaveformPlayer> (e, "waveform") }, { "start", &control<PixelSlider> (e, "start") }, { "waveform_zoom", &control<PixelSlider> (e, "waveform_zoom") },
        { "loop", &control (e, "loop") }, { "norm", &control (e, "norm") },
        { "snap", &control (e, "snap") }, { "amiga_off", &control (e, "amiga_off") },
        { "amiga_a500", &control (e, "amiga_a500") }, { "amiga_a1200", &control (e, "amiga_a1200") },
        { "led", &control (e, "led") }, { "trigger", &control (e, "trigger") },
        { "trigger_level", &control<PixelSlider> (e, "trigger_level") }, { "pre_roll", &control<PixelSlider> (e, "pre_roll") },
        { "pt_safe", &control (e, "pt_safe") }, { "load", &control (e, "load") },
        { "save_wav", &control (e, "save_wav") }, { "midi_down", &control (e, "midi_down") },
        { "midi_value", &control (e, "midi_value") }, { "midi_up", &control (e, "midi_up") },
        { "keys", &control (e, "keys") }, { "trim_level", &control<PixelSlider> (e, "trim_level") },
        { "tools", &control (e, "tools") }, { "trim", &control (e, "trim") }, { "fade_in", &control (e, "fade_in") },
        { "fade_out", &control (e, "fade_out") }, { "fade_length", &control<PixelSlider> (e, "fade_length") },
        { "boost", &control (e, "boost") }, { "fix_dc", &control (e, "fix_dc") }, { "xfade", &control (e, "xfade") },
        { "xfade_length", &control<PixelSlider> (e, "xfade_length") }, { "tune", &control (e, "tune") },
        { "undo", &control (e, "undo") }, { "fade_ms", &control<PixelNumberField> (e, "fade_ms") },
        { "xfade_ms", &control<PixelNumberField> (e, "xfade_ms") }, { "sampling", &control (e, "sampling") },
        { "dither", &control (e, "dither") }, { "set", &control (e, "set") }, { "chip_memory", &control (e, "chip_memory") },
        { "save_mod", &control (e, "save_mod") }, { "save_kit", &control (e, "save_kit") }, { "kit_slots", &control (e, "kit_slots") },
    };
    // Catches a row here whose place has left the table; a place without a row is caught by the
    // lookup in the loop below.
    ASSERT_EQ (controls.size(), std::size (PanelLayout::clickable));

    // getComponentAt takes a point in the editor's own coordinates and gives the deepest visible
    // component that accepts it, so a control covered by another one yields a different pointer.
    const auto reached = [&] (const PanelPlace& place) {
        return e.getComponentAt (juce::Point<int> { place.centreX(), place.centreY() });
    };

    // This runs before OPT is pressed, because the pages cover the grid.
    for (int note = 0; note < AmigaRate::numNotes; ++note)
    {
        EXPECT_EQ (reached (PanelLayout::note (note)), noteButton (e, note)) << "note " << note;
        // Unlike control(), findChildWithID looks only at direct children, so the note buttons
        // must sit on the editor itself and not inside a container.
        EXPECT_EQ (e.findChildWithID (juce::String ("note_") + juce::String (AmigaRate::NoteNames[(size_t) note]).toLowerCase()),
                   noteButton (e, note));
    }
    EXPECT_EQ (e.findChildWithID (PanelLayout::firstNote.name), noteButton (e, 0));

    press (control (e, "options")); // the options page in the note grid's place
    ASSERT_TRUE (control<OptionsPage> (e, "options_page").isVisible());
    // The tools' page takes the grid's place from the options page when TOOLS is pressed.
    std::set<std::string> toolsPageNames { "fade_length", "xfade_length", "fade_ms", "xfade_ms" }, optionsPageNames { "trigger_level", "pre_roll", "trim_level" };
    // Adds the table's names to those given by hand above; a name in both does no harm in a set.
    for (const auto& row : ToolControls::table)
        toolsPageNames.insert (row.place.name);
    for (const auto& row : OptionControls::table)
        optionsPageNames.insert (row.place.name);
    // The order matters: the options page is already up for the first pass, and the second one
    // replaces it.
    for (const bool toolsUp : { false, true })
    {
        if (toolsUp)
        {
            press (control (e, "tools"));
            ASSERT_TRUE (control<TakeToolsPage> (e, "tools_page").isVisible());
            ASSERT_FALSE (control<OptionsPage> (e, "options_page").isVisible());
        }
        for (const auto& place : PanelLayout::clickable)
        {
            // For example, fade_length is skipped in the first pass and tried in the second,
            // trigger_level the other way round. A name in neither set is tried in both, so it
            // must be reachable beside either page.
            if ((toolsUp ? optionsPageNames : toolsPageNames).count (place.name) > 0)
                continue; // on the page that is not up
            SCOPED_TRACE (place.name);
            const auto found = controls.find (place.name);
            // An assertion, not an expectation, because the iterator is dereferenced next.
            ASSERT_NE (found, controls.end());
            EXPECT_EQ (reached (place), found->second);
            // Catches a row of the map whose key differs from the name it was looked up by.
            EXPECT_EQ (found->second->getComponentID(), juce::String (place.name)) << "not found by its name";
        }
    }
}
