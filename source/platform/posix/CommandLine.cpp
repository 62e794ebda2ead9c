/*
 * Copies the arguments byte for byte; an argc of 0 gives an empty list.
 */
#include "platform/CommandLine.h"

namespace Platform
{
std::vector<std::string> argumentsAfterName (int argc, char* argv[])
{
    return argc > 1 ? std::vector<std::string> (argv + 1, argv + argc) : std::vector<std::string>();
}

void writeToTheStartingConsole() {}
} // namespace Platform
