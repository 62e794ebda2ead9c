/*
 * Decodes a byte vector holding a four-channel, 31-sample module into plain fields in one static
 * call. The pass runs front to back through title, sample headers, order table and tag, then
 * patterns and sample data, whose extents come from the values already read. The success flag is
 * set only at the very end, so a failed reading still carries whatever was decoded before the
 * bytes ran out. The tag is stored without being compared, which leaves that check to the caller.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

/** A ProTracker "M.K." module read field by field as the format's documentation lays it out,
    independently of the writer: for checking what the writer made. */
struct ModuleReading
{
    struct Sample
    {
        std::string name;     // up to the first zero
        int lengthWords = 0;
        int fineTune = 0;     // the nibble as a signed value, -8..7
        int volume = 0;
        int loopStartWords = 0;
        int loopLengthWords = 0;
        std::vector<int8_t> data;
    };
    struct Cell
    {
        int sample = 0; // 1-based, 0: none
        int period = 0;
        int effect = 0;
        int parameter = 0;
    };

    bool ok = false;
    std::string title;
    std::array<Sample, 31> samples;
    int songLength = 0;
    int restart = 0;
    std::array<int, 128> orders {};
    std::string tag;
    int patternCount = 0;                     // the highest pattern in the whole order table, plus 1
    std::vector<std::array<std::array<Cell, 4>, 64>> patterns;
    // Stays 0 on a failed reading too, so it means something only when ok is true.
    size_t bytesAfterSamples = 0;             // what the file holds past the last sample's data

    static ModuleReading read (const std::vector<uint8_t>& m)
    {
        ModuleReading r;
        // 20 title bytes, 31 headers of 30, two single bytes, 128 orders and a 4-byte tag make
        // 1084, so no read before the patterns needs its own bounds check.
        if (m.size() < 1084)
            return r;
        const auto text = [&] (size_t at, size_t length) {
            std::string s;
            for (size_t i = at; i < at + length && m[i] != 0; ++i)
                s += (char) m[i];
            return s;
        };
        // Big-endian: bytes 0x01, 0x02 give 258.
        const auto word = [&] (size_t at) { return (int) m[at] << 8 | m[at + 1]; };

        r.title = text (0, 20);
        for (size_t i = 0; i < 31; ++i)
        {
            const size_t at = 20 + i * 30;
            auto& s = r.samples[i];
            s.name = text (at, 22);
            s.lengthWords = word (at + 22);
            // Two's complement in four bits: 0x0f gives 15 - 16 = -1, 0x08 gives -8.
            s.fineTune = (m[at + 24] & 0x0f) >= 8 ? (m[at + 24] & 0x0f) - 16 : (m[at + 24] & 0x0f);
            s.volume = m[at + 25];
            s.loopStartWords = word (at + 26);
            s.loopLengthWords = word (at + 28);
        }
        r.songLength = m[950];
        r.restart = m[951];
        for (size_t i = 0; i < 128; ++i)
            r.orders[i] = m[952 + i];
        r.tag = std::string (m.begin() + 1080, m.begin() + 1084);
        r.patternCount = *std::max_element (r.orders.begin(), r.orders.end()) + 1;

        size_t at = 1084;
        for (int p = 0; p < r.patternCount; ++p)
        {
            // 64 rows of 4 cells of 4 bytes are 1024.
            if (at + 1024 > m.size())
                return r;
            auto& pattern = r.patterns.emplace_back();
            for (auto& row : pattern)
                for (auto& cell : row)
                {
                    // The sample number is split over two bytes: 0x10 and 0x2C give 0x10 | 0x02 =
                    // 18, leaving 0xC as the effect.
                    cell.sample = (m[at] & 0xf0) | (m[at + 2] >> 4);
                    cell.period = (m[at] & 0x0f) << 8 | m[at + 1];
                    cell.effect = m[at + 2] & 0x0f;
                    cell.parameter = m[at + 3];
                    at += 4;
                }
        }
        for (auto& s : r.samples)
        {
            const auto length = (size_t) s.lengthWords * 2;
            if (at + length > m.size())
                return r;
            s.data.assign ((const int8_t*) m.data() + at, (const int8_t*) m.data() + at + length);
            at += length;
        }
        r.bytesAfterSamples = m.size() - at;
        r.ok = true;
        return r;
    }
};
