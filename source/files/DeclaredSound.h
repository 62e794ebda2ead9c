#pragma once

#include <cstdint>
#include <optional>

/** What the header of a WAV (RIFF, RIFX, RF64), AIFF or AU file declares of its sound, read by
    the format's own rules, independently of the decoder: where the sound data begin, how many
    bytes they are said to hold and the sample rate. A file whose data are shorter than declared
    was cut short (a copy or a download that stopped); a header that declares "as long as the
    file" (0xFFFFFFFF, as a writer to a pipe leaves it) is not. Other formats (FLAC, Ogg, MP3,
    CAF ...) carry their lengths elsewhere: nothing. */
struct DeclaredSound
{
    /** How much of a file's beginning parse needs at most: the chunks before the sound data are
        small, and a header that puts them further in is not looked at. */
    static constexpr int64_t headerBytes = 65536;

    int64_t dataOffset = 0;
    std::optional<int64_t> dataBytes; // none: as long as the file, by the writer's own word
    std::optional<double> sampleRate;

    /** True when the header promises more data than a file of fileSize bytes holds. */
    bool isCutShort (int64_t fileSize) const noexcept
    {
        return dataBytes.has_value() && dataOffset + *dataBytes > fileSize;
    }

    /** Reads the header from the first `available` bytes of a file; nothing
        when it is not one of these formats or its data chunk is not within them. */
    static std::optional<DeclaredSound> parse (const uint8_t* bytes, int64_t available);
};
