#pragma once

#include "amiga/Sampling.h"
#include "session/TransportSession.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The texts the panel shows, built in the C locale ("." as decimal point, no grouping). */
namespace PanelTexts
{
// What the status bar says after a press, and while the recorder runs.
inline constexpr const char* systemReady = "SYSTEM READY.";
inline constexpr const char* monitorOff = "MONITOR OFF.";
inline constexpr const char* monitoring = "MONITORING ACTIVE";
inline constexpr const char* recording = "RECORDING...";
inline constexpr const char* waitingForSignal = "WAITING FOR SIGNAL...";
inline constexpr const char* triggerDisarmed = "TRIGGER DISARMED";
inline constexpr const char* stopRecordingToLoad = "STOP THE RECORDING TO LOAD A FILE";
// What the sample view's upper bar says after a take tool.
inline constexpr const char* loopOff = "LOOP OFF";
inline constexpr const char* takeAsRecorded = "TAKE AS RECORDED";
inline constexpr const char* silentTake = "SILENT TAKE: NOTHING TO NORMALISE";

/** The set's module against an Amiga's chip memory, short enough for its meter: "47% OF 512K",
    or past it "15K OVER 512K" (the bytes over, in whole K rounded up). */
juce::String chipMeter (size_t bytes, int machine);

/** The same in the status line, to the byte: "MODULE 246084 BYTES: 47% OF 512K CHIP MEMORY", or
    "MODULE 540000 BYTES: 15712 OVER 512K CHIP MEMORY". */
juce::String chipStatus (size_t bytes, int machine);

/** "KIT 9XX 04": the 9xx value that starts the take now in the set's kit. */
juce::String kitOffset (int offset);

/** "KIT: 3 SLOTS": the take now is a kit of that many slots (as saved). */
juce::String kitSlots (int count);

/** "IN THE SET: SLOT 3" or "OUT OF THE SET" after SET. */
juce::String setMarked (int slot);

/** "SAVED: bass.iff" after a save. */
juce::String saved (const juce::String& fileName);

/** A typed name that, with the extension added, is a file already there: not written over. */
juce::String notReplaced (const juce::String& fileName);

/** "USER GUIDE NOT INSTALLED: /usr/share/doc/..." when F1 finds no guide. */
juce::String guideMissing (const juce::String& where);

/** "RECORDED: n SAMPLES @ r Hz" (upper-cased by setStatus), r truncated. */
juce::String recordingFinished (int sampleCount, float recordedRate);

/** "REC t s" with t = captureLength / rate to one decimal. */
juce::String recordingElapsed (int captureLength, float rate);

/** "PAL | 8287.14 Hz | C2": current clock, rate to two decimals, note, and a finetune other than
    0 after it ("C2 +3"). */
juce::String infoLine (bool pal, float rate, int noteIndex, int fineTune = 0);

/** "PERIOD 113: TOO FAST FOR A REAL AMIGA", for a period below the safe ones. */
juce::String unsafePeriod (int period);

/** "RECORD NEEDS AN AUDIO INPUT: SEE OPTIONS > AUDIO/MIDI SETTINGS", or "RECORD: THE INPUT IS
    MUTED, ...": why a control does not start without an input. */
juce::String needsAudioInput (const juce::String& control, bool inputMuted = false);

/** "PLAYING D#3": the note the keyboard or MIDI plays the take at. */
juce::String playingNote (int noteIndex);

/** "KEYS: C1 TO B2": the notes the keyboard's two rows play in an octave. */
juce::String keyboardOctave (int octave);

/** "PAL | 8287 Hz | 24862 samples | 3.00s | 4.7% OF 512K" for the saved part of the take: its
    length and the share of a 512 KB Amiga's chip memory it takes; "PAL CLEAN | ..." for a take
    sampled CLEAN. */
juce::String sampleInfo (bool pal, float recordedRate, int sampleCount, Sampling = Sampling::hold);

/** The start point as ProTracker's sample-offset command 9xx, xx being offset / 256 in hex:
    "START 2560 = 9XX 0A"; between two steps, the bytes past the step the command reaches
    ("START 2600 = 9XX 0A + 40"); beyond the last step (65280, 9xx FF): "START 70000 > 9XX FF". */
juce::String sampleOffset (int startPoint);

/** A gain slider's level while it is dragged or hovered: "IN +3.0 DB", "OUT -12.5 DB". */
juce::String gainReading (const juce::String& slider, float decibels);

/** "END 9800 = 8600 SAVED": the end point and the saved part's length in bytes. */
juce::String endPoint (int end, int savedBytes);

/** "NORMALISED: +8.4 DB" for the gain a normalise applied. */
juce::String normalised (float gainDb);

/** "LOOP 1000 LEN 1000": the loop's start, counted from the first byte saved, and its length. */
juce::String loopInfo (int offset, int length);

/** "CANNOT SAVE IN ~/SAMPLES: DISK FULL" for a save into folder that failed with errno error
    (NO PERMISSION, READ-ONLY DISK, NO SUCH FOLDER, A FOLDER HAS THAT NAME, NOT ENOUGH MEMORY, or
    the system's words). The home folder shows as "~"; a long path keeps its end ("...").
    Upper-cased by setStatus. */
juce::String saveFailed (const juce::File& folder, int error);

/** What a press of a take tool did, for the sample view's upper bar: "TRIMMED TO 1200..9800",
    "FADED IN OVER 83 BYTES", "NO LOOP TO CROSSFADE: PRESS LOOP", ... */
juce::String toolOutcome (TransportSession::Tool, TakeTools::Outcome, const EditedTake&);
/** "UNDONE: FADE IN", or "NOTHING TO UNDO". */
juce::String undone (const std::optional<TakeEdit>&);
/** What the tuner hears: "C4 +30 CENTS > FINE -2 (+5)", "NO PITCH". */
juce::String tunerReading (const TakeTools::TunerReading&);
/** A tool's length: "10 MS", "2.50 S". */
juce::String toolLength (double milliseconds);

/** A number with exactly this many decimals, rounded. */
juce::String fixed (double value, int decimals);
} // namespace PanelTexts
