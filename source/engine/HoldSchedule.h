#pragma once

#include <cstdint>
#include <vector>

/** The input samples at which a recording takes its bytes, for one step of the hold (the note's
    rate over the input's rate): the hold's phase starts at 0 where RECORD is pressed, advances by
    the step each sample, and a byte is taken wherever it reaches 1 — the very arithmetic of the
    audio thread's hold, so the samples are the same ones.

    They depend on the step alone, not on the signal: files at the same rate made into takes at
    the same note take their bytes at the same samples, and the phase, which can only advance one
    sample after the other, is advanced once for all of them. Any thread, one at a time. */
class HoldSchedule
{
public:
    /** Starts over for a new step; the schedule made so far stays when the step is the same. */
    void useStep (double step);
    double step() const noexcept { return holdStep; }

    /** Makes sure every take before sample `end` is scheduled, at most `limit` takes in all. */
    void scheduleUntil (int64_t end, int limit);

    /** The samples that take a byte, in order, as far as scheduled. */
    const std::vector<int64_t>& takeSamples() const noexcept { return samples; }

private:
    double holdStep = -1.0;
    double phase = 0.0;
    int64_t scheduledUntil = 0; // every sample before it has been advanced over
    std::vector<int64_t> samples;
};
