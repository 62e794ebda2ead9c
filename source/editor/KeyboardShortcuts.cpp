// The panel's keyboard shortcuts (PanelKeys): each does what a click on its control does, through
// the same handlers, and only while that control is active.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelKeys.h"
#include "editor/PanelTexts.h"
#include "editor/UserGuide.h"
#include "plugin/QuillbeckAudioProcessor.h"

// Returns true when the key is used up. False lets JUCE offer it to the parent components, and so
// perhaps to the host.
bool QuillbeckAudioProcessorEditor::runShortcut (const juce::KeyPress& key)
{

    using PanelKeys::Command;
    const auto command = PanelKeys::commandFor (key);
    // A shortcut that stands for a button ends here with what press() returns, so the button
    // commands in the switch below need no handling of their own.
    if (const auto* shortcut = PanelKeys::shortcutOf (command); shortcut != nullptr && shortcut->button.has_value())
        return press (*shortcut->button);
    switch (command)
    {
        case Command::playStop:
        case Command::record:
        case Command::monitor:
        case Command::saveIff:
        case Command::saveRaw:
        case Command::clear:
        case Command::setMark: break; // buttons, above
        case Command::startBack: return moveStartByKey (-1, key.getModifiers().isShiftDown());
        case Command::startForward: return moveStartByKey (1, key.getModifiers().isShiftDown());
        case Command::noteUp:
        case Command::noteDown:
        {
            // One semitone up or down. Beyond either end of the notes nothing is chosen, but the
            // key still counts as used: down from note 0 gives -1, which is dropped.
            const int note = engine.getSelectedNote() + (command == Command::noteUp ? 1 : -1);
            if (note >= 0 && note < AmigaRate::numNotes)
                onNotePressed (note);
            return true;
        }
        case Command::takeKeys: switchTakeKeys(); return true;
        case Command::guide:
            if (! UserGuide::open())
                setStatus (PanelTexts::guideMissing (UserGuide::location().getFullPathName()), true);
            return true;
        case Command::undo:
            // As UNDO on the tools' page, which need not be up.
            if (! sampleViewVisible)
                return false;
            toolsPage.run (ToolCommand::undo);
            return true;
        case Command::none: break;
    }
    return false;
}

// The session works out and limits the step. Without the sample view, or when it returns no new
// start, the key is left unused.
bool QuillbeckAudioProcessorEditor::moveStartByKey (int direction, bool wholeStep)
{
    if (! sampleViewVisible)
        return false;
    const auto start = audioProcessor.session().stepStartPoint (direction, wholeStep);
    if (! start.has_value())
        return false;
    // The slider holds the start as a fraction of the take: byte 256 of 1024 is 0.25.
    startSlider.setValue ((double) *start / (double) engine.getTake().size());
    showMovedStartPoint (*start);
    return true;
}

// Can switch on only while the sample view is up; without it the result is off whatever the state
// was.
void QuillbeckAudioProcessorEditor::switchTakeKeys()
{
    takeKeysOn = sampleViewVisible && ! takeKeysOn;
    // Once the mode is off, no key may stay held from it, or its note could be left without a
    // release.
    if (! takeKeysOn)
        takeKeys.releaseHeldKey();
    // The empty text takes the octave message away again.
    showSampleToolText (takeKeysOn ? PanelTexts::keyboardOctave (audioProcessor.session().keyboard().octave())
                                        : juce::String());
}
