// The state block the host stores: the parameter tree as XML with the stored settings as
// attributes of its root, in the block format of copyXmlToBinary, and after that block the take
// when there is one (see TakeBlock), then the set when there is one (see SetBlock). Readers of
// the XML alone stop at the block's own length, so a state without a take is exactly the XML
// block, and one with a take reads as before in any version that does not know of takes. A
// version that knows of takes but not of sets reads a state with a set as one without a take.

#include "plugin/QuillbeckAudioProcessor.h"
#include "takes/SetBlock.h"
#include "takes/TakeBlock.h"

#include <algorithm>

namespace
{
/** Where the take's block begins: after the magic, the length field, the XML text and its zero
    byte; nothing when the block is not an XML state block. */
std::optional<size_t> endOfXmlBlock (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return {};
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const size_t end = 8 + length + 1;
    if (length == 0 || end > (size_t) sizeInBytes)
        return {};
    return end;
}
} // namespace

void QuillbeckAudioProcessor::addMissingParameters (juce::XmlElement& state) const
{
    // A block stored before a parameter existed has no entry for it; the parameter tree would keep
    // whatever value the parameter has now, and the project is restored with its default instead.
    // (The first four parameters keep the parameter tree's own behaviour: every block has them.)
    for (const char* id : { ParameterIds::fineTune })
    {
        if (state.getChildByAttribute ("id", id) != nullptr)
            continue;
        const auto* parameter = parameters.getParameter (id);
        auto* entry = state.createNewChildElement ("PARAM");
        entry->setAttribute ("id", id);
        entry->setAttribute ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }
}

void QuillbeckAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    storedSettings.writeTo (*xml);
    copyXmlToBinary (*xml, destData);

    // The stand-alone app keeps its takes in its takes folder, not in its settings file.
    if (wrapperType != wrapperType_Standalone)
    {
        TakeBlock::appendTo (destData, transport.takeForState());
        SetBlock::appendTo (destData, transport.setTakes(), transport.setSlot());
    }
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
    addMissingParameters (*xml);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));

    // The take after the XML block, then the set; a damaged take is no take, a damaged set no
    // set, and the parameters stand.
    if (wrapperType != wrapperType_Standalone)
    {
        const auto end = endOfXmlBlock (data, sizeInBytes).value_or ((size_t) sizeInBytes);
        const auto* rest = static_cast<const char*> (data) + end;
        const auto restSize = (size_t) sizeInBytes - end;
        // Bytes after the take that are not a whole set make the take's block damaged, as
        // they always did.
        const auto takeLength = TakeBlock::lengthOf (rest, restSize).value_or (0);
        auto set = takeLength < restSize ? SetBlock::read (rest + takeLength, restSize - takeLength) : std::nullopt;
        const auto take = takeLength > 0 ? TakeBlock::read (rest, set.has_value() ? takeLength : restSize) : std::nullopt;
        // A set with the take now in a slot is not whole without that take: no set then.
        if (set.has_value() && ! take.has_value()
            && std::any_of (set->begin(), set->end(), [] (const auto& slot) { return ! slot.has_value(); }))
            set.reset();
        transport.restoreTakeFromState (take.value_or (KeptTake {}));
        transport.restoreSetFromState (set.value_or (std::vector<std::optional<KeptTake>> {}));
    }

    // A project saved while monitoring is heard again at once: some hosts restore the state
    // after they prepared the processor (an LV2 plug-in is prepared when it is made).
    transport.restoreMonitoring();
}
