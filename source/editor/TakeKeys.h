#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class QuillbeckAudioProcessor;
class TransportSession;

/** The computer keyboard in the sample view: a key of the tracker layout plays the take at its
    note through the session; F1, F2 and F3 choose the octave. A held key's auto-repeat does not
    start the note again; letting it go releases the note. Message thread. */
class TakeKeys
{
public:
    explicit TakeKeys (QuillbeckAudioProcessor&);

    enum class Outcome { none, notePlayed, octaveChosen };
    /** A key press; what it did. A key outside the layout is left to others (none). */
    Outcome keyPressed (const juce::KeyPress&);
    /** Some key went up or down: the held note is released once its key is up. */
    void keyStateChanged();
    /** The view closed or the panel lost the keyboard: the held note is released. */
    void releaseHeldKey();

    /** Whether a key is down now; the platform's own state, replaceable for headless tests. */
    std::function<bool (int keyCode)> isKeyDown = [] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); };

private:
    TransportSession& session;
    int heldKeyCode = 0; // 0: none
    int note = -1;
};
