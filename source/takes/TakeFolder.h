#pragma once

#include "takes/TakeKeeper.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

/** The stand-alone app's takes on disk, so that a quit, a crash or a power cut loses no finished
    take. Each take is two files: "take-000042.take", the take's block (see TakeBlock: bytes,
    levels, rate, note, start point, loop, normalising), which is what the app reads back; and
    beside it "take-000042.8svx", the take as recorded as a plain IFF 8SVX file that any reader
    opens. A file "current" names the take now; a file "set" lists the set's takes, slot 1 first
    (written once there has been a set).

    Every file is written to a temporary name, flushed to the disk and renamed over the old one,
    so at any moment each file is whole, old or new. The block goes first: a take is kept once
    its block is, and an 8SVX file that a crash left unwritten is written again at the next
    start. The writing happens on a thread of its own:
    keep and keepCurrent only queue the take (the newest edits of a take replace queued older
    ones). After each new take the folder is pruned to the newest maximumTakes takes and at most
    maximumBytes, the set's takes never removed.

    A write that fails (disk full, folder not writable) is reported through lastProblem and
    changes nothing already on disk; recording and playing go on. */
class TakeFolder final : public TakeKeeper, private juce::Thread
{
public:
    static constexpr int maximumTakes = 64;
    static constexpr juce::int64 maximumBytes = 64 * 1024 * 1024;

    /** Starts the writer; creates the folder when it is missing. */
    explicit TakeFolder (juce::File folder);
    /** Writes whatever is still queued, then stops. */
    ~TakeFolder() override;

    /** $XDG_DATA_HOME/quillbeck/takes, or ~/.local/share/quillbeck/takes. */
    static juce::File defaultFolder();
    const juce::File& folder() const noexcept { return takesFolder; }

    struct Contents
    {
        std::vector<TakeHistory::Entry> takes; // oldest first
        std::optional<uint64_t> current;       // none: the take was cleared
        juce::StringArray skipped;             // files that are not whole takes
        uint64_t firstFreeNumber = 1;          // above every take file's number, read or not
        std::vector<uint64_t> set;             // the set's take numbers as the file lists them
    };
    /** Reads the newest takes in the folder, as many as the history holds, and the set's (other
        older ones stay on disk unread). Removes temporary files a crash left behind. */
    Contents load();

    void keep (const TakeHistory::Entry&) override;
    void keepCurrent (std::optional<uint64_t> number) override;
    void keepSet (const std::vector<uint64_t>& numbers) override;

    /** Waits until everything queued so far is on disk (or failed). */
    void flush();

    struct Problem
    {
        uint32_t serial = 0; // 0: none yet; rises with every new problem
        juce::String text;
    };
    /** The newest problem in the panel's words. Any thread. */
    Problem lastProblem() const;
    /** Reports a problem found outside the writer (a file skipped at start). */
    void report (const juce::String& text);

    /** The names of take number n's files: its block, and its 8SVX file. */
    static juce::String blockFileNameFor (uint64_t number);
    static juce::String iffFileNameFor (uint64_t number);
    /** The 8SVX image of a take as recorded (what SAVE IFF writes of it from byte 0, no loop). */
    static juce::MemoryBlock iffImageOf (const KeptTake&);

private:
    const juce::File takesFolder;

    mutable std::mutex queueLock;
    std::map<uint64_t, KeptTake> queuedTakes;
    std::optional<std::optional<uint64_t>> queuedCurrent;
    std::optional<std::vector<uint64_t>> queuedSet;
    std::vector<uint64_t> keptSet; // what prune spares: the set as last loaded or written
    uint32_t queuedJobs = 0, finishedJobs = 0;
    juce::WaitableEvent workQueued, workFinished;

    mutable std::mutex problemLock;
    Problem problem;

    void run() override;
    bool writeFileAtomically (const juce::String& name, const void* data, size_t size);
    bool writeTake (uint64_t number, const KeptTake&);
    void prune (uint64_t newest);
    void setProblem (const juce::String& text);
};
