#pragma once

#include "engine/OfflineCapture.h"
#include "engine/TakeLoop.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What `quillbeck convert` is asked to do: the panel's settings, the take tools, the output. */
struct ConvertOptions
{
    enum class Format { iff, raw, wav };

    OfflineCapture::Setup capture;      // note, clock, input gain, trigger, pre-roll, limit
    int startPoint = 0;
    std::optional<TakeLoop> loop;       // in bytes of the take, as the panel sets it
    bool normalise = false;
    bool protrackerSafe = false;
    Format format = Format::iff;

    juce::File output;                  // -o: one input only
    juce::File outputFolder;            // --out-dir
    bool recursive = false;
    bool force = false;
    int jobs = 1;
    bool quiet = false;
    bool help = false;
    bool version = false;
    juce::StringArray inputs;

    static const char* extensionOf (Format) noexcept;

    /** The note index for a name as the panel writes it ("C2", "C#2") or as trackers do
        ("C-2", "Db2"); nothing for anything else. */
    static std::optional<int> noteFromName (const juce::String&);

    /** Reads the arguments after "convert"; on a usage error nothing, and the message. */
    static std::optional<ConvertOptions> parse (const juce::StringArray& arguments, juce::String& usageError);

    static juce::String helpText();
};
