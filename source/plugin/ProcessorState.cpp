// The state block the host stores: the parameter tree as XML with the stored settings as
// attributes of its root, in the block format of copyXmlToBinary. The recording is never part
// of it.

#include "plugin/QuillbeckAudioProcessor.h"

void QuillbeckAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    storedSettings.writeTo (*xml);
    copyXmlToBinary (*xml, destData);
}

void QuillbeckAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    // The settings' attributes leave the element before it becomes the parameter tree, so the
    // tree never holds an old value of a setting that a later store would write back.
    storedSettings.readFrom (*xml);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));

    // A project saved while monitoring is heard again at once: some hosts restore the state
    // after they prepared the processor (an LV2 plug-in is prepared when it is made).
    transport.restoreMonitoring();
}
