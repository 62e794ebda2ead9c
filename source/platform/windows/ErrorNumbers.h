#pragma once

#include "platform/FileSystem.h"

#include <cerrno>
#include <windows.h>

namespace Platform
{
/** A full disk quota (winerror.h's ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack). */
inline constexpr DWORD diskQuotaExceeded = 1295;

/** The errno value nearest to a Windows error code, so that a failure reads as it does on Linux. */
inline int errnoOf (DWORD error) noexcept
{
    switch (error)
    {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case diskQuotaExceeded: return quotaExceeded;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_INVALID_NAME: return EINVAL;
        default: return EIO;
    }
}
} // namespace Platform
