// The file system on Linux (and any POSIX system): descriptors, the no-replace rename, device and
// inode numbers.

#include "platform/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
int descriptorOf (const OpenFile& file) noexcept
{
    return (int) file.handle;
}
} // namespace

int OpenFile::close() noexcept
{
    if (! isOpen())
        return 0;
    const int result = ::close (descriptorOf (*this));
    // Dropped even when the close failed: Linux has released the descriptor by then, and closing
    // the number again could hit a file another thread has just opened.
    handle = invalid;
    return result == 0 ? 0 : errno;
}

int createNew (const fs::path& path, OpenFile& file)
{
    // O_EXCL makes the check and the creation one step, so of two programs creating the same name
    // only one succeeds.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    // Assigning an empty OpenFile closes whatever file held before its handle is overwritten.
    file = OpenFile();
    file.handle = fd;
    return 0;
}

int writeAll (OpenFile& file, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    // A write may take only part of the data, so the next one goes on from there. An interrupted
    // write is tried again, and a write of 0 bytes ends as EIO instead of looping for ever.
    for (size_t written = 0; written < size;)
    {
        const auto n = ::write (descriptorOf (file), bytes + written, size - written);
        if (n > 0)
            written += (size_t) n;
        else if (n < 0 && errno != EINTR)
            return errno;
        else if (n == 0)
            return EIO;
    }
    return 0;
}

int flushToDisk (OpenFile& file)
{
    return ::fsync (descriptorOf (file)) == 0 ? 0 : errno;
}

int renameReplacing (const fs::path& from, const fs::path& to)
{
    return std::rename (from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int renameKeepingExisting (const fs::path& from, const fs::path& to)
{
    // The kernel's no-replace rename, or on a file system without it a hard link (which fails
    // when the name is taken) and an unlink.
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these three mean that the rename itself is not supported; any other error, EEXIST among
    // them, is the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::link (from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink (from.c_str());
    return 0;
}

void flushFolder (const fs::path& folder)
{
    // A folder that cannot be opened is passed over, as the caller is told nothing either way.
    if (const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

int openForReading (const fs::path& path, OpenFile& file)
{
    // Without O_NONBLOCK, opening a pipe that nobody writes to would wait for a writer.
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    file = OpenFile();
    file.handle = fd;
    return 0;
}

int statusOf (const OpenFile& file, FileStatus& status)
{
    struct stat s {};
    // Asks the descriptor, not the path, so the answer is about the file opened even if its name
    // has since gone to another.
    if (::fstat (descriptorOf (file), &s) != 0)
        return errno;
    status.regular = S_ISREG (s.st_mode);
    status.folder = S_ISDIR (s.st_mode);
    status.size = (int64_t) s.st_size;
    return 0;
}

int64_t readAt (const OpenFile& file, void* destination, int64_t count, int64_t offset)
{
    ssize_t got;
    // Repeats only when a signal interrupted the read; a short count goes back to the caller as it
    // is.
    do
        got = ::pread (descriptorOf (file), destination, (size_t) count, (off_t) offset);
    while (got < 0 && errno == EINTR);
    return (int64_t) got;
}

std::optional<FileIdentity> identityOf (const fs::path& path)
{
    struct stat status {};
    if (::stat (path.c_str(), &status) != 0)
        return {};
    // Inode numbers repeat between file systems, so the device is needed too.
    return FileIdentity { (uint64_t) status.st_dev, (uint64_t) status.st_ino };
}

long processId()
{
    return (long) ::getpid();
}

bool processHasEnded (long id)
{
    // Signal 0 sends nothing and only checks the id. EPERM means a process is there but belongs to
    // someone else, so only ESRCH counts as ended.
    return ::kill ((pid_t) id, 0) != 0 && errno == ESRCH;
}
} // namespace Platform
