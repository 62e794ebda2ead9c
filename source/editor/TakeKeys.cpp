/*
 * Plays the take from the computer keyboard and remembers one held key with its note. keyPressed()
 * starts the note, keyStateChanged() or releaseHeldKey() ends it. A second key takes the first
 * one's place, after which letting go of the first releases nothing.
 */
#include "editor/TakeKeys.h"

#include "plugin/QuillbeckAudioProcessor.h"

TakeKeys::TakeKeys (QuillbeckAudioProcessor& processor) : session (processor.session()) {}

TakeKeys::Outcome TakeKeys::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const int octaveKeys[] = { juce::KeyPress::F1Key, juce::KeyPress::F2Key, juce::KeyPress::F3Key };
    for (int i = 0; i < 3; ++i)
    {
        if (code == octaveKeys[i])
        {
            // F1 gives lowestOctave itself, F3 lowestOctave + 2.
            session.keyboard().setOctave (TrackerKeyboard::lowestOctave + i);
            return Outcome::octaveChosen;
        }
    }

    // With Ctrl, Alt or Cmd it is a shortcut, not a note.
    if (key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown() || key.getModifiers().isCommandDown())
        return Outcome::none;

    const int keyNote = session.keyboard().noteForKey (code);
    if (keyNote < 0)
        return Outcome::none;

    // The same key still held: the system's auto-repeat, not a new stroke.
    const auto lowerCase = (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code);
    // Compared in lower case, so 'A' (65) and 'a' (97) count as the same key.
    if (lowerCase == heldKeyCode)
        return Outcome::notePlayed;

    if (! session.playNote (keyNote))
        return Outcome::none;
    // Set only once the session took the note; a refused one leaves the earlier held key as it
    // was.
    heldKeyCode = lowerCase;
    note = keyNote;
    return Outcome::notePlayed;
}

void TakeKeys::keyStateChanged()
{
    if (heldKeyCode != 0 && ! isKeyDown (heldKeyCode))
        releaseHeldKey();
}

void TakeKeys::releaseHeldKey()
{
    if (heldKeyCode == 0)
        return;
    session.releaseNote (note);
    heldKeyCode = 0;
    note = -1;
}
