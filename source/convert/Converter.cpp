#include "convert/Converter.h"

#include "engine/OfflineCapture.h"
#include "files/AudioFileReader.h"
#include "files/SampleFileWriter.h"

#include <atomic>
#include <csignal>
#include <filesystem>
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

bool isAudioFileName (const std::filesystem::path& file)
{
    auto extension = juce::String (file.extension().string()).trimCharactersAtStart (".").toLowerCase();
    return audioExtensions.contains (extension);
}

bool isHidden (const std::filesystem::path& file)
{
    return file.filename().string().rfind (".", 0) == 0;
}

/** The audio files in a folder (and its subfolders when recursive), sorted; hidden files and
    folders are left out (a "._take.wav" beside a take on a stick from a Mac is not audio).
    The folder's entries say what they are without a system call for each. */
juce::Array<juce::File> audioFilesIn (const juce::File& folder, bool recursive)
{
    namespace fs = std::filesystem;
    juce::Array<juce::File> found;
    std::error_code error;
    const auto take = [&found] (const fs::directory_entry& entry) {
        std::error_code ignored;
        if (! isHidden (entry.path()) && isAudioFileName (entry.path()) && entry.is_regular_file (ignored))
            found.add (juce::File (juce::String::fromUTF8 (entry.path().c_str())));
    };
    const fs::path root (folder.getFullPathName().toStdString());
    if (recursive)
    {
        for (fs::recursive_directory_iterator it (root, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
        {
            if (isHidden (it->path()))
            {
                if (it->is_directory (error))
                    it.disable_recursion_pending();
                continue;
            }
            take (*it);
        }
    }
    else
    {
        for (fs::directory_iterator it (root, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
            take (*it);
    }
    found.sort();
    return found;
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

/** Makes a folder and the folders it is in, as other workers may be making them at the same
    moment (juce::File::createDirectory fails when another makes a parent first). */
bool makeFolder (const juce::File& folder)
{
    std::error_code error;
    const std::filesystem::path path (folder.getFullPathName().toStdString());
    std::filesystem::create_directories (path, error);
    return std::filesystem::is_directory (path, error);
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
            juce::Array<juce::File> found = audioFilesIn (input, options.recursive);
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
    if (job.output == juce::File())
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

    // Every writer writes whole or not at all (a temporary file beside it, renamed). The output's
    // folder is made when a write into it fails (another worker may be making it just then),
    // and the write tried once more.
    auto take = engine.takeFromStartPoint();
    take.flushToDisk = false;
    const auto folder = job.output.getParentDirectory();
    bool written = write (job.output, take, options.format);
    if (! written)
    {
        if (! makeFolder (folder))
            return "cannot make the folder " + folder.getFullPathName();
        written = write (job.output, take, options.format);
    }
    if (! written)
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
