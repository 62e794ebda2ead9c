#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_INTEL && JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

/** Flushes denormal numbers to zero while it lives and restores the thread's previous mode.

    Writing the SSE control register stalls the pipeline; at 32-sample blocks the two writes cost
    about as much as ten samples of the hold. Most hosts already run their audio threads with
    flush-to-zero and denormals-are-zero set, so the register is only written when a bit is
    missing, and only then restored. */
class ScopedDenormalFlush
{
public:
#if JUCE_INTEL && JUCE_USE_SSE_INTRINSICS
    ScopedDenormalFlush() noexcept : previous (_mm_getcsr())
    {
        if ((previous & flushBits) != flushBits)
        {
            _mm_setcsr (previous | flushBits);
            changed = true;
        }
    }

    ~ScopedDenormalFlush() noexcept
    {
        if (changed)
            _mm_setcsr (previous);
    }

    ScopedDenormalFlush (const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator= (const ScopedDenormalFlush&) = delete;

private:
    static constexpr unsigned flushBits = _MM_FLUSH_ZERO_ON | 0x0040u; // FTZ and DAZ
    unsigned previous;
    bool changed = false;
#else
private:
    juce::ScopedNoDenormals fallback;
#endif
};
