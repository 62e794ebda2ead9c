#pragma once

#include "takes/TakeKeeper.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

/** The stand-alone app's takes on disk, so that a quit, a crash or a power cut loses no finished
    take. Each take is one IFF 8SVX file, "take-000042.8svx": the take as recorded, which any
    reader opens, and after its BODY a chunk "QBTK" holding the take's block (see TakeRecord:
    levels, rate, note, start point, loop, normalising). A file "current" names the take now.

    Every file is written to a temporary name, flushed to the disk and renamed over the old one,
    so at any moment each file is whole, old or new. The writing happens on a thread of its own:
    keep and keepCurrent only queue the take (the newest edits of a take replace queued older
    ones). After each new take the folder is pruned to the newest maximumTakes takes and at most
    maximumBytes.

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
    };
    /** Reads the takes in the folder. Removes temporary files a crash left behind. */
    Contents load();

    void keep (const TakeHistory::Entry&) override;
    void keepCurrent (std::optional<uint64_t> number) override;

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

    /** The file name of take number n. */
    static juce::String fileNameFor (uint64_t number);
    /** The IFF image of a take file. */
    static juce::MemoryBlock imageOf (const KeptTake&);
    /** The take in a take file's image, or nothing. */
    static std::optional<KeptTake> takeInImage (const void* data, size_t size);

private:
    const juce::File takesFolder;

    mutable std::mutex queueLock;
    std::map<uint64_t, KeptTake> queuedTakes;
    std::optional<std::optional<uint64_t>> queuedCurrent;
    uint32_t queuedJobs = 0, finishedJobs = 0;
    juce::WaitableEvent workQueued, workFinished;

    mutable std::mutex problemLock;
    Problem problem;

    void run() override;
    bool writeFileAtomically (const juce::String& name, const void* data, size_t size);
    void prune (uint64_t newest);
    void setProblem (const juce::String& text);
};
