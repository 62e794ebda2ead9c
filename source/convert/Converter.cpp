#include "convert/Converter.h"

#include "engine/OfflineCapture.h"
#include "files/AudioFileReader.h"
#include "files/SampleFileWriter.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace Converter
{
namespace
{
std::atomic<bool> interrupted { false };

extern "C" void stopOnSignal (int)
{
    interrupted.store (true);
}

const juce::StringArray audioExtensions { "wav", "wave", "aif", "aiff", "aifc", "flac", "ogg", "oga", "opus",
                                          "mp3", "au", "snd", "caf", "w64", "rf64", "voc" };

bool isAudioFileName (const juce::File& file)
{
    return audioExtensions.contains (file.getFileExtension().trimCharactersAtStart (".").toLowerCase());
}

juce::File outputFor (const juce::File& input, const juce::File& base, const ConvertOptions& options)
{
    const auto name = input.getFileNameWithoutExtension() + ConvertOptions::extensionOf (options.format);
    if (options.outputFolder == juce::File())
        return input.getSiblingFile (name);
    // Under --out-dir the input's path below the folder it was found in is kept.
    const auto relative = base == juce::File() ? juce::String() : input.getParentDirectory().getRelativePathFrom (base);
    return (relative.isEmpty() || relative == "." ? options.outputFolder : options.outputFolder.getChildFile (relative))
        .getChildFile (name);
}

bool write (const juce::File& file, const SampleFileWriter::Take& take, ConvertOptions::Format format)
{
    switch (format)
    {
        case ConvertOptions::Format::raw: return SampleFileWriter::writeRaw (file, take);
        case ConvertOptions::Format::wav: return SampleFileWriter::writeWav (file, take);
        case ConvertOptions::Format::iff: break;
    }
    return SampleFileWriter::writeIff (file, take);
}
} // namespace

std::optional<juce::Array<Job>> plan (const ConvertOptions& options, juce::String& problem)
{
    juce::Array<Job> jobs;
    for (const auto& name : options.inputs)
    {
        const auto input = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        if (input.isDirectory())
        {
            juce::Array<juce::File> found;
            for (const auto& entry : juce::RangedDirectoryIterator (input, options.recursive, "*", juce::File::findFiles))
                if (isAudioFileName (entry.getFile()))
                    found.add (entry.getFile());
            found.sort();
            if (found.isEmpty())
                jobs.add ({ input, {} }); // reported as a failure of its own: no audio files in it
            for (const auto& file : found)
                jobs.add ({ file, outputFor (file, input, options) });
        }
        else
        {
            jobs.add ({ input, options.output != juce::File() ? options.output : outputFor (input, {}, options) });
        }
    }
    if (options.output != juce::File() && jobs.size() != 1)
    {
        problem = "-o names one output, but there are " + juce::String (jobs.size()) + " inputs (use --out-dir)";
        return {};
    }
    return jobs;
}

juce::String convert (const Job& job, const ConvertOptions& options, OfflineCapture& capture)
{
    if (job.input.isDirectory())
        return "no audio files in this folder";
    if (job.output == job.input)
        return "the output would replace the input (use --out-dir or -o)";
    if (job.output.exists() && ! options.force)
        return job.output.getFullPathName() + " exists (--force overwrites it)";

    juce::String whyNot;
    auto reader = AudioFileReader::open (job.input, whyNot);
    if (reader == nullptr)
        return "cannot read: " + whyNot.toLowerCase();

    const auto made = capture.run (*reader, options.capture, {}, [] { return interrupted.load(); });
    if (made.stopped)
        return "interrupted";
    if (made.notANumber)
        return "cannot read: samples that are not numbers";
    if (made.neverTriggered)
        return "never reaches the trigger level: no take";

    auto& engine = capture.engine();
    const int size = engine.getTake().size();
    if (size == 0)
        return "too short for one byte at this note";

    // The take tools in the order the panel offers them: start, loop, normalise.
    engine.setStartPoint (juce::jlimit (0, size - 1, options.startPoint));
    engine.setTakeLoop (options.loop.value_or (TakeLoop {}));
    if (options.normalise)
        engine.normaliseTake();
    capture.settings().set (Setting::ptSafe, options.protrackerSafe);

    // Every writer writes whole or not at all (a temporary file beside it, renamed).
    const auto folder = job.output.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory())
        return "cannot make the folder " + folder.getFullPathName();
    auto take = engine.takeFromStartPoint();
    take.flushToDisk = false;
    if (! write (job.output, take, options.format))
        return "cannot write " + job.output.getFullPathName()
             + (folder.hasWriteAccess() ? juce::String (" (disk full?)") : juce::String (": the folder is not writable"));
    return {};
}

int run (const juce::StringArray& arguments)
{
    juce::String usageError;
    const auto parsed = ConvertOptions::parse (arguments, usageError);
    if (! parsed.has_value())
    {
        std::cerr << "quillbeck convert: " << usageError << "\nTry 'quillbeck convert --help'.\n";
        return 2;
    }
    const auto& options = *parsed;
    if (options.help)
    {
        std::cout << ConvertOptions::helpText();
        return 0;
    }
    if (options.version)
    {
        std::cout << "quillbeck convert " << JucePlugin_VersionString << "\n";
        return 0;
    }

    juce::String problem;
    const auto jobs = plan (options, problem);
    if (! jobs.has_value())
    {
        std::cerr << "quillbeck convert: " << problem << "\nTry 'quillbeck convert --help'.\n";
        return 2;
    }

    std::signal (SIGINT, stopOnSignal);
    std::signal (SIGTERM, stopOnSignal);

    const bool showProgress = ! options.quiet && ::isatty (STDERR_FILENO) != 0;
    std::mutex printing;
    std::atomic<int> next { 0 }, done { 0 }, failed { 0 };
    const int total = jobs->size();

    const auto work = [&] {
        OfflineCapture capture; // one engine a worker, for all its files
        for (int index = next++; index < total && ! interrupted.load(); index = next++)
        {
            const auto& job = jobs->getReference (index);
            const auto error = convert (job, options, capture);
            const int finished = ++done;
            const std::lock_guard guard (printing);
            if (error.isNotEmpty())
            {
                ++failed;
                std::cerr << (showProgress ? "\r\033[K" : "") << "quillbeck convert: "
                          << job.input.getFullPathName() << ": " << error << "\n";
            }
            if (showProgress)
                std::cerr << "\r\033[K[" << finished << "/" << total << "] " << job.input.getFileName() << std::flush;
        }
    };

    const int workers = juce::jlimit (1, juce::jmax (1, total), options.jobs);
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back (work);
    work();
    for (auto& thread : threads)
        thread.join();

    if (showProgress)
        std::cerr << "\n";
    if (interrupted.load())
    {
        std::cerr << "quillbeck convert: interrupted; " << done.load() << " of " << total << " files done\n";
        return 130;
    }
    return failed.load() == 0 ? 0 : 1;
}
} // namespace Converter
