#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the stand-alone app's window the application icon (the 48 x 48 picture the desktop
    entry's icon set also holds), so task bars and window switchers show it. A plug-in's window
    belongs to its host and is left alone. Message thread. */
namespace WindowIcon
{
/** Sets the icon on the window that holds the editor; true if there was one to set it on. */
bool showOnStandaloneWindow (juce::Component& editor);
} // namespace WindowIcon
