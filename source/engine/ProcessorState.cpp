// The state block the host stores: the parameter tree as XML plus three panel settings, in the
// block format of copyXmlToBinary. The recording is never part of it.

#include "engine/QuillbeckAudioProcessor.h"

void QuillbeckAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    xml->setAttribute ("zoomed", zoomed.load() ? 1 : 0);
    xml->setAttribute ("monitor", monitorEnabled.load() ? 1 : 0);
    xml->setAttribute ("recLimit", (int) recordLimit.load());
    copyXmlToBinary (*xml, destData);
}

void QuillbeckAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    zoomed.exchange (xml->getIntAttribute ("zoomed", 0) == 1);
    monitorEnabled.exchange (xml->getIntAttribute ("monitor", 0) == 1);
    recordLimit.exchange (xml->getIntAttribute ("recLimit", RecordLimit::oktalyzer));
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
