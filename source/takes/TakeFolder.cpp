#include "takes/TakeFolder.h"

#include "files/IffImage.h"
#include "takes/TakeRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr const char* currentFileName = "current";
constexpr size_t largestTakeFile = 16 * 1024 * 1024;

uint32_t bigEndian32 (const uint8_t* p) noexcept
{
    return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3];
}

void putBigEndian32 (uint8_t* p, uint32_t v) noexcept
{
    p[0] = (uint8_t) (v >> 24);
    p[1] = (uint8_t) (v >> 16);
    p[2] = (uint8_t) (v >> 8);
    p[3] = (uint8_t) v;
}

/** The number in "take-000042.8svx", or nothing for any other name. */
std::optional<uint64_t> takeNumberOf (const juce::String& name)
{
    if (! name.startsWith ("take-") || ! name.endsWith (".8svx"))
        return {};
    const auto digits = name.substring (5, name.length() - 5);
    if (digits.isEmpty() || digits.length() > 15 || ! digits.containsOnly ("0123456789"))
        return {};
    return (uint64_t) digits.getLargeIntValue();
}

juce::String problemFor (int error)
{
    switch (error)
    {
        case ENOSPC:
        case EDQUOT: return "DISK FULL: TAKE NOT KEPT";
        case EACCES:
        case EPERM:
        case EROFS: return "TAKES FOLDER NOT WRITABLE: TAKE NOT KEPT";
        default: return "TAKE NOT KEPT: " + juce::String (std::strerror (error));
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
    flush();
    signalThreadShouldExit();
    workQueued.signal();
    stopThread (-1);
}

juce::File TakeFolder::defaultFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = xdg.startsWithChar ('/') ? juce::File (xdg)
                                                : juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                                      .getChildFile (".local/share");
    return base.getChildFile ("quillbeck").getChildFile ("takes");
}

juce::String TakeFolder::fileNameFor (uint64_t number)
{
    return "take-" + juce::String (number).paddedLeft ('0', 6) + ".8svx";
}

juce::MemoryBlock TakeFolder::imageOf (const KeptTake& take)
{
    juce::MemoryBlock image;
    if (take.empty())
        return image;

    const auto& recording = *take.recording;
    const int count = take.size();
    const size_t iffSize = IffImage::imageSize (count, recording.note);
    image.setSize (iffSize, true);
    IffImage::fill (static_cast<uint8_t*> (image.getData()), recording.bytes.data(), count, recording.rate,
                    recording.note, { count, 0 });

    // The take's own chunk after the BODY, where readers of 8SVX look no more.
    juce::MemoryBlock record;
    TakeRecord::appendTo (record, take);
    const size_t recordSize = record.getSize();
    uint8_t header[8];
    std::memcpy (header, "QBTK", 4);
    putBigEndian32 (header + 4, (uint32_t) recordSize);
    image.append (header, 8);
    image.append (record.getData(), recordSize);
    if ((recordSize & 1) != 0)
        image.append ("\0", 1);

    auto* bytes = static_cast<uint8_t*> (image.getData());
    putBigEndian32 (bytes + 4, (uint32_t) (image.getSize() - 8));
    return image;
}

std::optional<KeptTake> TakeFolder::takeInImage (const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (bytes == nullptr || size < 12 || std::memcmp (bytes, "FORM", 4) != 0 || std::memcmp (bytes + 8, "8SVX", 4) != 0)
        return {};
    const size_t formEnd = std::min (size, (size_t) bigEndian32 (bytes + 4) + 8);

    for (size_t at = 12; at + 8 <= formEnd;)
    {
        const size_t length = bigEndian32 (bytes + at + 4);
        if (length > formEnd - at - 8)
            return {};
        if (std::memcmp (bytes + at, "QBTK", 4) == 0)
            return TakeRecord::read (bytes + at + 8, length);
        at += 8 + length + (length & 1);
    }
    return {};
}

TakeFolder::Contents TakeFolder::load()
{
    Contents contents;
    bool clearedLast = false;
    for (const auto& entry : juce::RangedDirectoryIterator (takesFolder, false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto name = file.getFileName();

        if (name.startsWithChar ('.') && name.endsWith (".tmp"))
        {
            file.deleteFile(); // half a write that a crash interrupted; the old file is whole
            continue;
        }
        if (name == currentFileName)
        {
            const auto text = file.loadFileAsString().trim();
            if (text.containsOnly ("0123456789") && text.isNotEmpty())
                contents.current = (uint64_t) text.getLargeIntValue();
            clearedLast = text == "none";
            continue;
        }

        const auto number = takeNumberOf (name);
        std::optional<KeptTake> take;
        if (number.has_value() && file.getSize() <= (juce::int64) largestTakeFile)
        {
            juce::MemoryBlock image;
            if (file.loadFileAsData (image))
                take = takeInImage (image.getData(), image.getSize());
        }
        if (take.has_value())
            contents.takes.push_back ({ *number, std::move (*take) });
        else
            contents.skipped.add (name);
    }

    std::sort (contents.takes.begin(), contents.takes.end(),
               [] (const TakeHistory::Entry& a, const TakeHistory::Entry& b) { return a.number < b.number; });
    contents.skipped.sort (true);

    // "none" is kept as none (the take was cleared); a take the file names that did not survive,
    // or no file at all (a crash before it was first written), gives the newest take.
    if (! clearedLast && ! contents.takes.empty())
    {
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
        queuedTakes[entry.number] = entry.take;
        ++queuedJobs;
    }
    workQueued.signal();
}

void TakeFolder::keepCurrent (std::optional<uint64_t> number)
{
    {
        const std::lock_guard lock (queueLock);
        queuedCurrent = number;
        ++queuedJobs;
    }
    workQueued.signal();
}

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
            if (finishedJobs - target < 0x80000000u) // finishedJobs >= target, across wrap-around
                return;
        }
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
    ++problem.serial;
    problem.text = text;
}

void TakeFolder::run()
{
    for (;;)
    {
        std::map<uint64_t, KeptTake> takes;
        std::optional<std::optional<uint64_t>> current;
        uint32_t upTo;
        {
            const std::lock_guard lock (queueLock);
            takes.swap (queuedTakes);
            current.swap (queuedCurrent);
            upTo = queuedJobs;
        }

        uint64_t newest = 0;
        for (const auto& [number, take] : takes)
        {
            const auto image = imageOf (take);
            if (writeFileAtomically (fileNameFor (number), image.getData(), image.getSize()))
                newest = std::max (newest, number);
        }
        if (current.has_value())
        {
            const auto text = current->has_value() ? juce::String (**current) + "\n" : juce::String ("none\n");
            writeFileAtomically (currentFileName, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        if (newest > 0)
            prune (newest);

        {
            const std::lock_guard lock (queueLock);
            finishedJobs = upTo;
        }
        workFinished.signal();

        if (threadShouldExit())
        {
            const std::lock_guard lock (queueLock);
            if (queuedJobs == finishedJobs)
                return;
            continue;
        }
        workQueued.wait (-1);
    }
}

bool TakeFolder::writeFileAtomically (const juce::String& name, const void* data, size_t size)
{
    if (! takesFolder.isDirectory())
        takesFolder.createDirectory();

    const auto finalPath = takesFolder.getChildFile (name).getFullPathName();
    const auto temporaryPath = takesFolder.getChildFile ("." + name + ".tmp").getFullPathName();

    const int fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        setProblem (problemFor (errno));
        return false;
    }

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
    if (error == 0 && ::fsync (fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename (temporaryPath.toRawUTF8(), finalPath.toRawUTF8()) != 0)
        error = errno;

    if (error != 0)
    {
        ::unlink (temporaryPath.toRawUTF8());
        setProblem (problemFor (error));
        return false;
    }

    if (const int dir = ::open (takesFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0)
    {
        ::fsync (dir);
        ::close (dir);
    }
    return true;
}

void TakeFolder::prune (uint64_t newest)
{
    struct Kept
    {
        uint64_t number;
        juce::File file;
        juce::int64 size;
    };
    std::vector<Kept> files;
    for (const auto& entry : juce::RangedDirectoryIterator (takesFolder, false, "take-*.8svx"))
        if (const auto number = takeNumberOf (entry.getFile().getFileName()))
            files.push_back ({ *number, entry.getFile(), entry.getFileSize() });
    std::sort (files.begin(), files.end(), [] (const Kept& a, const Kept& b) { return a.number < b.number; });

    juce::int64 total = 0;
    for (const auto& f : files)
        total += f.size;

    for (size_t i = 0; i < files.size() && (files.size() - i > (size_t) maximumTakes || total > maximumBytes); ++i)
    {
        if (files[i].number == newest)
            break;
        if (files[i].file.deleteFile())
            total -= files[i].size;
    }
}
