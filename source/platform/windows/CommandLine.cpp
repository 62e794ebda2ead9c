#include "platform/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

namespace Platform
{
namespace
{
std::string utf8Of (const wchar_t* text)
{
    const int bytes = ::WideCharToMultiByte (CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string converted ((size_t) bytes - 1, '\0');
    ::WideCharToMultiByte (CP_UTF8, 0, text, -1, converted.data(), bytes, nullptr, nullptr);
    return converted;
}
} // namespace

std::vector<std::string> argumentsAfterName (int argc, char* argv[])
{
    // argv is in the ANSI code page, which cannot hold every name: the wide command line can.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW (::GetCommandLineW(), &count);
    if (wide == nullptr)
        return argc > 1 ? std::vector<std::string> (argv + 1, argv + argc) : std::vector<std::string>();
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back (utf8Of (wide[i]));
    ::LocalFree (wide);
    return arguments;
}
} // namespace Platform
