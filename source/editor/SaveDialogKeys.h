#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Makes JUCE's own save (and open) dialog work from the keyboard: the file-name box has the focus when the
    dialog opens, and Return saves, also after a whole path was typed (JUCE's box only goes to
    the path's folder on the first Return and needs a second one), and Escape cancels (the box
    would keep it to itself). Does nothing when the
    platform showed its own dialog instead. Message thread. */
namespace SaveDialogKeys
{
/** Call right after launching the dialog with this title. */
void prepare (const juce::String& dialogTitle);
} // namespace SaveDialogKeys
