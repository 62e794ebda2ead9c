// QUILLBECK's panel inside a host's window under Xvfb, clicked with xdotool as a musician clicks
// it while the host's audio runs: monitoring, host automation while monitoring, the tracker
// limit and the double size, and all of it through the host's saved state into a fresh instance.
// The audio is then checked sample by sample against the 8-bit staircase the Amiga would play.

#include "HeldStaircase.h"
#include "HostSupport.h"
#include "ProcessCallCost.h"
#include "amiga/AmigaRate.h"
#include "editor/PanelLayout.h"
#include "support/PlaybackModel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

using namespace HostSupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Where a musician clicks on the panel, in its own pixels at normal size: the centres of the
// panel's layout table (plain data; this program links none of the plug-in's code).
constexpr juce::Point<int> centreOf (const PanelPlace& place)
{
    return { place.centreX(), place.centreY() };
}
const juce::Point<int> monitorButton = centreOf (PanelLayout::monitor);
const juce::Point<int> recordButton = centreOf (PanelLayout::record);
const juce::Point<int> protrackerButton = centreOf (PanelLayout::protracker);
const juce::Point<int> doubleSizeButton = centreOf (PanelLayout::zoom);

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

/** The plug-in's own state block inside what the host saved, which both of JUCE's hostings
    keep in JUCE's own base-64 form: VST3 as the component state of an XML document (itself in
    JUCE's binary XML block: 8 bytes of magic and length, then the text), LV2 as the state string
    of a preset. */
juce::MemoryBlock pluginBlockInside (const juce::MemoryBlock& hostState, const std::string& format)
{
    const auto* bytes = static_cast<const char*> (hostState.getData());
    const auto skip = format == "LV2" ? 0 : 8;
    const auto text = juce::String::createStringFromData (bytes + skip, juce::jmax (0, (int) hostState.getSize() - skip));
    const auto encoded = format == "LV2"
                             ? text.fromFirstOccurrenceOf (":StateString> \"", false, false).upToFirstOccurrenceOf ("\"", false, false)
                             : text.fromFirstOccurrenceOf ("<IComponent>", false, false).upToFirstOccurrenceOf ("</IComponent>", false, false);
    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (encoded) || block.getSize() < 9)
        return {};
    return block;
}

/** The XML text of the plug-in's state block (its length field says where it ends: a take's
    block may follow it). */
juce::String pluginStateInside (const juce::MemoryBlock& hostState, const std::string& format)
{
    const auto block = pluginBlockInside (hostState, format);
    if (block.getSize() < 9)
        return "(no plug-in state in the host's)";
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    return juce::String::createStringFromData (bytes + 8, juce::jlimit (0, (int) block.getSize() - 8, length));
}

/** What follows the XML in the plug-in's state block: the take, when there is one. A VST3 block
    ends with what JUCE's VST3 wrapper appends itself (its private data and their magic word). */
juce::MemoryBlock takeBlockInside (const juce::MemoryBlock& hostState, const std::string& format)
{
    const auto block = pluginBlockInside (hostState, format);
    if (block.getSize() < 9)
        return {};
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto start = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4) + 9;
    if (start + 4 > block.getSize() || std::memcmp (bytes + start, "QBTK", 4) != 0)
        return {};
    const auto count = (size_t) juce::ByteOrder::littleEndianInt (bytes + start + 12);
    return juce::MemoryBlock (bytes + start, juce::jmin (48 + 5 * count, block.getSize() - start));
}

float gainOfNormalised (float normalised) { return std::pow (10.0f, (-64.0f + 128.0f * normalised) / 20.0f); }

/** Clicks MONITOR until the host's state shows the switch on. The plug-in's view may appear a
    while after the host's window (JUCE's LV2 hosting maps it later, more so in a sanitizer
    build), and a click before that lands on the host's empty window; a click the panel did
    receive turns the switch on at once, so a second click only follows a lost one. */
void clickMonitorUntilOn (juce::AudioPluginInstance& plugin, juce::Component& hostedEditor, const std::string& format)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        clickPanel (hostedEditor, monitorButton);
        if (pluginStateInside (stateOf (plugin), format).contains ("monitor=\"1\""))
            return;
    }
    ADD_FAILURE() << "MONITOR was clicked ten times and monitoring never came on";
}

/** The host's saved state after MONITOR was clicked in the hosted panel while audio ran. */
juce::MemoryBlock stateWithMonitoringClicked (const std::string& format)
{
    auto plugin = loadPlugin (format, sampleRate, blockSize);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (sampleRate, blockSize);
    HostAudio audio (*plugin);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
        return {};
    HostWindow window (*editor);
    pumpMessages (600);
    clickMonitorUntilOn (*plugin, *editor, format);
    audio.stop();
    return stateOf (*plugin);
}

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

    SineSource sine (sampleRate);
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

        clickMonitorUntilOn (*plugin, *editor, GetParam());
        audio.stop(); // from here on the blocks run on this thread, one by one
        EXPECT_GT (audio.blocks(), 0);
        EXPECT_EQ (audio.badSamples(), 0);

        // Monitoring at the default note, C2 on the PAL clock.
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 8, blockSize, steadyCost), palRateC2, sampleRate, 1.0f));

        // The host moves note and clock: the very next block follows them.
        note->setValueNotifyingHost (1.0f);
        pal->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 4, blockSize, automationCost), ntscRateB3, sampleRate, 1.0f));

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
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 4, blockSize, automationCost), ntscRateB3, sampleRate, 1.0f));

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
        EXPECT_TRUE (isHeldStaircase (sine.process (*fresh, 4, blockSize, steadyCost), ntscRateB3, sampleRate, 1.0f));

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
    // The settings and parameters as they were restored (a take recorded at the PROTRACKER
    // limit above joins the state once the session has finished it).
    EXPECT_EQ (pluginStateInside (stateOf (*fresh), GetParam()), pluginStateInside (saved, GetParam()));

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

TEST_P (HostedPanel, MonitoringGivesTheStaircaseAtEveryRateAndBlockSize)
{
    // Monitoring is switched in the panel, not by a parameter: the host's saved state keeps the
    // switch, and the panel starts monitoring again when it opens on that state, as when a
    // musician opens the project again.
    const auto monitoring = stateWithMonitoringClicked (GetParam());
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (pluginStateInside (monitoring, GetParam()).contains ("monitor=\"1\""))
        << pluginStateInside (monitoring, GetParam());

    for (const auto& c : everyHostAudioSetting())
    {
        SCOPED_TRACE (GetParam() + " at " + c.describe());
        auto plugin = loadPlugin (GetParam(), c.rate, c.announced);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (c.rate, c.announced);
        plugin->setStateInformation (monitoring.getData(), (int) monitoring.getSize());
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        pumpMessages (200);

        SineSource sine (c.rate);
        CallCost cost;
        const int blocks = juce::jmax (1, 4096 / c.block);
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, blocks, c.block, cost), palRateC2, c.rate, 1.0f));

        // The host moves note and clock: the next block plays the new note.
        parameterNamed (*plugin, "Note Index")->setValueNotifyingHost (1.0f);
        parameterNamed (*plugin, "PAL Mode")->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, blocks, c.block, cost), ntscRateB3, c.rate, 1.0f));
        editor.reset();
        plugin->releaseResources();
    }
}

TEST_P (HostedPanel, AProjectReopenedWithMonitoringOnIsHeardWithoutOpeningThePanel)
{
    // The musician left monitoring on and closed the project; the host opens it again, restores
    // the state and runs the plug-in, and nobody opens its window.
    const auto monitoring = stateWithMonitoringClicked (GetParam());
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (pluginStateInside (monitoring, GetParam()).contains ("monitor=\"1\""));

    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (monitoring.getData(), (int) monitoring.getSize());
    plugin->prepareToPlay (sampleRate, blockSize);

    SineSource sine (sampleRate);
    CallCost cost;
    EXPECT_TRUE (isHeldStaircase (sine.process (*plugin, 8, blockSize, cost), palRateC2, sampleRate, 1.0f));
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}

TEST_P (HostedPanel, ATakeRecordedInThePanelComesBackInANewInstanceAndPlays)
{
    // RECORD clicked twice in the hosted panel while the host's audio runs a sine.
    juce::MemoryBlock saved, take;
    {
        auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (sampleRate, blockSize);
        HostAudio audio (*plugin);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        pumpMessages (600);
        clickMonitorUntilOn (*plugin, *editor, GetParam()); // the panel takes clicks now
        clickPanel (*editor, recordButton);
        pumpMessages (700);
        clickPanel (*editor, recordButton);
        audio.stop();
        saved = stateOf (*plugin);
        take = takeBlockInside (saved, GetParam());
        editor.reset();
    } // the instance is gone, as when the project is closed

    ASSERT_GT (take.getSize(), 48u) << "no take in the host's state";
    const auto takeBytes = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (take.getData()) + 12);
    EXPECT_GT (takeBytes, 4000); // the host's audio runs faster than real time: often the whole limit
    std::cout << "[ take     ] " << GetParam() << ": " << takeBytes << " bytes, " << take.getSize()
              << " bytes of take state\n";

    auto fresh = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    fresh->prepareToPlay (sampleRate, blockSize);
    runOneBlock (*fresh);
    EXPECT_EQ (takeBlockInside (stateOf (*fresh), GetParam()), take);

    // PLAY in the panel, which opens on the take: silence in, the take out, for as long as the
    // take lasts at its rate.
    std::unique_ptr<juce::AudioProcessorEditor> editor (fresh->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    HostWindow window (*editor);
    pumpMessages (600);
    EXPECT_EQ (editor->getHeight(), PanelLayout::sampleViewHeight);
    clickPanel (*editor, monitorButton); // monitoring off: only the take is heard
    clickPanel (*editor, centreOf (PanelLayout::play));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    long long lastSound = -1;
    const double takeSeconds = takeBytes / (double) palRateC2;
    for (long long at = 0; at < (long long) ((takeSeconds + 1.0) * sampleRate); at += blockSize)
    {
        buffer.clear();
        fresh->processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            if (std::abs (buffer.getSample (0, i)) > 0.05f)
                lastSound = at + i;
    }
    const double heardSeconds = (double) lastSound / sampleRate;
    EXPECT_NEAR (heardSeconds, takeSeconds, 0.05) << "PLAY sounded for " << heardSeconds << " s";
    editor.reset();

    // The project as an instrument: MIDI notes from the host into a third instance play the take
    // at each note's period rate from the note's own sample, sample for sample as the playback
    // model says. The monitoring the project was saved with goes on beside it (silence in, so it
    // adds nothing); each note cuts the one before, as a tracker's voice does.
    auto instrument = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (instrument, nullptr);
    EXPECT_TRUE (instrument->acceptsMidi());
    instrument->setStateInformation (saved.getData(), (int) saved.getSize());
    instrument->prepareToPlay (sampleRate, blockSize);
    const auto* takeStart = static_cast<const int8_t*> (take.getData()) + 48;
    const std::vector<int8_t> takeBytesAsSaved (takeStart, takeStart + takeBytes);
    struct Note
    {
        int midi, tracker, at;
    };
    for (const Note& note : { Note { 48, 0, 100 }, Note { 63, 15, 7 }, Note { 80, 32, 511 } })
    {
        SCOPED_TRACE (testing::Message() << "MIDI note " << note.midi << " at sample " << note.at);
        const double step = (double) (AmigaRate::palClock / (float) AmigaRate::PeriodTable[(size_t) note.tracker]) / sampleRate;
        constexpr int blocks = 12;
        const auto expected = playbackModel (takeBytesAsSaved, 0.0, step, blocks * blockSize - note.at);
        std::vector<float> heard;
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer notes;
            if (b == 0)
                notes.addEvent (juce::MidiMessage::noteOn (1, note.midi, (juce::uint8) 127), note.at);
            buffer.clear();
            instrument->processBlock (buffer, notes);
            for (int i = 0; i < blockSize; ++i)
            {
                heard.push_back (buffer.getSample (0, i));
                ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
            }
        }
        for (size_t j = 0; j < expected.size(); ++j)
            ASSERT_EQ (heard[(size_t) note.at + j], expected[j]) << "sample " << note.at + (int) j;
    }
    instrument->releaseResources();
}

namespace
{
/** The colour of one pixel of the X screen, as a photograph of the host's window shows it. */
juce::uint32 screenPixel (juce::Point<int> at)
{
    const auto command = "import -window root -crop 1x1+" + std::to_string (at.x) + "+" + std::to_string (at.y)
                       + " -depth 8 txt:- 2>/dev/null";
    std::string text;
    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char line[256];
        while (fgets (line, sizeof line, pipe) != nullptr)
            text += line;
        pclose (pipe);
    }
    const auto hash = text.find ('#', text.find ('\n'));
    return hash == std::string::npos ? 0u : (juce::uint32) std::stoul (text.substr (hash + 1, 6), nullptr, 16);
}

/** Inside a button's fill, clear of its outline and caption. */
juce::Point<int> fillOf (juce::Component& hostedEditor, const PanelPlace& place)
{
    return hostedEditor.getScreenPosition() + juce::Point<int> (place.x + 2, place.y + 2);
}
} // namespace

TEST_P (HostedPanel, TheOpenPanelShowsWhatTheHostSets)
{
    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    HostWindow window (*editor);
    pumpMessages (600);

    constexpr juce::uint32 lit = 0x639FAB, off = 0x7F7444; // the note grid's two fills
    const auto noteFill = [&] (int note) { return screenPixel (fillOf (*editor, PanelLayout::note (note))); };
    // The plug-in's view may be mapped a while after the host's window: seconds, when the
    // machine is busy with other tests (a CI run once saw more than four).
    for (int attempt = 0; attempt < 75 && noteFill (12) != lit; ++attempt)
        pumpMessages (200);
    ASSERT_EQ (noteFill (12), lit) << "C2 is not lit: the panel is not in sight";
    EXPECT_EQ (noteFill (30), off);

    // The host's automation moves the note to F#3 and the clock to NTSC, with the panel open.
    parameterNamed (*plugin, "Note Index")->setValueNotifyingHost (30.0f / 35.0f);
    parameterNamed (*plugin, "PAL Mode")->setValueNotifyingHost (0.0f);
    runOneBlock (*plugin);
    // The panel shows it at its next timer tick; JUCE's LV2 hosting then takes a round or two of
    // its UI's idle calls to bring the picture to the screen. JUCE 7.0.5's LV2 UI may leave its
    // messages (the panel's timer included) undispatched until an X event reaches its window:
    // the pointer then moves over the scope, as a musician's does, which changes nothing.
    bool movedThePointer = false;
    for (int wait = 0; wait < 80 && noteFill (30) != lit; ++wait)
    {
        if (wait == 40 && GetParam() == "LV2")
        {
            const auto over = editor->getScreenPosition() + juce::Point<int> (PanelLayout::scope.x + 100, PanelLayout::scope.y + 30);
            const auto command = "xdotool mousemove " + std::to_string (over.x) + " " + std::to_string (over.y);
            ASSERT_EQ (std::system (command.c_str()), 0) << command;
            movedThePointer = true;
        }
        pumpMessages (25);
    }
    if (movedThePointer)
        std::printf ("the LV2 UI showed the host's change only after an X event reached it\n");
    EXPECT_EQ (noteFill (30), lit) << "F#3, set by the host, is not lit";
    EXPECT_EQ (noteFill (12), off);
    EXPECT_EQ (screenPixel (fillOf (*editor, PanelLayout::ntsc)), lit);
    EXPECT_EQ (screenPixel (fillOf (*editor, PanelLayout::pal)), off);
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPanel, testing::Values (std::string ("VST3"), std::string ("LV2")),
                          [] (const testing::TestParamInfo<std::string>& caseInfo) { return caseInfo.param; });

