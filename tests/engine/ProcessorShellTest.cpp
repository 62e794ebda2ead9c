/*
 * Checks what a host sees of the processor: its name, buses, program, parameters and editor size,
 * together with the engine and settings a new instance starts with. Tests on a bare
 * QuillbeckAudioProcessor look at it before playback has been prepared, while those that run audio
 * use ProcessorHarness. The parameter test depends on order, because each row is matched with the
 * parameter at the same index.
 */
#include "support/EngineProbe.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, FreshProcessorIdentity)
{
    QuillbeckAudioProcessor p;
    EXPECT_EQ (p.getName(), "QUILLBECK");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default"); // hosts list the factory preset by this name
    EXPECT_TRUE (p.hasEditor());

    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.getBus (true, 0)->isEnabled());
    EXPECT_TRUE (p.getBus (false, 0)->isEnabled());
}

// Before preparation the storage for the take is already reserved, at least 1048576 bytes, but the
// capture buffer still has a capacity of 0. The tuning starts as note 12 on the PAL clock, which
// are also the parameter defaults.
TEST (ProcessorShell, FreshProcessorEngineState)
{
    QuillbeckAudioProcessor p;
    EXPECT_EQ (p.engine().getMode(), TransportMode::idle);
    EXPECT_EQ (p.settings().integer (Setting::recordLimit), RecordLimit::oktalyzer);
    EXPECT_TRUE (p.engine().getTake().empty());
    EXPECT_GE (p.engine().getTake().capacity(), 1048576);
    EXPECT_EQ (p.engine().getTakeTuning().note, 12);
    EXPECT_TRUE (p.engine().isTakePal());
    EXPECT_FALSE (p.settings().isOn (Setting::zoomed));
    EXPECT_FALSE (p.settings().isOn (Setting::monitor));
    EXPECT_EQ (EngineProbe::captureCapacity (p.engine()), 0);
    EXPECT_EQ (inspect (p).sampleRate(), 44100.0);
}

// One expected parameter, with limits and default in real units (decibels, note numbers), not in
// the host's 0 to 1.
struct ParameterRow
{
    const char* id;
    const char* name;
    float minimum, maximum, interval, defaultValue;
};

TEST (ProcessorShell, ParametersAsTheHostSeesThem)
{
    const ParameterRow rows[] = {
        { "noteIdx", "Note Index", 0.0f, 35.0f, 1.0f, 12.0f },
        { "palMode", "PAL Mode", 0.0f, 1.0f, 1.0f, 1.0f },
        { "micGain", "Input Gain", -64.0f, 64.0f, 0.1f, 0.0f },
        { "outGain", "Output Gain", -64.0f, 64.0f, 0.1f, 0.0f },
        // Appended after the first four: hosts' automation of those keeps its indices.
        { "fineTune", "Fine Tune", -8.0f, 7.0f, 1.0f, 0.0f },
    };

    QuillbeckAudioProcessor p;
    const auto& all = p.getParameters();
    // An assertion, because the loop and the type checks below index the list up to 4.
    ASSERT_EQ (all.size(), 5);

    for (int i = 0; i < 5; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getVersionHint(), 0);
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_TRUE (ranged->getLabel().isEmpty());
        EXPECT_TRUE (ranged->isAutomatable());
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        // The interval listed for palMode is not compared; the type check below covers it as a
        // bool parameter.
        if (std::string (row.id) != "palMode")
        {
            EXPECT_FLOAT_EQ (range.interval, row.interval);
        }
        // The raw value is in real units, while getDefaultValue is normalised and must be
        // converted first. A gain of 0 dB between -64 and 64, for example, is stored as 0.5.
        EXPECT_FLOAT_EQ (p.parameterTree().getRawParameterValue (row.id)->load(), row.defaultValue);
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);
    }

    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (all[0]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (all[1]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (all[2]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (all[3]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (all[4]), nullptr);
}

TEST (ProcessorShell, GainsStopAtTheirLimitsAndZeroDecibelsIsUnity)
{
    ProcessorHarness h;
    h.setParameter ("micGain", 200.0f);
    h.setParameter ("outGain", -200.0f);
    EXPECT_FLOAT_EQ (h.rawParameter ("micGain"), 64.0f);
    EXPECT_FLOAT_EQ (h.rawParameter ("outGain"), -64.0f);

    // At 0 dB both factors are exactly 1: a held value of 127/127 comes out as exactly 1.0.
    h.setParameter ("micGain", 0.0f);
    h.setParameter ("outGain", 0.0f);
    h.processor.startMonitoring();
    // At the default note the hold takes its first value at the sixth sample, so sample 15 is well
    // past it.
    const auto out = h.run (std::vector<float> (16, 1.0f));
    EXPECT_EQ (out.getSample (0, 15), 1.0f);
}

// Releasing must not free the buffers, so that a block processed afterwards without a new
// preparation still works.
TEST (ProcessorShell, ReleaseResourcesKeepsBuffers)
{
    ProcessorHarness h;
    h.processor.releaseResources();
    EXPECT_EQ (inspect (h.processor).blockBufferSize(), 1024u);
    EXPECT_NE (inspect (h.processor).captureBytes(), nullptr);
    h.processor.startMonitoring();
    const auto out = h.run (std::vector<float> (512, 0.5f));
    // The hold gives back whole 127ths: 0.5 x 127 = 63.5 is held as 64, so the output is about
    // 0.504 and not the 0.5 that went in.
    EXPECT_NEAR (out.getSample (0, 511), 64.0f / 127.0f, 1e-7);
}

TEST (ProcessorShell, CreatesAnEditorOfThePanelSize)
{
    QuillbeckAudioProcessor p;
    // The caller owns the editor. It is declared after the processor and therefore destroyed
    // before it, the order JUCE requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 231);
}
