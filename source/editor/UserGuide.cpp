#include "editor/UserGuide.h"

namespace UserGuide
{
juce::File location()
{
    // The program's own prefix first (bin/.. of the stand-alone app), then the usual ones.
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const juce::File candidates[] = {
        program.getParentDirectory().getSiblingFile ("share/doc/quillbeck/guide.md"),
        juce::File ("/usr/share/doc/quillbeck/guide.md"),
        juce::File ("/usr/local/share/doc/quillbeck/guide.md"),
    };
    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return candidate;
    return juce::File ("/usr/share/doc/quillbeck/guide.md");
}

bool open()
{
    const auto guide = location();
    return guide.existsAsFile() && guide.startAsProcess();
}
} // namespace UserGuide
