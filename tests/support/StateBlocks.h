#pragma once

#include "plugin/QuillbeckAudioProcessor.h"

/** The processor's state block, as a host would store it. */
inline juce::MemoryBlock stateOf (QuillbeckAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Restores a state block as a host does. */
inline void restore (QuillbeckAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** The processor's state block as one line of XML text. */
inline juce::String stateXmlTextOf (QuillbeckAudioProcessor& p)
{
    const auto block = stateOf (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize())
        ->toString (juce::XmlElement::TextFormat().singleLine());
}

/** Wraps XML text in the host block format: magic, little-endian length, text, zero byte. */
inline juce::MemoryBlock stateBlockWithXml (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return block;
}
