#pragma once

#include <string>

/** Whether a window can be opened: the X display the app would use answers. Without one JUCE's
    stand-alone wrapper dereferences a display that is not there and crashes; the app says so
    instead. On failure, why (for the message). Always true on Windows. */
bool canOpenDisplay (std::string& whyNot);
