#pragma once

#include "convert/ConvertFiles.h"
#include "convert/ConvertOptions.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EditedTake;
class OfflineCapture;

/** `quillbeck convert`: audio files to Amiga samples, exactly as the panel makes and saves them
    after LOAD with the same settings. */
namespace Converter
{
/** One input and where its output goes. A job with a refusal is not converted: it is reported
    as failed with that reason (a folder without audio files, an output that would replace an
    input of the run, two inputs writing one output, an output that exists without --force). */
struct Job
{
    std::filesystem::path input;
    std::filesystem::path output;
    std::string refusal;
    bool reportedWithAnother = false; // a clash, said once in the line of the job it clashes with
};

/** The jobs for the options' inputs, every output decided before any is written: files as given,
    folders' audio files (in subfolders too with --recursive), outputs named after the inputs.
    Files are compared by device and inode, not by the text of their paths. On a problem that
    stops the whole run (-o with several inputs) nothing, and the message. */
std::optional<std::vector<Job>> plan (const ConvertOptions&, std::string& problem);

/** How one job ended: converted (no problem), failed (the problem, a phrase), or cut off by
    Ctrl+C before it was done (nothing written). */
struct Outcome
{
    std::string problem;
    bool interrupted = false;
};

/** Makes an input's take as the panel does after LOAD with the options' settings, applies the
    options' take tools in the panel's order and hands the take to use: use's outcome, or the
    problem that stopped it first (nothing handed over then). */
Outcome makeTake (const std::filesystem::path& input, const ConvertOptions&, OfflineCapture&,
                  const std::function<Outcome (EditedTake&)>& use);

/** --mod: every input's take in one ProTracker module (see ProTrackerModule), made only when
    every input made its take and the set fits a module; else nothing is written. Prints each
    problem and returns the exit status. */
int makeModule (const ConvertOptions&, const ConvertFiles::Messages&);

/** --kit: every input's take stacked into one sample for 9xx (see TakeKit), written in the
    options' format with the offsets in an IFF's annotation, and listed on standard output (unless
    --quiet); made only when every input made its take and the kit is possible. */
int makeKit (const ConvertOptions&, const ConvertFiles::Messages&);

/** Converts one planned job with a capture the caller keeps. Writes to a temporary file beside
    the output and renames it, and never replaces an existing file without --force (decided by
    the rename itself). */
Outcome convert (const Job&, const ConvertOptions&, OfflineCapture&);

/** The whole command, arguments after "convert" as the system gave them; returns the exit
    status (0, 1, 2, or 130 when interrupted). */
int run (const std::vector<std::string>& arguments);
} // namespace Converter
