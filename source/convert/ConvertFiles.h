#pragma once

#include "platform/FileSystem.h"
#include "platform/StandardError.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

/** What the converter's runs share about files: finding audio files, knowing a file by device
    and inode whatever path names it, naming a failed write's reason, and printing its lines. */
namespace ConvertFiles
{
namespace fs = std::filesystem;

bool isAudioFileName (const fs::path&);

/** The audio files in a folder (and its subfolders when recursive), sorted; hidden files and
    folders are left out (a "._take.wav" beside a take on a stick from a Mac is not audio).
    The folder's entries say what they are without a system call for each. */
std::vector<fs::path> audioFilesIn (const fs::path& root, bool recursive);

/** A path as a message shows it. */
std::string shown (const fs::path&);

/** A file as the system knows it, whatever path names it (device and inode). */
using Identity = Platform::FileIdentity;
using Platform::identityOf;

/** What a name that is taken stands for: the file it leads to (through links; nothing for a
    link that leads nowhere), and whether it is a folder or a link to one. */
struct TakenName
{
    std::optional<Identity> target;
    bool folder = false;
};
/** Nothing when nothing has the name, not even a link. */
std::optional<TakenName> takenName (const fs::path&);

/** Where a file will be: its deepest folder that exists now, and the rest of its path below it.
    Two paths with the same place name the same file, through links or "..", before it exists. */
struct Place
{
    Identity folder;
    std::string rest;
    bool operator< (const Place& other) const noexcept
    {
        return std::tie (folder, rest) < std::tie (other.folder, other.rest);
    }
};

Place placeOf (const fs::path&);

/** "a, b and c". */
std::string listOfNames (const std::vector<std::string>& names);

/** What a failed write's message tells the user to do, in the options of the run that wrote. */
struct OutputAdvice
{
    const char* anotherFolder;
    const char* anotherName;
    const char* shorterName;
};
/** A batch: an output for each input. */
inline constexpr OutputAdvice batchAdvice { "choose another folder with --out-dir", "choose another name with -o",
                                            "use -o with a shorter name" };
/** --mod and --kit: the one output they name. */
inline constexpr OutputAdvice setAdvice { "give --mod or --kit a path in another folder", "give --mod or --kit another name",
                                          "give --mod or --kit a shorter name" };

/** A failed write's errno as the end of a message, with what to do about it. */
std::string reasonFor (int error, const OutputAdvice& = batchAdvice);

/** Runs write, which writes output whole or not at all and sets the errno of a failure; when it
    failed for want of the output's folder, makes the folder (another worker making it at the same
    moment is no failure) and runs it once more. Empty when written, else the message. */
std::string writeMakingFolder (const fs::path& output, const std::function<bool (int* error)>& write,
                               const OutputAdvice& = batchAdvice);

/** The run's messages go to a copy of standard error; standard error itself is quietened while
    files are decoded, since some decoders (libmpg123's) print their own lines there. */
using Messages = Platform::OwnStandardError;
} // namespace ConvertFiles
