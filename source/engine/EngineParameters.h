#pragma once

#include <atomic>

/** The raw value of each host parameter (in its own range), found once by identifier when the
    processor is built. Every use still loads the atomic, so host changes are seen at once; only
    the search of the parameter tree by name is gone from the audio callback. Any thread. */
struct EngineParameters
{
    std::atomic<float>& noteIdx;
    std::atomic<float>& palMode;
    std::atomic<float>& micGain;
    std::atomic<float>& outGain;
    std::atomic<float>& fineTune;
};
