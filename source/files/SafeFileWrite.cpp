#include "files/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace SafeFileWrite
{
juce::File temporaryFor (const juce::File& file)
{
    return file.getSiblingFile ("." + file.getFileName() + ".tmp");
}

int replace (const juce::File& file, const void* data, size_t size, bool flushToDisk)
{
    const auto finalPath = file.getFullPathName();
    const auto temporaryPath = temporaryFor (file).getFullPathName();

    const int fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;

    int error = 0;
    const auto* bytes = static_cast<const char*> (data);
    for (size_t written = 0; written < size && error == 0;)
    {
        const auto n = ::write (fd, bytes + written, size - written);
        if (n > 0)
            written += (size_t) n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
    // On the disk before the rename, so a power cut never leaves the new name on missing data.
    if (error == 0 && flushToDisk && ::fsync (fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename (temporaryPath.toRawUTF8(), finalPath.toRawUTF8()) != 0)
        error = errno;

    if (error != 0)
    {
        ::unlink (temporaryPath.toRawUTF8());
        return error;
    }

    if (! flushToDisk)
        return 0;
    if (const int folder = ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return 0;
}
} // namespace SafeFileWrite
