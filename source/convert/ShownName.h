#pragma once

#include <cstdio>
#include <string>

/** A name as a message shows it: UTF-8 as it is, any byte that is not part of valid UTF-8 (a
    name from an old Latin-1 disk) or a control character as \xNN, so the line stays one line and
    names the file exactly. File names are bytes on Linux; they are never changed, only shown. */
inline std::string shownName (const std::string& bytes)
{
    std::string shown;
    const auto escape = [&shown] (unsigned char byte) {
        char text[5];
        std::snprintf (text, sizeof (text), "\\x%02x", byte);
        shown += text;
    };
    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = (unsigned char) bytes[i];
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        bool valid = length > 0 && i + length <= bytes.size() && ! (length == 2 && lead < 0xc2);
        for (size_t k = 1; valid && k < length; ++k)
            valid = ((unsigned char) bytes[i + k] >> 6) == 0x2;
        if (! valid)
        {
            escape (lead);
            ++i;
        }
        else if (length == 1 && (lead < 0x20 || lead == 0x7f))
        {
            escape (lead);
            ++i;
        }
        else
        {
            shown.append (bytes, i, length);
            i += length;
        }
    }
    return shown;
}

inline std::string shownName (const char* bytes)
{
    return shownName (std::string (bytes));
}
