#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/** Reads an IFF 8SVX file as a tracker's loader does, written from the format's description
    and not from our writer: walks the FORM's chunks by their lengths (skipping a pad byte after
    an odd one) and keeps the voice header's fields and the BODY. ok is false when the file is
    not a well-formed FORM 8SVX with a VHDR and a BODY inside the FORM's length. */
struct IffVoice
{
    bool ok = false;
    uint32_t oneShotHiSamples = 0, repeatHiSamples = 0, samplesPerHiCycle = 0;
    uint16_t samplesPerSec = 0;
    uint8_t octaves = 0, compression = 0;
    uint32_t volume = 0;
    std::string name;
    std::vector<int8_t> body;

    static IffVoice read (const std::vector<uint8_t>& file)
    {
        IffVoice voice;
        const auto u32 = [&] (size_t at) {
            return (uint32_t) file[at] << 24 | (uint32_t) file[at + 1] << 16 | (uint32_t) file[at + 2] << 8 | file[at + 3];
        };
        if (file.size() < 12 || std::memcmp (file.data(), "FORM", 4) != 0 || std::memcmp (file.data() + 8, "8SVX", 4) != 0)
            return voice;
        const size_t formEnd = 8 + (size_t) u32 (4);
        if (formEnd > file.size())
            return voice;

        bool haveHeader = false, haveBody = false;
        for (size_t at = 12; at + 8 <= formEnd;)
        {
            const std::string id ((const char*) file.data() + at, 4);
            const size_t length = u32 (at + 4), data = at + 8;
            if (data + length > formEnd)
                return voice;
            if (id == "VHDR" && length >= 20)
            {
                voice.oneShotHiSamples = u32 (data);
                voice.repeatHiSamples = u32 (data + 4);
                voice.samplesPerHiCycle = u32 (data + 8);
                voice.samplesPerSec = (uint16_t) (file[data + 12] << 8 | file[data + 13]);
                voice.octaves = file[data + 14];
                voice.compression = file[data + 15];
                voice.volume = u32 (data + 16);
                haveHeader = true;
            }
            else if (id == "NAME")
            {
                voice.name.assign ((const char*) file.data() + data, length);
                voice.name = voice.name.c_str(); // up to a terminating zero, if any
            }
            else if (id == "BODY")
            {
                voice.body.assign ((const int8_t*) file.data() + data, (const int8_t*) file.data() + data + length);
                haveBody = true;
            }
            at = data + length + (length & 1);
        }
        voice.ok = haveHeader && haveBody;
        return voice;
    }
};
