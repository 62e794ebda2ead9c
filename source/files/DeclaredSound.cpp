/*
 * Recognises a sound file's container by its four-letter ids and works out where the sound data
 * begin, how long they are said to be and the sample rate. DeclaredSound::parse picks one of three
 * readers. Those for RIFF and AIFF walk the chunk list and return at the data chunk, so a rate is
 * found only in a chunk before it; the one for AU reads fixed positions. The readers check a
 * field's extent against the available bytes before touching it and keep no state between calls.
 */
#include "files/DeclaredSound.h"

#include <cmath>
#include <cstring>

namespace
{
uint32_t little32 (const uint8_t* p) noexcept
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24;
}

uint32_t big32 (const uint8_t* p) noexcept
{
    return (uint32_t) p[3] | (uint32_t) p[2] << 8 | (uint32_t) p[1] << 16 | (uint32_t) p[0] << 24;
}

uint64_t little64 (const uint8_t* p) noexcept
{
    return (uint64_t) little32 (p) | (uint64_t) little32 (p + 4) << 32;
}

/** AIFF's sample rate: an 80-bit IEEE extended number, big-endian. */
double extended80 (const uint8_t* p) noexcept
{
    // 16383 is the format's exponent bias; 63 more comes off because the mantissa is taken as a
    // whole 64-bit integer. For 44100 Hz the exponent field is 0x400E (16398), giving -48, and the
    // mantissa 0xAC44 << 48 scaled by 2^-48 is 44100.
    const int exponent = ((p[0] & 0x7f) << 8 | p[1]) - 16383 - 63;
    uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = mantissa << 8 | p[i];
    // Beyond 1024 even a mantissa of 1 would overflow a double to infinity.
    if (mantissa == 0 || exponent > 1024)
        return 0.0;
    const double value = std::ldexp ((double) mantissa, exponent);
    return (p[0] & 0x80) != 0 ? -value : value;
}

bool is (const uint8_t* p, const char* id) noexcept
{
    return std::memcmp (p, id, 4) == 0;
}

// A writer that did not know the length (a pipe) leaves the largest size, or a size just under
// 2 GB; such a header says "to the end of the file".
bool meansToTheEnd (uint32_t size) noexcept
{
    return size == 0xffffffffu || size >= 0x7ffff000u;
}

std::optional<DeclaredSound> parseRiff (const uint8_t* bytes, int64_t available, bool bigEndian, bool rf64)
{
    const auto read32 = [bigEndian] (const uint8_t* p) { return bigEndian ? big32 (p) : little32 (p); };
    DeclaredSound declared;
    std::optional<uint64_t> rf64DataBytes;
    for (int64_t at = 12; at + 8 <= available;)
    {
        const uint8_t* chunk = bytes + at;
        const uint32_t size = read32 (chunk + 4);
        if (is (chunk, "ds64") && at + 8 + 24 <= available)
            rf64DataBytes = little64 (chunk + 8 + 8);
        else if (is (chunk, "fmt ") && at + 8 + 8 <= available)
            declared.sampleRate = (double) read32 (chunk + 8 + 4);
        else if (is (chunk, "data"))
        {
            declared.dataOffset = at + 8;
            // The 64-bit length counts only where the 32-bit field holds its all-ones marker, and
            // ds64 must have come before the data chunk.
            if (rf64 && size == 0xffffffffu && rf64DataBytes.has_value() && *rf64DataBytes != ~(uint64_t) 0)
                declared.dataBytes = (int64_t) *rf64DataBytes;
            else if (! meansToTheEnd (size))
                declared.dataBytes = (int64_t) size;
            return declared;
        }
        // Chunks start at even offsets and the size leaves out the pad byte: size 5 moves on by 8
        // + 5 + 1 = 14. The sum is made in 64 bits, so a size near 4 GB ends the loop instead of
        // wrapping back.
        at += 8 + (int64_t) size + (size & 1);
    }
    return {};
}

std::optional<DeclaredSound> parseAiff (const uint8_t* bytes, int64_t available)
{
    DeclaredSound declared;
    for (int64_t at = 12; at + 8 <= available;)
    {
        const uint8_t* chunk = bytes + at;
        const uint32_t size = big32 (chunk + 4);
        if (is (chunk, "COMM") && at + 8 + 18 <= available)
            declared.sampleRate = extended80 (chunk + 8 + 8);
        else if (is (chunk, "SSND"))
        {
            // The chunk's size counts its offset and block size fields before the data.
            declared.dataOffset = at + 8;
            if (! meansToTheEnd (size))
                declared.dataBytes = (int64_t) size;
            return declared;
        }
        at += 8 + (int64_t) size + (size & 1);
    }
    return {};
}

std::optional<DeclaredSound> parseAu (const uint8_t* bytes, int64_t available)
{
    if (available < 24)
        return {};
    DeclaredSound declared;
    declared.dataOffset = big32 (bytes + 4);
    if (const auto size = big32 (bytes + 8); ! meansToTheEnd (size))
        declared.dataBytes = (int64_t) size;
    declared.sampleRate = (double) big32 (bytes + 16);
    return declared;
}
} // namespace

std::optional<DeclaredSound> DeclaredSound::parse (const uint8_t* bytes, int64_t available)
{
    // Twelve bytes cover the outer id, the size and the form type compared below.
    if (bytes == nullptr || available < 12)
        return {};
    if ((is (bytes, "RIFF") || is (bytes, "RIFX") || is (bytes, "RF64")) && is (bytes + 8, "WAVE"))
        return parseRiff (bytes, available, is (bytes, "RIFX"), is (bytes, "RF64"));
    if (is (bytes, "FORM") && (is (bytes + 8, "AIFF") || is (bytes + 8, "AIFC")))
        return parseAiff (bytes, available);
    if (is (bytes, ".snd"))
        return parseAu (bytes, available);
    return {};
}
