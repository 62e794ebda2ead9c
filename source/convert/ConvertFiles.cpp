#include "convert/ConvertFiles.h"

#include "convert/ShownName.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ConvertFiles
{
namespace
{
const char* const audioExtensions[] = { "wav", "wave", "aif", "aiff", "aifc", "flac", "ogg", "oga", "opus",
                                        "mp3", "au", "snd", "caf", "w64", "rf64", "voc" };

bool isHidden (const fs::path& file)
{
    return file.filename().native().rfind (".", 0) == 0;
}
} // namespace

bool isAudioFileName (const fs::path& file)
{
    auto extension = juce::String (file.extension().native()).trimCharactersAtStart (".").toLowerCase();
    return std::any_of (std::begin (audioExtensions), std::end (audioExtensions),
                        [&] (const char* known) { return extension == known; });
}

std::string shown (const fs::path& path)
{
    return shownName (path.native());
}

std::vector<fs::path> audioFilesIn (const fs::path& root, bool recursive)
{
    std::vector<fs::path> found;
    std::error_code error;
    const auto take = [&found] (const fs::directory_entry& entry) {
        std::error_code ignored;
        if (! isHidden (entry.path()) && isAudioFileName (entry.path()) && entry.is_regular_file (ignored))
            found.push_back (entry.path());
    };
    if (recursive)
    {
        for (fs::recursive_directory_iterator it (root, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
        {
            if (isHidden (it->path()))
            {
                if (it->is_directory (error))
                    it.disable_recursion_pending();
                continue;
            }
            take (*it);
        }
    }
    else
    {
        for (fs::directory_iterator it (root, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
            take (*it);
    }
    std::sort (found.begin(), found.end());
    return found;
}

std::optional<Identity> identityOf (const fs::path& path)
{
    struct stat status {};
    if (::stat (path.c_str(), &status) != 0)
        return {};
    return Identity { status.st_dev, status.st_ino };
}

Place placeOf (const fs::path& path)
{
    std::error_code error;
    auto folder = fs::absolute (path, error).parent_path();
    fs::path rest = path.filename();
    std::optional<Identity> identity;
    while (! (identity = identityOf (folder)).has_value() && folder.has_relative_path())
    {
        rest = folder.filename() / rest;
        folder = folder.parent_path();
    }
    return { identity.value_or (Identity {}), rest.lexically_normal().native() };
}

std::string listOfNames (const std::vector<std::string>& names)
{
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}

std::string reasonFor (int error, const OutputAdvice& advice)
{
    const std::string elsewhere = advice.anotherFolder, rename = advice.anotherName;
    switch (error)
    {
        case ENOSPC:
        case EDQUOT: return "the disk is full (free some space, or " + elsewhere + ")";
        case EROFS: return "the disk is read-only (" + elsewhere + ")";
        case EACCES:
        case EPERM: return "no permission to write there (" + elsewhere + ")";
        case ENOENT: return "the folder does not exist";
        case EISDIR: return "a folder has that name (" + rename + ")";
        case ENOTDIR: return "a file stands where a folder should be";
        case ENAMETOOLONG: return "the name is too long for the file system (" + std::string (advice.shorterName) + ")";
        case ENOMEM: return "not enough memory";
        default: return juce::String (std::strerror (error)).toLowerCase().toStdString();
    }
}

std::string writeMakingFolder (const fs::path& output, const std::function<bool (int* error)>& write,
                               const OutputAdvice& advice)
{
    int error = 0;
    if (write (&error))
        return {};
    if (const auto folder = output.parent_path(); (error == ENOENT || error == ENOTDIR) && ! folder.empty())
    {
        std::error_code madeFolder, ignored;
        fs::create_directories (folder, madeFolder);
        if (! fs::is_directory (folder, ignored))
            return "cannot make the folder " + shown (folder) + ": " + reasonFor (madeFolder ? madeFolder.value() : ENOTDIR, advice);
        if (write (&error))
            return {};
    }
    if (error == EEXIST)
        return shown (output) + " exists (--force overwrites it)";
    return "cannot write " + shown (output) + ": " + reasonFor (error, advice);
}

Messages::Messages() : fd (::dup (STDERR_FILENO)), terminal (::isatty (STDERR_FILENO) != 0)
{
    if (const int nothing = ::open ("/dev/null", O_WRONLY | O_CLOEXEC); nothing >= 0 && fd >= 0)
    {
        saved = ::dup (STDERR_FILENO);
        ::dup2 (nothing, STDERR_FILENO);
        ::close (nothing);
    }
}

Messages::~Messages()
{
    if (saved >= 0)
    {
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
    }
    if (fd >= 0)
        ::close (fd);
}

void Messages::print (const std::string& text) const
{
    const int to = fd >= 0 ? fd : STDERR_FILENO;
    for (size_t written = 0; written < text.size();)
    {
        const auto n = ::write (to, text.data() + written, text.size() - written);
        if (n <= 0 && errno != EINTR)
            return;
        written += n > 0 ? (size_t) n : 0;
    }
}
} // namespace ConvertFiles
