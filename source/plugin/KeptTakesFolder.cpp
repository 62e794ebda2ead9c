// The stand-alone app's takes folder joined to the session: what was kept there comes back,
// and from then on every take goes there as it is made or edited.

#include "plugin/QuillbeckAudioProcessor.h"

void QuillbeckAudioProcessor::keepTakesIn (const juce::File& folder)
{
    transport.keepTakesWith (nullptr);
    takeFolder = std::make_unique<TakeFolder> (folder);

    auto contents = takeFolder->load();
    transport.restoreHistory (std::move (contents.takes), contents.current, contents.firstFreeNumber, contents.set);
    transport.keepTakesWith (takeFolder.get());

    // The status bar has room for one name; the whole list goes to the log.
    if (contents.skipped.size() == 1)
        takeFolder->report ("SKIPPED " + contents.skipped[0] + ": NOT A TAKE");
    else if (contents.skipped.size() > 1)
        takeFolder->report ("SKIPPED " + contents.skipped[0] + " AND " + juce::String (contents.skipped.size() - 1)
                            + " MORE: NOT TAKES");
    for (const auto& name : contents.skipped)
        juce::Logger::writeToLog ("Takes folder " + folder.getFullPathName() + ": skipped " + name + ", not a take");
}
