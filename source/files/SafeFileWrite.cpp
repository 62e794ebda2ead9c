#include "files/SafeFileWrite.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileWrite
{
namespace
{
constexpr const char* prefix = ".quillbeck-";
constexpr const char* suffix = ".tmp";
constexpr int randomLetters = 8;

/** ".quillbeck-PID-LETTERS.tmp": the process that writes it, so a later run can tell a
    temporary file that is still being written from one a killed process left. */
std::string temporaryName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string name = prefix + std::to_string ((long) ::getpid()) + "-";
    for (int i = 0; i < randomLetters; ++i)
        name += letters[source() % (sizeof (letters) - 1)];
    return name + suffix;
}

/** The process id in a temporary name of ours, or 0. */
long writerOf (const std::string& fileName)
{
    const size_t prefixLength = std::strlen (prefix), suffixLength = std::strlen (suffix);
    if (fileName.size() <= prefixLength + suffixLength || fileName.compare (0, prefixLength, prefix) != 0
        || fileName.compare (fileName.size() - suffixLength, suffixLength, suffix) != 0)
        return 0;
    const auto middle = fileName.substr (prefixLength, fileName.size() - prefixLength - suffixLength);
    const auto dash = middle.find ('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || middle.size() - dash - 1 != (size_t) randomLetters)
        return 0;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i)
    {
        if (middle[i] < '0' || middle[i] > '9')
            return 0;
        pid = pid * 10 + (middle[i] - '0');
    }
    return pid;
}

/** Opens a new temporary file in folder; its path in temporary. -1 and errno on failure. */
int createTemporary (const std::filesystem::path& folder, std::filesystem::path& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        temporary = folder / temporaryName();
        const int fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int writeAll (int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    for (size_t written = 0; written < size;)
    {
        const auto n = ::write (fd, bytes + written, size - written);
        if (n > 0)
            written += (size_t) n;
        else if (n < 0 && errno != EINTR)
            return errno;
        else if (n == 0)
            return EIO;
    }
    return 0;
}

/** Renames without ever replacing an existing target: the kernel's no-replace rename, or on a
    file system without it a hard link (which fails when the name is taken) and an unlink. */
int renameKeepingExisting (const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::link (from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink (from.c_str());
    return 0;
}

void flushFolder (const std::filesystem::path& folder)
{
    if (const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}
} // namespace

int write (const std::filesystem::path& target, const void* data, size_t size, bool flushToDisk, Existing existing)
{
    auto folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (! target.has_filename())
        return EISDIR;

    std::filesystem::path temporary;
    const int fd = createTemporary (folder, temporary);
    if (fd < 0)
        return errno;

    int error = writeAll (fd, data, size);
    // On the disk before the rename, so a power cut never leaves the new name on missing data.
    if (error == 0 && flushToDisk && ::fsync (fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
    {
        if (existing == Existing::keep)
            error = renameKeepingExisting (temporary, target);
        else if (std::rename (temporary.c_str(), target.c_str()) != 0)
            error = errno;
    }

    if (error != 0)
    {
        ::unlink (temporary.c_str());
        return error;
    }
    if (flushToDisk)
        flushFolder (folder);
    return 0;
}

int replace (const juce::File& file, const void* data, size_t size, bool flushToDisk)
{
    return write (std::filesystem::path (file.getFullPathName().toStdString()), data, size, flushToDisk,
                  Existing::replace);
}

bool isTemporaryName (const std::string& fileName)
{
    return writerOf (fileName) > 0;
}

int removeStaleTemporaries (const std::filesystem::path& folder)
{
    DIR* listing = ::opendir (folder.c_str());
    if (listing == nullptr)
        return 0;
    int removed = 0;
    const long self = (long) ::getpid();
    while (const dirent* entry = ::readdir (listing))
    {
        const std::string name = entry->d_name;
        const long pid = writerOf (name);
        if (pid <= 0 || pid == self)
            continue;
        if (::kill ((pid_t) pid, 0) == 0 || errno != ESRCH)
            continue; // its writer is still running (or is not ours to ask about)
        struct stat status {};
        const auto path = folder / name;
        if (::lstat (path.c_str(), &status) == 0 && S_ISREG (status.st_mode) && ::unlink (path.c_str()) == 0)
            ++removed;
    }
    ::closedir (listing);
    return removed;
}
} // namespace SafeFileWrite
