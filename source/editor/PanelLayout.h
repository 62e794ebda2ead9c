#pragma once

// Where every control of the panel sits, in panel pixels at 1x (the 2x view doubles the whole
// panel). The panel's layout places its controls from this table; the tests and the scripts
// that click the panel read it, the scripts through panel-layout.sh, which the build writes from
// it. Moving a control is one change here. Plain data, so the build's writer needs no JUCE.

struct PanelPlace
{
    const char* name; // as the scripts know it
    int x, y, width, height;

    constexpr int centreX() const noexcept { return x + width / 2; }
    constexpr int centreY() const noexcept { return y + height / 2; }
    /** This place, given in the coordinates of a parent place, in panel coordinates. */
    constexpr PanelPlace within (const PanelPlace& parent) const noexcept
    {
        return { name, parent.x + x, parent.y + y, width, height };
    }
};

namespace PanelLayout
{
inline constexpr int width = 600;
inline constexpr int compactHeight = 231;
inline constexpr int sampleViewHeight = 311; // with the sample view open

inline constexpr int statusLineY = 122;
inline constexpr int infoLineY = 133;

inline constexpr PanelPlace scope { "scope", 50, 40, 500, 70 };
inline constexpr PanelPlace protracker { "protracker", 50, 111, 166, 10 };
inline constexpr PanelPlace oktalyzer { "oktalyzer", 216, 111, 166, 10 };
inline constexpr PanelPlace octamed { "octamed", 382, 111, 168, 10 };
inline constexpr PanelPlace pal { "pal", 474, 122, 38, 10 };
inline constexpr PanelPlace ntsc { "ntsc", 512, 122, 38, 10 };

// The note grid: three rows of twelve, C1 at the top left; the options page takes its place.
inline constexpr PanelPlace firstNote { "note_c1", 54, 146, 40, 16 };
inline constexpr int noteColumnPitch = 41, noteRowPitch = 17;
constexpr PanelPlace note (int index) noexcept
{
    return { "note", firstNote.x + (index % 12) * noteColumnPitch, firstNote.y + (index / 12) * noteRowPitch,
             firstNote.width, firstNote.height };
}
inline constexpr PanelPlace optionsPage { "options_page", 54, 146, 12 * noteColumnPitch - 1, 3 * noteRowPitch - 1 };

inline constexpr PanelPlace monitor { "monitor", 60, 200, 79, 14 };
inline constexpr PanelPlace record { "record", 140, 200, 79, 14 };
inline constexpr PanelPlace play { "play", 220, 200, 79, 14 };
inline constexpr PanelPlace saveIff { "save_iff", 300, 200, 79, 14 };
inline constexpr PanelPlace saveRaw { "save_raw", 380, 200, 79, 14 };
inline constexpr PanelPlace clear { "clear", 460, 200, 80, 14 };

inline constexpr PanelPlace inputGain { "input_gain", 18, 40, 50, 175 };
inline constexpr PanelPlace outputGain { "output_gain", 532, 40, 50, 175 };
inline constexpr PanelPlace zoom { "zoom", 532, 215, 18, 10 };
inline constexpr PanelPlace options { "options", 50, 215, 18, 10 }; // X2's mirror image

// The finetune, right of OPT in the strip under the transport.
inline constexpr PanelPlace fineDown { "fine_down", 72, 215, 14, 10 };
inline constexpr PanelPlace fineValue { "fine_value", 87, 215, 48, 10 };
inline constexpr PanelPlace fineUp { "fine_up", 136, 215, 14, 10 };
// DITHER, right of the finetune: recordings quantised with TPDF dither.
inline constexpr PanelPlace dither { "dither", 154, 215, 40, 10 };

// The set, between DITHER and the take history: SET puts the take now in it (shown once there is
// a take); the chip memory it takes, SAVE MOD, SAVE KIT and the kit's slots once there is a set.
inline constexpr PanelPlace setMark { "set", 198, 215, 40, 10 };
inline constexpr PanelPlace chipMemory { "chip_memory", 240, 215, 84, 10 };
inline constexpr PanelPlace saveModule { "save_mod", 326, 215, 28, 10 };
inline constexpr PanelPlace saveKit { "save_kit", 356, 215, 28, 10 };
inline constexpr PanelPlace kitSlots { "kit_slots", 386, 215, 32, 10 };

// The take history, left of X2 in the strip under the transport; shown once there is a take.
inline constexpr PanelPlace takeBack { "take_back", 436, 215, 14, 10 };
inline constexpr PanelPlace takeNumber { "take_number", 451, 215, 64, 10 };
inline constexpr PanelPlace takeForward { "take_forward", 516, 215, 14, 10 };

// The sample view.
inline constexpr PanelPlace waveform { "waveform", 51, 237, 498, 40 };
inline constexpr PanelPlace startSlider { "start", 96, 284, 452, 8 };
inline constexpr PanelPlace zoomSlider { "waveform_zoom", 96, 296, 452, 8 };
inline constexpr PanelPlace loop { "loop", 4, 239, 40, 10 };      // the free strip left of the waveform
inline constexpr PanelPlace normalise { "norm", 4, 253, 40, 10 };
inline constexpr PanelPlace snap { "snap", 555, 283, 36, 10 };    // the end of the start slider's row
inline constexpr PanelPlace tools { "tools", 4, 267, 40, 10 };    // the take tools' page in the note grid's place
inline constexpr PanelPlace toolsPage { "tools_page", optionsPage.x, optionsPage.y, optionsPage.width, optionsPage.height };

// The options page, in the page's own coordinates: one row per topic.
namespace OptionsPageRows
{
inline constexpr int rowHeight = 16, rowPitch = 17, sliderHeight = 8;
inline constexpr int sliderY = rowPitch + (rowHeight - sliderHeight) / 2;
inline constexpr PanelPlace modelOff { "amiga_off", 62, 0, 40, rowHeight };
inline constexpr PanelPlace a500 { "amiga_a500", 103, 0, 40, rowHeight };
inline constexpr PanelPlace a1200 { "amiga_a1200", 144, 0, 48, rowHeight };
inline constexpr PanelPlace led { "led", 202, 0, 40, rowHeight };
// The MIDI note that plays C-1, after its label "MIDI C1" (painted at midiLabelX).
inline constexpr int midiLabelX = 262;
inline constexpr PanelPlace midiDown { "midi_down", 310, 0, 14, rowHeight };
inline constexpr PanelPlace midiValue { "midi_value", 325, 0, 36, rowHeight };
inline constexpr PanelPlace midiUp { "midi_up", 362, 0, 14, rowHeight };
// How the hold takes its levels: HOLD or CLEAN, a switch between MIDI C1 and KEYS.
inline constexpr PanelPlace sampling { "sampling", 379, 0, 48, rowHeight };
// KEYS: the keyboard shortcuts listed in place of the options, while it is lit.
inline constexpr PanelPlace keys { "keys", 430, 0, 48, rowHeight };
inline constexpr PanelPlace trigger { "trigger", 62, rowPitch, 40, rowHeight };
inline constexpr PanelPlace triggerLevel { "trigger_level", 108, sliderY, 121, sliderHeight };
inline constexpr PanelPlace preRoll { "pre_roll", 330, sliderY, 101, sliderHeight };
inline constexpr PanelPlace ptSafe { "pt_safe", 62, 2 * rowPitch, 64, rowHeight };
inline constexpr PanelPlace load { "load", 136, 2 * rowPitch, 48, rowHeight }; // an audio file as a take
inline constexpr PanelPlace saveWav { "save_wav", 194, 2 * rowPitch, 80, rowHeight }; // SAVE RAW writes WAV
// TRIM's level, after its label (painted at trimLabelX), under PRE-ROLL.
inline constexpr int trimLabelX = 278;
inline constexpr PanelPlace trimLevel { "trim_level", 330, 2 * rowPitch + (rowHeight - sliderHeight) / 2, 101, sliderHeight };
} // namespace OptionsPageRows

// The take tools' page, in the page's own coordinates, rows as the options page's.
namespace ToolsPageRows
{
using OptionsPageRows::rowHeight, OptionsPageRows::rowPitch, OptionsPageRows::sliderHeight;
inline constexpr int sliderOffset = (rowHeight - sliderHeight) / 2;
inline constexpr PanelPlace trim { "trim", 62, 0, 48, rowHeight };
inline constexpr PanelPlace fadeIn { "fade_in", 114, 0, 64, rowHeight };
inline constexpr PanelPlace fadeOut { "fade_out", 182, 0, 72, rowHeight };
inline constexpr PanelPlace fadeLength { "fade_length", 262, sliderOffset, 121, sliderHeight };
inline constexpr PanelPlace boost { "boost", 62, rowPitch, 56, rowHeight };
inline constexpr PanelPlace fixDc { "fix_dc", 122, rowPitch, 56, rowHeight };
inline constexpr PanelPlace crossfade { "xfade", 182, rowPitch, 72, rowHeight };
inline constexpr PanelPlace crossfadeLength { "xfade_length", 262, rowPitch + sliderOffset, 121, sliderHeight };
// Each length's value, right of its slider: a click there types it.
inline constexpr PanelPlace fadeLengthText { "fade_ms", 387, 0, 60, rowHeight };
inline constexpr PanelPlace crossfadeLengthText { "xfade_ms", 387, rowPitch, 60, rowHeight };
inline constexpr int tunerTextX = 62;   // what the tuner hears, left of TUNE
inline constexpr PanelPlace tune { "tune", 374, 2 * rowPitch, 48, rowHeight };
inline constexpr PanelPlace undo { "undo", 430, 2 * rowPitch, 48, rowHeight };
} // namespace ToolsPageRows

/** Every place a script may click or drag, in panel coordinates. */
inline constexpr PanelPlace clickable[] {
    protracker, oktalyzer, octamed, pal, ntsc, monitor, record, play, saveIff, saveRaw, clear, inputGain,
    outputGain, zoom, options, fineDown, fineValue, fineUp, takeBack, takeForward, waveform, startSlider, zoomSlider, loop, normalise, snap,
    OptionsPageRows::modelOff.within (optionsPage), OptionsPageRows::a500.within (optionsPage),
    OptionsPageRows::a1200.within (optionsPage), OptionsPageRows::led.within (optionsPage),
    OptionsPageRows::trigger.within (optionsPage), OptionsPageRows::triggerLevel.within (optionsPage),
    OptionsPageRows::preRoll.within (optionsPage), OptionsPageRows::ptSafe.within (optionsPage),
    OptionsPageRows::load.within (optionsPage), OptionsPageRows::saveWav.within (optionsPage),
    OptionsPageRows::midiDown.within (optionsPage), OptionsPageRows::midiValue.within (optionsPage),
    OptionsPageRows::midiUp.within (optionsPage), OptionsPageRows::keys.within (optionsPage),
    OptionsPageRows::trimLevel.within (optionsPage), OptionsPageRows::sampling.within (optionsPage), dither, tools, setMark, chipMemory, saveModule, saveKit, kitSlots,
    ToolsPageRows::trim.within (toolsPage), ToolsPageRows::fadeIn.within (toolsPage),
    ToolsPageRows::fadeOut.within (toolsPage), ToolsPageRows::fadeLength.within (toolsPage),
    ToolsPageRows::boost.within (toolsPage), ToolsPageRows::fixDc.within (toolsPage),
    ToolsPageRows::crossfade.within (toolsPage), ToolsPageRows::crossfadeLength.within (toolsPage),
    ToolsPageRows::fadeLengthText.within (toolsPage), ToolsPageRows::crossfadeLengthText.within (toolsPage),
    ToolsPageRows::tune.within (toolsPage), ToolsPageRows::undo.within (toolsPage),
};
} // namespace PanelLayout
