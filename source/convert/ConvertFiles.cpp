/*
 * Picks audio files out of folders, works out which file or future file a path stands for, and
 * turns a failed write into a message with its remedy. The functions keep no state between calls,
 * so what they return depends on their arguments and on the disk at that moment. Folder walks and
 * lookups use the error-code forms of the filesystem calls and answer failure with an empty or
 * shorter result. Writing goes through a callback, whose errno decides between a second try and a
 * message.
 */
#include "convert/ConvertFiles.h"

#include "convert/ShownName.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ConvertFiles
{
namespace
{
// Lower case and without the dot, because isAudioFileName brings a name's extension to that form
// before it compares.
const char* const audioExtensions[] = { "wav", "wave", "aif", "aiff", "aifc", "flac", "ogg", "oga", "opus",
                                        "mp3", "au", "snd", "caf", "w64", "rf64", "voc" };

bool isHidden (const fs::path& file)
{
    return file.filename().u8string().rfind (".", 0) == 0;
}
} // namespace

bool isAudioFileName (const fs::path& file)
{
    // "Take.WAV" gives ".WAV", then "wav", which is in the list. A name without an extension gives
    // an empty string and matches nothing.
    auto extension = juce::String (file.extension().u8string()).trimCharactersAtStart (".").toLowerCase();
    return std::any_of (std::begin (audioExtensions), std::end (audioExtensions),
                        [&] (const char* known) { return extension == known; });
}

std::string shown (const fs::path& path)
{
    return shownName (path.u8string());
}

std::vector<fs::path> audioFilesIn (const fs::path& root, bool recursive)
{
    std::vector<fs::path> found;
    std::error_code error;
    // The name is tested before the file type, so entries with other names cost no question about
    // their type. An entry whose type cannot be read counts as not regular and is left out.
    const auto take = [&found] (const fs::directory_entry& entry) {
        std::error_code ignored;
        if (! isHidden (entry.path()) && isAudioFileName (entry.path()) && entry.is_regular_file (ignored))
            found.push_back (entry.path());
    };
    if (recursive)
    {
        // An error while opening or advancing ends the walk, and the files found up to then are
        // still returned.
        for (fs::recursive_directory_iterator it (root, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
        {
            if (isHidden (it->path()))
            {
                // A hidden folder must be closed to the walk here; skipping its entry alone would
                // still descend into it.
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
    // Directory order is unspecified, so sorting gives the same order on each run.
    std::sort (found.begin(), found.end());
    return found;
}

std::optional<TakenName> takenName (const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link that leads nowhere still counts as a
    // taken name.
    const auto named = fs::symlink_status (path, error);
    if (named.type() == fs::file_type::not_found || named.type() == fs::file_type::none)
        return {};
    TakenName taken;
    taken.target = identityOf (path);
    taken.folder = named.type() == fs::file_type::directory || (taken.target.has_value() && fs::is_directory (path, error));
    return taken;
}

Place placeOf (const fs::path& path)
{
    std::error_code error;
    auto folder = fs::absolute (path, error).parent_path();
    fs::path rest = path.filename();
    std::optional<Identity> identity;
    // Climbs until a folder exists, moving each missing name into rest. If only /a exists,
    // /a/b/c/x.wav goes from rest "x.wav" to "c/x.wav" to "b/c/x.wav", with the identity of /a.
    // The climb stops at the root, which has no relative part left.
    while (! (identity = identityOf (folder)).has_value() && folder.has_relative_path())
    {
        rest = folder.filename() / rest;
        folder = folder.parent_path();
    }
    return { identity.value_or (Identity {}), rest.lexically_normal().u8string() };
}

std::string listOfNames (const std::vector<std::string>& names)
{
    std::string list;
    // The last name gets " and ", those between get a comma; a single name stands alone and no
    // names give an empty string.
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
        case Platform::quotaExceeded: return "the disk is full (free some space, or " + elsewhere + ")";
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
    // Only a missing or misplaced folder is worth a second try; other errors go straight to the
    // message.
    if (const auto folder = output.parent_path(); (error == ENOENT || error == ENOTDIR) && ! folder.empty())
    {
        std::error_code madeFolder, ignored;
        fs::create_directories (folder, madeFolder);
        // Judged by whether the folder is there now, not by what create_directories reported, so a
        // folder made meanwhile by another worker counts. ENOTDIR stands in when no error was
        // reported.
        if (! fs::is_directory (folder, ignored))
            return "cannot make the folder " + shown (folder) + ": " + reasonFor (madeFolder ? madeFolder.value() : ENOTDIR, advice);
        // The second try sets error anew, so the messages below tell of this failure and not of
        // the missing folder.
        if (write (&error))
            return {};
    }
    if (error == EEXIST)
        return shown (output) + " exists (--force overwrites it)";
    return "cannot write " + shown (output) + ": " + reasonFor (error, advice);
}

} // namespace ConvertFiles
