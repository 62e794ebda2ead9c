// QUILLBECK's panel inside a host's window under Xvfb, clicked with xdotool as a musician clicks
// it while the host's audio runs: monitoring, host automation while monitoring, the tracker
// limit and the double size, and all of it through the host's saved state into a fresh instance.
// The audio is then checked sample by sample against the 8-bit staircase the Amiga would play.

#include "HostSupport.h"
#include "ProcessCallCost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace HostSupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The Amiga plays a sample at clock / period, in single precision.
constexpr float palRateC2 = 3546895.0f / 428.0f;
constexpr float ntscRateB3 = 3579545.0f / 113.0f;

// Where a musician clicks on the panel, in its own pixels at normal size.
const juce::Point<int> monitorButton { 99, 207 };
const juce::Point<int> recordButton { 179, 207 };
const juce::Point<int> protrackerButton { 133, 116 };
const juce::Point<int> doubleSizeButton { 541, 220 };

/** The host's window around the plug-in's editor; follows the editor when it changes size. */
class HostWindow final : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        addAndMakeVisible (editor);
        setBounds (40, 40, editor.getWidth(), editor.getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    void childBoundsChanged (juce::Component*) override { setSize (editor.getWidth(), editor.getHeight()); }

private:
    juce::AudioProcessorEditor& editor;
};

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A real pointer click through the X server, at a panel position shown at the given scale. */
void clickPanel (juce::Component& hostedEditor, juce::Point<int> panelPosition, int scale = 1)
{
    const auto target = hostedEditor.getScreenPosition() + panelPosition * scale;
    const auto command = "xdotool mousemove " + std::to_string (target.x) + " " + std::to_string (target.y) + " click 1";
    ASSERT_EQ (std::system (command.c_str()), 0) << command;
    pumpMessages (300);
}

/** The host's audio thread: blocks of a sine through the plug-in until stopped. */
class HostAudio
{
public:
    explicit HostAudio (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}
    ~HostAudio() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    long blocks() const { return processed.load(); }
    long badSamples() const { return nonFinite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (long b = 0; running.load(); ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.5f * (float) std::sin ((double) (b * blockSize + i) * 0.05));
            plugin.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        nonFinite.fetch_add (1);
            processed.fetch_add (1);
        }
    }

    juce::AudioProcessor& plugin;
    std::atomic<bool> running { true };
    std::atomic<long> processed { 0 }, nonFinite { 0 };
    std::thread thread;
};

/** The same sine in both channels, and what came out of the left (the right must equal it). */
struct Take
{
    std::vector<float> input, output;
    bool channelsEqual = true;
};

class SineSource
{
public:
    /** Runs blocks through the plug-in on this thread, each call counted in cost. */
    Take process (juce::AudioPluginInstance& plugin, int blocks, int samplesPerBlock, CallCost& cost)
    {
        Take take;
        juce::AudioBuffer<float> buffer (2, samplesPerBlock);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < samplesPerBlock; ++i)
            {
                const auto v = 0.9f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * (double) n++ / sampleRate);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
                take.input.push_back (v);
            }
            processCounted (plugin, buffer, cost);
            for (int i = 0; i < samplesPerBlock; ++i)
            {
                take.output.push_back (buffer.getSample (0, i));
                take.channelsEqual = take.channelsEqual && buffer.getSample (1, i) == buffer.getSample (0, i);
            }
        }
        return take;
    }

private:
    long long n = 0;
};

/** The level of the signed byte a sample quantises to: clipped, times 127, ties to even. */
float eightBitLevel (float x)
{
    const float clipped = std::clamp (x, -1.0f, 1.0f);
    return (float) (int) std::nearbyint (clipped * 127.0f) / 127.0f;
}

/** Success when the output is the input quantised to 8 bits and held at the rate: every sample
    is the level of the input where a hold phase advancing rate / sampleRate per sample last
    wrapped. The phase at the start is unknown (it runs on from earlier blocks), so every phase
    that gives a different pattern of wraps over this stretch is tried. */
testing::AssertionResult isHeldStaircase (const Take& take, float rate, float gain)
{
    if (! take.channelsEqual)
        return testing::AssertionFailure() << "the two output channels differ";

    const double step = (double) rate / sampleRate;
    const auto& in = take.input;
    const auto& out = take.output;

    std::vector<double> cuts { 0.0, 1.0 };
    for (size_t i = 0; i < out.size(); ++i)
        cuts.push_back (1.0 - std::fmod ((double) (i + 1) * step, 1.0));
    std::sort (cuts.begin(), cuts.end());

    size_t bestMatch = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
    {
        if (cuts[k + 1] - cuts[k] < 1e-12)
            continue;
        double phase = 0.5 * (cuts[k] + cuts[k + 1]);
        bool wrapped = false;
        float held = 0.0f;
        size_t i = 0, changes = 0;
        for (; i < out.size(); ++i)
        {
            phase += step;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                held = eightBitLevel (in[i]) * gain;
                wrapped = true;
            }
            if (out[i] != (wrapped ? held : out[0]))
                break;
            changes += (i > 0 && out[i] != out[i - 1]) ? 1 : 0;
        }
        if (i == out.size())
        {
            // A rate that only fits because the level hardly changed proves nothing.
            if ((double) changes < 0.5 * step * (double) out.size())
                return testing::AssertionFailure() << "only " << changes << " changes in " << out.size() << " samples";
            return testing::AssertionSuccess() << changes << " held steps";
        }
        bestMatch = std::max (bestMatch, i);
    }
    return testing::AssertionFailure() << "no hold phase at " << rate << " Hz explains the output; the best fits "
                                       << bestMatch << " of " << out.size() << " samples (output there "
                                       << out[bestMatch] << ", input " << in[bestMatch] << ")";
}

/** The plug-in's own state block inside what the host saved, which both of JUCE's hostings
    keep in JUCE's own base-64 form: VST3 as the component state of an XML document (itself in
    JUCE's binary XML block: 8 bytes of magic and length, then the text), LV2 as the state string
    of a preset. */
juce::String pluginStateInside (const juce::MemoryBlock& hostState, const std::string& format)
{
    const auto* bytes = static_cast<const char*> (hostState.getData());
    const auto skip = format == "LV2" ? 0 : 8;
    const auto text = juce::String::createStringFromData (bytes + skip, juce::jmax (0, (int) hostState.getSize() - skip));
    const auto encoded = format == "LV2"
                             ? text.fromFirstOccurrenceOf (":StateString> \"", false, false).upToFirstOccurrenceOf ("\"", false, false)
                             : text.fromFirstOccurrenceOf ("<IComponent>", false, false).upToFirstOccurrenceOf ("</IComponent>", false, false);
    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (encoded) || block.getSize() < 9)
        return "(no plug-in state in " + text + ")";
    return juce::String::createStringFromData (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 8);
}

float gainOfNormalised (float normalised) { return std::pow (10.0f, (-64.0f + 128.0f * normalised) / 20.0f); }

class HostedPanel : public testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P (HostedPanel, AMonitoringSessionClickedInThePanelLivesOnInTheHostsState)
{
    const bool lv2 = GetParam() == "LV2";
    const auto baseline = emptyProbeCost (GetParam(), sampleRate, blockSize, 64);
    ASSERT_EQ (baseline.blocks, 64) << "the empty plug-in did not load";
    std::cout << "[ cost     ] empty plug-in in " << GetParam() << ": " << baseline.describe() << "\n";

    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);
    auto* note = parameterNamed (*plugin, "Note Index");
    auto* pal = parameterNamed (*plugin, "PAL Mode");
    auto* inGain = parameterNamed (*plugin, "Input Gain");
    auto* outGain = parameterNamed (*plugin, "Output Gain");
    ASSERT_TRUE (note != nullptr && pal != nullptr && inGain != nullptr && outGain != nullptr);

    SineSource sine;
    // Blocks that follow a parameter change also carry JUCE's own parameter bookkeeping (its
    // listener locks), which the empty plug-in has no parameters to show; they are kept apart.
    CallCost steadyCost, automationCost;
    juce::MemoryBlock saved;
    {
        HostAudio audio (*plugin);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        pumpMessages (600);
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (600, 231));

        clickPanel (*editor, monitorButton);
        audio.stop(); // from here on the blocks run on this thread, one by one
        EXPECT_GT (audio.blocks(), 0);
        EXPECT_EQ (audio.badSamples(), 0);

        // Monitoring at the default note, C2 on the PAL clock.
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 8, blockSize, steadyCost), palRateC2, 1.0f));

        // The host moves note and clock: the very next block follows them.
        note->setValueNotifyingHost (1.0f);
        pal->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 4, blockSize, automationCost), ntscRateB3, 1.0f));

        // Every parameter automated between blocks: the output stays finite and within the
        // output gain of its block (one 0.1 dB step of rounding allowed).
        std::mt19937 random (11);
        std::uniform_real_distribution<float> anywhere (0.0f, 1.0f);
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int block = 0; block < 300; ++block)
        {
            const float outNormalised = anywhere (random);
            note->setValueNotifyingHost (anywhere (random));
            pal->setValueNotifyingHost ((float) (random() % 2));
            inGain->setValueNotifyingHost (anywhere (random));
            outGain->setValueNotifyingHost (outNormalised);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 4.0f * (float) std::sin ((block * blockSize + i) * 0.05));
            processCounted (*plugin, buffer, automationCost);
            const float bound = gainOfNormalised (outNormalised) * std::pow (10.0f, 0.1f / 20.0f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    const float v = buffer.getSample (c, i);
                    ASSERT_TRUE (std::isfinite (v)) << "block " << block;
                    ASSERT_LE (std::abs (v), bound) << "block " << block << ", output gain " << outNormalised;
                }
        }

        note->setValueNotifyingHost (1.0f);
        pal->setValueNotifyingHost (0.0f);
        inGain->setValueNotifyingHost (0.5f);
        outGain->setValueNotifyingHost (0.5f);
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 4, blockSize, automationCost), ntscRateB3, 1.0f));

        // The tracker limit and the double size, clicked while the host's audio runs again.
        HostAudio moreAudio (*plugin);
        clickPanel (*editor, protrackerButton);
        clickPanel (*editor, doubleSizeButton);
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1200, 462));
        // JUCE 7.0.5's LV2 hosting keeps its holder window at the size the plug-in's view first
        // had, so a click on the doubled panel outside 600 x 231 never reaches the plug-in there
        // (the same holds for the taller sample view). The LV2 tools check clicks the double
        // size off and on again in jalv instead.
        if (! lv2)
        {
            clickPanel (*editor, doubleSizeButton, 2);
            EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (600, 231));
            clickPanel (*editor, doubleSizeButton);
            EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1200, 462));
        }
        moreAudio.stop();
        EXPECT_EQ (moreAudio.badSamples(), 0);

        saved = stateOf (*plugin);
        editor.reset();
    }

    // The plug-in's own state inside the host's: the three switches as they were clicked.
    const auto inner = pluginStateInside (saved, GetParam());
    EXPECT_TRUE (inner.contains ("zoomed=\"1\" monitor=\"1\" recLimit=\"0\"")) << inner;

    // A fresh instance, as when the project is opened again.
    auto fresh = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    runOneBlock (*fresh);
    EXPECT_NEAR (parameterNamed (*fresh, "Note Index")->getValue(), 1.0f, 1e-6);
    EXPECT_NEAR (parameterNamed (*fresh, "PAL Mode")->getValue(), 0.0f, 1e-6);
    EXPECT_EQ (stateOf (*fresh), saved);
    {
        HostAudio audio (*fresh);
        std::unique_ptr<juce::AudioProcessorEditor> editor (fresh->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        pumpMessages (600);
        // The panel opens at double size, and monitoring is on again.
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1200, 462));
        audio.stop();
        EXPECT_TRUE (isHeldStaircase (sine.process (*fresh, 4, blockSize, steadyCost), ntscRateB3, 1.0f));

        // Recording stops at the restored PROTRACKER limit of 131070 bytes (OKTALYZER, the
        // default, would stop 510 bytes, about 770 samples, earlier). Blocks of 64 samples show
        // where: the block after the stop passes the input through unchanged. (RECORD on the
        // doubled panel lies outside what JUCE's LV2 hosting shows; see above.)
        if (! lv2)
        {
            clickPanel (*editor, recordButton, 2);
            const int recordBlock = 64;
            long long samples = 0, passThroughAt = -1;
            while (samples < 400000 && passThroughAt < 0)
            {
                const auto take = sine.process (*fresh, 1, recordBlock, steadyCost);
                if (take.output == take.input)
                    passThroughAt = samples;
                samples += recordBlock;
            }
            const double step = (double) ntscRateB3 / sampleRate;
            const auto lastByteAt = (long long) std::ceil (131070.0 / step);
            EXPECT_GE (passThroughAt, lastByteAt - 2);
            EXPECT_LT (passThroughAt, lastByteAt + 2 + recordBlock);
            std::cout << "[ limit    ] " << GetParam() << ": the 131070th byte at sample " << lastByteAt
                      << ", input passed through from sample " << passThroughAt << "\n";
        }
        editor.reset();
    }
    EXPECT_EQ (stateOf (*fresh), saved);

    // JUCE's wrapper costs what it costs; QUILLBECK adds no allocation of its own, and no lock
    // where no parameter changed.
    std::cout << "[ cost     ] QUILLBECK in " << GetParam() << ", steady: " << steadyCost.describe() << "\n"
              << "[ cost     ] QUILLBECK in " << GetParam() << ", automated: " << automationCost.describe() << "\n";
    if (! callCostsCounted)
    {
        std::cout << "[ cost     ] not counted in this sanitizer build\n";
        return;
    }
    EXPECT_LE (steadyCost.mostAllocationsInABlock, baseline.fewestAllocationsInABlock);
    EXPECT_LE (steadyCost.mostLocksInABlock, baseline.fewestLocksInABlock);
    EXPECT_LE (automationCost.mostAllocationsInABlock, baseline.fewestAllocationsInABlock);
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPanel, testing::Values (std::string ("VST3"), std::string ("LV2")),
                          [] (const testing::TestParamInfo<std::string>& info) { return info.param; });

