// The computer keyboard plays the take in the sample view, as a tracker's keyboard plays a
// sample: the panel forwards the keys (TakeKeys, the session) and shows the note played.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelTexts.h"
#include "plugin/QuillbeckAudioProcessor.h"

bool QuillbeckAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (! sampleViewVisible)
        return false;

    switch (takeKeys.keyPressed (key))
    {
        case TakeKeys::Outcome::octaveChosen:
            showSampleToolText (PanelTexts::keyboardOctave (audioProcessor.session().keyboard().octave()));
            return true;
        case TakeKeys::Outcome::notePlayed:
            refreshPlayedNotes();
            return true;
        case TakeKeys::Outcome::none:
            break;
    }
    return false;
}

bool QuillbeckAudioProcessorEditor::keyStateChanged (bool)
{
    takeKeys.keyStateChanged();
    return false;
}

void QuillbeckAudioProcessorEditor::focusLost (FocusChangeType)
{
    // A key let go while another window had the keyboard would never be heard of.
    takeKeys.releaseHeldKey();
}

void QuillbeckAudioProcessorEditor::refreshPlayedNotes()
{
    // In the stand-alone app the keys belong to the panel from the start; in a host they come
    // with a click on it, so the host's own shortcuts keep working until then.
    if (! keyboardFocusOffered && isShowing()
        && audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        keyboardFocusOffered = true;
        grabKeyboardFocus();
    }

    const auto& engine = audioProcessor.engine();
    if (const auto started = engine.notesStarted(); started != announcedNotes)
    {
        announcedNotes = started;
        // The sample view's upper bar, where the take's tools speak; the status bar without it.
        if (const int note = engine.getPlayingNote(); note >= 0 && sampleViewVisible)
            showSampleToolText (PanelTexts::playingNote (note));
        else if (note >= 0)
            setStatus (PanelTexts::playingNote (note), false);
    }
}
