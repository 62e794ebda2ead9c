#pragma once

// What a host's process call costs in heap allocations and mutex acquisitions, counted on the
// calling thread by the hooks this test program installs for malloc, operator new and the
// pthread lock calls (they reach the loaded plug-ins too: the program exports them).

#include "HostSupport.h"

#include <string>

namespace HostSupport
{
/** False in a sanitizer build: the sanitizer owns malloc there, and the hooks are left out. */
#ifdef QUILLBECK_NO_ALLOCATION_HOOKS
inline constexpr bool callCostsCounted = false;
#else
inline constexpr bool callCostsCounted = true;
#endif

struct CallCost
{
    long blocks = 0;
    long allocations = 0, locks = 0;
    long mostAllocationsInABlock = 0, mostLocksInABlock = 0;
    long fewestAllocationsInABlock = -1, fewestLocksInABlock = -1;

    void add (long blockAllocations, long blockLocks);
    std::string describe() const;
};

/** Runs one host process call with the counting armed around it alone. */
void processCounted (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, CallCost& cost);

/** The same calls on the empty plug-in built the same way: what JUCE itself spends per block. */
CallCost emptyProbeCost (const std::string& format, double rate, int blockSize, int blocks);
} // namespace HostSupport
