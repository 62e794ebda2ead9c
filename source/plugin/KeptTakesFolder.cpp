// The stand-alone app's takes folder joined to the session: what was kept there comes back,
// and from then on every take goes there as it is made or edited.

#include "plugin/QuillbeckAudioProcessor.h"

void QuillbeckAudioProcessor::keepTakesIn (const juce::File& folder)
{
    transport.keepTakesWith (nullptr);
    takeFolder = std::make_unique<TakeFolder> (folder);

    auto contents = takeFolder->load();
    transport.restoreHistory (std::move (contents.takes), contents.current);
    transport.keepTakesWith (takeFolder.get());

    if (contents.skipped.size() == 1)
        takeFolder->report ("SKIPPED " + contents.skipped[0] + ": NOT A TAKE");
    else if (contents.skipped.size() > 1)
        takeFolder->report ("SKIPPED " + juce::String (contents.skipped.size()) + " FILES THAT ARE NOT TAKES: "
                            + contents.skipped.joinIntoString (", "));
}
