#pragma once

/** What the oscilloscope draws: the newest held values and the peak of the last block, read
    lock-free while the audio thread writes them. Message thread. */
class ScopeFeed
{
public:
    virtual ~ScopeFeed() = default;

    /** The count newest values, oldest first, into destination. */
    virtual void copyNewest (float* destination, int count) const noexcept = 0;
    /** The largest held magnitude of the last block, 0 to 1. */
    virtual float peakLevel() const noexcept = 0;
};
