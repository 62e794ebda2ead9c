#pragma once

#include <juce_core/juce_core.h>

/** The user guide as the package installs it (share/doc/quillbeck/guide.md beside the program's
    own prefix, else /usr/share or /usr/local/share), opened in the desktop's viewer. The build
    puts a copy in the same place beside the build tree's app, which so opens its own tree's. */
namespace UserGuide
{
/** The installed guide, or a file that does not exist when there is none. */
juce::File location();
/** Opens it with the desktop's viewer (xdg-open); false when it is not installed. */
bool open();
} // namespace UserGuide
