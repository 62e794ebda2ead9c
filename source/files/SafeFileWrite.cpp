#include "files/SafeFileWrite.h"

#include "files/FilePath.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <random>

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
    std::string name = prefix + std::to_string (Platform::processId()) + "-";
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

/** Creates a new temporary file in folder; its path in temporary. 0 or errno. */
int createTemporary (const std::filesystem::path& folder, std::filesystem::path& temporary, Platform::OpenFile& file)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt)
    {
        temporary = folder / temporaryName();
        error = Platform::createNew (temporary, file);
    }
    return error;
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
    Platform::OpenFile file;
    if (const int error = createTemporary (folder, temporary, file); error != 0)
        return error;

    int error = Platform::writeAll (file, data, size);
    // On the disk before the rename, so a power cut never leaves the new name on missing data.
    if (error == 0 && flushToDisk)
    {
        const int flushed = Platform::flushToDisk (file);
        error = flushed != EINVAL ? flushed : 0; // EINVAL: a file system with nothing to flush
    }
    if (const int closed = file.close(); closed != 0 && error == 0)
        error = closed;
    if (error == 0)
        error = existing == Existing::keep ? Platform::renameKeepingExisting (temporary, target)
                                           : Platform::renameReplacing (temporary, target);

    if (error != 0)
    {
        std::error_code ignored;
        std::filesystem::remove (temporary, ignored);
        return error;
    }
    if (flushToDisk)
        Platform::flushFolder (folder);
    return 0;
}

int replace (const juce::File& file, const void* data, size_t size, bool flushToDisk)
{
    return write (pathOf (file), data, size, flushToDisk,
                  Existing::replace);
}

bool isTemporaryName (const std::string& fileName)
{
    return writerOf (fileName) > 0;
}

int removeStaleTemporaries (const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entry (folder, error), end;
    int removed = 0;
    const long self = Platform::processId();
    for (; ! error && entry != end; entry.increment (error))
    {
        const auto path = entry->path();
        const long pid = writerOf (path.filename().u8string());
        if (pid <= 0 || pid == self || ! Platform::processHasEnded (pid))
            continue; // its writer is still running (or is not ours to ask about)
        std::error_code ignored;
        if (fs::symlink_status (path, ignored).type() == fs::file_type::regular && fs::remove (path, ignored))
            ++removed;
    }
    return removed;
}
} // namespace SafeFileWrite
