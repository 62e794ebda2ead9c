/*
 * Plans the outputs of a conversion run, makes a take from an input and writes it as a sample
 * file. plan settles outputs and refusals on one thread, then the workers of run draw jobs from a
 * shared counter and pass them to convert, which goes through makeTake and save. Failures travel
 * back as text in an Outcome, and run counts and prints them and turns them into the exit status.
 * A signal only sets the shared flag interrupted, which the capture and the worker loop poll.
 * Module and kit runs leave run before plan is called.
 */
#include "convert/Converter.h"

#include "convert/ConvertFiles.h"
#include "engine/OfflineCapture.h"
#include "takes/EditedTake.h"
#include "takes/TakeTools.h"
#include "files/AudioFileReader.h"
#include "files/SafeFileWrite.h"
#include "files/SampleFileWriter.h"
#include "files/SampleFormat.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace Converter
{
namespace
{
namespace fs = std::filesystem;
using namespace ConvertFiles;

std::atomic<bool> interrupted { false };

// Only stores to the atomic, since a handler may interrupt a thread anywhere, even one holding a
// lock; printing and tidying up are left to the threads that poll the flag.
extern "C" void stopOnSignal (int)
{
    interrupted.store (true);
}

fs::path outputFor (const fs::path& input, const fs::path& base, const ConvertOptions& options)
{
    auto name = input.stem();
    name += SampleFormats::extension (options.format);
    if (options.outputFolder.empty())
        return input.parent_path() / name;
    // Under --out-dir the input's path below the folder it was found in is kept.
    const auto relative = base.empty() ? fs::path() : input.parent_path().lexically_relative (base);
    return relative.empty() || relative == "." ? options.outputFolder / name : options.outputFolder / relative / name;
}

} // namespace

std::optional<std::vector<Job>> plan (const ConvertOptions& options, std::string& problem)
{
    std::vector<Job> jobs;
    for (const auto& input : options.inputs)
    {
        // The error_code overload does not throw: a path that cannot be examined counts as a file
        // here and fails when its turn comes to be read.
        std::error_code error;
        if (fs::is_directory (input, error))
        {
            const auto found = audioFilesIn (input, options.recursive);
            // An empty folder still becomes a job, so that it is reported and makes the run end
            // with status 1.
            if (found.empty())
                jobs.push_back ({ input, {}, "no audio files in this folder" });
            for (const auto& file : found)
                jobs.push_back ({ file, outputFor (file, input, options), {} });
        }
        else
        {
            jobs.push_back ({ input, outputFor (input, {}, options), {} });
        }
    }
    if (! options.output.empty())
    {
        // Counted after folders are expanded: -o is accepted for a folder that holds exactly one
        // audio file, and refused for one that holds two.
        if (jobs.size() != 1)
        {
            problem = "-o names one output, but there are " + std::to_string (jobs.size()) + " inputs (use --out-dir)";
            return {};
        }
        jobs.front().output = options.output;
    }

    // Every input of the run, by device and inode (none: it cannot be read, which its turn says).
    std::vector<std::optional<Identity>> inputIdentities;
    // emplace keeps the first path seen for an identity, so a file reached by two paths is later
    // named by the first.
    std::map<Identity, fs::path> inputs;
    for (const auto& job : jobs)
    {
        inputIdentities.push_back (identityOf (job.input));
        if (inputIdentities.back().has_value())
            inputs.emplace (*inputIdentities.back(), job.input);
    }

    // Outputs that two inputs would write: refused for all of them, said in one line.
    std::map<Place, std::vector<size_t>> writers;
    // Jobs already refused, or whose input has no identity, claim no output, so they cannot cause
    // a clash for a job that could succeed.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].refusal.empty() && inputIdentities[i].has_value())
            writers[placeOf (jobs[i].output)].push_back (i);
    for (const auto& [place, indices] : writers)
    {
        if (indices.size() < 2)
            continue;
        std::vector<std::string> names;
        for (const auto index : indices)
            names.push_back (shown (jobs[index].input));
        const auto refusal = listOfNames (names) + " would all be written to " + shown (jobs[indices[0]].output)
                           + ": convert them apart with -o, or into other folders with --out-dir";
        for (size_t k = 0; k < indices.size(); ++k)
        {
            // The sentence is built for three or more names and reworded for two: a.wav and a.aif
            // in one folder "would both be" written to the same output.
            jobs[indices[k]].refusal = indices.size() == 2 ? juce::String (refusal).replace (" would all be", " would both be").toStdString()
                                                           : refusal;
            // The first job of the clash prints the line for the group; the others stay silent but
            // still count as failed.
            jobs[indices[k]].reportedWithAnother = k > 0;
        }
    }

    // Outputs that are there already: never an input of the run, never a folder, and replaced
    // only with --force.
    std::set<fs::path> folders;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        auto& job = jobs[i];
        if (! job.refusal.empty() || ! inputIdentities[i].has_value())
            continue;
        if (const auto taken = takenName (job.output))
        {
            const auto& identity = taken->target;
            const auto input = identity.has_value() ? inputs.find (*identity) : inputs.end();
            const bool isFolder = taken->folder;
            // The two input checks come before the --force test, so --force never lets an output
            // replace an input of the run. The comparison is by identity, so it also holds when
            // the output path is spelled differently from the input's.
            if (input != inputs.end() && inputIdentities[i] == identity)
                job.refusal = "the output would replace the input (use --out-dir or -o)";
            else if (input != inputs.end())
                job.refusal = "the output " + shown (job.output) + " is "
                            + (job.output == input->second ? std::string ("an input") : shown (input->second) + ", an input")
                            + " of this run (use --out-dir or -o)";
            else if (isFolder)
                job.refusal = "cannot write " + shown (job.output) + ": a folder has that name (choose another name with -o)";
            else if (! options.force)
                job.refusal = shown (job.output) + " exists (--force overwrites it)";
        }
        // Only folders of jobs that will go ahead are collected. A bare file name has an empty
        // parent path, which stands for the current folder and is spelled ".".
        if (job.refusal.empty())
            folders.insert (job.output.parent_path().empty() ? fs::path (".") : job.output.parent_path());
    }

    // A run killed before (SIGKILL, a power cut) may have left temporary files where this one writes.
    for (const auto& folder : folders)
        SafeFileWrite::removeStaleTemporaries (folder);
    return jobs;
}

namespace
{
/** The take written as the job's output file. */
Outcome save (const Job& job, const ConvertOptions& options, const EditedTake& edited)
{
    // Every writer writes whole or not at all (a temporary file beside it, renamed).
    auto take = edited.fromStartPoint();
    take.protrackerSafe = options.protrackerSafe;
    take.flushToDisk = false;
    // plan looked for existing outputs before the conversions began; the rule is passed on here so
    // that it also covers a file that has appeared since.
    const SampleFileWriter::Destination destination (job.output, options.force ? SafeFileWrite::Existing::replace
                                                                              : SafeFileWrite::Existing::keep);
    // The text returned becomes the outcome's problem, and an empty one means the file was
    // written.
    return { writeMakingFolder (job.output, [&] (int* error) { return SampleFormats::write (options.format, destination, take, error); }) };
}
} // namespace

// Runs in three stages: capture the input, check the options' positions against the length the
// take turned out to have, then apply the tools. The length depends on the note and other capture
// settings, so the positions cannot be checked earlier.
Outcome makeTake (const fs::path& input, const ConvertOptions& options, OfflineCapture& capture,
                  const std::function<Outcome (EditedTake&)>& use)
{
    juce::String whyNot;
    auto reader = AudioFileReader::open (input, whyNot);
    if (reader == nullptr)
        return { "cannot read: " + whyNot.toStdString() };

    // The callback lets Ctrl+C end a capture part way through a file. stopped is tested first so
    // that a cut-off capture is not reported as a fault of the input.
    const auto made = capture.run (*reader, options.capture, {}, [] { return interrupted.load(); });
    if (made.stopped)
        return { "interrupted", true };
    if (made.notANumber)
        return { "cannot read: samples that are not numbers" };
    if (made.cutShort)
        return { "cannot read: the file is cut short (its sound ends before its length)" };
    if (made.neverTriggered)
        return { "never reaches the trigger level: no take" };

    EditedTake edited (AmigaEngine::captureBufferBytes);
    edited.install (made.take);
    const int size = edited.size();
    if (size == 0)
        return { "too short for one byte at this note" };
    const auto takeLength = " (the take is " + std::to_string (size) + " bytes)";
    // The start is a byte that must exist, while the ends are exclusive: in a take of 1000 bytes
    // --start 999 and --end 1000 pass, --start 1000 and --end 1001 are refused.
    if (options.startPoint >= size)
        return { "--start " + std::to_string (options.startPoint) + " is past the take's last byte" + takeLength };
    if (options.endPoint.has_value() && *options.endPoint > size)
        return { "--end " + std::to_string (*options.endPoint) + " is past the take's end" + takeLength };
    if (options.loop.has_value() && options.loop->end > size)
        return { "--loop " + std::to_string (options.loop->start) + ":" + std::to_string (options.loop->end)
                 + " runs past the take's end" + takeLength };

    // The take tools in one order, each as the panel's press of it: the saved part first (start,
    // end, TRIM), then the loop inside it, then the tools on the levels, the tuner last (it
    // listens to what the others made). Normalising is applied over them all, as in the panel.
    edited.setStartPoint (options.startPoint);
    edited.setEndPoint (options.endPoint.value_or (size));
    // Only silence stops the job; any other outcome of the trim goes on to the loop.
    if (options.trimDb.has_value() && TakeTools::trim (edited, *options.trimDb) == TakeTools::Outcome::silent)
        return { "--trim: the take is silent, no sound to trim to (leave out --trim)" };
    edited.setLoop (options.loop.value_or (TakeLoop {}));
    if (options.fixDc)
        TakeTools::fixDc (edited);
    if (options.boost)
        TakeTools::boost (edited);
    TakeTools::fadeIn (edited, options.fadeInMs);
    TakeTools::fadeOut (edited, options.fadeOutMs);
    // Having no room before the loop is the one outcome that fails the job; the others go on to
    // the tuner.
    if (options.crossfadeMs.has_value()
        && TakeTools::crossfadeLoop (edited, *options.crossfadeMs) == TakeTools::Outcome::noRoomBeforeLoop)
        return { "--xfade: the loop starts at the take's first byte, with nothing before it to blend in (start the loop later)" };
    if (options.tune && TakeTools::tune (edited) == TakeTools::Outcome::noPitch)
        return { "--tune: no pitch heard in the take (noise or silence; leave out --tune)" };
    if (options.normalise)
        edited.normalise();

    // The take is a local of this function, so use must finish with the reference before it
    // returns.
    return use (edited);
}

Outcome convert (const Job& job, const ConvertOptions& options, OfflineCapture& capture)
{
    // A refused job ends before its input is opened.
    if (! job.refusal.empty())
        return { job.refusal };
    return makeTake (job.input, options, capture, [&] (EditedTake& edited) { return save (job, options, edited); });
}

int run (const std::vector<std::string>& arguments)
{
    std::string usageError;
    const auto parsed = ConvertOptions::parse (arguments, usageError);
    if (! parsed.has_value())
    {
        std::fprintf (stderr, "quillbeck convert: %s\nTry 'quillbeck convert --help'.\n", usageError.c_str());
        return 2;
    }
    const auto& options = *parsed;
    if (options.help)
    {
        std::fputs (ConvertOptions::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version)
    {
        std::printf ("quillbeck convert %s\n", JucePlugin_VersionString);
        return 0;
    }

    // --mod wins if both paths are set. This branch returns early, so it installs the signal
    // handlers itself.
    if (! options.module.empty() || ! options.kit.empty())
    {
        std::signal (SIGINT, stopOnSignal);
        std::signal (SIGTERM, stopOnSignal);
        const Messages messages;
        return options.module.empty() ? makeKit (options, messages) : makeModule (options, messages);
    }

    std::string problem;
    const auto jobs = plan (options, problem);
    if (! jobs.has_value())
    {
        std::fprintf (stderr, "quillbeck convert: %s\nTry 'quillbeck convert --help'.\n", problem.c_str());
        return 2;
    }

    // Until here a signal has its usual effect and ends the process, which is harmless as no
    // output has been started. The handlers must be in place before the workers start.
    std::signal (SIGINT, stopOnSignal);
    std::signal (SIGTERM, stopOnSignal);

    const Messages messages;
    // --quiet turns off the progress line only; problems are still printed.
    const bool showProgress = ! options.quiet && messages.isTerminal();
    std::mutex printing;
    std::atomic<int> next { 0 }, done { 0 }, failed { 0 };
    const int total = (int) jobs->size();

    const auto work = [&] {
        OfflineCapture capture; // one engine a worker, for all its files
        // Each next++ hands an index to one worker only. With 3 files and 2 workers, indices 0 to
        // 2 are converted, and 3 and 4 end the two loops.
        for (int index = next++; index < total && ! interrupted.load(); index = next++)
        {
            const auto& job = (*jobs)[(size_t) index];
            const auto outcome = convert (job, options, capture);
            if (outcome.interrupted)
                break; // cut off: neither done nor failed
            // Failed and refused files count as done too, so the progress can reach the total.
            const int finished = ++done;
            const std::lock_guard guard (printing);
            if (! outcome.problem.empty())
            {
                ++failed;
                // The escape codes clear the progress text from the line before the message;
                // without progress they are left out, to keep them from redirected output.
                if (! job.reportedWithAnother)
                    messages.print (std::string (showProgress ? "\r\033[K" : "") + "quillbeck convert: " + shown (job.input)
                                    + ": " + outcome.problem + "\n");
            }
            if (showProgress)
                messages.print ("\r\033[K[" + std::to_string (finished) + "/" + std::to_string (total) + "] "
                                + shown (job.input.filename()));
        }
    };

    // The inner max keeps the upper bound at 1 or more, as std::clamp needs a low bound not above
    // the high one. --jobs 8 with 3 files gives 3 workers.
    const int workers = std::clamp (options.jobs, 1, std::max (1, total));
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker itself: 4 workers mean 3 extra threads.
    for (int i = 1; i < workers; ++i)
        threads.emplace_back (work);
    work();
    // The workers use this function's locals by reference, so they must all have ended before the
    // totals are read and the locals go.
    for (auto& thread : threads)
        thread.join();

    if (showProgress)
        messages.print ("\n");
    // Tested before the failures, so an interrupted run returns 130 even when some files failed.
    if (interrupted.load())
    {
        messages.print ("quillbeck convert: interrupted; " + std::to_string (done.load()) + " of " + std::to_string (total)
                        + " files done, nothing half-written left\n");
        return 130;
    }
    return failed.load() == 0 ? 0 : 1;
}
} // namespace Converter
