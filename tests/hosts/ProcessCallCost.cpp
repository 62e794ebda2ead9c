/*
 * Arms the hooks, hands the plug-in one block, disarms them, and adds the two counts to a CallCost
 * that keeps totals and per-block extremes. The empty plug-in goes through the same counted call,
 * so its figures can be set against those of any other plug-in. With the hooks compiled out,
 * blocks are still run and counted, at zero cost.
 */
#include "ProcessCallCost.h"

#ifndef QUILLBECK_NO_ALLOCATION_HOOKS
 #include "realtime/AllocationHooks.h"
#endif

#include <algorithm>
#include <cmath>

namespace HostSupport
{
void CallCost::add (long blockAllocations, long blockLocks)
{
    ++blocks;
    allocations += blockAllocations;
    locks += blockLocks;
    mostAllocationsInABlock = std::max (mostAllocationsInABlock, blockAllocations);
    mostLocksInABlock = std::max (mostLocksInABlock, blockLocks);
    // -1 means no block yet, so the first block sets the minimum outright; from 0, std::min could
    // never rise to the real value.
    fewestAllocationsInABlock = fewestAllocationsInABlock < 0 ? blockAllocations : std::min (fewestAllocationsInABlock, blockAllocations);
    fewestLocksInABlock = fewestLocksInABlock < 0 ? blockLocks : std::min (fewestLocksInABlock, blockLocks);
}

std::string CallCost::describe() const
{
    return std::to_string (blocks) + " blocks: allocations " + std::to_string (allocations) + " ("
           + std::to_string (fewestAllocationsInABlock) + ".." + std::to_string (mostAllocationsInABlock)
           + " a block), locks " + std::to_string (locks) + " (" + std::to_string (fewestLocksInABlock) + ".."
           + std::to_string (mostLocksInABlock) + " a block)";
}

void processCounted (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, CallCost& cost)
{
    juce::MidiBuffer midi; // empty: constructing it allocates nothing
   #ifdef QUILLBECK_NO_ALLOCATION_HOOKS
    plugin.processBlock (buffer, midi);
    cost.add (0, 0);
   #else
    AllocationHooks::arm();
    plugin.processBlock (buffer, midi);
    // Disarmed before the result is added, so the bookkeeping stays out of the counts.
    const auto counts = AllocationHooks::disarm();
    cost.add (counts.allocations, counts.locks);
   #endif
}

CallCost emptyProbeCost (const std::string& format, double rate, int blockSize, int blocks)
{
    CallCost cost;
    auto probe = loadPlugin (format, rate, blockSize, Bundle::emptyProbe);
    // A probe that did not load shows as 0 blocks.
    if (probe == nullptr)
        return cost;
    probe->prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    CallCost warmUp;
    for (int b = 0; b < 4 + blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.5f * (float) std::sin ((b * blockSize + i) * 0.02));
        // The first four blocks go to a discarded cost, which keeps one-time start-up work out;
        // blocks = 100 makes 104 calls.
        processCounted (*probe, buffer, b < 4 ? warmUp : cost);
    }
    probe->releaseResources();
    return cost;
}
} // namespace HostSupport
