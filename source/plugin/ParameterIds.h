#pragma once

// Identifiers of the four host-visible parameters: used to create them and for every lookup.
namespace ParameterIds
{
inline constexpr const char* noteIdx = "noteIdx";
inline constexpr const char* palMode = "palMode";
inline constexpr const char* micGain = "micGain";
inline constexpr const char* outGain = "outGain";
inline constexpr const char* fineTune = "fineTune";
} // namespace ParameterIds
