/*
 * Checks how a note and the clock switch become a sample rate: the clock, PAL or NTSC, divided by
 * the note's period from a table of 36. The table is checked first, then the rates worked out from
 * it with odd notes included, and last that the processor passes its parameters through the same
 * sum.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (AmigaRate, TablesAreTheTrackerPeriods)
{
    EXPECT_EQ (AmigaRate::PeriodTable.front(), 856);
    EXPECT_EQ (AmigaRate::PeriodTable[12], 428);
    EXPECT_EQ (AmigaRate::PeriodTable.back(), 113);
    // Each period must be shorter than the one before, so that a higher note always gives a higher
    // rate.
    for (size_t i = 1; i < AmigaRate::PeriodTable.size(); ++i)
        EXPECT_LT (AmigaRate::PeriodTable[i], AmigaRate::PeriodTable[i - 1]) << i;

    EXPECT_STREQ (AmigaRate::NoteNames[0], "C1");
    EXPECT_STREQ (AmigaRate::NoteNames[13], "C#2");
    EXPECT_STREQ (AmigaRate::NoteNames[35], "B3");
}

struct RateCase
{
    const char* label;
    float note;
    float pal;
    float expected;
    int truncated;
};

TEST (AmigaRate, WorkedRates)
{
    // For example, 3546895 / 428 gives 8287.1377 for PAL and 3579545 / 428 gives 8363.4229 for
    // NTSC.
    const RateCase cases[] = {
        { "C2 PAL (default)", 12.0f, 1.0f, 8287.1377f, 8287 },
        { "C2 NTSC", 12.0f, 0.0f, 8363.4229f, 8363 },
        { "C1 PAL", 0.0f, 1.0f, 4143.5688f, 4143 },
        { "B3 PAL", 35.0f, 1.0f, 31388.4512f, 31388 },
        { "B3 NTSC, the highest rate", 35.0f, 0.0f, 31677.3887f, 31677 },
        { "0.5 on the clock switch is NTSC", 12.0f, 0.5f, 8363.4229f, 8363 },
        { "raw note below the table clamps to C1", -4.0f, 1.0f, 4143.5688f, 4143 },
        { "raw note above the table clamps to B3", 99.0f, 1.0f, 31388.4512f, 31388 },
        { "fractional note truncates", 12.9f, 1.0f, 8287.1377f, 8287 },
        { "NaN note uses C1", std::numeric_limits<float>::quiet_NaN(), 1.0f, 4143.5688f, 4143 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const float rate = AmigaRate::rateFor (c.note, c.pal);
        EXPECT_FLOAT_EQ (rate, c.expected);
        EXPECT_EQ ((int) rate, c.truncated);
    }
}

TEST (AmigaRate, ProcessorReadsTheParameters)
{
    ProcessorHarness h;
    // Nothing is set yet, so this is the default: C2 on the PAL clock.
    EXPECT_EQ (h.processor.getAmigaRate(), 3546895.0f / 428.0f);
    h.setParameter ("palMode", 0.0f);
    h.setParameter ("noteIdx", 35.0f);
    EXPECT_EQ (h.processor.getAmigaRate(), 3579545.0f / 113.0f);
}
