#pragma once

#if defined(_WIN32)
    #include <windows.h>
    #include <tlhelp32.h>
#else
    #include <unistd.h>
#endif

/** The id of a process that runs while the test does and is not the test itself: on Linux the
    one that started it, on Windows the first other in the system's list (Windows keeps no
    parent that surely still runs). 0 when there is none. */
inline long aRunningProcessOtherThanThis()
{
#if defined(_WIN32)
    const HANDLE snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof (entry);
    long found = 0;
    for (bool more = Process32FirstW (snapshot, &entry); more && found == 0; more = Process32NextW (snapshot, &entry))
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId())
            found = (long) entry.th32ProcessID;
    CloseHandle (snapshot);
    return found;
#else
    return (long) ::getppid();
#endif
}
