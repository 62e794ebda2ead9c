#pragma once

#include <juce_core/juce_core.h>

/** The folder the save dialog opens in: the one the user last saved to, while it exists. The
    stand-alone app keeps it in its settings file ("lastSaveFolder"), so it outlives a restart;
    a plug-in keeps it for the life of the process (a host keeps the panel's state, not ours).
    Message thread. */
namespace SaveFolder
{
/** The remembered folder if it still exists, else the desktop, else the home folder. */
juce::File whereToOpen();

/** Remembers the folder that holds a file just saved. */
void remember (const juce::File& savedFile);
} // namespace SaveFolder
