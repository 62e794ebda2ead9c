// ProTracker's finetune: the hold runs at the clock over the tracker's period for the note and
// the finetune; a take remembers its finetune in its files, its block and the state; a project
// stored before there was a finetune opens at finetune 0.

#include "amiga/AmigaRate.h"
#include "amiga/ProTrackerPeriods.h"
#include "files/IffImage.h"
#include "support/EngineProbe.h"
#include "support/Commands.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"
#include "support/TempFiles.h"
#include "takes/TakeBlock.h"

#include <gtest/gtest.h>


TEST (FineTune, EveryNoteAndFineTuneRunsAtTheClockOverTheTrackersPeriod)
{
    for (float pal : { 1.0f, 0.0f })
        for (int note = 0; note < AmigaRate::numNotes; ++note)
            for (int fine = AmigaRate::lowestFineTune; fine <= AmigaRate::highestFineTune; ++fine)
            {
                const float clock = pal > 0.5f ? AmigaRate::palClock : AmigaRate::ntscClock;
                const float expected = clock / (float) ProTrackerPeriods::periodOf (note, fine);
                ASSERT_EQ (AmigaRate::rateFor ((float) note, pal, (float) fine), expected) << note << " " << fine;
            }
    // At finetune 0 every rate is the one the program has always used.
    for (int note = 0; note < AmigaRate::numNotes; ++note)
        EXPECT_EQ (AmigaRate::rateFor ((float) note, 1.0f, 0.0f), AmigaRate::palClock / (float) AmigaRate::PeriodTable[(size_t) note]);
}

TEST (FineTune, RawValuesAreTruncatedAndClamped)
{
    const std::pair<float, int> cases[] = { { 0.0f, 0 },   { 3.0f, 3 },    { 3.9f, 3 },  { -0.5f, 0 }, { -4.7f, -4 },
                                            { -8.0f, -8 }, { -9.0f, -8 },  { 7.0f, 7 },  { 99.0f, 7 },
                                            { std::numeric_limits<float>::quiet_NaN(), 0 },
                                            { -std::numeric_limits<float>::infinity(), -8 } };
    for (const auto& [raw, fine] : cases)
        EXPECT_EQ (AmigaRate::fineTuneFromRaw (raw), fine) << raw;
}

TEST (FineTune, ATakeRecordedAtAFineTuneKeepsItInItsFilesBlockAndState)
{
    ProcessorHarness h;
    h.setParameter ("fineTune", 3.0f);
    h.processor.startRecording();
    for (int i = 0; i < 40; ++i)
        h.run (std::vector<float> (512, 0.25f));
    h.processor.finishRecording();
    auto& engine = h.processor.engine();
    const float rate = AmigaRate::palClock / 419.0f; // C-2 at +3
    EXPECT_EQ (engine.getTakeRate(), rate);
    EXPECT_EQ (engine.getTakeTuning().fineTune, 3);
    // 40 blocks of 512 samples at 44.1 kHz, one byte each time the phase passes 1.
    EXPECT_NEAR (engine.getTake().size(), 40 * 512 * (double) rate / 44100.0, 1.0);

    // The IFF file: the finetuned rate, and the finetune after the note's name.
    TempFolder temp;
    ASSERT_TRUE (h.processor.writeIffFile (temp / "take.iff"));
    juce::MemoryBlock iff;
    (temp / "take.iff").loadFileAsData (iff);
    const auto* bytes = static_cast<const uint8_t*> (iff.getData());
    EXPECT_EQ ((bytes[32] << 8) | bytes[33], (int) rate); // samplesPerSec
    EXPECT_EQ (juce::String ((const char*) bytes + 48, 10), "SMPL_C2 +3");
    EXPECT_EQ (IffImage::sampleName (13, -4), "SMPL_CS2 -4");
    EXPECT_EQ (IffImage::sampleName (13, 0), "SMPL_CS2");
    // sox reads the rate (where there is a sox to ask).
#if ! JUCE_WINDOWS
    const auto soxRate = runCommand ({ "sox", "--i", "-r", (temp / "take.iff").getFullPathName() });
    ASSERT_EQ (soxRate.exitCode, 0) << soxRate.output;
    EXPECT_EQ (soxRate.output.trim(), juce::String ((int) rate));
#endif

    // The state: restore, change, store, restore again.
    const auto first = stateOf (h.processor);
    ProcessorHarness second;
    restore (second.processor, first);
    EXPECT_FLOAT_EQ (second.rawParameter ("fineTune"), 3.0f);
    EXPECT_EQ (second.processor.engine().getTakeTuning().fineTune, 3);
    EXPECT_EQ (second.processor.engine().getTakeRate(), rate);
    second.setParameter ("fineTune", -5.0f);
    const auto changed = stateOf (second.processor);
    ProcessorHarness third;
    restore (third.processor, changed);
    EXPECT_FLOAT_EQ (third.rawParameter ("fineTune"), -5.0f);
    EXPECT_EQ (third.processor.engine().getTakeTuning().fineTune, 3); // the take keeps what it was recorded at
    ASSERT_TRUE (third.processor.writeIffFile (temp / "again.iff"));
    EXPECT_EQ (readFileBytes (temp / "again.iff"), readFileBytes (temp / "take.iff"));
}

TEST (FineTune, AProjectStoredBeforeThereWasAFineTuneOpensAtZero)
{
    ProcessorHarness h;
    h.setParameter ("fineTune", 5.0f);
    // The XML of a block as stored before: the four parameters and the settings.
    restore (h.processor, stateBlockWithXml ("<?xml version=\"1.0\"?><QuillbeckState zoomed=\"0\" monitor=\"0\" recLimit=\"1\">"
                                             "<PARAM id=\"noteIdx\" value=\"20.0\"/><PARAM id=\"palMode\" value=\"1.0\"/>"
                                             "<PARAM id=\"micGain\" value=\"0.0\"/><PARAM id=\"outGain\" value=\"0.0\"/>"
                                             "</QuillbeckState>"));
    EXPECT_FLOAT_EQ (h.rawParameter ("noteIdx"), 20.0f);
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 0.0f);
    // Stored again, its new entry comes after the first four.
    const auto text = stateXmlTextOf (h.processor);
    EXPECT_GT (text.indexOf ("<PARAM id=\"fineTune\" value=\"0.0\"/>"), text.indexOf ("<PARAM id=\"outGain\""));
}

TEST (FineTune, AtZeroATakesBlockIsWhatItWasBefore)
{
    ProcessorHarness h;
    h.makeRecording (1000);
    const auto kept = h.processor.session().take().keep();
    juce::MemoryBlock block;
    TakeBlock::appendTo (block, kept);
    EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[26], 0); // the byte a finetune takes
    auto withFine = std::make_shared<TakeAsRecorded> (*kept.recording);
    withFine->fineTune = -8;
    auto fineKept = kept;
    fineKept.recording = withFine;
    juce::MemoryBlock fineBlock;
    TakeBlock::appendTo (fineBlock, fineKept);
    const auto back = TakeBlock::read (fineBlock.getData(), fineBlock.getSize());
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->recording->fineTune, -8);
}
