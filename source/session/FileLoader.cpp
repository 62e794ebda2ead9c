/*
 * Runs OfflineCapture over one file on a background thread and leaves the result in a slot that is
 * emptied by whoever collects it. The mutex guards the request and the outcome, while progress and
 * the loading flag are atomics that can be read without it. A new start stops and joins the old
 * thread before it touches any of them.
 */
#include "session/FileLoader.h"

#include "files/AudioFileReader.h"

FileLoader::FileLoader() : juce::Thread ("file loader") {}

FileLoader::~FileLoader()
{
    // The wait has no time limit: run() uses the members, so it must have returned before they are
    // destroyed.
    stopThread (-1);
}

void FileLoader::start (const juce::File& file, const OfflineCapture::Setup& newSetup)
{
    stopThread (-1); // a load under way gives way to the new one
    {
        const std::lock_guard guard (lock);
        source = file;
        requested = newSetup;
        outcome.reset();
    }
    fraction = 0.0;
    // Set before the thread exists, so isLoading() is already true when start() returns.
    loading = true;
    startThread();
}

juce::File FileLoader::file() const
{
    const std::lock_guard guard (lock);
    return source;
}

std::optional<FileLoader::Outcome> FileLoader::takeOutcome()
{
    const std::lock_guard guard (lock);
    auto finished = std::move (outcome);
    // A moved-from optional still holds a value; without the reset the same outcome would be
    // handed out again.
    outcome.reset();
    return finished;
}

void FileLoader::waitUntilIdle()
{
    while (isThreadRunning())
        juce::Thread::sleep (2);
}

void FileLoader::run()
{
    juce::File file;
    OfflineCapture::Setup setup;
    {
        const std::lock_guard guard (lock);
        file = source;
        setup = requested;
    }

    Outcome result;
    result.file = file;
    const auto name = file.getFileName();

    juce::String whyNot;
    if (auto reader = AudioFileReader::open (file, whyNot))
    {
        if (capture == nullptr)
            capture = std::make_unique<OfflineCapture>();
        auto made = capture->run (
            *reader, setup, [this] (double done) { fraction = done; }, [this] { return threadShouldExit(); });
        if (made.stopped)
        {
            loading = false;
            return; // a newer load took over: no outcome
        }
        if (made.notANumber)
            result.problem = "CANNOT READ " + name + ": SAMPLES THAT ARE NOT NUMBERS";
        else if (made.cutShort)
            result.problem = "CANNOT READ " + name + ": THE FILE IS CUT SHORT";
        else if (made.neverTriggered)
            result.problem = "NO TAKE: " + name + " NEVER REACHED THE TRIGGER LEVEL";
        else if (made.take.empty())
            result.problem = "NO TAKE: " + name + " IS TOO SHORT FOR ONE BYTE";
        result.take = std::move (made.take);
    }
    else
    {
        result.problem = "CANNOT READ " + name + ": " + whyNot.toUpperCase();
    }

    {
        const std::lock_guard guard (lock);
        outcome = std::move (result);
    }
    // The outcome is stored before loading drops, so whoever sees the load ended can find it
    // waiting.
    fraction = 1.0;
    loading = false;
}
