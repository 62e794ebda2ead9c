// The period table in the code is ProTracker's own, entry for entry, and its finetune 0 row is the
// table every rate of the program has been made with so far.

#include "amiga/AmigaRate.h"
#include "amiga/ProTrackerPeriods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

TEST (ProTrackerPeriods, EveryEntryIsTheTrackersOwn)
{
    std::ifstream file (QUILLBECK_TEST_DATA_DIR "/protracker-periods.tsv");
    ASSERT_TRUE (file.is_open());
    int rows = 0, entries = 0, differingFromTheFormula = 0;
    for (std::string line; std::getline (file, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find ('\t');
        ASSERT_NE (tab, std::string::npos) << line;
        const int fineTune = std::stoi (line.substr (0, tab));
        // The rows come in the tracker's order: 0..+7, then -8..-1.
        EXPECT_EQ (ProTrackerPeriods::rowOf (fineTune), rows) << line;
        std::stringstream periods (line.substr (tab + 1));
        int note = 0;
        for (std::string period; std::getline (periods, period, ','); ++note, ++entries)
        {
            EXPECT_EQ (ProTrackerPeriods::periodOf (note, fineTune), std::stoi (period)) << "finetune " << fineTune << " note " << note;
            const auto formula = std::lround (856.0 * std::pow (2.0, -(note + fineTune / 8.0) / 12.0));
            differingFromTheFormula += formula != std::stoi (period) ? 1 : 0;
        }
        EXPECT_EQ (note, ProTrackerPeriods::numNotes) << line;
        ++rows;
    }
    EXPECT_EQ (rows, ProTrackerPeriods::numFineTunes);
    EXPECT_EQ (entries, 576);
    EXPECT_EQ (differingFromTheFormula, 37); // why the table is data
    EXPECT_EQ (ProTrackerPeriods::periodOf (34, -4), 123); // A#3 at -4
    EXPECT_EQ (ProTrackerPeriods::periodOf (9, 4), 495);   // A-1 at +4
}

TEST (ProTrackerPeriods, FineTuneZeroIsTheProgramsNoteTable)
{
    for (int note = 0; note < AmigaRate::numNotes; ++note)
        EXPECT_EQ (ProTrackerPeriods::periodOf (note, 0), AmigaRate::PeriodTable[(size_t) note]) << note;
    // Out of range finetunes and notes are clamped, never read outside the table.
    EXPECT_EQ (ProTrackerPeriods::periodOf (-3, 99), ProTrackerPeriods::periodOf (0, 7));
    EXPECT_EQ (ProTrackerPeriods::periodOf (99, -99), ProTrackerPeriods::periodOf (35, -8));
}
