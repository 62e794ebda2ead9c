#pragma once

#include "session/AudioInputWatch.h"
#include "session/FileLoader.h"
#include "session/TrackerKeyboard.h"
#include "amiga/KeptTake.h"
#include "amiga/TakeLoop.h"
#include "takes/EditedTake.h"
#include "takes/TakeHistory.h"
#include "takes/TakeKit.h"
#include "takes/TakeTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <mutex>
#include <optional>

class AmigaEngine;
class Settings;
class TakeKeeper;

/** What the user's transport presses and the take tools do, whether or not a panel is open:
    finishing a recording the engine stopped at the tracker limit, monitoring paused for a
    recording or a playback and resumed after it, the monitoring switch restored from the
    state, the start point before a triggered recording that was disarmed, the take with its
    loop, normalising and start point (an EditedTake, published to the engine after every
    change: the engine never edits a take), and the history of the last takes: every finished
    take joins it, CLEAR only leaves it, and stepping through it makes an earlier take the take
    again. The panel forwards presses here and shows the outcome.

    Owned by the processor; message thread, except takeForState and restoreTakeFromState, which a
    host may call on a thread of its own: every take-changing call holds the session's lock (the
    audio thread never takes it). It follows the engine on a 25 ms timer of its own, and the
    panel brings it up to date on its own tick (update) before it shows anything. */
class TransportSession : private juce::Timer
{
public:
    static constexpr int tickMilliseconds = 25;
    static constexpr int snapStepBytes = 256; // the steps ProTracker's sample offset 9xx reaches

    TransportSession (AmigaEngine&, Settings&);
    ~TransportSession() override;

    /** Finishes a recording the engine stopped at the limit, and resumes monitoring paused for a
        recording or playback that is over. */
    void update();

    /** Starts monitoring when the stored switch says so and nothing else is running: a state was
        restored, the host prepared the processor, or a panel opened. Never stops anything. Only
        engine commands and settings reads: safe on whatever thread the host restores state. */
    void restoreMonitoring();

    enum class MonitorOutcome { started, stopped, unchanged, noAudioInput };
    /** MONITOR: on when idle, off when monitoring (the switch is stored), nothing while recording;
        without an audio input (see AudioInputWatch) it does not start. */
    MonitorOutcome toggleMonitoring();

    enum class RecordOutcome { started, waitingForSignal, finished, disarmed, noAudioInput };
    /** RECORD: starts a recording (pausing monitoring, start point to 0), or finishes the one
        running, or disarms a recorder that never heard its trigger (the start point comes back);
        without an audio input it does not start. */
    RecordOutcome toggleRecording();

    /** PLAY: stops playback, or starts it (pausing monitoring) when there is a take. */
    void togglePlayback();

    /** A key of the tracker keyboard: the take plays at a note from the audio thread's next
        block (see AmigaEngine::queueKeyNote), monitoring paused as for PLAY. Nothing without a
        take or while recording (false). */
    bool playNote (int noteIndex);
    /** The key of a note was let go: a looped take playing at it stops. */
    void releaseNote (int noteIndex);
    /** What keeps RECORD and MONITOR from hearing anything, or empty (AudioInputWatch). */
    juce::String audioInputProblem() { return inputWatch.problem(); }
    AudioInputWatch& audioInput() noexcept { return inputWatch; }

    /** The keys' layout and octave, kept while the panel closes and opens. */
    TrackerKeyboard& keyboard() noexcept { return trackerKeyboard; }

    /** CLEAR: the take goes; it stays in the history. */
    void clearTake();

    /** Ends the recording (as RECORD does, without resuming monitoring) and keeps the take. */
    void finishRecording();

    // ---- the history of takes ------------------------------------------------------------
    int takeCount() const;
    /** The index in the history of the take now, -1 for none. */
    int currentTakeIndex() const;
    /** Steps through the history: -1 an older take, +1 a newer one (from no take, -1 is the
        newest). Not while recording. Returns whether the take changed. */
    bool stepTake (int direction);
    /** Makes history entry index the take. Not while recording. */
    bool showTake (int index);

    /** The take now with its edits, for the stored state; empty when there is none. */
    KeptTake takeForState() const;
    /** The take of a restored state becomes the take (joining the history unless it is in it
        already); no take clears the take. */
    void restoreTakeFromState (const KeptTake&);

    // ---- the set: takes for a module or a kit ---------------------------------------------
    /** Puts the take now in the set as its last slot, or takes it out (the later slots move
        up). False, changing nothing, without a take, while recording, or when the set is full. */
    bool toggleSet();
    /** The take now's slot in the set, 1-based; 0 when it is not in it (or there is no take). */
    int setSlot() const;
    int setSize() const;
    /** The set's takes in slot order, each with its edits (the take now's as they are now). */
    std::vector<KeptTake> setTakes() const;
    /** The set's take numbers in slot order (for the stored state and the takes folder). */
    std::vector<uint64_t> setNumbers() const;
    /** Counts the changes of the set and of its takes' edits (what is made of it may differ). */
    uint32_t setRevision() const;
    /** SAVE KIT's kit (the set stacked as layout says: see TakeKit) becomes the take now, so
        that it plays and can go in a set for a module: the history's entry of the same kit when
        it has one, else a new take. False, changing nothing, when the set makes no kit, one
        longer than any take can be, or while recording. */
    bool keepKit (TakeKit::Layout);
    /** The set of a restored state, after its take: each slot's take (nothing: the take now)
        found in the history or joining it, in slot order; no slots empty the set. */
    void restoreSetFromState (const std::vector<std::optional<KeptTake>>&);

    // ---- a take made from an audio file -------------------------------------------------
    /** Starts making a take of file on the loader's thread; not while recording (false). The
        take joins the history like a recording once it is made (see update). */
    bool loadFile (const juce::File&, const OfflineCapture::Setup&);
    bool isLoading() const noexcept { return loader.isLoading(); }
    double loadProgress() const noexcept { return loader.progress(); }
    juce::File loadingFile() const { return loader.file(); }
    /** Counts the loads finished (made a take or not); the last one's file and problem (empty
        when it made a take). */
    uint32_t loadsFinished() const noexcept { return finishedLoads; }
    const FileLoader::Outcome& lastLoad() const noexcept { return lastLoadOutcome; }
    /** Waits for a load under way and takes its outcome in (tests). */
    void finishLoading();

    /** From now on every finished or edited take is also handed to keeper (not owned). */
    void keepTakesWith (TakeKeeper*);
    /** Replaces the history with takes kept elsewhere and makes the current one the take; new
        takes are numbered from firstFreeNumber on; the set as setNumbers lists it. */
    void restoreHistory (std::vector<TakeHistory::Entry>, std::optional<uint64_t> currentNumber,
                         uint64_t firstFreeNumber = 1, const std::vector<uint64_t>& setNumbers = {});

    /** Whether monitoring comes back once the recording or playback that paused it is over. */
    bool resumesMonitoring() const noexcept { return resumeMonitoring; }

    /** Counts the recordings finished because the engine stopped at the tracker limit. */
    uint32_t recordingsFinishedAtTheLimit() const noexcept { return finishedAtTheLimit; }

    // ---- the take tools ------------------------------------------------------------------
    /** The take with its edits (what the engine plays is published from it). Message thread. */
    const EditedTake& take() const noexcept { return editedTake; }

    /** LOOP: a loop over everything saved, or none. Returns the loop now. */
    TakeLoop toggleLoop();
    /** A loop dragged to new ends; kept usable for the take. Returns the loop now. */
    TakeLoop moveLoop (TakeLoop requested);

    enum class NormaliseOutcome { normalised, restored, silent };
    struct NormaliseResult
    {
        NormaliseOutcome outcome;
        float gainDecibels = 0.0f;
    };
    /** NORM: normalises the take, or puts it back as recorded. */
    NormaliseResult toggleNormalise();

    /** SNAP: how dragged points land. steps: the start and end points in whole 256-byte steps
        (the steps ProTracker's sample offset 9xx reaches); zeroCrossings: the start and end
        points and the loop's ends on the nearest zero crossing of the levels in the direction of
        the drag (rising for the start point and the loop's start, the loop's end on a crossing
        that rises too, so the repeat meets itself). */
    enum class SnapMode { off, steps, zeroCrossings };
    void setSnapMode (SnapMode);
    SnapMode snapMode() const noexcept { return snapping; }
    /** SNAP pressed: off, steps, zero crossings, off. */
    SnapMode nextSnapMode();
    bool snapsToSteps() const noexcept { return snapping == SnapMode::steps; }

    /** START: the start point for a position in the take (snapped), kept before the end point,
        the loop kept inside what is saved. direction: which way it was dragged (-1, 0, +1), for
        zero crossings. Returns the start point set. */
    int moveStartPoint (int position, int direction = 0);
    int startPointFor (int position, int direction = 0) const;
    /** END: the same for the end point (exclusive), kept after the start point. */
    int moveEndPoint (int position, int direction = 0);
    int endPointFor (int position, int direction = 0) const;
    /** Left/Right: the start point a byte back or on (direction -1 or 1), or a 256-byte step with
        wholeStep or SNAP to steps. Nothing without a take or while recording. Returns the start
        point set, or nothing when it did not move. */
    std::optional<int> stepStartPoint (int direction, bool wholeStep);
    /** Where a dragged loop end lands: on a rising zero crossing with SNAP on zero crossings,
        else where it is (see SnapMode). */
    int loopPointFor (int position, int direction) const;
    /** A loop dragged to new ends, direction the drag's: the ends that moved land as
        loopPointFor says, then as moveLoop keeps them. Returns the loop now. */
    TakeLoop dragLoop (TakeLoop requested, int direction);

    /** The tools that edit the take (TakeTools); lengths and TRIM's level are the settings'. */
    enum class Tool { trim, fadeIn, fadeOut, boost, fixDc, crossfade, tune };
    TakeTools::Outcome useTool (Tool);
    /** UNDO: takes back the take's last edit; the edit, or nothing when there was none. */
    std::optional<TakeEdit> undoEdit();
    /** What the tuner hears in the take now (worked out once for each version of the take). */
    TakeTools::TunerReading tunerReading();

private:
    AmigaEngine& engine;
    Settings& settings;
    bool resumeMonitoring = false;
    int startPointBeforeRecording = 0;
    SnapMode snapping = SnapMode::off;
    TrackerKeyboard trackerKeyboard;
    AudioInputWatch inputWatch;
    uint32_t finishedAtTheLimit = 0;
    uint32_t setChanges = 0; // see setRevision

    EditedTake editedTake;
    TakeHistory history;
    TakeKeeper* keeper = nullptr;
    FileLoader loader;
    uint32_t finishedLoads = 0;
    std::optional<TakeTools::TunerReading> heard; // the tuner's reading of the take now, once made
    FileLoader::Outcome lastLoadOutcome;
    mutable std::mutex takeLock; // every reader and writer of the take outside the audio thread

    void timerCallback() override { update(); }
    void pauseMonitoring();
    void resumeMonitoringIfPaused();
    // These expect the lock held.
    /** The history's entry with the same recording as take, newest first; -1 for none. */
    int indexOfRecording (const KeptTake&) const;
    void finishAndKeep();
    void keepEdits();
    void install (int index);
    void installTake (const KeptTake&);
    void publishEditedTake();
    void clearEngineTake();
    void announceCurrent();
    void keepNewTake (const KeptTake&);
    void collectLoad();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSession)
};
