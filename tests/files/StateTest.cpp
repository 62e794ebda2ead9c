#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

namespace
{
void restore (QuillbeckAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}
} // namespace

TEST (State, FreshBlockLayout)
{
    QuillbeckAudioProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 4), (std::vector<uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    const uint32_t length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8), length);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.contains ("<QuillbeckState zoomed=\"0\" monitor=\"0\" recLimit=\"1\">"));
    for (const char* param : { "<PARAM id=\"noteIdx\" value=\"12.0\"/>", "<PARAM id=\"palMode\" value=\"1.0\"/>",
                               "<PARAM id=\"micGain\" value=\"0.0\"/>", "<PARAM id=\"outGain\" value=\"0.0\"/>" })
        EXPECT_TRUE (text.contains (param)) << param << " in " << text;
}

TEST (State, RoundTripRestoresParametersAndPanelSettings)
{
    ProcessorHarness source;
    source.setParameter ("noteIdx", 27.0f);
    source.setParameter ("palMode", 0.0f);
    source.setParameter ("micGain", 12.5f);
    source.setParameter ("outGain", -3.2f);
    source.processor.zoomed = true;
    source.processor.monitorEnabled = true;
    source.processor.recordLimit = RecordLimit::octamed;
    source.makeRecording (500);
    const auto block = stateOf (source.processor);

    ProcessorHarness target;
    restore (target.processor, block);
    EXPECT_FLOAT_EQ (target.rawParameter ("noteIdx"), 27.0f);
    EXPECT_FLOAT_EQ (target.rawParameter ("palMode"), 0.0f);
    EXPECT_NEAR (target.rawParameter ("micGain"), 12.5f, 1e-5);
    EXPECT_NEAR (target.rawParameter ("outGain"), -3.2f, 1e-5);
    EXPECT_TRUE (target.processor.zoomed.load());
    EXPECT_TRUE (target.processor.monitorEnabled.load());
    EXPECT_EQ (target.processor.recordLimit.load(), RecordLimit::octamed);
    EXPECT_TRUE (target.processor.recordedSample.empty()); // the recording is never stored
    EXPECT_EQ (target.processor.transportMode.load(), TransportMode::idle);
    EXPECT_EQ (stateOf (target.processor), block);

    // Feeding a processor its own block changes nothing.
    restore (source.processor, block);
    EXPECT_EQ (stateOf (source.processor), block);
    EXPECT_EQ (source.processor.recordedSample.size(), 500);
}

struct AttributeCase
{
    const char* label;
    const char* rootAttributes;
    bool zoomed;
    bool monitor;
    int recLimit;
};

TEST (State, AttributesAreReadAsDecimalIntegers)
{
    const AttributeCase cases[] = {
        { "absent: defaults", "", false, false, 1 },
        { "zoomed 2 is not set", "zoomed=\"2\" monitor=\"1\" recLimit=\"0\"", false, true, 0 },
        { "zoomed true is not set", "zoomed=\"true\" recLimit=\"2\"", false, false, 2 },
        { "leading space and trailing text", "zoomed=\" 1abc\" monitor=\"+1\" recLimit=\"-3x\"", true, true, -3 },
        { "limit out of range is kept as read", "recLimit=\"7\"", false, false, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        QuillbeckAudioProcessor p;
        p.zoomed = true;
        p.monitorEnabled = true;
        p.recordLimit = 2;
        restore (p, stateBlockWithXml (juce::String ("<?xml version=\"1.0\"?><QuillbeckState ") + c.rootAttributes
                                  + "><PARAM id=\"noteIdx\" value=\"3\"/></QuillbeckState>"));
        EXPECT_EQ (p.zoomed.load(), c.zoomed);
        EXPECT_EQ (p.monitorEnabled.load(), c.monitor);
        EXPECT_EQ (p.recordLimit.load(), c.recLimit);
        EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("noteIdx")->load(), 3.0f);
    }
}

TEST (State, RootTagIsMatchedIgnoringCase)
{
    QuillbeckAudioProcessor p;
    restore (p, stateBlockWithXml ("<quillbeckstate zoomed=\"1\"/>"));
    EXPECT_TRUE (p.zoomed.load());
}

TEST (State, RejectedBlocksChangeNothing)
{
    ProcessorHarness h;
    h.setParameter ("noteIdx", 20.0f);
    h.processor.zoomed = true;
    h.processor.recordLimit = RecordLimit::protracker;
    const auto before = stateOf (h.processor);

    const auto valid = stateBlockWithXml ("<QuillbeckState zoomed=\"0\" recLimit=\"2\"><PARAM id=\"noteIdx\" value=\"1\"/></QuillbeckState>");
    auto withLength = [&] (int32_t length) {
        auto block = valid;
        auto* bytes = static_cast<uint8_t*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (uint8_t) ((uint32_t) length >> (8 * i));
        return block;
    };

    std::vector<std::pair<const char*, juce::MemoryBlock>> rejected;
    rejected.emplace_back ("empty", juce::MemoryBlock());
    rejected.emplace_back ("header only", juce::MemoryBlock (valid.getData(), 8));
    auto wrongMagic = valid;
    static_cast<uint8_t*> (wrongMagic.getData())[0] ^= 0xFF;
    rejected.emplace_back ("wrong magic", wrongMagic);
    rejected.emplace_back ("length 0", withLength (0));
    rejected.emplace_back ("negative length", withLength (-5));
    rejected.emplace_back ("unclosed element", stateBlockWithXml ("<QuillbeckState zoomed=\"1\"><PARAM id=\"noteIdx\"/>"));
    rejected.emplace_back ("unmatched quotes", stateBlockWithXml ("<QuillbeckState zoomed=\"1/>"));
    rejected.emplace_back ("bad attribute", stateBlockWithXml ("<QuillbeckState zoomed/>"));
    rejected.emplace_back ("other root", stateBlockWithXml ("<OtherState zoomed=\"1\" recLimit=\"2\"/>"));
    rejected.emplace_back ("not xml", stateBlockWithXml ("zoomed=1"));
    rejected.emplace_back ("truncated to the first tag", juce::MemoryBlock (valid.getData(), 20));

    for (const auto& [label, block] : rejected)
    {
        SCOPED_TRACE (label);
        h.processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (stateOf (h.processor), before);
    }

    // A length past the end reads what is there: this one is complete, so it is accepted.
    restore (h.processor, withLength (100000));
    EXPECT_FALSE (h.processor.zoomed.load());
    EXPECT_EQ (h.processor.recordLimit.load(), RecordLimit::octamed);
}

TEST (State, RestoringDoesNotTouchTheTransportOrTheRecording)
{
    ProcessorHarness h;
    h.makeRecording (300);
    h.processor.startMonitoring();
    QuillbeckAudioProcessor other;
    restore (h.processor, stateOf (other));
    EXPECT_EQ (h.processor.transportMode.load(), TransportMode::monitoring);
    EXPECT_EQ (h.processor.recordedSample.size(), 300);
}

TEST (State, TheProtrackerSafeOptionIsStoredLastOnlyWhenOnAndReadSafely)
{
    QuillbeckAudioProcessor fresh;
    EXPECT_FALSE (stateXmlTextOf (fresh).contains ("ptSafe"));

    QuillbeckAudioProcessor source;
    source.preRollMs = 250;
    source.ptSafe = true;
    EXPECT_TRUE (stateXmlTextOf (source).contains ("preRollMs=\"250\" ptSafe=\"1\">")) << stateXmlTextOf (source);

    juce::MemoryBlock block;
    source.getStateInformation (block);
    QuillbeckAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (restored.ptSafe.load());

    for (const char* bad : { "2", "true", "", "-1" })
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("ptSafe", bad);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        restored.ptSafe = true;
        restored.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_FALSE (restored.ptSafe.load()) << bad;
    }

    // An older block brings the default back.
    juce::MemoryBlock old;
    fresh.getStateInformation (old);
    restored.ptSafe = true;
    restored.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_FALSE (restored.ptSafe.load());
}
