/*
 * Turns the panel's numbers and results into the short, mostly capital lines it shows. Each
 * function builds a new string from its arguments, and no state is kept between calls, so they can
 * be called in any order. The numeric texts share a few helpers: one prints fixed decimals, and
 * others add the sign to decibels and to whole numbers. Texts about a take, an edit or a module
 * only read the result handed to them, so the work they describe has to be done before the call.
 */
#include "editor/PanelTexts.h"

#include "amiga/AmigaRate.h"
#include "amiga/ChipMemory.h"
#include "platform/FileSystem.h"
#include "session/AudioInputWatch.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace PanelTexts
{
juce::String saved (const juce::String& fileName)
{
    return "SAVED: " + fileName;
}

juce::String notReplaced (const juce::String& fileName)
{
    return "NOT SAVED: " + fileName + " EXISTS. PICK IT IN THE LIST TO REPLACE IT";
}

juce::String guideMissing (const juce::String& where)
{
    return "USER GUIDE NOT INSTALLED: " + where;
}

juce::String fixed (double value, int decimals)
{
    // snprintf in the C locale the program runs in (JUCE never changes it): "." and no grouping.
    char text[64];
    // The size limit cuts an overlong number short instead of writing past the buffer, and the
    // text is ended with a zero either way.
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

juce::String recordingFinished (int sampleCount, float recordedRate)
{
    // The cast drops the fraction rather than rounding: 16574.9 reads 16574.
    return "RECORDED: " + juce::String (sampleCount) + " SAMPLES @ " + juce::String ((int) recordedRate) + " HZ";
}

juce::String recordingElapsed (int captureLength, float rate)
{
    // Samples over samples per second gives seconds: 8287 at 16574 reads "REC 0.5S".
    return "REC " + fixed ((double) ((float) captureLength / rate), 1) + "S";
}

juce::String infoLine (bool pal, float rate, int noteIndex, int fineTune)
{
    // The index is clamped before the cast, because a negative one made unsigned would point far
    // outside the name table.
    auto line = juce::String (pal ? "PAL" : "NTSC") + " | " + fixed ((double) rate, 2) + " Hz | "
              + AmigaRate::NoteNames[(size_t) AmigaRate::clampNote (noteIndex)];
    // A finetune of 0 is left out. Only "+" is written here, as a negative number brings its own
    // minus: 3 gives " +3", -3 gives " -3".
    if (fineTune != 0)
        line << (fineTune > 0 ? " +" : " ") << fineTune;
    return line;
}

juce::String unsafePeriod (int period)
{
    return "PERIOD " + juce::String (period) + ": TOO FAST FOR A REAL AMIGA";
}

juce::String needsAudioInput (const juce::String& control, bool inputMuted)
{
    // The place is the stand-alone window's Options button, not the panel's OPT.
    if (inputMuted)
        return control + ": THE INPUT IS MUTED, " + AudioInputWatch::settingsPlace;
    return control + " NEEDS AN AUDIO INPUT: " + AudioInputWatch::settingsPlace;
}

juce::String playingNote (int noteIndex)
{
    return juce::String ("PLAYING ") + AmigaRate::NoteNames[(size_t) AmigaRate::clampNote (noteIndex)];
}

// Octaves count from 1, so octave 2 starts at note 12 and its two rows reach 12 + 23 = 35.
juce::String keyboardOctave (int octave)
{
    // The upper row plays the octave above, as far as the notes go.
    const int lowest = (octave - 1) * 12;
    // Octave 3 would reach 24 + 23 = 47; the minimum holds it at the last note of the table.
    const int highest = juce::jmin (lowest + 23, AmigaRate::numNotes - 1);
    return juce::String ("KEYS: ") + AmigaRate::NoteNames[(size_t) AmigaRate::clampNote (lowest)] + " TO "
         + AmigaRate::NoteNames[(size_t) AmigaRate::clampNote (highest)];
}

juce::String saveFailed (const juce::File& folder, int error)
{
    // The error is an errno value. Codes without wording of their own fall through to the system's
    // text, put in capitals to match the rest.
    const auto reason = [error]() -> juce::String {
        switch (error)
        {
            case ENOSPC:
            case Platform::quotaExceeded: return "DISK FULL";
            case EACCES:
            case EPERM: return "NO PERMISSION";
            case EROFS: return "READ-ONLY DISK";
            case ENOENT:
            case ENOTDIR: return "NO SUCH FOLDER";
            case EISDIR: return "A FOLDER HAS THAT NAME";
            case ENOMEM: return "NOT ENOUGH MEMORY";
            default: return juce::String (std::strerror (error)).toUpperCase();
        }
    }();

    // The bar holds about 90 characters: the path keeps its last folders.
    constexpr int longestPath = 44;
    auto path = folder.getFullPathName();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    // The "/" after the home path keeps a sibling out: with home "/home/amiga", "/home/amiga2" is
    // not shortened. A home of "/" is skipped, or the root folder would read "~".
    if (home.isNotEmpty() && home != "/" && (path == home || path.startsWith (home + "/")))
        path = "~" + path.substring (home.length());
    if (path.length() > longestPath)
    {
        // Keeps the last 40 characters, then cuts to the first "/" in them so the text starts at a
        // whole folder name; with "..." that is 43 at most. If there is no "/" in them, the
        // folder's own name is shown in full, even when that passes the limit.
        auto tail = path.getLastCharacters (longestPath - 4);
        tail = tail.fromFirstOccurrenceOf ("/", true, false);
        path = "..." + (tail.isNotEmpty() ? tail : "/" + folder.getFileName());
    }
    return "CANNOT SAVE IN " + path + ": " + reason;
}

juce::String sampleInfo (bool pal, float recordedRate, int sampleCount, Sampling sampling)
{
    constexpr double chipMemory = 512.0 * 1024.0;
    // A rate of 0 or less gives 0 seconds instead of a division by zero.
    const double seconds = recordedRate > 0.0f ? (double) sampleCount / (double) recordedRate : 0.0;
    return juce::String (pal ? "PAL" : "NTSC") + (sampling == Sampling::clean ? " CLEAN" : "") + " | "
         + juce::String ((int) recordedRate) + " Hz | "
         + juce::String (sampleCount) + " samples | " + fixed (seconds, 2) + "s | "
         + fixed (100.0 * sampleCount / chipMemory, 1) + "% OF 512K";
}

juce::String sampleOffset (int startPoint)
{
    // One step is 256 bytes and two hex digits hold 255 of them, so 65535 is the last start that
    // can be written. 1000 is step 3 with 1000 - 768 = 232 left: "START 1000 = 9XX 03 + 232".
    // 65536 is step 256 and reads "> 9XX FF".
    constexpr int stepBytes = 256, lastStep = 0xFF;
    const int step = startPoint / stepBytes;
    const auto text = "START " + juce::String (startPoint);
    if (step > lastStep)
        return text + " > 9XX FF";
    const auto command = " = 9XX " + juce::String::toHexString (step).paddedLeft ('0', 2).toUpperCase();
    const int past = startPoint - step * stepBytes;
    return text + command + (past > 0 ? " + " + juce::String (past) : juce::String());
}

namespace
{
/** "+8.4 DB", "-2.1 DB": rounded first, so -0.04 dB reads +0.0, not -0.0 (adding 0.0 turns -0.0
    into 0.0). */
juce::String signedDecibels (float decibels)
{
    const double tenths = std::round ((double) decibels * 10.0) / 10.0 + 0.0;
    return juce::String (tenths >= 0.0 ? "+" : "") + fixed (tenths, 1) + " DB";
}
} // namespace

juce::String normalised (float gainDb)
{
    return "NORMALISED: " + signedDecibels (gainDb);
}

juce::String gainReading (const juce::String& slider, float decibels)
{
    return slider + " " + signedDecibels (decibels);
}

juce::String endPoint (int end, int savedBytes)
{
    return "END " + juce::String (end) + " = " + juce::String (savedBytes) + " SAVED";
}

juce::String loopInfo (int offset, int length)
{
    return "LOOP " + juce::String (offset) + " LEN " + juce::String (length);
}

namespace
{
const char* toolName (TakeEdit::Kind kind)
{
    // Without a default, a compiler that checks enum switches can point out a new kind that has no
    // name here; the empty text after the switch covers values outside the enum.
    switch (kind)
    {
        case TakeEdit::Kind::fadeIn: return "FADE IN";
        case TakeEdit::Kind::fadeOut: return "FADE OUT";
        case TakeEdit::Kind::boost: return "BOOST";
        case TakeEdit::Kind::fixDc: return "FIX DC";
        case TakeEdit::Kind::loopCrossfade: return "XFADE";
        case TakeEdit::Kind::trim: return "TRIM";
        case TakeEdit::Kind::tune: return "TUNE";
    }
    return "";
}

// Zero gets no sign: 3 is "+3", 0 is "0", -3 is "-3".
juce::String signedWhole (int value)
{
    return (value > 0 ? "+" : "") + juce::String (value);
}
} // namespace

// Call it after the tool has run, with the take as the tool left it. Outcomes other than done
// return from the first switch; done goes on to describe what changed.
juce::String toolOutcome (TransportSession::Tool tool, TakeTools::Outcome outcome, const EditedTake& take)
{
    using Tool = TransportSession::Tool;
    using Outcome = TakeTools::Outcome;
    switch (outcome)
    {
        case Outcome::noTake: return "NO TAKE TO EDIT";
        case Outcome::silent: return "NOTHING REACHES THE TRIM LEVEL";
        case Outcome::noLoop: return "NO LOOP TO CROSSFADE: PRESS LOOP";
        case Outcome::noRoomBeforeLoop: return "XFADE: NOTHING BEFORE THE LOOP TO BLEND IN";
        case Outcome::noPitch: return "NO PITCH HEARD: NOTHING TO TUNE TO";
        case Outcome::tooManyEdits: return "TOO MANY EDITS: UNDO SOME FIRST";
        case Outcome::nothingToDo:
            switch (tool)
            {
                case Tool::trim: return "TRIMMED ALREADY";
                case Tool::tune: return "IN TUNE ALREADY AT FINE " + signedWhole (take.tuning().fineTune);
                default: return "NOTHING TO DO: THE LENGTH IS 0";
            }
        case Outcome::done: break;
    }
    // Trim and tune are answered from the take's points and tuning, before the edit list is looked
    // at.
    if (tool == Tool::trim)
        return "TRIMMED TO " + juce::String (take.startPoint()) + ".." + juce::String (take.endPoint());
    if (tool == Tool::tune)
        return "TUNED TO FINE " + signedWhole (take.tuning().fineTune);
    // For the remaining tools, done has to mean that an edit was appended: back() on an empty list
    // is undefined.
    const auto& last = take.edits().back();
    switch (last.kind)
    {
        case TakeEdit::Kind::fadeIn: return "FADED IN OVER " + juce::String (last.end - last.start) + " BYTES";
        case TakeEdit::Kind::fadeOut: return "FADED OUT OVER " + juce::String (last.end - last.start) + " BYTES";
        case TakeEdit::Kind::boost: return "BOOSTED";
        case TakeEdit::Kind::fixDc: return "DC OFFSET REMOVED";
        case TakeEdit::Kind::loopCrossfade: return "LOOP CROSSFADED OVER " + juce::String (last.length) + " BYTES";
        default: return toolName (last.kind);
    }
}

juce::String undone (const std::optional<TakeEdit>& edit)
{
    return edit.has_value() ? juce::String ("UNDONE: ") + toolName (edit->kind) : juce::String ("NOTHING TO UNDO");
}

juce::String tunerReading (const TakeTools::TunerReading& reading)
{
    // Without a pitch the sound and the advice are not read.
    if (! reading.found)
        return "NO PITCH";
    const int midi = reading.sound.midiNote;
    static constexpr const char* names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The doubled remainder keeps the index in 0..11 even for a negative note, as -1 % 12 is -1 in
    // C++. Note 69 gives 69 % 12 = 9 and 69 / 12 - 1 = 4: "A4".
    const auto note = juce::String (names[((midi % 12) + 12) % 12]) + juce::String (midi / 12 - 1);
    return note + " " + signedWhole ((int) std::lround (reading.sound.cents)) + " CENTS > FINE "
         + signedWhole (reading.advice.fineTune) + " (" + signedWhole ((int) std::lround (reading.advice.centsOff)) + ")";
}

juce::String toolLength (double milliseconds)
{
    // The limit is tested before rounding: 9999.6 reads "10000 MS", 10000 reads "10.00 S".
    return milliseconds < 10000.0 ? juce::String ((int) std::lround (milliseconds)) + " MS"
                                  : fixed (milliseconds / 1000.0, 2) + " S";
}
} // namespace PanelTexts

namespace
{
int percentOf (size_t bytes, size_t of)
{
    // Adding half the divisor rounds to the nearest percent: 8000 of 524288 is 1062144 / 524288 =
    // 2. The divisor must not be 0.
    return (int) ((bytes * 100 + of / 2) / of);
}
} // namespace

juce::String PanelTexts::chipMeter (size_t bytes, int machine)
{
    const auto chip = ChipMemory::bytesOf (machine);
    const juce::String label (ChipMemory::labelOf (machine));
    // An exact fit still counts as fitting. This test has to come first, since the unsigned
    // subtraction below would wrap round for a smaller size.
    if (bytes <= chip)
        return juce::String (percentOf (bytes, chip)) + "% OF " + label;
    // Rounds up to whole K, so 1 byte over already reads "1K OVER" and 1025 bytes read "2K OVER".
    return juce::String ((int) ((bytes - chip + 1023) / 1024)) + "K OVER " + label;
}

juce::String PanelTexts::chipStatus (size_t bytes, int machine)
{
    const auto chip = ChipMemory::bytesOf (machine);
    const juce::String label (ChipMemory::labelOf (machine));
    const auto start = "MODULE " + juce::String ((juce::int64) bytes) + " BYTES: ";
    if (bytes <= chip)
        return start + juce::String (percentOf (bytes, chip)) + "% OF " + label + " CHIP MEMORY";
    // Gives the excess in exact bytes, where the meter rounds up to K.
    return start + juce::String ((juce::int64) (bytes - chip)) + " OVER " + label + " CHIP MEMORY";
}

juce::String PanelTexts::kitOffset (int offset)
{
    // The offset is printed as it comes, not divided by 256 as in sampleOffset: 10 reads "KIT 9XX
    // 0A".
    return "KIT 9XX " + juce::String::toHexString (offset).paddedLeft ('0', 2).toUpperCase();
}

juce::String PanelTexts::kitSlots (int count)
{
    return "KIT: " + juce::String (count) + (count == 1 ? " SLOT" : " SLOTS");
}

juce::String PanelTexts::setMarked (int slot)
{
    // Slots count from 1; 0 or less means the take is not in the set.
    return slot > 0 ? "IN THE SET: SLOT " + juce::String (slot) : juce::String ("OUT OF THE SET");
}
