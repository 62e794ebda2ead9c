// The file system on Windows: handles opened by wide-character path, MoveFileEx for the renames,
// the volume serial number and file index for a file's identity; Windows' error codes become
// the errno values the messages know.

#include "platform/FileSystem.h"

#include "platform/windows/ErrorNumbers.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace Platform
{
namespace
{
HANDLE handleOf (const OpenFile& file) noexcept
{
    return reinterpret_cast<HANDLE> (file.handle);
}

void adopt (OpenFile& file, HANDLE handle) noexcept
{
    file = OpenFile();
    file.handle = reinterpret_cast<intptr_t> (handle);
}

constexpr DWORD shareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
} // namespace

int OpenFile::close() noexcept
{
    if (! isOpen())
        return 0;
    const bool closed = ::CloseHandle (handleOf (*this)) != 0;
    handle = invalid;
    return closed ? 0 : errnoOf (::GetLastError());
}

int createNew (const fs::path& path, OpenFile& file)
{
    // CREATE_NEW fails on any name that is taken, a link included: nothing is written through one.
    const HANDLE handle = ::CreateFileW (path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return errnoOf (::GetLastError());
    adopt (file, handle);
    return 0;
}

int writeAll (OpenFile& file, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    for (size_t written = 0; written < size;)
    {
        const auto chunk = (DWORD) std::min<size_t> (size - written, 1u << 30);
        DWORD n = 0;
        if (! ::WriteFile (handleOf (file), bytes + written, chunk, &n, nullptr))
            return errnoOf (::GetLastError());
        if (n == 0)
            return EIO;
        written += n;
    }
    return 0;
}

int flushToDisk (OpenFile& file)
{
    return ::FlushFileBuffers (handleOf (file)) ? 0 : errnoOf (::GetLastError());
}

int renameReplacing (const fs::path& from, const fs::path& to)
{
    return ::MoveFileExW (from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : errnoOf (::GetLastError());
}

int renameKeepingExisting (const fs::path& from, const fs::path& to)
{
    return ::MoveFileExW (from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : errnoOf (::GetLastError());
}

void flushFolder (const fs::path&)
{
    // MOVEFILE_WRITE_THROUGH returns once the rename is on the disk: nothing more to do.
}

int openForReading (const fs::path& path, OpenFile& file)
{
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder too, so that it can be named as one.
    const HANDLE handle = ::CreateFileW (path.c_str(), GENERIC_READ, shareEverything, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return errnoOf (::GetLastError());
    adopt (file, handle);
    return 0;
}

int statusOf (const OpenFile& file, FileStatus& status)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (! ::GetFileInformationByHandle (handleOf (file), &information))
        return errnoOf (::GetLastError());
    status.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.regular = ! status.folder && ::GetFileType (handleOf (file)) == FILE_TYPE_DISK;
    status.size = (int64_t) (((uint64_t) information.nFileSizeHigh << 32) | information.nFileSizeLow);
    return 0;
}

int64_t readAt (const OpenFile& file, void* destination, int64_t count, int64_t offset)
{
    OVERLAPPED at {};
    at.Offset = (DWORD) (uint64_t) offset;
    at.OffsetHigh = (DWORD) ((uint64_t) offset >> 32);
    DWORD got = 0;
    if (! ::ReadFile (handleOf (file), destination, (DWORD) std::min<int64_t> (count, 1 << 30), &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return (int64_t) got;
}

std::optional<FileIdentity> identityOf (const fs::path& path)
{
    // No access asked for: only the file's information is read. Links are followed.
    const HANDLE handle = ::CreateFileW (path.c_str(), 0, shareEverything, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION information {};
    const bool known = ::GetFileInformationByHandle (handle, &information) != 0;
    ::CloseHandle (handle);
    if (! known)
        return {};
    return FileIdentity { information.dwVolumeSerialNumber,
                          ((uint64_t) information.nFileIndexHigh << 32) | information.nFileIndexLow };
}

long processId()
{
    return (long) ::GetCurrentProcessId();
}

bool processHasEnded (long id)
{
    const HANDLE process = ::OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) id);
    if (process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process; else not ours to ask about
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess (process, &code) && code != STILL_ACTIVE;
    ::CloseHandle (process);
    return ended;
}
} // namespace Platform
