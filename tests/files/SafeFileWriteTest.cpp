// The one writer every file goes through: whole or nothing, a file kept when asked, no link
// written through, and the temporaries of killed writers removed while those of running ones stay.

#include "files/SafeFileWrite.h"
#include "support/OtherProcess.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
namespace fs = std::filesystem;

// JUCE's findFiles also lists hidden files, so a temporary left behind is counted although its
// name starts with a dot.
int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles, "*");
}
} // namespace

TEST (SafeFileWrite, KeepsAnExistingFileWhenAskedAndReplacesItOtherwise)
{
    TempFolder temp;
    const auto target = temp / "take.iff";
    target.replaceWithText ("yesterday");
    // write gives back an errno value, or 0 when the file was written. The length is passed apart
    // from the text, here the 5 bytes of "today".
    EXPECT_EQ (SafeFileWrite::write (pathOf (target), "today", 5, false, SafeFileWrite::Existing::keep), EEXIST);
    EXPECT_EQ (target.loadFileAsString(), "yesterday");
    EXPECT_EQ (filesIn (temp.folder), 1) << "the temporary file is removed";

    EXPECT_EQ (SafeFileWrite::write (pathOf (target), "today", 5, true, SafeFileWrite::Existing::replace), 0);
    EXPECT_EQ (target.loadFileAsString(), "today");
    EXPECT_EQ (filesIn (temp.folder), 1);
}

TEST (SafeFileWrite, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    TempFolder temp;
    (temp / "victim").replaceWithText ("precious");
    if (! makeSymbolicLink (temp / "victim", temp / "take.iff"))
        GTEST_SKIP() << "this system allows no symbolic link here";
    // Reading take.iff gives "new" even when the write went through the link, so it is the
    // victim's text that tells the two apart.
    EXPECT_EQ (SafeFileWrite::write (pathOf (temp / "take.iff"), "new", 3, false, SafeFileWrite::Existing::replace), 0);
    EXPECT_EQ ((temp / "victim").loadFileAsString(), "precious");
    EXPECT_EQ ((temp / "take.iff").loadFileAsString(), "new");
}

TEST (SafeFileWrite, ANameAsLongAsTheFileSystemAllowsIsWritten)
{
    TempFolder temp;
    // 255 bytes is the usual limit for one name. A temporary named by adding to the target's name
    // would pass that limit and fail.
    const auto target = temp / std::string (255, 'n').c_str();
    EXPECT_EQ (SafeFileWrite::write (pathOf (target), "x", 1, false), 0);
    EXPECT_TRUE (target.existsAsFile());
}

TEST (SafeFileWrite, StaleTemporariesGoAndThoseOfRunningWritersStay)
{
    TempFolder temp;
    const auto own = ".quillbeck-" + std::to_string (aRunningProcessOtherThanThis()) + "-abcdefgh.tmp"; // a running process
    // The number between the dashes is the writer's process. Linux hands out none as high as
    // 999999999, so this writer counts as dead.
    const std::string dead = ".quillbeck-999999999-abcdefgh.tmp";
    for (const auto& name : { own, dead, std::string (".quillbeck-12-short.tmp"), std::string ("notes.tmp") })
        (temp / name.c_str()).replaceWithText ("half");
    EXPECT_TRUE (SafeFileWrite::isTemporaryName (dead));
    EXPECT_FALSE (SafeFileWrite::isTemporaryName ("take.iff"));
    // The result counts the files removed. The name ending in "short" has five letters there, not
    // eight, and is not taken for a temporary.
    EXPECT_EQ (SafeFileWrite::removeStaleTemporaries (pathOf (temp.folder)), 1);
    EXPECT_FALSE ((temp / dead.c_str()).exists());
    EXPECT_TRUE ((temp / own.c_str()).exists());
    EXPECT_TRUE ((temp / ".quillbeck-12-short.tmp").exists()) << "not a name of ours";
    EXPECT_TRUE ((temp / "notes.tmp").exists());
}
