#pragma once

#include <string>
#include <vector>

namespace Platform
{
/** The program's arguments after its name, as UTF-8 text: on Linux the bytes the system gave
    (file names are bytes there), on Windows the wide command line converted, so that a file
    named in any script reaches the converter whole. Bodies in posix/ and windows/CommandLine.cpp. */
std::vector<std::string> argumentsAfterName (int argc, char* argv[]);

/** Makes the program's text reach the console it was started from. On Windows the app is a
    windowed program, which gets no console of its own: when its output goes nowhere (not to a
    pipe or a file), it writes to the console of the program that started it, if there is one.
    On Linux the terminal is there already: nothing to do. */
void writeToTheStartingConsole();
} // namespace Platform
