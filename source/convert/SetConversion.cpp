// `quillbeck convert --mod OUT.mod FILE...` and `--kit OUT FILE...`: the inputs' takes as one
// set, in the order given, made into a ProTracker module (a slot each) or a kit for 9xx (one
// sample); written whole only when every input made its take and the set fits.

#include "convert/ConvertFiles.h"
#include "convert/Converter.h"
#include "engine/OfflineCapture.h"
#include "files/ProTrackerModule.h"
#include "files/SafeFileWrite.h"
#include "files/SampleFormat.h"
#include "takes/EditedTake.h"
#include "takes/TakeKit.h"

#include <cstdio>

namespace Converter
{
namespace
{
namespace fs = std::filesystem;
using namespace ConvertFiles;

/** What stands in the way of writing the module or kit at its path: an input of the run (also
    through a link), a folder, or a file kept without --force; empty when nothing does. */
std::string refusalForOutput (const fs::path& output, const std::vector<fs::path>& inputs, bool force)
{
    const auto taken = takenName (output);
    if (! taken.has_value())
        return {};
    if (taken->target.has_value())
        for (const auto& input : inputs)
            if (identityOf (input) == taken->target)
                return "the output " + shown (output) + " would replace the input " + shown (input) + " (choose another name)";
    if (taken->folder)
        return "cannot write " + shown (output) + ": a folder has that name (choose another name)";
    if (! force)
        return shown (output) + " exists (--force overwrites it)";
    return {};
}

/** An input given as FILE@NOTE ("bass.wav@C-1", "drums@C-3" for a folder's files): the file and
    the note its take is made at. A name that is there as it stands is that file, @ and all, and
    one whose text after its last @ is no note is a name like any other. */
struct SetInput
{
    fs::path path;
    std::optional<int> note;
};

SetInput setInputOf (const fs::path& given)
{
    const auto text = given.u8string();
    const auto at = text.rfind ('@');
    std::error_code error;
    if (at == std::string::npos || at == 0 || fs::symlink_status (given, error).type() != fs::file_type::not_found)
        return { given, {} };
    const auto note = ConvertOptions::noteFromName (juce::String (text.substr (at + 1)));
    if (! note.has_value())
        return { given, {} };
    return { fs::u8path (text.substr (0, at)), note };
}

/** A take's bytes kept for its slot (the take it came from is gone by then). */
struct MadeSlot
{
    std::vector<int8_t> bytes;
    SavedTake take;
};

/** The set's takes, one for each input; a problem already said, and the exit status, when not
    every input made its take. */
struct Set
{
    std::vector<fs::path> inputs;
    std::vector<std::optional<int>> notes; // each input's own note, when it was given one
    std::vector<MadeSlot> takes;
    int status = 0;
};

Set makeSet (const ConvertOptions& options, const fs::path& output, int mostTakes, const Messages& messages)
{
    const auto say = [&messages] (const std::string& line) { messages.print ("quillbeck convert: " + line + "\n"); };
    Set set;

    // The inputs: files as given, a folder's audio files in name order; each at its own note
    // when it was given one.
    bool emptyFolder = false;
    for (const auto& given : options.inputs)
    {
        const auto [input, note] = setInputOf (given);
        std::error_code error;
        if (! fs::is_directory (input, error))
        {
            set.inputs.push_back (input);
            set.notes.push_back (note);
            continue;
        }
        const auto found = audioFilesIn (input, options.recursive);
        if (found.empty())
        {
            say (shown (input) + ": no audio files in this folder");
            emptyFolder = true;
        }
        set.inputs.insert (set.inputs.end(), found.begin(), found.end());
        set.notes.insert (set.notes.end(), found.size(), note);
    }
    const auto& inputs = set.inputs;
    if ((int) inputs.size() > mostTakes)
    {
        const std::string what = options.module.empty() ? "kit" : "module";
        say ("a " + what + " holds " + std::to_string (mostTakes) + " samples, but there are " + std::to_string (inputs.size())
             + " inputs (make two " + what + "s)");
        set.status = 2;
        return set;
    }
    if (inputs.empty() || emptyFolder)
    {
        say (shown (output) + " not written: " + (inputs.empty() ? "no audio files to make it of" : "an input has no audio files"));
        set.status = 1;
        return set;
    }
    if (const auto refusal = refusalForOutput (output, inputs, options.force); ! refusal.empty())
    {
        say (refusal);
        set.status = 1;
        return set;
    }

    // Every take is made before anything is written.
    OfflineCapture capture;
    set.takes.resize (inputs.size());
    int failed = 0;
    auto atItsNote = options;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        auto& made = set.takes[i];
        atItsNote.capture.rawNote = set.notes[i].has_value() ? (float) *set.notes[i] : options.capture.rawNote;
        const auto outcome = makeTake (inputs[i], atItsNote, capture, [&made] (EditedTake& edited) {
            const auto take = edited.fromStartPoint();
            made.bytes.assign (take.bytes, take.bytes + take.count);
            made.take = take;
            made.take.bytes = made.bytes.data();
            return Outcome {};
        });
        if (outcome.interrupted)
        {
            say ("interrupted; " + shown (output) + " not written");
            set.status = 130;
            return set;
        }
        if (! outcome.problem.empty())
        {
            say (shown (inputs[i]) + ": " + outcome.problem);
            ++failed;
        }
    }
    if (failed > 0)
    {
        say (shown (output) + " not written: " + std::to_string (failed) + " of " + std::to_string (inputs.size())
             + (inputs.size() == 1 ? " file" : " files") + " failed");
        set.status = 1;
    }
    return set;
}

/** Writes whole or not at all, the folder made when there is none, as for the other outputs. */
int writeOutput (const fs::path& output, const std::function<bool (int*)>& write, const Messages& messages)
{
    SafeFileWrite::removeStaleTemporaries (output.parent_path().empty() ? fs::path (".") : output.parent_path());
    const auto problem = writeMakingFolder (output, write, setAdvice);
    if (problem.empty())
        return 0;
    messages.print ("quillbeck convert: " + problem + "\n");
    return 1;
}

SampleFileWriter::Destination destinationOf (const fs::path& output, const ConvertOptions& options)
{
    return { output, options.force ? SafeFileWrite::Existing::replace : SafeFileWrite::Existing::keep };
}
} // namespace

int makeModule (const ConvertOptions& options, const Messages& messages)
{
    const auto& output = options.module;
    const auto set = makeSet (options, output, ProTrackerModule::maximumSlots, messages);
    if (set.status != 0)
        return set.status;

    std::vector<ProTrackerModule::Slot> slots;
    for (const auto& made : set.takes)
        slots.push_back (ProTrackerModule::slotNamedAsItsIff (made.take));
    if (const auto check = ProTrackerModule::check (slots); check.problem == ProTrackerModule::Check::Problem::slotTooLong)
    {
        messages.print ("quillbeck convert: " + shown (set.inputs[(size_t) check.slot]) + ": its saved part is "
                        + std::to_string (check.bytes) + " bytes, more than the " + std::to_string (ProTrackerModule::maximumSlotBytes)
                        + " a module's sample holds (set --end, or convert at a lower note)\n");
        messages.print ("quillbeck convert: " + shown (output) + " not written\n");
        return 1;
    }

    const auto title = output.stem().u8string();
    return writeOutput (output, [&] (int* error) {
        return ProTrackerModule::write (destinationOf (output, options), title, slots, false, error);
    }, messages);
}

int makeKit (const ConvertOptions& options, const Messages& messages)
{
    const auto& output = options.kit;
    const auto set = makeSet (options, output, TakeKit::highestOffset + 1, messages);
    if (set.status != 0)
        return set.status;

    std::vector<SavedTake> takes;
    for (const auto& made : set.takes)
        takes.push_back (made.take);
    const auto layout = options.equalSlots ? TakeKit::Layout::equalSlots : TakeKit::Layout::packed;
    const auto check = TakeKit::check (takes, layout);
    const auto named = [&] (int slot) { return shown (set.inputs[(size_t) slot]); };
    if (check.problem == TakeKit::Check::Problem::differentRates)
        messages.print ("quillbeck convert: " + named (check.slot) + ": made at another rate than " + named (0)
                        + " (a kit's takes share one note, finetune and clock; leave out --tune)\n");
    else if (check.problem == TakeKit::Check::Problem::outOfReach)
        messages.print ("quillbeck convert: " + named (check.slot) + ": would start at byte " + std::to_string (check.start)
                        + ", beyond the reach of 9FF (65280): fewer or shorter takes (set --end)\n");
    if (! check.ok())
    {
        messages.print ("quillbeck convert: " + shown (output) + " not written\n");
        return 1;
    }

    const auto kit = TakeKit::stack (takes, layout);
    auto saved = kit.saved();
    saved.annotation = kit.annotation();
    saved.protrackerSafe = options.protrackerSafe;
    saved.flushToDisk = false;
    const int status = writeOutput (output, [&] (int* error) {
        return SampleFormats::write (options.format, destinationOf (output, options), saved, error);
    }, messages);

    // The offsets, on standard output: what the musician types into the pattern.
    if (status == 0 && ! options.quiet)
        for (size_t i = 0; i < set.inputs.size(); ++i)
            std::printf ("9%02X  %s\n", kit.offsetOf ((int) i), shown (set.inputs[i]).c_str());
    return status;
}
} // namespace Converter
