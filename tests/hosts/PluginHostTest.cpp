// QUILLBECK loaded the way a DAW loads it: from the built VST3 and LV2 bundles through JUCE's
// own plug-in hosting, without linking any of its code. Runs under xvfb-run.

#include "HostSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

using namespace HostSupport;

namespace
{
class HostedPlugin : public testing::TestWithParam<std::string>
{
};

/** What a host stores in its projects for a parameter: VST3 hosts keep the 31-bit hash of the
    plug-in's ID that JUCE's wrapper hands them, LV2 hosts the parameter's URI (which JUCE's LV2
    hosting marks with "des:", as a parameter designated by URI rather than by port). A changed
    ID silently breaks every saved automation lane. */
juce::String hostSideParameterID (const std::string& format, const char* pluginsOwnID)
{
    if (format == "VST3")
        return juce::String ((juce::uint32) (juce::String (pluginsOwnID).hashCode() & 0x7fffffff));
    return "des:" + juce::String (QUILLBECK_LV2_URI) + ":" + pluginsOwnID;
}
} // namespace

TEST_P (HostedPlugin, IdentityAsTheHostSeesIt)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr) << "the " << GetParam() << " bundle did not load";

    EXPECT_EQ (plugin->getName(), "QUILLBECK");
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi()); // MIDI notes play the take
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    // Texts are the plug-in's own (JUCE's defaults for each parameter kind).
    struct Row { const char* id; const char* name; float defaultNormalised; const char* defaultText; };
    const Row rows[] = {
        { "noteIdx", "Note Index", 12.0f / 35.0f, "12" },
        { "palMode", "PAL Mode", 1.0f, "On" },
        { "micGain", "Input Gain", 0.5f, "0.0" },
        { "outGain", "Output Gain", 0.5f, "0.0" },
        { "fineTune", "Fine Tune", 8.0f / 15.0f, "0" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* parameter = parameterNamed (*plugin, row.name);
        ASSERT_NE (parameter, nullptr);
        auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (parameter);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), hostSideParameterID (GetParam(), row.id));
        EXPECT_NEAR (parameter->getDefaultValue(), row.defaultNormalised, 1e-4);
        EXPECT_NEAR (parameter->getValue(), row.defaultNormalised, 1e-4);
        // VST3 shows the plug-in's own texts; LV2 hosts print the value themselves.
        const auto text = parameter->getText (parameter->getDefaultValue(), 32);
        if (GetParam() == "VST3" || juce::String (row.defaultText) == "On")
        {
            EXPECT_EQ (text, juce::String (row.defaultText));
        }
        else
            EXPECT_NEAR (text.getFloatValue(), juce::String (row.defaultText).getFloatValue(), 1e-4) << text;
    }
    // The ends of the gain ranges, as the plug-in itself prints them.
    auto* gain = parameterNamed (*plugin, "Input Gain");
    EXPECT_TRUE (gain->getText (0.0f, 32).startsWith ("-64")) << gain->getText (0.0f, 32);
    EXPECT_TRUE (gain->getText (1.0f, 32).startsWith ("64")) << gain->getText (1.0f, 32);
    auto* note = parameterNamed (*plugin, "Note Index");
    for (int k : { 0, 1, 13, 35 })
        EXPECT_EQ (note->getText ((float) k / 35.0f, 32).getIntValue(), k);

    // Hosts draw and automate the note as 36 steps and the finetune as 16 (VST3: step counts;
    // LV2: integers over their ranges) and the gains as continuous.
    EXPECT_TRUE (note->isDiscrete());
    EXPECT_EQ (note->getNumSteps(), 36);
    auto* fine = parameterNamed (*plugin, "Fine Tune");
    EXPECT_TRUE (fine->isDiscrete());
    EXPECT_EQ (fine->getNumSteps(), 16);
    for (int k : { -8, -1, 0, 3, 7 })
        EXPECT_EQ (fine->getText ((float) (k + 8) / 15.0f, 32).getIntValue(), k);
    EXPECT_FALSE (gain->isDiscrete());
    EXPECT_EQ (gain->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
}

TEST_P (HostedPlugin, IdlePassesTheInputAtEveryRateAndBlockSize)
{
    for (const auto& c : everyHostAudioSetting())
    {
        SCOPED_TRACE (GetParam() + " at " + c.describe());
        auto plugin = loadPlugin (GetParam(), c.rate, c.announced);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (c.rate, c.announced);

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, c.block);
        long long n = 0;
        for (int done = 0; done < 8192; done += c.block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < c.block; ++i)
                    buffer.setSample (ch, i, 0.5f * (float) std::sin ((double) (n + i) * (ch == 0 ? 0.021 : 0.013)));
            const juce::AudioBuffer<float> input (buffer);
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < c.block; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << ", sample " << n + i;
            n += c.block;
        }
        plugin->releaseResources();
    }
}

TEST_P (HostedPlugin, AutomationBetweenBlocksWhileIdle)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    auto* note = parameterNamed (*plugin, "Note Index");
    auto* pal = parameterNamed (*plugin, "PAL Mode");
    auto* inGain = parameterNamed (*plugin, "Input Gain");
    auto* outGain = parameterNamed (*plugin, "Output Gain");
    std::mt19937 random (5);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 400; ++block)
    {
        const float outNormalised = std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        note->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
        pal->setValueNotifyingHost ((float) (random() % 2));
        inGain->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
        outGain->setValueNotifyingHost (outNormalised);
        (void) outNormalised;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, 3.0f * (float) std::sin ((block * 256 + i) * 0.05));
        plugin->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
            {
                const float v = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (v));
                ASSERT_LE (std::abs (v), 3.0f) << "block " << block; // idle: the input, never more
            }
    }
}

TEST_P (HostedPlugin, StateThroughTheHost)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    parameterNamed (*plugin, "Note Index")->setValueNotifyingHost (27.0f / 35.0f);
    parameterNamed (*plugin, "PAL Mode")->setValueNotifyingHost (0.0f);
    parameterNamed (*plugin, "Output Gain")->setValueNotifyingHost (0.25f);
    runOneBlock (*plugin); // an LV2 plug-in hears of parameter changes while it runs
    const auto saved = stateOf (*plugin);

    auto fresh = loadPlugin (GetParam(), 48000.0, 512);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    runOneBlock (*fresh); // an LV2 plug-in reports restored values to its host while it runs
    EXPECT_NEAR (parameterNamed (*fresh, "Note Index")->getValue(), 27.0f / 35.0f, 1e-4);
    EXPECT_NEAR (parameterNamed (*fresh, "PAL Mode")->getValue(), 0.0f, 1e-4);
    EXPECT_NEAR (parameterNamed (*fresh, "Output Gain")->getValue(), 0.25f, 1e-4);
    EXPECT_EQ (stateOf (*fresh), saved);

    const char garbage[] = "VC2!\x05\x00\x00\x00<bad";
    fresh->setStateInformation (garbage, (int) sizeof (garbage));
    runOneBlock (*fresh);
    EXPECT_EQ (stateOf (*fresh), saved);
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPlugin, testing::Values (std::string ("VST3"), std::string ("LV2")),
                          [] (const testing::TestParamInfo<std::string>& caseInfo) { return caseInfo.param; });


TEST_P (HostedPlugin, EditorOpensAtPanelSizeAndSurvivesManyCyclesWhileAudioRuns)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (plugin->hasEditor());

    // The host's audio thread keeps calling the plug-in while its window opens and closes.
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 }, badSamples { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, 0.5f * (float) std::sin ((double) i * 0.1));
            plugin->processBlock (buffer, midi);
            for (int i = 0; i < 256; ++i)
                if (! (std::abs (buffer.getSample (0, i)) <= 1.0f))
                    badSamples.fetch_add (1);
            blocks.fetch_add (1);
        }
    });

    for (int cycle = 0; cycle < 200; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "cycle " << cycle;
        if (cycle == 0 || cycle == 199)
        {
            EXPECT_EQ (editor->getWidth(), 600) << "cycle " << cycle;
            EXPECT_EQ (editor->getHeight(), 231) << "cycle " << cycle;
        }
        editor->setVisible (true);
        editor.reset();
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (badSamples.load(), 0);
}
