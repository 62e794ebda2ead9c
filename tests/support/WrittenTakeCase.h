#pragma once

#include <ostream>

/** A take to write as a file: its length, start point, note and clock, and what the file's
    header must then say. */
struct WrittenTakeCase
{
    const char* label;
    int count;
    int startPoint;
    float note;
    bool pal;
    const char* name; // sample name in the NAME chunk
    int rate;         // samplesPerSec in the header
    int loopStart = 0; // the take's loop, in bytes of the take; loopEnd 0: none
    int loopEnd = 0;
    bool ptSafe = false;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo (const WrittenTakeCase& c, std::ostream* out) { *out << c.label; }
