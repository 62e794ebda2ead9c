#pragma once

// Identifiers of the five host-visible parameters: used to create them and for every lookup.
namespace ParameterIds
{
inline constexpr const char* noteIdx = "noteIdx";
inline constexpr const char* palMode = "palMode";
inline constexpr const char* micGain = "micGain";
inline constexpr const char* outGain = "outGain";
inline constexpr const char* fineTune = "fineTune";
} // namespace ParameterIds

// The two gains' range in decibels and their step, for the parameters and the converter alike.
namespace GainRange
{
inline constexpr float lowestDb = -64.0f;
inline constexpr float highestDb = 64.0f;
inline constexpr float stepDb = 0.1f;
} // namespace GainRange
