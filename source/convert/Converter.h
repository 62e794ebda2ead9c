#pragma once

#include "convert/ConvertOptions.h"

#include <juce_core/juce_core.h>

class OfflineCapture;

/** `quillbeck convert`: audio files to Amiga samples, exactly as the panel makes and saves them
    after LOAD with the same settings. */
namespace Converter
{
/** One input and where its output goes (nowhere for a folder without audio files). */
struct Job
{
    juce::File input;
    juce::File output;
};

/** The jobs for the options' inputs: files as given, folders' audio files (in subfolders too
    with --recursive), outputs named after the inputs. On a problem that stops the whole run
    (an input that does not exist, -o with several inputs) nothing, and the message. */
std::optional<juce::Array<Job>> plan (const ConvertOptions&, juce::String& problem);

/** Converts one file with a capture the caller keeps; empty on success, else why not. Writes to
    a temporary file beside the output and renames it, and never overwrites without --force. */
juce::String convert (const Job&, const ConvertOptions&, OfflineCapture&);

/** The whole command, arguments after "convert"; returns the exit status (0, 1 or 2). */
int run (const juce::StringArray& arguments);
} // namespace Converter
