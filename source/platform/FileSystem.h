#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <tuple>

/** What the file code needs of the operating system, one small function each, with a POSIX body
    (posix/FileSystem.cpp) and a Windows one (windows/FileSystem.cpp). Failures are errno values
    on both (Windows' error codes mapped to the nearest), so every message reads the same. Any
    thread. */
namespace Platform
{
namespace fs = std::filesystem;

/** An open file, closed when it goes. */
class OpenFile
{
public:
    OpenFile() = default;
    ~OpenFile() { close(); }
    OpenFile (OpenFile&& other) noexcept : handle (other.handle) { other.handle = invalid; }
    OpenFile& operator= (OpenFile&& other) noexcept
    {
        if (this != &other)
        {
            close();
            handle = other.handle;
            other.handle = invalid;
        }
        return *this;
    }
    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;

    bool isOpen() const noexcept { return handle != invalid; }
    /** Closes it: 0, or the errno of what the close said (a write the system kept back may fail
        only here). */
    int close() noexcept;

    /** The descriptor (POSIX) or HANDLE (Windows); -1 for none on both. */
    static constexpr intptr_t invalid = -1;
    intptr_t handle = invalid;
};

/** Creates a new file for writing, never opening one that is there (EEXIST), a link included. */
int createNew (const fs::path&, OpenFile&);
/** Writes everything: 0 or errno. */
int writeAll (OpenFile&, const void* data, size_t size);
/** Waits until what was written is on the disk: 0 or errno (EINVAL: a file system that has
    nothing to flush). */
int flushToDisk (OpenFile&);

/** Renames from over to, replacing a file there: 0 or errno. */
int renameReplacing (const fs::path& from, const fs::path& to);
/** Renames from to to only when nothing has that name, decided by the rename itself (EEXIST). */
int renameKeepingExisting (const fs::path& from, const fs::path& to);
/** Puts a folder's new names on the disk (where the system keeps them apart from the files). */
void flushFolder (const fs::path& folder);

/** Opens a file to read without ever waiting (a pipe or a device named by mistake): 0 or errno. */
int openForReading (const fs::path&, OpenFile&);
struct FileStatus
{
    bool regular = false; // a file of bytes on a disk
    bool folder = false;
    int64_t size = 0;
};
/** 0 or errno. */
int statusOf (const OpenFile&, FileStatus&);
/** Reads up to count bytes at offset: how many (0 at the end), or -1. The file has no position
    of its own for this, so readers never disturb each other. */
int64_t readAt (const OpenFile&, void* destination, int64_t count, int64_t offset);

/** A file as the system knows it, whatever path names it. */
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t file = 0;
    bool operator< (const FileIdentity& other) const noexcept
    {
        return std::tie (device, file) < std::tie (other.device, other.file);
    }
    bool operator== (const FileIdentity& other) const noexcept { return device == other.device && file == other.file; }
};
/** What the path leads to, through links; nothing when it leads nowhere. */
std::optional<FileIdentity> identityOf (const fs::path&);

long processId();
/** True when no process of this id runs any more (one that runs, or that is not ours to ask
    about, has not). */
bool processHasEnded (long id);

/** An errno of our own for a used-up disk quota where the C library has none (Windows). */
#ifdef EDQUOT
inline constexpr int quotaExceeded = EDQUOT;
#else
inline constexpr int quotaExceeded = 10122;
#endif
} // namespace Platform
