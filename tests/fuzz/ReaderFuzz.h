#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

/** A mutation fuzzer over everything that reads a file from outside: the audio file reader
    (WAV, AIFF, AU, CAF, FLAC, Ogg Vorbis, Opus, MP3 as libsndfile writes them) and the take block
    of the stored state and the takes folder. Valid files are made first, then damaged the way
    files are damaged (bits flipped, bytes set to edge values, cut short, a length field set to
    nonsense, pieces repeated or inserted), each case from the seed and its number, so a failure
    comes back with the same seed. Whoever runs it decides how an audio file is read. */
namespace ReaderFuzz
{
struct Seed
{
    std::string label;
    std::vector<uint8_t> bytes;
    bool takeBlock = false;
};

/** The valid files the mutations start from, written in scratch (which must exist). */
std::vector<Seed> makeSeeds (const std::filesystem::path& scratch);

/** One damaged copy of a file. */
std::vector<uint8_t> mutate (const std::vector<uint8_t>& valid, std::mt19937& random);

struct Report
{
    int cases = 0;
    int audioOpened = 0;   // audio files the reader took (damage that still decodes)
    int blocksTaken = 0;   // take blocks the reader took: each must be exactly a valid block
    std::vector<std::string> silentlyAccepted; // a damaged take block read as if whole
};

/** Runs cases until maxCases or the time is up. readAudio reads a damaged audio file to its end
    and says whether it was taken. */
Report run (uint32_t seed, double seconds, int maxCases, const std::filesystem::path& scratch,
            const std::function<bool (const std::filesystem::path&)>& readAudio);
} // namespace ReaderFuzz
