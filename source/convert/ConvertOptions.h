#pragma once

#include "amiga/TakeLoop.h"
#include "engine/OfflineCapture.h"
#include "files/SampleFormat.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/** What `quillbeck convert` is asked to do: the panel's settings, the take tools, the output.
    Paths are kept as the system spells them (bytes on Linux), whatever their encoding. */
struct ConvertOptions
{
    OfflineCapture::Setup capture;      // note, clock, input gain, trigger, pre-roll, limit
    int startPoint = 0;
    std::optional<int> endPoint;        // exclusive, in bytes of the take
    std::optional<double> trimDb;       // TRIM's level
    std::optional<TakeLoop> loop;       // in bytes of the take, as the panel sets it
    bool fixDc = false;
    bool boost = false;
    int fadeInMs = 0;
    int fadeOutMs = 0;
    std::optional<int> crossfadeMs;
    bool tune = false;
    bool normalise = false;
    bool protrackerSafe = false;
    SampleFormat format = SampleFormat::iff;

    std::filesystem::path output;       // -o: one input only
    std::filesystem::path outputFolder; // --out-dir
    std::filesystem::path module;       // --mod: one module of every input instead
    std::filesystem::path kit;          // --kit: one kit of every input instead
    bool equalSlots = false;
    bool recursive = false;
    bool force = false;
    int jobs = 1;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::vector<std::filesystem::path> inputs;

    /** The note index for a name as the panel writes it ("C2", "C#2") or as trackers do
        ("C-2", "Db2"); nothing for anything else. */
    static std::optional<int> noteFromName (const juce::String&);

    /** Reads the arguments after "convert", strictly (a number is a whole number or a decimal,
        or it is refused; a flag takes no value); on a usage error nothing, and the message. */
    static std::optional<ConvertOptions> parse (const std::vector<std::string>& arguments, std::string& usageError);

    /** --help, made from the option table. */
    static std::string helpText();
};
