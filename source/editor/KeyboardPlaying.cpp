// The computer keyboard plays the take in the sample view, as a tracker's keyboard plays a
// sample, once Tab gave it the keys: the panel forwards them (TakeKeys, the session) and shows
// the note played. Otherwise the keys are the panel's shortcuts (KeyboardShortcuts.cpp).

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelTexts.h"
#include "plugin/QuillbeckAudioProcessor.h"

bool QuillbeckAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (sampleViewVisible && takeKeysOn)
    {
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
    }
    return runShortcut (key);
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

void QuillbeckAudioProcessorEditor::keepTheKeyboardInTheApp()
{
    // In the stand-alone app the keys belong to the panel whenever its window has them (the
    // window's own Options button would otherwise keep them); in a host they come with a click
    // on the panel, so the host's own shortcuts keep working until then. Never taken from
    // another window.
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone && isShowing()
        && ! hasKeyboardFocus (true))
        if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
            grabKeyboardFocus();
}

void QuillbeckAudioProcessorEditor::refreshPlayedNotes()
{
    if (const auto started = engine.notesStarted(); started != announcedNotes)
    {
        announcedNotes = started;
        if (const int note = engine.getPlayingNote(); note >= 0)
            setStatus (PanelTexts::playingNote (note), false);
    }
}
