// A set of takes as a module, played by two real tracker engines (libopenmpt's openmpt123 and
// libxmp's xmp): the audition song sounds every slot at its input's pitch whatever note and
// finetune it was recorded at, a looped slot goes on repeating while a one-shot ends, and
// `quillbeck convert --mod` makes byte for byte the module of the takes the panel makes of the
// same files; a kit played with 9xx sounds each slot exactly as the take on its own.

#include "files/ProTrackerModule.h"
#include "files/IffImage.h"
#include "takes/TakeKit.h"
#include "support/Commands.h"
#include "support/ModuleReader.h"
#include "support/ProcessorHarness.h"
#include "support/SineFile.h"
#include "support/TempFiles.h"
#include "support/TrackerRender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double c2Rate = 3546895.0 / 428.0; // PAL, C-2

struct SlotCase
{
    const char* label;
    int note;
    int fineTune;
    double hz;
    int endPoint;  // 0: the whole take
    TakeLoop loop; // in bytes of the take
};

// Whole periods of 20 bytes at C-2 make the looped slot's loop seamless.
const SlotCase slotCases[] = {
    { "C-1", 0, 0, 220.0, 0, {} },
    { "C-2 +3", 12, 3, 330.0, 0, {} },
    { "A-2 -5", 21, -5, 523.25, 0, {} },
    { "B-3 -3", 35, -3, 1000.0, 0, {} },
    { "looped", 12, 0, c2Rate / 20.0, 2000, { 1000, 2000 } },
    { "one-shot, short", 12, 0, c2Rate / 20.0, 1000, {} },
};

/** The takes the panel makes of each case's sine (LOAD at its note and finetune, then its end
    point and loop), their bytes kept. */
struct PanelSet
{
    std::vector<std::vector<int8_t>> bytes;
    std::vector<ProTrackerModule::Slot> slots;
};

PanelSet panelTakes (const std::vector<juce::File>& files, const std::vector<SlotCase>& cases)
{
    PanelSet set;
    set.bytes.reserve (cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        ProcessorHarness h;
        h.setParameter ("noteIdx", (float) cases[i].note);
        h.setParameter ("fineTune", (float) cases[i].fineTune);
        EXPECT_TRUE (h.processor.loadAudioFile (files[i]));
        h.processor.session().finishLoading();
        if (cases[i].endPoint > 0)
            h.processor.session().moveEndPoint (cases[i].endPoint);
        h.processor.session().moveLoop (cases[i].loop);
        auto take = h.processor.session().take().fromStartPoint();
        set.bytes.emplace_back (take.bytes, take.bytes + take.count);
        take.bytes = set.bytes.back().data();
        set.slots.push_back ({ take, IffImage::sampleName (take.note, take.fineTune).toStdString() });
    }
    return set;
}

/** The time slot k's note starts: eight rows of six ticks at 125 BPM each. */
double slotStart (size_t k)
{
    return (double) k * ProTrackerModule::rowsPerSlot * 0.12;
}
} // namespace

TEST (ModulePlayback, EverySlotSoundsAtItsInputsPitchAndOnlyALoopGoesOnInBothEngines)
{
    TempFolder temp;
    std::vector<juce::File> files;
    const std::vector<SlotCase> cases (std::begin (slotCases), std::end (slotCases));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        files.push_back (temp / ("sine" + std::to_string (i) + ".wav").c_str());
        writeSineFile (files.back(), cases[i].hz, 1.0);
    }
    const auto set = panelTakes (files, cases);
    const auto module = temp / "set.mod";
    ASSERT_TRUE (ProTrackerModule::write (module, "set", set.slots, false));

    for (const auto engine : { TrackerEngine::openmpt, TrackerEngine::xmp })
    {
        SCOPED_TRACE (nameOf (engine));
        ASSERT_TRUE (engineInstalled (engine)) << nameOf (engine) << " is missing: run tools/install-deps.sh";
        const auto rendered = render (module, engine);
        ASSERT_GT (rendered.rate, 0.0) << nameOf (engine) << " rendered nothing";

        for (size_t k = 0; k < cases.size(); ++k)
        {
            SCOPED_TRACE (cases[k].label);
            const double start = slotStart (k);
            const auto [pitch, level] = rendered.toneBetween (start + 0.02, start + 0.1);
            EXPECT_NEAR (pitch, cases[k].hz, cases[k].hz * 0.003);
            EXPECT_GT (level, 0.05f);

            // Its bytes last 0.12 s: past them only the loop sounds, until the slot's silence.
            const auto [laterPitch, laterLevel] = rendered.toneBetween (start + 0.3, start + 0.46);
            if (cases[k].loop.isOn())
            {
                EXPECT_NEAR (laterPitch, cases[k].hz, cases[k].hz * 0.003);
            }
            else if (cases[k].endPoint > 0)
            {
                EXPECT_LT (laterLevel, 0.001f) << "a one-shot slot ends";
            }

            // The slot's silence: four rows after its note, nothing sounds.
            EXPECT_LT (rendered.toneBetween (start + 0.5, start + 0.94).second, 0.001f);
        }
    }
}

TEST (ModulePlayback, TheConverterMakesTheModuleOfThePanelsTakesOfTheSameFiles)
{
    TempFolder temp;
    std::vector<juce::File> files;
    std::vector<SlotCase> cases;
    juce::StringArray command { QUILLBECK_APP, "convert", "--mod", (temp / "three of a kind.mod").getFullPathName() };
    for (const double hz : { 261.63, 392.0, 659.25 })
    {
        files.push_back (temp / ("tone " + std::to_string ((int) hz) + ".wav").c_str());
        writeSineFile (files.back(), hz, 0.8);
        cases.push_back ({ "C-2", 12, 0, hz, 0, {} });
        command.add (files.back().getFullPathName());
    }
    const auto run = runCommand (command);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.isEmpty()) << run.output;

    const auto converted = readFileBytes (temp / "three of a kind.mod");
    EXPECT_EQ (converted, ProTrackerModule::image ("three of a kind", panelTakes (files, cases).slots));
    const auto reading = ModuleReading::read (converted);
    ASSERT_TRUE (reading.ok);
    EXPECT_EQ (reading.title, "three of a kind");
    EXPECT_EQ (reading.samples[0].name, "SMPL_C2");

    for (const auto engine : { TrackerEngine::openmpt, TrackerEngine::xmp })
    {
        SCOPED_TRACE (nameOf (engine));
        const auto rendered = render (temp / "three of a kind.mod", engine);
        for (size_t k = 0; k < cases.size(); ++k)
            EXPECT_NEAR (rendered.toneBetween (slotStart (k) + 0.02, slotStart (k) + 0.4).first, cases[k].hz, cases[k].hz * 0.003);
    }
}

TEST (ModulePlayback, AKitsOffsetsStartEachTakeExactlyInBothEngines)
{
    // Four takes at C-2 of 2000 bytes each (0.24 s), each its own sound.
    std::vector<std::vector<int8_t>> bytes;
    std::vector<SavedTake> takes;
    bytes.reserve (4);
    for (const int period : { 16, 24, 40, 7 })
    {
        auto& b = bytes.emplace_back (2000);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = (int8_t) std::lround ((i % (size_t) period < (size_t) period / 2 ? 90.0 : -90.0) * (1.0 - (double) i / 2500.0));
        SavedTake take;
        take.bytes = b.data();
        take.count = (int) b.size();
        take.rate = (float) c2Rate;
        take.note = 12;
        takes.push_back (take);
    }
    ASSERT_TRUE (TakeKit::check (takes, TakeKit::Layout::packed).ok());
    const auto kit = TakeKit::stack (takes, TakeKit::Layout::packed);
    ASSERT_EQ (kit.moduleName(), "9xx 00 08 10 18");

    TempFolder temp;
    std::vector<ProTrackerModule::Slot> separate;
    for (const auto& take : takes)
        separate.push_back ({ take, "take" });
    ASSERT_TRUE (ProTrackerModule::write (temp / "takes.mod", "takes", separate, false));

    // The kit alone in slot 1; the song rewritten so that each slot's row plays the kit with 9xx.
    auto image = ProTrackerModule::image ("kit", { { kit.saved(), kit.moduleName() } });
    uint8_t* rows = image.data() + ProTrackerModule::headerBytes;
    std::fill (rows, rows + ProTrackerModule::patternBytes, (uint8_t) 0);
    for (int k = 0; k < 4; ++k)
    {
        uint8_t* cell = rows + k * ProTrackerModule::rowsPerSlot * 16;
        *cell++ = 428 >> 8, *cell++ = 428 & 0xff, *cell++ = 0x19, *cell = (uint8_t) kit.offsetOf (k);
        rows[(k * ProTrackerModule::rowsPerSlot + 4) * 16 + 2] = 0x0c; // volume 0
    }
    rows[(3 * ProTrackerModule::rowsPerSlot + 7) * 16 + 4 + 2] = 0x0d; // the song ends
    ASSERT_TRUE ((temp / "kit.mod").replaceWithData (image.data(), image.size()));
    const auto reading = ModuleReading::read (image);
    ASSERT_TRUE (reading.ok);
    EXPECT_EQ (reading.samples[0].name, "9xx 00 08 10 18");

    for (const auto engine : { TrackerEngine::openmpt, TrackerEngine::xmp })
    {
        SCOPED_TRACE (nameOf (engine));
        const auto own = render (temp / "takes.mod", engine);
        const auto offset = render (temp / "kit.mod", engine);
        ASSERT_GT (own.rate, 0.0);
        ASSERT_EQ (own.rate, offset.rate);
        for (size_t k = 0; k < 4; ++k)
        {
            SCOPED_TRACE (k);
            // From 5 ms in (a one-shot's first word is zero in its own slot, not in the kit's)
            // until before the take's end, the kit's slot is the take, sample for sample.
            const auto from = (size_t) ((slotStart (k) + 0.005) * own.rate), to = (size_t) ((slotStart (k) + 0.2) * own.rate);
            ASSERT_LT (to, std::min (own.samples.size(), offset.samples.size()));
            float largest = 0.0f, peak = 0.0f;
            for (size_t i = from; i < to; ++i)
            {
                largest = std::max (largest, std::abs (own.samples[i] - offset.samples[i]));
                peak = std::max (peak, std::abs (own.samples[i]));
            }
            EXPECT_GT (peak, 0.05f);
            EXPECT_LT (largest, 0.002f) << "peak " << peak;
        }
    }
}
