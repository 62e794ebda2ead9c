#include "convert/ConvertOptions.h"

#include "engine/AmigaRate.h"
#include "settings/SettingsTable.h"

namespace
{
bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
        return false;
    value = trimmed.getDoubleValue();
    return std::isfinite (value);
}

bool parseInteger (const juce::String& text, int& value)
{
    // A sign, as a finetune is written ("+3", "-4"), then digits only.
    auto trimmed = text.trim();
    if (trimmed.startsWithChar ('+'))
        trimmed = trimmed.substring (1);
    const auto digits = trimmed.substring (trimmed.startsWithChar ('-') ? 1 : 0);
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || trimmed.length() > 9)
        return false;
    value = trimmed.getIntValue();
    return true;
}
} // namespace

const char* ConvertOptions::extensionOf (Format format) noexcept
{
    switch (format)
    {
        case Format::raw: return ".raw";
        case Format::wav: return ".wav";
        case Format::iff: break;
    }
    return ".iff";
}

std::optional<int> ConvertOptions::noteFromName (const juce::String& text)
{
    static constexpr const char* letters = "C D EF G A B";
    auto name = text.trim().toUpperCase();
    if (name.length() < 2 || name.length() > 3)
        return {};
    const int letter = juce::String (letters).indexOfChar (name[0]);
    if (letter < 0 || name[0] == ' ')
        return {};
    int semitone = letter;
    int at = 1;
    if (name.length() == 3)
    {
        if (name[1] == '#')
            ++semitone;
        else if (name[1] == 'B')
            --semitone;
        else if (name[1] != '-')
            return {};
        at = 2;
    }
    const int octave = name[at] - '0';
    if (octave < 1 || octave > 3 || semitone < 0 || semitone > 11)
        return {}; // Cb1 and B#3 lie outside the table, so do the octaves around it
    return (octave - 1) * 12 + semitone;
}

juce::String ConvertOptions::helpText()
{
    return R"(Usage: quillbeck convert [OPTIONS] FILE|FOLDER...

Makes Amiga 8-bit samples of audio files, exactly as QUILLBECK records them live:
mono mix, 8-bit quantising and the hold at the rate the Amiga plays the note.
Reads WAV, AIFF, FLAC, Ogg Vorbis, Opus, MP3 and more (libsndfile), 8 to 192 kHz.
A file with more than two channels is taken as the live input takes it: channels 1 and 2.

Sound:
      --note NOTE         the note to record at: C1..B3, also written C-2, C#2, Db2 (default C2)
      --note-index N      the same as a number, 0 (C1) to 35 (B3)
      --finetune N        ProTracker's finetune, -8 to 7 eighths of a semitone (default 0)
      --ntsc              the NTSC clock (default PAL)
      --gain DB           input gain in decibels, -64 to 64 (default 0)
      --tracker NAME      protracker, oktalyzer or octamed: the sample-length limit (default oktalyzer)
      --trigger DB        start at the first sample at or above DB dBFS (-60 to 0)
      --pre-roll MS       with --trigger: milliseconds kept before it, 0 to 500 (default 50)
Take:
      --start N           the saved part starts at byte N (ProTracker's 9xx reaches steps of 256)
      --loop START:END    loop bytes START to END of the take (moved to even places in the saved part)
      --normalise         bring the take's peak to full scale
      --pt-safe           even length and a zero first word, as ProTracker needs
Output:
      --format FORMAT     iff (IFF 8SVX, default), raw (signed bytes) or wav (8-bit PCM WAV)
  -o, --output FILE       the output file (one input only)
      --out-dir DIR       where the outputs go, keeping the inputs' relative names
  -r, --recursive         take audio files in subfolders of a FOLDER too
  -f, --force             overwrite existing files
  -j, --jobs N            files converted at once (default: the number of cores)
  -q, --quiet             print nothing but errors
  -h, --help              print this help
      --version           print the version

Each output is the input's name with the format's extension, beside it unless --out-dir or -o
says otherwise. An existing file is never overwritten without --force; each output is written
to a temporary file and renamed, so an interrupted run leaves no half-written file.
Exit status: 0 when every file was converted, 1 when some failed (each named with its reason),
2 for a usage error.
)";
}

std::optional<ConvertOptions> ConvertOptions::parse (const juce::StringArray& arguments, juce::String& usageError)
{
    ConvertOptions options;
    options.jobs = juce::jmax (1, juce::SystemStats::getNumCpus());
    int limit = options.capture.recordLimit;
    bool triggerGiven = false, preRollGiven = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];
        juce::String value;
        bool hasInlineValue = false;
        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            argument = argument.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }
        const auto needValue = [&] () -> bool {
            if (hasInlineValue)
                return true;
            if (i + 1 >= arguments.size())
            {
                usageError = argument + " needs a value";
                return false;
            }
            value = arguments[++i];
            return true;
        };
        const auto bad = [&] (const juce::String& what) {
            usageError = argument + ": " + what + ": '" + value + "'";
            return std::nullopt;
        };

        if (argument == "-h" || argument == "--help")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else if (argument == "--note")
        {
            if (! needValue())
                return {};
            const auto note = noteFromName (value);
            if (! note.has_value())
                return bad ("not a note from C1 to B3");
            options.capture.rawNote = (float) *note;
        }
        else if (argument == "--note-index")
        {
            int index = 0;
            if (! needValue())
                return {};
            if (! parseInteger (value, index) || index < 0 || index >= AmigaRate::numNotes)
                return bad ("not a note index from 0 to 35");
            options.capture.rawNote = (float) index;
        }
        else if (argument == "--finetune")
        {
            int fineTune = 0;
            if (! needValue())
                return {};
            if (! parseInteger (value, fineTune) || fineTune < AmigaRate::lowestFineTune || fineTune > AmigaRate::highestFineTune)
                return bad ("not a finetune from -8 to 7");
            options.capture.rawFineTune = (float) fineTune;
        }
        else if (argument == "--ntsc")
            options.capture.rawPal = 0.0f;
        else if (argument == "--pal")
            options.capture.rawPal = 1.0f;
        else if (argument == "--gain")
        {
            double db = 0.0;
            if (! needValue())
                return {};
            if (! parseNumber (value, db) || db < -64.0 || db > 64.0)
                return bad ("not a gain from -64 to 64 dB");
            options.capture.inputGainDb = (float) db;
        }
        else if (argument == "--tracker")
        {
            if (! needValue())
                return {};
            const auto name = value.toLowerCase();
            if (name == "protracker")
                limit = RecordLimit::protracker;
            else if (name == "oktalyzer")
                limit = RecordLimit::oktalyzer;
            else if (name == "octamed")
                limit = RecordLimit::octamed;
            else
                return bad ("not protracker, oktalyzer or octamed");
        }
        else if (argument == "--trigger")
        {
            double db = 0.0;
            if (! needValue())
                return {};
            if (! parseNumber (value, db) || db < -60.0 || db > 0.0)
                return bad ("not a level from -60 to 0 dBFS");
            options.capture.trigger = true;
            options.capture.triggerLevelDb = (float) db;
            triggerGiven = true;
        }
        else if (argument == "--pre-roll")
        {
            int ms = 0;
            if (! needValue())
                return {};
            if (! parseInteger (value, ms) || ms < 0 || ms > 500)
                return bad ("not a pre-roll from 0 to 500 ms");
            options.capture.preRollMs = ms;
            preRollGiven = true;
        }
        else if (argument == "--start")
        {
            if (! needValue())
                return {};
            if (! parseInteger (value, options.startPoint) || options.startPoint < 0)
                return bad ("not a byte position");
        }
        else if (argument == "--loop")
        {
            if (! needValue())
                return {};
            int start = 0, end = 0;
            if (! value.containsChar (':') || ! parseInteger (value.upToFirstOccurrenceOf (":", false, false), start)
                || ! parseInteger (value.fromFirstOccurrenceOf (":", false, false), end) || start < 0 || end <= start)
                return bad ("not START:END with START < END");
            options.loop = TakeLoop { start, end };
        }
        else if (argument == "--normalise" || argument == "--normalize")
            options.normalise = true;
        else if (argument == "--pt-safe")
            options.protrackerSafe = true;
        else if (argument == "--format")
        {
            if (! needValue())
                return {};
            const auto name = value.toLowerCase();
            if (name == "iff" || name == "8svx")
                options.format = Format::iff;
            else if (name == "raw")
                options.format = Format::raw;
            else if (name == "wav")
                options.format = Format::wav;
            else
                return bad ("not iff, raw or wav");
        }
        else if (argument == "-o" || argument == "--output")
        {
            if (! needValue())
                return {};
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (argument == "--out-dir")
        {
            if (! needValue())
                return {};
            options.outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (argument == "-r" || argument == "--recursive")
            options.recursive = true;
        else if (argument == "-f" || argument == "--force")
            options.force = true;
        else if (argument == "-j" || argument == "--jobs")
        {
            if (! needValue())
                return {};
            if (! parseInteger (value, options.jobs) || options.jobs < 1 || options.jobs > 256)
                return bad ("not a number of jobs from 1 to 256");
        }
        else if (argument == "-q" || argument == "--quiet")
            options.quiet = true;
        else if (argument == "--")
        {
            for (++i; i < arguments.size(); ++i)
                options.inputs.add (arguments[i]);
        }
        else if (argument.startsWithChar ('-') && argument.length() > 1)
        {
            usageError = "unknown option " + argument;
            return {};
        }
        else
            options.inputs.add (argument);
    }

    options.capture.recordLimit = limit;
    if (options.help || options.version)
        return options;
    if (preRollGiven && ! triggerGiven)
    {
        usageError = "--pre-roll needs --trigger";
        return {};
    }
    if (options.inputs.isEmpty())
    {
        usageError = "no input: give audio files or folders";
        return {};
    }
    if (options.output != juce::File() && options.outputFolder != juce::File())
    {
        usageError = "-o and --out-dir exclude each other";
        return {};
    }
    return options;
}
