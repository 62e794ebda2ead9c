#include "platform/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>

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

void writeToTheStartingConsole()
{
    const auto goesNowhere = [] (DWORD stream) {
        const HANDLE handle = ::GetStdHandle (stream);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetFileType (handle) == FILE_TYPE_UNKNOWN;
    };
    if (! goesNowhere (STD_OUTPUT_HANDLE) && ! goesNowhere (STD_ERROR_HANDLE))
        return; // a pipe, a file or a console given by whoever started it
    if (! ::AttachConsole (ATTACH_PARENT_PROCESS))
        return; // started from Explorer or a shortcut: there is no console to write to
    // The C runtime's streams and descriptors 1 and 2 (the converter writes to a copy of 2).
    if (goesNowhere (STD_OUTPUT_HANDLE) && std::freopen ("CONOUT$", "w", stdout) != nullptr)
        _dup2 (_fileno (stdout), 1);
    if (goesNowhere (STD_ERROR_HANDLE) && std::freopen ("CONOUT$", "w", stderr) != nullptr)
        _dup2 (_fileno (stderr), 2);
}
} // namespace Platform
