/*
 * Writes takes, the current take's number and the set's numbers to a folder on a background
 * thread, and reads them back at start. keep, keepCurrent and keepSet fill the queue fields under
 * queueLock and wake run, which takes the whole queue at once, writes the takes, then the two
 * small files, then prunes. The counters queuedJobs and finishedJobs tell flush when a request has
 * been dealt with, whether or not its write succeeded. load runs on its caller's thread and fills
 * keptSet, which prune reads. Problems have a lock of their own, so asking for the last one does
 * not wait for the queue.
 */
#include "takes/TakeFolder.h"

#include "files/FilePath.h"
#include "files/IffImage.h"
#include "files/SafeFileWrite.h"
#include "platform/FileSystem.h"
#include "takes/TakeBlock.h"
#include "takes/TakeKit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
constexpr const char* currentFileName = "current";
constexpr const char* setFileName = "set"; // the set's take numbers, slot 1 first, one a line
// load checks a file's size against this before reading it into memory, so a huge file with a
// take's name is skipped, not loaded.
constexpr size_t largestTakeFile = 16 * 1024 * 1024;

/** The number in "take-000042.take" (or ".8svx" with extension), or nothing for any other name. */
std::optional<uint64_t> takeNumberOf (const juce::String& name, const char* extension = ".take")
{
    const int extensionLength = (int) std::strlen (extension);
    if (! name.startsWith ("take-") || ! name.endsWith (extension))
        return {};
    // For "take-000042.take" this is characters 5 to 10, "000042", which gives 42. Numbers longer
    // than the six padded digits are accepted too; the limit of 15 digits keeps the value well
    // inside 64 bits.
    const auto digits = name.substring (5, name.length() - extensionLength);
    if (digits.isEmpty() || digits.length() > 15 || ! digits.containsOnly ("0123456789"))
        return {};
    return (uint64_t) digits.getLargeIntValue();
}

juce::String problemFor (int error)
{
    switch (error)
    {
        case ENOSPC:
        case Platform::quotaExceeded: return "DISK FULL: TAKE NOT KEPT";
        case EACCES:
        case EPERM:
        case EROFS: return "TAKES FOLDER NOT WRITABLE: TAKE NOT KEPT";
        default: return "TAKE NOT KEPT: " + juce::String (std::strerror (error)).toUpperCase();
    }
}
} // namespace

TakeFolder::TakeFolder (juce::File folder)
    : juce::Thread ("takes folder"), takesFolder (std::move (folder))
{
    takesFolder.createDirectory();
    startThread();
}

TakeFolder::~TakeFolder()
{
    // flush lets the queue empty before the exit flag is set. The signal then wakes run from its
    // endless wait; without it stopThread (-1), which has no time limit, would not return.
    flush();
    signalThreadShouldExit();
    workQueued.signal();
    stopThread (-1);
}

juce::File TakeFolder::defaultFolder()
{
#if JUCE_WINDOWS
    // Windows keeps a program's own data of this machine in the local application data folder
    // (not the roaming one: 31 takes can be tens of megabytes).
    return juce::File::getSpecialLocation (juce::File::windowsLocalAppData).getChildFile ("QUILLBECK").getChildFile ("takes");
#else
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // An unset, empty or relative value falls back to the home directory, since juce::File needs
    // an absolute path.
    const auto base = xdg.startsWithChar ('/') ? juce::File (xdg)
                                                : juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                                      .getChildFile (".local/share");
    return base.getChildFile ("quillbeck").getChildFile ("takes");
#endif
}

juce::String TakeFolder::blockFileNameFor (uint64_t number)
{
    return "take-" + juce::String (number).paddedLeft ('0', 6) + ".take";
}

juce::String TakeFolder::iffFileNameFor (uint64_t number)
{
    return "take-" + juce::String (number).paddedLeft ('0', 6) + ".8svx";
}

juce::MemoryBlock TakeFolder::iffImageOf (const KeptTake& take)
{
    juce::MemoryBlock image;
    if (take.empty())
        return image;
    const auto& recording = *take.recording;
    const int count = take.size();
    const auto name = IffImage::sampleName (recording.note, recording.fineTune);
    const juce::String annotation (TakeKit::annotationOf (TakeKit::offsetsOf (recording.kitStarts)));
    // The size is worked out from the same count, name and annotation that fill is given below;
    // change one call and the other must follow, or the image no longer fits its buffer.
    image.setSize (IffImage::imageSize (count, name, annotation), true);
    IffImage::fill (static_cast<uint8_t*> (image.getData()), recording.bytes.data(), count, recording.rate, name, { count, 0 },
                    annotation);
    return image;
}

TakeFolder::Contents TakeFolder::load()
{
    Contents contents;
    bool clearedLast = false;
    std::vector<std::pair<uint64_t, juce::File>> candidates;
    SafeFileWrite::removeStaleTemporaries (pathOf (takesFolder));

    for (const auto& entry : juce::RangedDirectoryIterator (takesFolder, false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto name = file.getFileName();

        if (name.startsWithChar ('.') && name.endsWith (".tmp"))
        {
            // Half a write that a crash interrupted (the old file is whole); one of ours that a
            // running process is writing is left to it.
            if (! SafeFileWrite::isTemporaryName (name.toStdString()))
                file.deleteFile();
            continue;
        }
        if (name == setFileName)
        {
            // 31 numbers take a few hundred bytes: anything far longer is not ours.
            if (file.getSize() > 4096)
            {
                contents.skipped.add (name);
                continue;
            }
            // Lines that are not plain digits are dropped, and the order of the rest is kept
            // because it is the slot order. Whether the takes exist is not checked here.
            for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
                if (const auto text = line.trim(); text.containsOnly ("0123456789") && text.isNotEmpty())
                    contents.set.push_back ((uint64_t) text.getLargeIntValue());
            continue;
        }
        if (name == currentFileName)
        {
            const auto text = file.loadFileAsString().trim();
            if (text.containsOnly ("0123456789") && text.isNotEmpty())
                contents.current = (uint64_t) text.getLargeIntValue();
            // "none" is not digits, so current stays empty; this flag tells that case from a
            // missing or unreadable file, which ends in the newest take instead.
            clearedLast = text == "none";
            continue;
        }
        if (const auto number = takeNumberOf (name))
        {
            // Takes are only gathered here and read after the loop, because the directory comes in
            // no particular order and the set file may turn up after the takes it names.
            candidates.emplace_back (*number, file);
            // Counted by name before the file is read, so a damaged or unread take still reserves
            // its number and a new take does not overwrite it.
            contents.firstFreeNumber = std::max (contents.firstFreeNumber, *number + 1);
        }
        else if (const auto iffNumber = takeNumberOf (name, ".8svx");
                 iffNumber.has_value() && takesFolder.getChildFile (blockFileNameFor (*iffNumber)).existsAsFile())
        {
            contents.firstFreeNumber = std::max (contents.firstFreeNumber, *iffNumber + 1); // a take's 8SVX file
        }
        else
        {
            contents.skipped.add (name);
        }
    }

    // Newest first, until the history is full, and the set's takes however old: the other takes
    // stay on disk unread, so a start reads at most what the history can hold (and the files
    // that turn out not to be takes).
    std::sort (candidates.begin(), candidates.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    const auto inSet = [&contents] (uint64_t number) {
        return std::find (contents.set.begin(), contents.set.end(), number) != contents.set.end();
    };
    int others = 0;
    for (const auto& [number, file] : candidates)
    {
        if (! inSet (number) && others == TakeHistory::capacity)
            continue;
        std::optional<KeptTake> take;
        if (file.getSize() <= (juce::int64) largestTakeFile)
        {
            juce::MemoryBlock block;
            if (file.loadFileAsData (block))
                take = TakeBlock::read (block.getData(), block.getSize());
        }
        if (! take.has_value())
        {
            contents.skipped.add (file.getFileName());
            continue;
        }
        // Only a take that was read and is outside the set uses up a place, so a damaged file lets
        // the next older one be tried.
        others += inSet (number) ? 0 : 1;
        // An 8SVX file a crash kept from being written is written now.
        if (! takesFolder.getChildFile (iffFileNameFor (number)).existsAsFile())
            keep ({ number, *take });
        // The move comes last: keep above needed the take intact for its own copy.
        contents.takes.push_back ({ number, std::move (*take) });
    }

    std::reverse (contents.takes.begin(), contents.takes.end()); // oldest first
    {
        const std::lock_guard lock (queueLock);
        keptSet = contents.set; // prune never removes them
    }
    contents.skipped.sort (true);

    // "none" is kept as none (the take was cleared); a take the file names that did not survive,
    // or no file at all (a crash before it was first written), gives the newest take.
    if (! clearedLast && ! contents.takes.empty())
    {
        // If the file names take 40 but only takes up to 39 could be read, 39 becomes the current
        // one.
        const bool found = contents.current.has_value()
                        && std::any_of (contents.takes.begin(), contents.takes.end(),
                                        [&] (const TakeHistory::Entry& e) { return e.number == *contents.current; });
        if (! found)
            contents.current = contents.takes.back().number;
    }
    return contents;
}

void TakeFolder::keep (const TakeHistory::Entry& entry)
{
    {
        const std::lock_guard lock (queueLock);
        // A take still waiting under this number is replaced, so several quick edits cost one
        // write of the latest state.
        queuedTakes[entry.number] = entry.take;
        // Counted under the same lock as the queue change, so the writer's snapshot of the counter
        // matches exactly the work it took.
        ++queuedJobs;
    }
    workQueued.signal();
}

void TakeFolder::keepCurrent (std::optional<uint64_t> number)
{
    {
        const std::lock_guard lock (queueLock);
        // The outer optional says whether there is anything to write, the inner one whether a take
        // is current. An empty number therefore still queues a write, of "none".
        queuedCurrent = number;
        ++queuedJobs;
    }
    workQueued.signal();
}

void TakeFolder::keepSet (const std::vector<uint64_t>& numbers)
{
    {
        const std::lock_guard lock (queueLock);
        // Replaces a list still waiting; an empty list is queued as well and empties the file.
        queuedSet = numbers;
        ++queuedJobs;
    }
    workQueued.signal();
}

// Notes the job count on entry and waits until the writer's count has reached it. Jobs queued
// later by other threads do not prolong the wait. Calling it on the writer thread would wait for
// itself.
void TakeFolder::flush()
{
    uint32_t target;
    {
        const std::lock_guard lock (queueLock);
        target = queuedJobs;
    }
    workQueued.signal();
    for (;;)
    {
        {
            const std::lock_guard lock (queueLock);
            // With target 3, finishedJobs 2 gives 0xFFFFFFFF and waits, while 4 gives 1 and
            // returns. With target 0xFFFFFFFF and a counter that has wrapped to 0 the difference
            // is also 1.
            if (finishedJobs - target < 0x80000000u) // finishedJobs >= target, across wrap-around
                return;
        }
        // The event wakes one waiter for each signal, so the time limit makes a second flush look
        // at the counter again even when another thread took the signal.
        workFinished.wait (20);
    }
}

TakeFolder::Problem TakeFolder::lastProblem() const
{
    const std::lock_guard lock (problemLock);
    return problem;
}

void TakeFolder::report (const juce::String& text)
{
    setProblem (text);
}

void TakeFolder::setProblem (const juce::String& text)
{
    const std::lock_guard lock (problemLock);
    // The serial rises even when the text is the same, so a caller that remembers the last one it
    // saw can tell a repeated problem from an old one.
    ++problem.serial;
    problem.text = text;
}

// One pass takes over the queue, writes it without holding the lock, records how far it got and
// then sleeps. A signal given while it is writing stays set in the event, so the next wait returns
// at once and the new work is not left lying.
void TakeFolder::run()
{
    for (;;)
    {
        std::map<uint64_t, KeptTake> takes;
        std::optional<std::optional<uint64_t>> current;
        std::optional<std::vector<uint64_t>> set;
        uint32_t upTo;
        {
            const std::lock_guard lock (queueLock);
            // Swapping with empty locals empties the queue in one short step; callers of keep are
            // not held up while the disk is busy.
            takes.swap (queuedTakes);
            current.swap (queuedCurrent);
            set.swap (queuedSet);
            // Taken over together with the takes, before they are written, so that prune at the
            // end of this pass already spares the new set.
            if (set.has_value())
                keptSet = *set;
            upTo = queuedJobs;
        }

        uint64_t newest = 0;
        // A take whose two writes did not both succeed does not count towards newest; if none
        // succeeded, newest stays 0 and the pass removes nothing.
        for (const auto& [number, take] : takes)
            if (writeTake (number, take))
                newest = std::max (newest, number);
        // Written after the takes, so that by the time a number is named here the write of its
        // block has been tried.
        if (current.has_value())
        {
            const auto text = current->has_value() ? juce::String (**current) + "\n" : juce::String ("none\n");
            writeFileAtomically (currentFileName, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        if (set.has_value())
        {
            juce::String text;
            for (const auto number : *set)
                text << juce::String (number) << "\n";
            writeFileAtomically (setFileName, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        if (newest > 0)
            prune (newest);

        {
            const std::lock_guard lock (queueLock);
            // upTo and not queuedJobs: work queued during the writes belongs to the next pass, and
            // flush must not take it for done.
            finishedJobs = upTo;
        }
        workFinished.signal();

        if (threadShouldExit())
        {
            const std::lock_guard lock (queueLock);
            // On exit the thread leaves only when nothing has been queued since the snapshot;
            // otherwise it makes another pass without sleeping.
            if (queuedJobs == finishedJobs)
                return;
            continue;
        }
        workQueued.wait (-1);
    }
}

bool TakeFolder::writeTake (uint64_t number, const KeptTake& take)
{
    juce::MemoryBlock block;
    TakeBlock::appendTo (block, take);
    if (! writeFileAtomically (blockFileNameFor (number), block.getData(), block.getSize()))
        return false;
    const auto image = iffImageOf (take);
    return writeFileAtomically (iffFileNameFor (number), image.getData(), image.getSize());
}

bool TakeFolder::writeFileAtomically (const juce::String& name, const void* data, size_t size)
{
    // The folder may have been removed while the program runs, so it is created again before a
    // write.
    if (! takesFolder.isDirectory())
        takesFolder.createDirectory();
    if (const int error = SafeFileWrite::replace (takesFolder.getChildFile (name), data, size); error != 0)
    {
        setProblem (problemFor (error));
        return false;
    }
    return true;
}

// Deletes from the oldest take up until both limits hold. With 66 takes outside the set and few
// bytes, the two oldest go and the loop stops at 64.
void TakeFolder::prune (uint64_t newest)
{
    struct Kept
    {
        uint64_t number;
        juce::int64 size; // both files
    };
    std::vector<Kept> takes;
    for (const auto& entry : juce::RangedDirectoryIterator (takesFolder, false, "take-*.take"))
    {
        if (const auto number = takeNumberOf (entry.getFile().getFileName()))
        {
            const auto iff = takesFolder.getChildFile (iffFileNameFor (*number));
            takes.push_back ({ *number, entry.getFileSize() + (iff.existsAsFile() ? iff.getSize() : 0) });
        }
    }
    std::sort (takes.begin(), takes.end(), [] (const Kept& a, const Kept& b) { return a.number < b.number; });
    std::vector<uint64_t> set;
    {
        // A copy, so the lock is not held while files are deleted; load and run change keptSet
        // under it.
        const std::lock_guard lock (queueLock);
        set = keptSet;
    }
    const auto inSet = [&set] (uint64_t number) { return std::find (set.begin(), set.end(), number) != set.end(); };

    juce::int64 total = 0;
    for (const auto& t : takes)
        total += t.size;

    size_t left = takes.size();
    for (size_t i = 0; i < takes.size() && (left > (size_t) maximumTakes || total > maximumBytes); ++i)
    {
        // The take just written stays, and so do those numbered above it, even if the folder is
        // still over a limit.
        if (takes[i].number == newest)
            break;
        if (inSet (takes[i].number))
            continue; // the set's takes stay, however old
        // The block first: without it the 8SVX file is no longer a take of ours.
        if (takesFolder.getChildFile (blockFileNameFor (takes[i].number)).deleteFile())
        {
            takesFolder.getChildFile (iffFileNameFor (takes[i].number)).deleteFile();
            // Subtracted only once the block is gone; when deleting it fails, the totals stand and
            // the loop goes on to the next older takes.
            total -= takes[i].size;
            --left;
        }
    }
}
