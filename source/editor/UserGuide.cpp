#include "editor/UserGuide.h"

namespace UserGuide
{
juce::File location()
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
#if JUCE_WINDOWS
    // The installer puts it beside the program, as a page a browser shows.
    return program.getSiblingFile ("guide").getChildFile ("guide.html");
#else
    // The program's own prefix first (bin/.. of the stand-alone app), then the usual ones.
    const juce::File candidates[] = {
        program.getParentDirectory().getSiblingFile ("share/doc/quillbeck/guide.md"),
        juce::File ("/usr/share/doc/quillbeck/guide.md"),
        juce::File ("/usr/local/share/doc/quillbeck/guide.md"),
    };
    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return candidate;
    return juce::File ("/usr/share/doc/quillbeck/guide.md");
#endif
}

bool open()
{
    const auto guide = location();
    return guide.existsAsFile() && guide.startAsProcess();
}
} // namespace UserGuide
