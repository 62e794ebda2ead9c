#pragma once

#include <cstdint>
#include <vector>

/** What the waveform view draws: the take's bytes, where saving starts and ends, its loop and a
    kit's slots.
    Message thread. */
class TakeView
{
public:
    virtual ~TakeView() = default;

    struct Loop
    {
        int start = 0, end = 0; // end <= start: no loop
        bool isOn() const noexcept { return end > start; }
    };

    /** Bytes in the take; 0 when there is none. */
    virtual int size() const noexcept = 0;
    /** The take's signed bytes, size() of them. */
    virtual const int8_t* bytes() const noexcept = 0;
    virtual int startPoint() const noexcept = 0;
    /** Where saving ends (exclusive): size() when nothing after the start is left out. */
    virtual int endPoint() const noexcept = 0;
    virtual Loop loop() const noexcept = 0;
    /** Where the slots of a kit (takes stacked for 9xx) start, in bytes; none for another take. */
    virtual const std::vector<int>& kitStarts() const noexcept
    {
        static const std::vector<int> none;
        return none;
    }
};
