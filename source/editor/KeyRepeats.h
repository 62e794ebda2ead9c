#pragma once

/** Asks the window system to report a held key's repeats as presses alone, as Windows and macOS
    do. X11 by default sends each repeat as a release and a press; JUCE drops the release only
    when the press is already in its queue, and otherwise takes it for the key let go, so a take
    played by a held key stopped and started again. Asked once per process, as soon as JUCE has
    a display; message thread. Returns whether repeats now come as presses alone (always true
    off X11). */
bool askForKeyRepeatsWithoutReleases();
