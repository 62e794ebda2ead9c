#pragma once

#include "engine/OfflineCapture.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

/** Makes a take from an audio file on a thread of its own (see OfflineCapture), never on the
    audio thread: the panel's LOAD and a file dropped on it. One file at a time; a new load stops
    the one under way. The session collects the outcome on the message thread. */
class FileLoader : private juce::Thread
{
public:
    FileLoader();
    ~FileLoader() override;

    /** Starts making a take of file with the setup the processor has now. */
    void start (const juce::File& file, const OfflineCapture::Setup&);

    bool isLoading() const noexcept { return loading.load(); }
    /** How far the load under way has got, 0 to 1. */
    double progress() const noexcept { return fraction.load(); }
    /** The file being loaded, or the last one. */
    juce::File file() const;

    struct Outcome
    {
        juce::File file;
        KeptTake take;        // empty when no take was made
        juce::String problem; // why not, in the panel's words, naming the file; empty on success
    };
    /** The outcome of a finished load, once. */
    std::optional<Outcome> takeOutcome();

    /** Waits until no load is under way (the tests, and a closing processor). */
    void waitUntilIdle();

private:
    mutable std::mutex lock;
    juce::File source;
    OfflineCapture::Setup requested;
    std::optional<Outcome> outcome;
    std::atomic<bool> loading { false };
    std::atomic<double> fraction { 0.0 };
    std::unique_ptr<OfflineCapture> capture; // made on the loader's thread, kept for the next file

    void run() override;
};
