/*
 * Stores a processor's state in a block, restores it into the same or another processor and checks
 * what came through. A block is a four-byte magic number, a little-endian text length, the XML
 * text and a closing zero; the panel's settings are attributes of the root and the parameters are
 * PARAM elements. The tests either compare whole blocks byte for byte or hand in XML of their own
 * through stateBlockWithXml. Settings are moved away from the expected result before a restore, so
 * a value that was merely left alone cannot pass for one that was read.
 */
#include "amiga/ChipMemory.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

TEST (State, FreshBlockLayout)
{
    QuillbeckAudioProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    // These four bytes spell "VC2!", the magic number.
    EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 4), (std::vector<uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    const uint32_t length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The 9 are 4 bytes of magic number, 4 of length and the closing zero, which the length does
    // not count.
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8), length);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
    // The closing bracket right after recLimit matters: these three settings are written even at
    // their defaults, and no other setting may appear in a fresh block.
    EXPECT_TRUE (text.contains ("<QuillbeckState zoomed=\"0\" monitor=\"0\" recLimit=\"1\">"));
    for (const char* param : { "<PARAM id=\"noteIdx\" value=\"12.0\"/>", "<PARAM id=\"palMode\" value=\"1.0\"/>",
                               "<PARAM id=\"micGain\" value=\"0.0\"/>", "<PARAM id=\"outGain\" value=\"0.0\"/>" })
        EXPECT_TRUE (text.contains (param)) << param << " in " << text;
}

TEST (State, RoundTripRestoresParametersAndPanelSettings)
{
    ProcessorHarness source;
    // Each value differs from its default, so a setting that was not restored is noticed.
    source.setParameter ("noteIdx", 27.0f);
    source.setParameter ("palMode", 0.0f);
    source.setParameter ("micGain", 12.5f);
    source.setParameter ("outGain", -3.2f);
    source.processor.settings().set (Setting::zoomed, true);
    source.processor.settings().set (Setting::monitor, true);
    source.processor.settings().set (Setting::recordLimit, RecordLimit::octamed);
    source.makeRecording (500);
    const auto block = stateOf (source.processor);

    ProcessorHarness target;
    restore (target.processor, block);
    EXPECT_FLOAT_EQ (target.rawParameter ("noteIdx"), 27.0f);
    EXPECT_FLOAT_EQ (target.rawParameter ("palMode"), 0.0f);
    // The gains get a small tolerance for rounding on their way through the block.
    EXPECT_NEAR (target.rawParameter ("micGain"), 12.5f, 1e-5);
    EXPECT_NEAR (target.rawParameter ("outGain"), -3.2f, 1e-5);
    EXPECT_TRUE (target.processor.settings().isOn (Setting::zoomed));
    EXPECT_TRUE (target.processor.settings().isOn (Setting::monitor));
    EXPECT_EQ (target.processor.settings().integer (Setting::recordLimit), RecordLimit::octamed);
    // The take comes along (its own tests are the take-state ones).
    ASSERT_EQ (target.processor.engine().getTake().size(), 500);
    EXPECT_TRUE (std::equal (target.processor.engine().getTake().begin(), target.processor.engine().getTake().end(),
                             source.processor.engine().getTake().begin()));
    // The stored monitoring switch is on, so the restored processor monitors (it never records
    // or plays because of a restore).
    EXPECT_EQ (target.processor.engine().getMode(), TransportMode::monitoring);
    EXPECT_FALSE (target.processor.engine().isPlaying());
    // Storing what was just restored must give the same bytes, or a project would change each time
    // it is opened and saved.
    EXPECT_EQ (stateOf (target.processor), block);

    // Feeding a processor its own block changes nothing.
    restore (source.processor, block);
    EXPECT_EQ (stateOf (source.processor), block);
    EXPECT_EQ (source.processor.engine().getTake().size(), 500);
}

struct AttributeCase
{
    const char* label;
    // Pasted as it stands into the root element's opening tag, so an empty text means that the
    // attributes are missing.
    const char* rootAttributes;
    bool zoomed;
    bool monitor;
    int recLimit;
};

TEST (State, AttributesAreReadAsDecimalIntegers)
{
    // Reading takes a leading whole number and ignores what follows: " 1abc" gives 1 and "true"
    // gives 0. A flag is on only for exactly 1, so 2 is off, while recLimit keeps whatever number
    // was read, even -3.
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
        // All three start away from their defaults, so the case without attributes shows that a
        // missing one is reset and not skipped.
        p.settings().set (Setting::zoomed, true);
        p.settings().set (Setting::monitor, true);
        p.settings().set (Setting::recordLimit, 2);
        restore (p, stateBlockWithXml (juce::String ("<?xml version=\"1.0\"?><QuillbeckState ") + c.rootAttributes
                                  + "><PARAM id=\"noteIdx\" value=\"3\"/></QuillbeckState>"));
        EXPECT_EQ (p.settings().isOn (Setting::zoomed), c.zoomed);
        EXPECT_EQ (p.settings().isOn (Setting::monitor), c.monitor);
        EXPECT_EQ (p.settings().integer (Setting::recordLimit), c.recLimit);
        EXPECT_FLOAT_EQ (p.parameterTree().getRawParameterValue ("noteIdx")->load(), 3.0f);
    }
}

TEST (State, RootTagIsMatchedIgnoringCase)
{
    QuillbeckAudioProcessor p;
    restore (p, stateBlockWithXml ("<quillbeckstate zoomed=\"1\"/>"));
    EXPECT_TRUE (p.settings().isOn (Setting::zoomed));
}

TEST (State, RejectedBlocksChangeNothing)
{
    ProcessorHarness h;
    h.setParameter ("noteIdx", 20.0f);
    h.processor.settings().set (Setting::zoomed, true);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::protracker);
    const auto before = stateOf (h.processor);

    // Its zoomed, recLimit and note all differ from the processor's, so a damaged copy that was
    // applied even in part would change the state.
    const auto valid = stateBlockWithXml ("<QuillbeckState zoomed=\"0\" recLimit=\"2\"><PARAM id=\"noteIdx\" value=\"1\"/></QuillbeckState>");
    // Gives a copy with only bytes 4 to 7 replaced, the length in little-endian order; the text
    // behind them stays whole.
    auto withLength = [&] (int32_t length) {
        auto block = valid;
        auto* bytes = static_cast<uint8_t*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (uint8_t) ((uint32_t) length >> (8 * i));
        return block;
    };

    std::vector<std::pair<const char*, juce::MemoryBlock>> rejected;
    rejected.emplace_back ("empty", juce::MemoryBlock());
    // The header announces a text, but no byte of it follows.
    rejected.emplace_back ("header only", juce::MemoryBlock (valid.getData(), 8));
    auto wrongMagic = valid;
    static_cast<uint8_t*> (wrongMagic.getData())[0] ^= 0xFF;
    rejected.emplace_back ("wrong magic", wrongMagic);
    rejected.emplace_back ("length 0", withLength (0));
    rejected.emplace_back ("negative length", withLength (-5));
    // Here and in the next two the root has the right name but the XML is malformed. Nothing read
    // before the error may be applied.
    rejected.emplace_back ("unclosed element", stateBlockWithXml ("<QuillbeckState zoomed=\"1\"><PARAM id=\"noteIdx\"/>"));
    rejected.emplace_back ("unmatched quotes", stateBlockWithXml ("<QuillbeckState zoomed=\"1/>"));
    rejected.emplace_back ("bad attribute", stateBlockWithXml ("<QuillbeckState zoomed/>"));
    // Well-formed XML with known attributes: the root's name alone has to cause the rejection.
    rejected.emplace_back ("other root", stateBlockWithXml ("<OtherState zoomed=\"1\" recLimit=\"2\"/>"));
    rejected.emplace_back ("not xml", stateBlockWithXml ("zoomed=1"));
    // 20 bytes are the header and 12 characters of text, "<QuillbeckSt", so the block ends inside
    // the root's name while its length still promises the rest.
    rejected.emplace_back ("truncated to the first tag", juce::MemoryBlock (valid.getData(), 20));

    // One processor goes through all the cases, because each of them has to leave it as it was.
    for (const auto& [label, block] : rejected)
    {
        SCOPED_TRACE (label);
        h.processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (stateOf (h.processor), before);
    }

    // A length past the end reads what is there: this one is complete, so it is accepted.
    restore (h.processor, withLength (100000));
    EXPECT_FALSE (h.processor.settings().isOn (Setting::zoomed));
    EXPECT_EQ (h.processor.settings().integer (Setting::recordLimit), RecordLimit::octamed);
}

TEST (State, AStateWithoutATakeLeavesTheTransportAndKeepsTheTakeInTheHistory)
{
    ProcessorHarness h;
    h.makeRecording (300);
    h.processor.startMonitoring();
    QuillbeckAudioProcessor other;
    restore (h.processor, stateOf (other));
    // The other state has its monitor switch off, yet monitoring that is already running goes on.
    EXPECT_EQ (h.processor.engine().getMode(), TransportMode::monitoring);
    // The state says there is no take; the one there was is a step back, as after CLEAR.
    EXPECT_TRUE (h.processor.engine().getTake().empty());
    ASSERT_TRUE (h.processor.session().stepTake (-1));
    EXPECT_EQ (h.processor.engine().getTake().size(), 300);
}

TEST (State, TheProtrackerSafeOptionIsStoredLastOnlyWhenOnAndReadSafely)
{
    QuillbeckAudioProcessor fresh;
    // At its default the option is left out, so such a block looks the same as one stored without
    // it.
    EXPECT_FALSE (stateXmlTextOf (fresh).contains ("ptSafe"));

    QuillbeckAudioProcessor source;
    source.settings().set (Setting::preRollMs, 250);
    source.settings().set (Setting::ptSafe, true);
    // The bracket after ptSafe shows that it is the last attribute, after a pre-roll that also
    // differs from its default.
    EXPECT_TRUE (stateXmlTextOf (source).contains ("preRollMs=\"250\" ptSafe=\"1\">")) << stateXmlTextOf (source);

    juce::MemoryBlock block;
    source.getStateInformation (block);
    QuillbeckAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (restored.settings().isOn (Setting::ptSafe));

    // Only a value read as 1 switches the option on. "true" and the empty text hold no number, and
    // 2 and -1 are other numbers.
    for (const char* bad : { "2", "true", "", "-1" })
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("ptSafe", bad);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        // Switched on before each restore, so finding it off proves that the bad value was read as
        // off.
        restored.settings().set (Setting::ptSafe, true);
        restored.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_FALSE (restored.settings().isOn (Setting::ptSafe)) << bad;
    }

    // An older block brings the default back.
    juce::MemoryBlock old;
    // This block has no ptSafe attribute, and its absence must reset the option and not leave it
    // on.
    fresh.getStateInformation (old);
    restored.settings().set (Setting::ptSafe, true);
    restored.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_FALSE (restored.settings().isOn (Setting::ptSafe));
}

// A user reopens a project, changes a setting and saves: the stored block must say what the
// processor has now, whichever way the setting went.
TEST (State, ASettingChangedAfterARestoreIsStoredAsItIsNow)
{
    struct SettingCase
    {
        Setting setting;
        double changed; // a value other than the default
    };
    // Each changed value must be one the setting keeps exactly as given, since it is compared
    // without tolerance after the restore.
    const SettingCase cases[] = {
        { Setting::zoomed, 1 },     { Setting::monitor, 1 },       { Setting::recordLimit, RecordLimit::octamed },
        { Setting::amigaModel, 2 }, { Setting::ledFilter, 1 },     { Setting::trigger, 1 },
        { Setting::triggerLevel, -12 }, { Setting::preRollMs, 300 }, { Setting::ptSafe, 1 },
        { Setting::saveWav, 1 },       { Setting::midiBaseNote, 36 }, { Setting::trimLevel, -30 },
        { Setting::fadeMs, 250 },      { Setting::crossfadeMs, 40 },  { Setting::sampling, (double) Sampling::clean },
        { Setting::dither, 1 },        { Setting::chipMemory, ChipMemory::a1200 }, { Setting::kitSlots, 1 },
    };
    // A new setting stops the build here until it gets a case. Only the number is checked, so each
    // setting has to be listed once.
    static_assert (std::size (cases) == (size_t) Setting::count, "one case per setting");

    QuillbeckAudioProcessor fresh;
    const auto defaultBlock = stateOf (fresh);

    for (const auto& c : cases)
    {
        const auto& declaration = declarationOf (c.setting);
        SCOPED_TRACE (declaration.attribute);

        QuillbeckAudioProcessor changedSource;
        changedSource.settings().set (c.setting, c.changed);
        const auto changedBlock = stateOf (changedSource);

        // Restored changed, switched back to the default, stored: the block is a default one.
        QuillbeckAudioProcessor reopened;
        restore (reopened, changedBlock);
        EXPECT_EQ (reopened.settings().get (c.setting), c.changed);
        reopened.settings().set (c.setting, declaration.defaultValue);
        // An attribute left over from the restored block would make the two differ: ptSafe
        // switched from 1 back to 0 must vanish from the text again.
        EXPECT_EQ (stateOf (reopened), defaultBlock) << stateXmlTextOf (reopened);

        QuillbeckAudioProcessor reopenedAgain;
        // Starts from the changed value, so the default found after the restore can only come from
        // the block.
        reopenedAgain.settings().set (c.setting, c.changed);
        restore (reopenedAgain, stateOf (reopened));
        EXPECT_EQ (reopenedAgain.settings().get (c.setting), declaration.defaultValue);

        // And the other way: restored at the default, changed, stored, restored.
        QuillbeckAudioProcessor fromDefault;
        restore (fromDefault, defaultBlock);
        fromDefault.settings().set (c.setting, c.changed);
        // The way to a value must not show: a restore followed by a change gives the same bytes,
        // in the same attribute order, as the change alone.
        EXPECT_EQ (stateOf (fromDefault), changedBlock) << stateXmlTextOf (fromDefault);
        QuillbeckAudioProcessor last;
        restore (last, stateOf (fromDefault));
        EXPECT_EQ (last.settings().get (c.setting), c.changed);
    }
}

TEST (State, AttributesNoSettingDeclaresAreKeptBeforeTheSettings)
{
    // A block from a newer version: its own setting survives a round through this one.
    QuillbeckAudioProcessor p;
    // The unknown attribute stands between two known ones here, and comes out in front of all the
    // settings.
    restore (p, stateBlockWithXml ("<?xml version=\"1.0\"?><QuillbeckState zoomed=\"1\" futureSetting=\"5\" "
                                   "recLimit=\"0\"><PARAM id=\"noteIdx\" value=\"3.0\"/></QuillbeckState>"));
    // The change shows that the settings are written as they are now, while the unknown attribute
    // beside them is carried over.
    p.settings().set (Setting::zoomed, false);
    EXPECT_TRUE (stateXmlTextOf (p).contains ("<QuillbeckState futureSetting=\"5\" zoomed=\"0\" monitor=\"0\" recLimit=\"0\">"))
        << stateXmlTextOf (p);
}

TEST (State, SettingsSetFromAnywhereAreBroughtIntoTheirForm)
{
    struct NormaliseCase
    {
        const char* label;
        Setting setting;
        double value, expected;
    };
    // NaN compares false with everything, so clamping by comparison alone may let it through. A
    // flag and a level are both tried with it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each setting has its own rule. 2.7 as a limit is cut to 2, 1.5 as a model is no model and
    // gives 0, and 99.5 as a pre-roll is rounded to 100. 612.4 is held to 500, and -12.3 becomes
    // the nearest float, which differs slightly from the double.
    const NormaliseCase cases[] = {
        { "flag from any non-zero", Setting::ledFilter, 3, 1 },
        { "flag from NaN is off", Setting::ptSafe, nan, 0 },
        { "limit out of range kept", Setting::recordLimit, 7, 7 },
        { "limit truncated to a whole number", Setting::recordLimit, 2.7, 2 },
        { "unknown model is off", Setting::amigaModel, 5, 0 },
        { "fractional model is off", Setting::amigaModel, 1.5, 0 },
        { "level clamped below", Setting::triggerLevel, -200, -60 },
        { "level clamped above", Setting::triggerLevel, 3, 0 },
        { "level to single precision", Setting::triggerLevel, -12.3, (double) -12.3f },
        { "level NaN gives the default", Setting::triggerLevel, nan, -30 },
        { "pre-roll clamped and rounded", Setting::preRollMs, 612.4, 500 },
        { "pre-roll rounded", Setting::preRollMs, 99.5, 100 },
    };
    for (const auto& c : cases)
    {
        Settings settings;
        settings.set (c.setting, c.value);
        // The comparison is exact, so a level kept in double precision would fail the single
        // precision case.
        EXPECT_EQ (settings.get (c.setting), c.expected) << c.label;
    }
}
