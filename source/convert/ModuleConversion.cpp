// `quillbeck convert --mod OUT.mod FILE...`: a ProTracker module of the inputs' takes, one a
// slot in the order given, written whole only when every input made its take and the set fits.

#include "convert/ConvertFiles.h"
#include "convert/Converter.h"
#include "engine/OfflineCapture.h"
#include "files/IffImage.h"
#include "files/ProTrackerModule.h"
#include "files/SafeFileWrite.h"
#include "takes/EditedTake.h"

#include <sys/stat.h>

namespace Converter
{
namespace
{
namespace fs = std::filesystem;
using namespace ConvertFiles;

/** What stands in the way of writing the module at its path: an input of the run (also through
    a link), a folder, or a file kept without --force; empty when nothing does. */
std::string refusalForOutput (const fs::path& output, const std::vector<fs::path>& inputs, bool force)
{
    struct stat link {};
    if (::lstat (output.c_str(), &link) != 0)
        return {};
    struct stat target {};
    const bool reached = ::stat (output.c_str(), &target) == 0;
    if (reached)
        for (const auto& input : inputs)
            if (identityOf (input) == Identity { target.st_dev, target.st_ino })
                return "the module " + shown (output) + " would replace the input " + shown (input) + " (choose another name)";
    if (S_ISDIR (link.st_mode) || (reached && S_ISDIR (target.st_mode)))
        return "cannot write " + shown (output) + ": a folder has that name (choose another name)";
    if (! force)
        return shown (output) + " exists (--force overwrites it)";
    return {};
}

/** A take's bytes kept for its slot (the take it came from is gone by then). */
struct MadeSlot
{
    std::vector<int8_t> bytes;
    SavedTake take;
};
} // namespace

int makeModule (const ConvertOptions& options, const Messages& messages)
{
    const auto say = [&messages] (const std::string& line) { messages.print ("quillbeck convert: " + line + "\n"); };
    const auto& output = options.module;

    // The inputs: files as given, a folder's audio files in name order.
    std::vector<fs::path> inputs;
    bool emptyFolder = false;
    for (const auto& input : options.inputs)
    {
        std::error_code error;
        if (! fs::is_directory (input, error))
        {
            inputs.push_back (input);
            continue;
        }
        const auto found = audioFilesIn (input, options.recursive);
        if (found.empty())
        {
            say (shown (input) + ": no audio files in this folder");
            emptyFolder = true;
        }
        inputs.insert (inputs.end(), found.begin(), found.end());
    }
    if ((int) inputs.size() > ProTrackerModule::maximumSlots)
    {
        say ("a module holds " + std::to_string (ProTrackerModule::maximumSlots) + " samples, but there are "
             + std::to_string (inputs.size()) + " inputs (make two modules)");
        return 2;
    }
    if (inputs.empty() || emptyFolder)
    {
        say (shown (output) + " not written: " + (inputs.empty() ? "no audio files to make a module of" : "an input has no audio files"));
        return 1;
    }
    if (const auto refusal = refusalForOutput (output, inputs, options.force); ! refusal.empty())
    {
        say (refusal);
        return 1;
    }

    // Every take is made before anything is written.
    OfflineCapture capture;
    std::vector<MadeSlot> made (inputs.size());
    int failed = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const auto outcome = makeTake (inputs[i], options, capture, [&made, i] (EditedTake& edited) {
            const auto take = edited.fromStartPoint();
            made[i].bytes.assign (take.bytes, take.bytes + take.count);
            made[i].take = take;
            return Outcome {};
        });
        if (outcome.interrupted)
        {
            say ("interrupted; " + shown (output) + " not written");
            return 130;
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
        return 1;
    }

    std::vector<ProTrackerModule::Slot> slots;
    for (auto& slot : made)
    {
        slot.take.bytes = slot.bytes.data();
        slots.push_back ({ slot.take, IffImage::sampleName (slot.take.note, slot.take.fineTune).toStdString() });
    }
    if (const auto check = ProTrackerModule::check (slots); check.problem == ProTrackerModule::Check::Problem::slotTooLong)
    {
        say (shown (inputs[(size_t) check.slot]) + ": its saved part is " + std::to_string (check.bytes)
             + " bytes, more than the " + std::to_string (ProTrackerModule::maximumSlotBytes)
             + " a module's sample holds (set --end, or convert at a lower note)");
        say (shown (output) + " not written");
        return 1;
    }

    // Whole or not at all; the folder is made when there is none, as for the other outputs.
    SafeFileWrite::removeStaleTemporaries (output.parent_path().empty() ? fs::path (".") : output.parent_path());
    const SampleFileWriter::Destination destination (output, options.force ? SafeFileWrite::Existing::replace
                                                                          : SafeFileWrite::Existing::keep);
    const auto title = output.stem().string();
    const auto problem = writeMakingFolder (output, [&] (int* error) {
        return ProTrackerModule::write (destination, title, slots, false, error);
    });
    if (problem.empty())
        return 0;
    say (problem);
    return 1;
}
} // namespace Converter
