// How a CLEAN recording's stop finds the kernel its tail was computed with: by the number the
// kernel was published under, which no later kernel is given, not by where it lay in memory
// (a freed kernel's place is soon another note's kernel, of another width).

#include "engine/KernelHandover.h"
#include "amiga/Sampling.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Through the processor: a CLEAN recording's tail waits for its stop while notes change and
// monitoring starts again and again (a host calling the engine so), each time with a kernel of
// its own, until the tail's is long freed and its place taken. The stop then keeps the bytes
// captured, which are the first bytes of the same recording stopped at once; it never computes
// the rest with another note's kernel.
TEST (KernelHandover, ARecordingStoppedAfterItsKernelWasFreedKeepsOnlyItsOwnBytes)
{
    const auto tone = [] (long long k) { return (float) (0.5 * std::sin (0.031 * (double) k) + 0.3 * std::sin (0.17 * (double) k)); };
    const auto record = [&] (ProcessorHarness& h) {
        h.setParameter ("noteIdx", 12.0f); // C-2
        h.processor.settings().set (Setting::sampling, (int) Sampling::clean);
        h.processor.startRecording();
        h.feed (20000, 256, tone);
    };
    const auto bytesOf = [] (ProcessorHarness& h) {
        const auto& take = h.processor.engine().getTake();
        return std::vector<int8_t> (take.data(), take.data() + take.size());
    };

    ProcessorHarness stoppedAtOnce (44100.0, 256);
    record (stoppedAtOnce);
    stoppedAtOnce.processor.finishRecording();
    const auto whole = bytesOf (stoppedAtOnce);
    ASSERT_GT (whole.size(), 3000u);

    ProcessorHarness stoppedLater (44100.0, 256);
    record (stoppedLater);
    for (int note = 0; note < 36; note += 5) // notes whose kernels are narrower and wider than C-2's
    {
        stoppedLater.setParameter ("noteIdx", (float) note);
        stoppedLater.processor.startMonitoring();
        stoppedLater.feed (256, 256, tone); // the audio thread claims the new kernel
    }
    stoppedLater.processor.finishRecording();
    const auto kept = bytesOf (stoppedLater);

    ASSERT_GT (kept.size(), 3000u);
    ASSERT_LE (kept.size(), whole.size());
    EXPECT_TRUE (std::equal (kept.begin(), kept.end(), whole.begin()))
        << "the take's " << kept.size() << " bytes are not the first of the " << whole.size() << " stopped at once";
}
