#pragma once

#include <cstddef>

/** The Amigas a set is measured against: their chip memory, where every sample a tracker plays
    must lie. The value is the chipMemory setting's. */
namespace ChipMemory
{
enum Machine : int { a500 = 0, a500Plus = 1, a1200 = 2 };

constexpr size_t bytesOf (int machine) noexcept
{
    return machine == a1200 ? 2 * 1024 * 1024 : machine == a500Plus ? 1024 * 1024 : 512 * 1024;
}

/** "512K", "1M", "2M". */
constexpr const char* labelOf (int machine) noexcept
{
    return machine == a1200 ? "2M" : machine == a500Plus ? "1M" : "512K";
}
} // namespace ChipMemory
