// How a CLEAN recording's stop finds the kernel its tail was computed with: by the number the
// kernel was published under, which no later kernel is given, not by where it lay in memory
// (a freed kernel's place is soon another note's kernel, of another width).

#include "engine/KernelHandover.h"

#include <gtest/gtest.h>

TEST (KernelHandover, AReplacedKernelStaysWhileClaimedAndIsNeverFoundAgainOnceFreed)
{
    KernelHandover handover;
    EXPECT_EQ (handover.claim(), nullptr);

    handover.publish (BandLimitedInterpolator (44100.0, 8287.0));
    const auto* first = handover.claim(); // the audio thread's
    ASSERT_NE (first, nullptr);
    const uint64_t firstNumber = first->number;
    const void* const firstPlace = first;
    EXPECT_EQ (handover.find (firstNumber), &first->kernel);

    // Replaced while the audio thread still reads it: it stays.
    handover.publish (BandLimitedInterpolator (44100.0, 16574.0));
    EXPECT_EQ (handover.find (firstNumber), &first->kernel);
    EXPECT_EQ (handover.published()->outputRate(), 16574.0);

    // Kernels for other notes come and go, each claimed before the next: the first is freed,
    // and its place is taken by later ones (the allocator reuses it), yet its number finds none.
    int placeReused = 0;
    for (int note = 0; note < 32; ++note)
    {
        const auto* claimed = handover.claim();
        ASSERT_NE (claimed, nullptr);
        handover.publish (BandLimitedInterpolator (44100.0, 4000.0 + 500.0 * note));
        EXPECT_EQ (handover.find (firstNumber), nullptr) << "note " << note;
        // The one claimed is kept until the next claim; the one published is found by its number.
        EXPECT_EQ (handover.find (claimed->number), &claimed->kernel);
        const auto* latest = handover.claim();
        EXPECT_EQ (handover.find (latest->number), &latest->kernel);
        EXPECT_EQ (latest->kernel.outputRate(), 4000.0 + 500.0 * note);
        EXPECT_GT (latest->number, claimed->number);
        placeReused += latest == firstPlace;
    }
    RecordProperty ("firstPlaceReused", placeReused);
}
