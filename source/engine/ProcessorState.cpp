// The state block the host stores: the parameter tree as XML plus the panel and engine settings,
// in the block format of copyXmlToBinary. The recording is never part of it.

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

    // Settings added later follow, each only when it is not at its default: with all of them
    // at their defaults the block is byte for byte what it was before they existed.
    if (const int model = amigaModel.load(); model != AmigaOutputFilter::off)
        xml->setAttribute ("amigaModel", model);
    if (ledFilter.load())
        xml->setAttribute ("ledFilter", 1);
    if (triggerEnabled.load())
        xml->setAttribute ("trigger", 1);
    if (const float level = triggerLevel.load(); level != defaultTriggerLevel)
        xml->setAttribute ("triggerLevel", (double) level);
    if (const int ms = preRollMs.load(); ms != defaultPreRollMs)
        xml->setAttribute ("preRollMs", ms);
    if (ptSafe.load())
        xml->setAttribute ("ptSafe", 1);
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
    // Older blocks have neither: the model is off. An unknown model is off too.
    const int model = xml->getIntAttribute ("amigaModel", AmigaOutputFilter::off);
    amigaModel.exchange (AmigaOutputFilter::isModel (model) ? model : AmigaOutputFilter::off);
    ledFilter.exchange (xml->getIntAttribute ("ledFilter", 0) == 1);
    triggerEnabled.exchange (xml->getIntAttribute ("trigger", 0) == 1);
    // Out-of-range values are brought into range; text that is no number gives the default.
    const auto level = xml->getStringAttribute ("triggerLevel").trim();
    triggerLevel.exchange (level.containsOnly ("-+.0123456789eE") && level.containsAnyOf ("0123456789")
                               ? juce::jlimit (minimumTriggerLevel, maximumTriggerLevel, level.getFloatValue())
                               : defaultTriggerLevel);
    const auto ms = xml->getStringAttribute ("preRollMs").trim();
    preRollMs.exchange (ms.containsOnly ("-+0123456789") && ms.containsAnyOf ("0123456789")
                            ? juce::jlimit (0, maximumPreRollMs, ms.getIntValue())
                            : defaultPreRollMs);
    ptSafe.exchange (xml->getIntAttribute ("ptSafe", 0) == 1);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
