#pragma once

#include <string>
#include <vector>

namespace Platform
{
/** The program's arguments after its name, as UTF-8 text: on Linux the bytes the system gave
    (file names are bytes there), on Windows the wide command line converted, so that a file
    named in any script reaches the converter whole. Bodies in posix/ and windows/CommandLine.cpp. */
std::vector<std::string> argumentsAfterName (int argc, char* argv[]);
} // namespace Platform
