// The panel's keyboard shortcuts (PanelKeys): each does what a click on its control does, through
// the same handlers, and only while that control is active.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelKeys.h"
#include "editor/PanelTexts.h"
#include "editor/UserGuide.h"
#include "plugin/QuillbeckAudioProcessor.h"

bool QuillbeckAudioProcessorEditor::runShortcut (const juce::KeyPress& key)
{

    using PanelKeys::Command;
    const auto command = PanelKeys::commandFor (key);
    switch (command)
    {
        case Command::playStop: return press (PanelCommand::play);
        case Command::record: return press (PanelCommand::record);
        case Command::monitor: return press (PanelCommand::monitor);
        case Command::saveIff: return press (PanelCommand::saveIff);
        case Command::saveRaw: return press (PanelCommand::saveRaw);
        case Command::clear: return press (PanelCommand::clear);
        case Command::startBack: return moveStartByKey (-1, key.getModifiers().isShiftDown());
        case Command::startForward: return moveStartByKey (1, key.getModifiers().isShiftDown());
        case Command::noteUp:
        case Command::noteDown:
        {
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
        case Command::none: break;
    }
    return false;
}

bool QuillbeckAudioProcessorEditor::moveStartByKey (int direction, bool wholeStep)
{
    if (! sampleViewVisible)
        return false;
    const auto start = audioProcessor.session().stepStartPoint (direction, wholeStep);
    if (! start.has_value())
        return false;
    startSlider.setValue ((double) *start / (double) engine.getTake().size());
    showMovedStartPoint (*start);
    return true;
}

void QuillbeckAudioProcessorEditor::switchTakeKeys()
{
    takeKeysOn = sampleViewVisible && ! takeKeysOn;
    if (! takeKeysOn)
        takeKeys.releaseHeldKey();
    showSampleToolText (takeKeysOn ? PanelTexts::keyboardOctave (audioProcessor.session().keyboard().octave())
                                        : juce::String());
}
