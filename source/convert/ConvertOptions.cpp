/*
 * Turns the words of a convert command line into a ConvertOptions, or into a usage error, and
 * prints the help from the same option table. The parser finds each word's table row, settles
 * where its value comes from, and hands both to apply, which checks the value and stores it. Rules
 * that join several options are checked after the last word, so options may come in any order. The
 * first error ends the parse, with its message in usageError and an empty result.
 */
#include "convert/ConvertOptions.h"

#include "convert/ConvertOptionTable.h"
#include "convert/ShownName.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
/** A whole number: an optional sign, then digits only, at most nine of them. */
std::optional<long> wholeNumber (const std::string& text)
{
    // Skips a sign if there is one. Nine digits at most keep the value under 1,000,000,000, so it
    // fits a 32-bit long and the later casts to int lose nothing. A sign alone is refused, as is
    // empty text.
    size_t at = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == at || text.size() - at > 9)
        return {};
    for (size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return {};
    return std::strtol (text.c_str(), nullptr, 10);
}

/** A decimal number: an optional sign, digits with an optional fraction (no exponent). */
std::optional<double> decimalNumber (const std::string& text)
{
    // Counts digits and points rather than trusting strtod, which would also take exponents, "inf"
    // and trailing text. ".5" and "5." pass, while "." has no digit and "1.2.3" has two points.
    // More than 12 digits are refused.
    size_t at = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    int digits = 0, points = 0;
    for (size_t i = at; i < text.size(); ++i)
    {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.')
            ++points;
        else
            return {};
    }
    if (digits == 0 || points > 1 || digits > 12)
        return {};
    return std::strtod (text.c_str(), nullptr);
}

std::string numberText (double value)
{
    // A stream's default format drops needless zeros, so 10.0 is shown as "10" in ranges and
    // messages.
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string rangeText (const ConvertOptionRow& row)
{
    return numberText (row.minimum) + " to " + numberText (row.maximum);
}

// Takes the name without its dashes and wants it whole; a shortened name finds nothing. An alias
// leads to the same row, so "normalize" gives the row of "normalise". The pointer leads into the
// constant table and stays valid.
const ConvertOptionRow* rowNamed (const std::string& longName)
{
    for (const auto& row : ConvertOptionTable::rows)
        if (longName == row.longName || (row.alias != nullptr && longName == row.alias))
            return &row;
    return nullptr;
}

const ConvertOptionRow* rowWithLetter (char letter)
{
    // Rows without a letter hold 0, and the first test keeps them from ever matching.
    for (const auto& row : ConvertOptionTable::rows)
        if (row.shortName != 0 && row.shortName == letter)
            return &row;
    return nullptr;
}

// How a message names an option when the user's own word cannot be quoted for it, as with one flag
// out of "-rf".
std::string spelled (const ConvertOptionRow& row, bool shortForm)
{
    return shortForm ? std::string ("-") + row.shortName : std::string ("--") + row.longName;
}

/** Applies one option with its value; false and the message on a bad value. */
bool apply (ConvertOptions& options, const ConvertOptionRow& row, const std::string& name, const std::string& value,
            int& limit, bool& triggerGiven, bool& preRollGiven, std::string& error)
{
    // Returns false after setting the message, so a case can refuse a value with a single return
    // statement.
    const auto bad = [&] (const std::string& what) {
        error = name + ": " + what + ": '" + shownName (value) + "'";
        return false;
    };
    // An output file's name: not empty, not a folder (what to give instead said after it).
    const auto fileName = [&] (std::filesystem::path& into, const std::string& insteadOfAFolder) {
        std::error_code ignored;
        if (value.empty())
            return bad ("an empty name");
        // A trailing separator means a folder even when nothing of that name exists yet; without
        // one, the disk is asked.
        if (value.back() == '/' || value.back() == std::filesystem::path::preferred_separator
            || std::filesystem::is_directory (std::filesystem::u8path (value), ignored))
        {
            error = name + " '" + shownName (value) + "' is a folder: " + insteadOfAFolder;
            return false;
        }
        into = std::filesystem::u8path (value);
        return true;
    };

    long whole = 0;
    double number = 0.0;
    // An empty value can only mean "left out" here, because parse has already refused "--trim="
    // with nothing after it. The table's default text is then read in its place: a bare --trim
    // gives -48, a bare --xfade gives 10. A row with an optional value therefore needs a default
    // text that is a number.
    const bool defaulted = ConvertOptionTable::valueIsOptional (row) && value.empty();
    if (defaulted)
    {
        number = std::strtod (row.defaultText, nullptr);
        whole = std::lround (number);
    }
    else if (row.value == ConvertValue::integer || row.value == ConvertValue::optionalInteger)
    {
        const auto read = wholeNumber (value);
        if (! read.has_value())
            return bad ("not a whole number");
        whole = *read;
        // Both ends of the range are allowed.
        if (ConvertOptionTable::hasRange (row) && ((double) whole < row.minimum || (double) whole > row.maximum))
            return bad ("not from " + rangeText (row));
        // Whole numbers without a range are byte positions, such as those of --start and --end, so
        // the sign is the one thing left to check.
        if (! ConvertOptionTable::hasRange (row) && whole < 0)
            return bad ("not a byte position (0 or more)");
    }
    else if (row.value == ConvertValue::decimal || row.value == ConvertValue::optionalDecimal)
    {
        const auto read = decimalNumber (value);
        if (! read.has_value())
            return bad ("not a number (digits, with a point for a fraction)");
        number = *read;
        if (number < row.minimum || number > row.maximum)
            return bad ("not from " + rangeText (row));
    }

    // Lets the word options compare without regard to case, so "OctaMED" is taken as "octamed".
    const auto lowered = juce::String (value).toLowerCase();
    // Each case writes its field straight away, so when an option is repeated the last one wins.
    // The same holds for pairs that share a field: --note with --note-index, and --ntsc with
    // --pal.
    switch (row.id)
    {
        case ConvertOptionId::note:
            if (const auto note = ConvertOptions::noteFromName (juce::String (value)))
                options.capture.rawNote = (float) *note;
            else
                return bad ("not a note from C1 to B3");
            break;
        case ConvertOptionId::noteIndex: options.capture.rawNote = (float) whole; break;
        case ConvertOptionId::fineTune: options.capture.rawFineTune = (float) whole; break;
        case ConvertOptionId::ntsc: options.capture.rawPal = 0.0f; break;
        case ConvertOptionId::pal: options.capture.rawPal = 1.0f; break;
        case ConvertOptionId::gain: options.capture.inputGainDb = (float) number; break;
        // Goes into the caller's limit and not into options; parse copies it to the capture
        // settings once all words are read.
        case ConvertOptionId::tracker:
            if (lowered == "protracker")
                limit = RecordLimit::protracker;
            else if (lowered == "oktalyzer")
                limit = RecordLimit::oktalyzer;
            else if (lowered == "octamed")
                limit = RecordLimit::octamed;
            else
                return bad ("not protracker, oktalyzer or octamed");
            break;
        case ConvertOptionId::sampling:
            if (lowered == "hold")
                options.capture.sampling = Sampling::hold;
            else if (lowered == "clean")
                options.capture.sampling = Sampling::clean;
            else
                return bad ("not hold or clean");
            break;
        case ConvertOptionId::dither: options.capture.dither = true; break;
        case ConvertOptionId::trigger:
            options.capture.trigger = true;
            options.capture.triggerLevelDb = (float) number;
            // Noted apart from the setting, so that parse can tell after the last word whether
            // --pre-roll had its --trigger, whichever came first.
            triggerGiven = true;
            break;
        case ConvertOptionId::preRoll:
            options.capture.preRollMs = (int) whole;
            preRollGiven = true;
            break;
        case ConvertOptionId::start: options.startPoint = (int) whole; break;
        case ConvertOptionId::end:
            // The end is exclusive, so 0 would leave no byte to save.
            if (whole == 0)
                return bad ("not a byte after the first (1 or more)");
            options.endPoint = (int) whole;
            break;
        case ConvertOptionId::trim: options.trimDb = number; break;
        case ConvertOptionId::fixDc: options.fixDc = true; break;
        case ConvertOptionId::boost: options.boost = true; break;
        case ConvertOptionId::fadeIn: options.fadeInMs = (int) whole; break;
        case ConvertOptionId::fadeOut: options.fadeOutMs = (int) whole; break;
        case ConvertOptionId::crossfade: options.crossfadeMs = (int) whole; break;
        case ConvertOptionId::tune: options.tune = true; break;
        case ConvertOptionId::loop:
        {
            // "100:400" splits into 100 and 400. Without a colon both halves stay empty and are
            // refused; "100:" fails on its empty second half, and "1:2:3" on the colon left in
            // "2:3".
            const auto colon = value.find (':');
            const auto start = colon == std::string::npos ? std::nullopt : wholeNumber (value.substr (0, colon));
            const auto end = colon == std::string::npos ? std::nullopt : wholeNumber (value.substr (colon + 1));
            if (! start.has_value() || ! end.has_value() || *start < 0 || *end <= *start)
                return bad ("not START:END with 0 <= START < END");
            options.loop = TakeLoop { (int) *start, (int) *end };
            break;
        }
        case ConvertOptionId::normalise: options.normalise = true; break;
        case ConvertOptionId::ptSafe: options.protrackerSafe = true; break;
        case ConvertOptionId::format:
            if (const auto format = SampleFormats::named (value))
                options.format = *format;
            else
                return bad ("not iff, raw or wav");
            break;
        case ConvertOptionId::output:
            return fileName (options.output, "give a file name, or use --out-dir '" + shownName (value) + "'");
        // Unlike -o, a trailing separator or an existing folder is welcome here; only an empty
        // name is refused.
        case ConvertOptionId::outDir:
            if (value.empty())
                return bad ("an empty name");
            options.outputFolder = std::filesystem::u8path (value);
            break;
        case ConvertOptionId::module: return fileName (options.module, "give the module's file name");
        case ConvertOptionId::kit: return fileName (options.kit, "give the kit's file name");
        case ConvertOptionId::equalSlots: options.equalSlots = true; break;
        case ConvertOptionId::recursive: options.recursive = true; break;
        case ConvertOptionId::force: options.force = true; break;
        case ConvertOptionId::jobs: options.jobs = (int) whole; break;
        case ConvertOptionId::quiet: options.quiet = true; break;
        case ConvertOptionId::help: options.help = true; break;
        case ConvertOptionId::version: options.version = true; break;
    }
    return true;
}
} // namespace

std::optional<int> ConvertOptions::noteFromName (const juce::String& text)
{
    // A letter's position is its semitone above C, with blanks where the sharps lie: C 0, D 2, E
    // 4, F 5, G 7, A 9, B 11.
    static constexpr const char* letters = "C D EF G A B";
    // Upper case also turns the flat sign "b" into "B", which is what the test of the middle
    // character looks for.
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
        // "Db2" starts at D, 2, and goes down to 1; with octave 2 the result is 12 + 1 = 13, the
        // same as "C#2". A '-' as in "C-2" changes nothing.
        if (name[1] == '#')
            ++semitone;
        else if (name[1] == 'B')
            --semitone;
        else if (name[1] != '-')
            return {};
        at = 2;
    }
    const int octave = name[at] - '0';
    // The semitone is checked before the octave is added, so an accidental may not cross into
    // another octave: "Cb2" is refused and not read as B1. What passes lies from 0 (C1) to 35
    // (B3).
    if (octave < 1 || octave > 3 || semitone < 0 || semitone > 11)
        return {}; // Cb1 and B#3 lie outside the table, so do the octaves around it
    return (octave - 1) * 12 + semitone;
}

std::string ConvertOptions::helpText()
{
    std::string text = R"(Usage: quillbeck convert [OPTIONS] FILE|FOLDER...

Makes Amiga 8-bit samples of audio files, exactly as QUILLBECK records them live:
mono mix, 8-bit quantising and the hold at the rate the Amiga plays the note.
Reads WAV, AIFF, FLAC, Ogg Vorbis, Opus, MP3 and more (libsndfile), 8 to 192 kHz.
A file with more than two channels is taken as the live input takes it: channels 1 and 2.
)";
    const char* section = "";
    for (const auto& row : ConvertOptionTable::rows)
    {
        // A heading is printed whenever the section differs from the row before, so a section's
        // rows must stand together in the table or its heading appears twice.
        if (std::string (section) != row.section)
        {
            section = row.section;
            text += std::string ("\n") + section + ":\n";
        }
        // Both forms are six characters wide, which lines up the long names whether or not a row
        // has a letter.
        std::string names = row.shortName != 0 ? std::string ("  -") + row.shortName + ", " : std::string ("      ");
        names += std::string ("--") + row.longName;
        // The brackets show that the value may be left out and that it needs the '=' when given.
        if (ConvertOptionTable::valueIsOptional (row))
            names += std::string ("[=") + row.valueName + "]";
        else if (row.valueName != nullptr)
            names += std::string (" ") + row.valueName;
        std::string help = row.help;
        // The index row is passed over because its own help text already gives its range.
        if (ConvertOptionTable::hasRange (row) && row.id != ConvertOptionId::noteIndex)
            help += ", " + rangeText (row);
        if (row.defaultText != nullptr)
            help += std::string (" (default ") + row.defaultText + ")";
        // Help texts start at column 26: "      --note NOTE" is 17 characters and gets 9 spaces.
        // Longer names get a single space and push their help to the right.
        text += names + std::string (names.size() < 26 ? 26 - names.size() : 1, ' ') + help + "\n";
    }
    text += R"(
The take's options apply in the order listed, each as the panel's tool of the same name does it.
Each output is the input's name with the format's extension, beside it unless --out-dir or -o
says otherwise. The outputs are planned before any is written: an output that would replace an
input of the run (also through a link), or that two inputs would both write, is refused. An
existing file is never overwritten without --force; each output is written to a temporary file
and renamed, so an interrupted run leaves no half-written file.
Exit status: 0 when every file was converted, 1 when some failed (each named with its reason),
2 for a usage error, 130 when interrupted (Ctrl+C).
)";
#if JUCE_WINDOWS
    text += "See also: the user guide (guide\\guide.html beside QUILLBECK.exe).\n";
#else
    text += "See also: man quillbeck, and the user guide (/usr/share/doc/quillbeck/guide.md).\n";
#endif
    return text;
}

std::optional<ConvertOptions> ConvertOptions::parse (const std::vector<std::string>& arguments, std::string& usageError)
{
    ConvertOptions options;
    // The default number of jobs is the processor count, and at least 1.
    options.jobs = juce::jmax (1, juce::SystemStats::getNumCpus());
    // Starts from the capture settings' own limit, which stays when no --tracker is given.
    int limit = options.capture.recordLimit;
    bool triggerGiven = false, preRollGiven = false, formatGiven = false;

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // All words after "--" are inputs, which is how a file whose name starts with a dash can
        // be given.
        if (argument == "--")
        {
            for (++i; i < arguments.size(); ++i)
                options.inputs.push_back (std::filesystem::u8path (arguments[i]));
            break;
        }
        // A lone "-" and an empty word also land here, as inputs.
        if (argument.size() < 2 || argument[0] != '-')
        {
            options.inputs.push_back (std::filesystem::u8path (argument));
            continue;
        }

        // The option, its spelling for messages, and a value given in the same word.
        const ConvertOptionRow* row = nullptr;
        std::string name, value;
        bool valueInline = false;
        if (argument.rfind ("--", 0) == 0)
        {
            // Splits at the first '=' only, so a value may hold more of them. Without one, the
            // whole word is the name. That valueInline is kept apart from value lets "--trim=" be
            // told from "--trim".
            const auto equals = argument.find ('=');
            name = argument.substr (0, equals);
            row = rowNamed (name.substr (2));
            if (equals != std::string::npos)
            {
                value = argument.substr (equals + 1);
                valueInline = true;
            }
        }
        else
        {
            // A short option is one letter and its value follows directly, without '='. "-j=4"
            // therefore reads the value "=4", which is refused as not a whole number.
            name = argument.substr (0, 2);
            row = rowWithLetter (argument[1]);
            if (row != nullptr && argument.size() > 2)
            {
                if (row->value != ConvertValue::none)
                {
                    value = argument.substr (2); // -j4
                    valueInline = true;
                }
                else
                {
                    // Flags written together (-rf): each must be a flag.
                    for (size_t k = 2; k < argument.size(); ++k)
                    {
                        // Only the letters from the second on are applied in this loop. The first,
                        // held in row, goes the common way to apply further down, so with "-rf"
                        // force is set before recursive.
                        const auto* flag = rowWithLetter (argument[k]);
                        if (flag == nullptr || flag->value != ConvertValue::none)
                        {
                            usageError = "unknown option " + shownName (argument);
                            return {};
                        }
                        if (! apply (options, *flag, spelled (*flag, true), {}, limit, triggerGiven, preRollGiven, usageError))
                            return {};
                    }
                }
            }
        }
        if (row == nullptr)
        {
            usageError = "unknown option " + shownName (name);
            return {};
        }

        if (ConvertOptionTable::valueIsOptional (*row))
        {
            // Its value only ever in the same word: "--xfade in.wav" names an input.
            if (valueInline && value.empty())
            {
                usageError = name + "= needs a value (" + row->valueName + "), or leave out the '='";
                return {};
            }
        }
        else if (row->value == ConvertValue::none)
        {
            // Only the long form can bring a value to a flag; letters after a short flag were read
            // as further flags above.
            if (valueInline && argument.rfind ("--", 0) == 0)
            {
                usageError = name + " takes no value (it is on when given): '" + shownName (argument) + "'";
                return {};
            }
        }
        else if (! valueInline)
        {
            if (i + 1 >= arguments.size())
            {
                usageError = name + " needs a value (" + row->valueName + ")";
                return {};
            }
            // The next word is taken as it stands, even with a leading dash, so "--gain -6" works.
            // Stepping i past it keeps it from being read again as an option or input. A word that
            // does not fit, as in "--note --quiet", is refused by apply.
            value = arguments[++i];
        }
        if (! apply (options, *row, name, value, limit, triggerGiven, preRollGiven, usageError))
            return {};
        // Remembers that a format was asked for, since options.format alone cannot tell a chosen
        // format from the default.
        formatGiven = formatGiven || row->id == ConvertOptionId::format;
    }

    options.capture.recordLimit = limit;
    // Help and version return before the checks below, so they need no input and no matching
    // options. A bad word anywhere on the line is still an error, as the loop has already read
    // them all.
    if (options.help || options.version)
        return options;
    if (options.crossfadeMs.has_value() && ! options.loop.has_value())
    {
        usageError = "--xfade needs --loop";
        return {};
    }
    // Equal positions are refused too: with --start 100, --end 100 would leave nothing, while
    // --end 101 leaves one byte.
    if (options.endPoint.has_value() && *options.endPoint <= options.startPoint)
    {
        usageError = "--end " + std::to_string (*options.endPoint) + " is not after --start "
                   + std::to_string (options.startPoint);
        return {};
    }
    if (preRollGiven && ! triggerGiven)
    {
        usageError = "--pre-roll needs --trigger";
        return {};
    }
    if (options.inputs.empty())
    {
        usageError = "no input: give audio files or folders";
        return {};
    }
    if (! options.output.empty() && ! options.outputFolder.empty())
    {
        usageError = "-o and --out-dir exclude each other";
        return {};
    }
    // --mod together with --kit is not caught here but in the checks for --kit below.
    if (! options.module.empty() && (! options.output.empty() || ! options.outputFolder.empty()))
    {
        usageError = "--mod names the one output: leave out -o and --out-dir";
        return {};
    }
    if (! options.module.empty() && formatGiven)
    {
        usageError = "--format does not apply to --mod (a module holds its samples' bytes)";
        return {};
    }
    if (! options.kit.empty())
    {
        // The kit's format is the one its name says, when it says one.
        const auto extension = options.kit.extension().u8string();
        // The extension comes with its dot, which is cut off before the lookup: "drums.wav" is
        // looked up as "wav". With no extension, or a bare dot, an empty name is looked up.
        const auto named = SampleFormats::named (extension.size() > 1 ? extension.substr (1) : std::string());
        if (! options.module.empty() || ! options.output.empty() || ! options.outputFolder.empty())
        {
            usageError = "--kit names the one output: leave out --mod, -o and --out-dir";
            return {};
        }
        // The name and --format may both be given as long as they agree. An extension that names
        // no format leaves the choice to --format.
        if (named.has_value() && formatGiven && *named != options.format)
        {
            usageError = "--kit '" + shownName (options.kit.u8string()) + "' names a " + SampleFormats::label (*named)
                       + " file, but --format says " + SampleFormats::label (options.format);
            return {};
        }
        // The name's format wins over the default, so "--kit drums.wav" needs no --format. This
        // comes after the check above, which still has to see the format as the user gave it.
        options.format = named.value_or (options.format);
    }
    if (options.equalSlots && options.kit.empty())
    {
        usageError = "--equal-slots needs --kit";
        return {};
    }
    return options;
}
