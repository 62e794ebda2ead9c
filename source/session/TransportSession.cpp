/*
 * Drives the engine's recording, playback and monitoring, and keeps three views of the current
 * take in step: the edited take, the engine's published copy and the history entry. An edit
 * changes editedTake first, is then published to the engine and last goes to the history, which
 * passes it to the keeper if there is one. takeLock guards the take and the history; public
 * methods take it, and the private helpers that change the take expect it to be held already.
 * update() must be called regularly, as it collects what ended by itself: recordings at the limit,
 * file loads and paused monitoring.
 */
#include "session/TransportSession.h"

#include "engine/AmigaEngine.h"
#include "settings/Settings.h"
#include "takes/SavedSet.h"
#include "takes/TakeAnalysis.h"
#include "takes/TakeBlock.h"
#include "takes/TakeKeeper.h"

#include <cstring>

TransportSession::TransportSession (AmigaEngine& engineToControl, Settings& storedSettings)
    : engine (engineToControl), settings (storedSettings), inputWatch (engineToControl),
      editedTake (AmigaEngine::captureBufferBytes)
{
    startTimer (tickMilliseconds);
}

TransportSession::~TransportSession()
{
    stopTimer();
}

void TransportSession::update()
{
    inputWatch.rejoinWhileClosed();
    engine.prepareSampling(); // CLEAN's kernel for a note or a sampling changed meanwhile

    // A recording the engine stopped by itself at the tracker limit.
    if (engine.takeStopAtLimit())
    {
        // Locked for this block only, because finishAndKeep() expects the lock and collectLoad()
        // further down takes it for itself.
        const std::lock_guard lock (takeLock);
        finishAndKeep();
        ++finishedAtTheLimit;
    }

    collectLoad();

    // Monitoring paused for a recording or a playback comes back once both are over; a key's
    // note still on its way to the audio thread has not begun yet.
    if (resumeMonitoring && ! engine.isPlaying() && ! engine.hasKeyNotesWaiting()
        && engine.getMode() != TransportMode::recording)
        resumeMonitoringIfPaused();
}

void TransportSession::restoreMonitoring()
{
    // Starts from idle only, so a recording or a playback that is under way is not cut off.
    if (settings.isOn (Setting::monitor) && engine.getMode() == TransportMode::idle
        && ! engine.isPlaying())
        engine.startMonitoring();
}

TransportSession::MonitorOutcome TransportSession::toggleMonitoring()
{
    switch (engine.getMode())
    {
        // Switching off does not ask inputWatch, so monitoring can be stopped even after the input
        // has gone. Both switches store the setting, which restoreMonitoring() reads.
        case TransportMode::monitoring:
            engine.stopTransport();
            settings.set (Setting::monitor, false);
            return MonitorOutcome::stopped;
        case TransportMode::idle:
            if (inputWatch.problem().isNotEmpty())
                return MonitorOutcome::noAudioInput;
            engine.startMonitoring();
            settings.set (Setting::monitor, true);
            return MonitorOutcome::started;
        default: // recording: the monitor switch waits
            return MonitorOutcome::unchanged;
    }
}

TransportSession::RecordOutcome TransportSession::toggleRecording()
{
    const std::lock_guard lock (takeLock);
    if (engine.getMode() == TransportMode::recording)
    {
        if (engine.disarmRecording())
        {
            // The recorder never heard its trigger: the previous take keeps its start point.
            if (! editedTake.empty())
            {
                // Starting the recording moved the start point to 0, so it has to be put back in
                // both the edited take and the engine. A take that started at byte 512 went to 0
                // and returns to 512 here.
                editedTake.setStartPoint (startPointBeforeRecording);
                engine.publishStartPoint (startPointBeforeRecording);
            }
            keepEdits();
            resumeMonitoringIfPaused();
            return RecordOutcome::disarmed;
        }
        finishAndKeep();
        resumeMonitoringIfPaused();
        return RecordOutcome::finished;
    }

    if (inputWatch.problem().isNotEmpty())
        return RecordOutcome::noAudioInput;

    // The order matters: monitoring is stopped before the recorder starts, the old start point is
    // saved before it is overwritten, and 0 is published before startRecording() because
    // finishAndKeep() reads the engine's start point for the new take.
    pauseMonitoring();
    startPointBeforeRecording = editedTake.startPoint();
    editedTake.setStartPoint (0);
    engine.publishStartPoint (0);
    engine.startRecording();
    return engine.isWaitingForTrigger() ? RecordOutcome::waitingForSignal : RecordOutcome::started;
}

void TransportSession::togglePlayback()
{
    const std::lock_guard lock (takeLock);
    if (engine.isPlaying())
    {
        // Stopping by hand brings monitoring back at once. A playback that runs out by itself is
        // noticed by update() instead.
        engine.stopPlayback();
        resumeMonitoringIfPaused();
        return;
    }

    if (editedTake.empty())
        return;

    pauseMonitoring();
    engine.startPlayback();
}

bool TransportSession::playNote (int noteIndex)
{
    const std::lock_guard lock (takeLock);
    if (editedTake.empty() || engine.getMode() == TransportMode::recording
        || noteIndex < 0 || noteIndex >= AmigaRate::numNotes)
        return false;

    // Monitoring gives way before the note is queued. It stays paused until update() finds neither
    // a playing note nor one still waiting in the queue.
    pauseMonitoring();
    return engine.queueKeyNote (noteIndex);
}

void TransportSession::releaseNote (int noteIndex)
{
    // Passed on without a check, so a release still reaches the engine when the take was cleared
    // or a recording began while the key was down.
    engine.queueKeyRelease (noteIndex);
}

void TransportSession::clearTake()
{
    const std::lock_guard lock (takeLock);
    clearEngineTake();
    // Only the selection is dropped, with -1 for no current take. The history is not emptied, so
    // stepTake() can go back to what it holds.
    history.select (-1);
    announceCurrent();
}

void TransportSession::finishRecording()
{
    const std::lock_guard lock (takeLock);
    finishAndKeep();
}

// Called with takeLock held. The capture is installed for editing first and then moved into the
// history, so kept must not be read after the add. An empty capture leaves no take selected and
// nothing is handed to the keeper.
void TransportSession::finishAndKeep()
{
    if (! engine.finishRecording())
        return; // a disarmed recorder: the previous take stays

    // The engine published the capture as it finished, without a loop, from the start point set
    // when the recording began (0 after RECORD).
    auto kept = engine.capturedTake();
    kept.startPoint = engine.getStartPoint();
    editedTake.install (kept);
    // The tuner reading belonged to the bytes just replaced.
    heard.reset();
    if (kept.empty())
    {
        history.select (-1);
        announceCurrent();
        return;
    }
    const auto& entry = history.add (std::move (kept));
    if (keeper != nullptr)
        keeper->keep (entry);
    announceCurrent();
}

// Called with takeLock held, after editedTake has its final values. If the history does not accept
// the edits, the revision and the keeper are left alone; if it does, there is a current entry to
// hand on, which the dereference below relies on.
void TransportSession::keepEdits()
{
    const auto now = editedTake.keep();
    if (! history.keepEdits (now))
        return;
    ++setChanges;
    if (keeper != nullptr)
        keeper->keep (*history.currentEntry());
}

void TransportSession::announceCurrent()
{
    if (keeper == nullptr)
        return;
    const auto* entry = history.currentEntry();
    // Having no current take is announced too, as an empty optional, so the keeper does not go on
    // pointing at the one before.
    keeper->keepCurrent (entry != nullptr ? std::optional<uint64_t> (entry->number) : std::nullopt);
}

int TransportSession::takeCount() const
{
    const std::lock_guard lock (takeLock);
    return history.size();
}

int TransportSession::currentTakeIndex() const
{
    const std::lock_guard lock (takeLock);
    return history.currentIndex();
}

bool TransportSession::stepTake (int direction)
{
    const std::lock_guard lock (takeLock);
    if (history.empty() || direction == 0)
        return false;
    const int now = history.currentIndex();
    // With five takes and index 2 current, a step forward wants 3; at index 4 it is limited to 4,
    // equals now and is refused. With none selected, a step back goes to the last take, index 4,
    // while a step forward gives -1 and is refused.
    const int wanted = now < 0 ? (direction < 0 ? history.size() - 1 : -1)
                               : juce::jlimit (0, history.size() - 1, now + (direction < 0 ? -1 : 1));
    if (wanted < 0 || wanted == now || engine.getMode() == TransportMode::recording)
        return false;
    install (wanted);
    return true;
}

bool TransportSession::showTake (int index)
{
    const std::lock_guard lock (takeLock);
    if (index < 0 || index >= history.size() || engine.getMode() == TransportMode::recording)
        return false;
    install (index);
    return true;
}

// The caller holds takeLock and has checked the index.
void TransportSession::install (int index)
{
    history.select (index);
    installTake (history.at (index).take);
    announceCurrent();
}

void TransportSession::installTake (const KeptTake& take)
{
    // Playback ends before the take under it is exchanged. Should editedTake refuse the new one,
    // the engine is cleared as well, so the two do not hold different takes.
    engine.stopPlayback();
    if (! editedTake.install (take))
    {
        clearEngineTake();
        return;
    }
    publishEditedTake();
}

void TransportSession::clearEngineTake()
{
    engine.clearRecording();
    editedTake.clear();
    heard.reset();
}

bool TransportSession::toggleSet()
{
    const std::lock_guard lock (takeLock);
    if (history.currentIndex() < 0 || engine.getMode() == TransportMode::recording
        || ! history.toggleInSet (history.currentIndex()))
        return false;
    // The revision counts changes of membership here, and also accepted edits in keepEdits() and
    // restored sets, so a caller can compare numbers instead of whole sets.
    ++setChanges;
    if (keeper != nullptr)
        keeper->keepSet (history.set());
    return true;
}

int TransportSession::setSlot() const
{
    const std::lock_guard lock (takeLock);
    // Slots count from 1; 0 means that the take is not in the set.
    return history.slotOf (history.currentIndex());
}

int TransportSession::setSize() const
{
    const std::lock_guard lock (takeLock);
    return (int) history.set().size();
}

uint32_t TransportSession::setRevision() const
{
    const std::lock_guard lock (takeLock);
    return setChanges;
}

std::vector<uint64_t> TransportSession::setNumbers() const
{
    const std::lock_guard lock (takeLock);
    return history.set();
}

std::vector<KeptTake> TransportSession::setTakes() const
{
    const std::lock_guard lock (takeLock);
    std::vector<KeptTake> takes;
    const auto* now = history.currentEntry();
    for (int slot = 1; slot <= (int) history.set().size(); ++slot)
    {
        const auto* entry = history.inSlot (slot);
        // A slot without an entry is skipped, so the result can be shorter than the set and its
        // positions need not match the slot numbers.
        if (entry == nullptr)
            continue;
        // The take now may have edits the history has not been given yet.
        takes.push_back (entry == now && ! editedTake.empty() && engine.getMode() != TransportMode::recording
                             ? editedTake.keep()
                             : entry->take);
    }
    return takes;
}

KeptTake TransportSession::takeForState() const
{
    const std::lock_guard lock (takeLock);
    const auto* entry = history.currentEntry();
    // The history's copy is used only if it has the same length as the edited take. Otherwise its
    // recording may not be the one being edited, and the edited take is returned by itself.
    if (entry == nullptr || editedTake.empty() || entry->take.size() != editedTake.size())
        return editedTake.keep();

    // While recording, the start point belongs to the recording under way: the take keeps the
    // edits it had.
    KeptTake now = entry->take; // shares the recording, as the history keeps it
    if (engine.getMode() == TransportMode::recording)
        return now;
    // Edits are laid over a copy, so storing the state does not change the history entry.
    now.copyEditsFrom (editedTake.keep());
    return now;
}

void TransportSession::restoreTakeFromState (const KeptTake& take)
{
    const std::lock_guard lock (takeLock);
    if (take.empty())
    {
        clearEngineTake();
        history.select (-1);
        announceCurrent();
        return;
    }

    // A take the history holds already (a host restoring the state it just stored) is found
    // again rather than kept twice.
    if (const int i = indexOfRecording (take); i >= 0)
    {
        history.select (i);
        // The edits come from the state and the recording from the history. keepEdits() then
        // writes those edits into the entry selected above, which is why the selection has to come
        // first.
        auto found = take;
        found.recording = history.at (i).take.recording; // one copy of the recording, the history's
        installTake (found);
        keepEdits();
        announceCurrent();
        return;
    }

    keepNewTake (take);
}

// Compares what was recorded and not the edits, so one recording with other start points or loops
// still matches. The take must carry a recording, since it is dereferenced at once; restoring
// drops empty takes before asking. The search runs from the last entry to the first, so the later
// of two matches wins.
int TransportSession::indexOfRecording (const KeptTake& take) const
{
    const auto& t = *take.recording;
    const auto sameRecording = [&t] (const TakeAsRecorded& r) {
        // Cheap fields come first, and the levels are compared bit for bit only when all the
        // others agree.
        return r.rate == t.rate && r.note == t.note && r.fineTune == t.fineTune && r.pal == t.pal && r.bytes == t.bytes
            && r.kitStarts == t.kitStarts && std::memcmp (r.levels.data(), t.levels.data(), r.levels.size() * sizeof (float)) == 0;
    };
    for (int i = history.size(); --i >= 0;)
        if (history.at (i).take.size() == take.size() && sameRecording (*history.at (i).take.recording))
            return i;
    return -1;
}

bool TransportSession::keepKit (TakeKit::Layout layout)
{
    // Gathered before the lock below, because setTakes() takes takeLock itself. The kit is built
    // from these copies, so the lock is not held while the takes are stacked, and the recording
    // check has to follow once it is.
    const auto takes = setTakes();
    const SavedSet set (takes);
    if (set.empty() || ! TakeKit::check (set.takes(), layout).ok())
        return false;
    const auto kit = TakeKit::asTake (TakeKit::stack (set.takes(), layout), takes.front().recording->pal);
    if (kit.size() > TakeBlock::maximumBytes)
        return false; // longer than any take can be (its file is all there is of it)

    const std::lock_guard lock (takeLock);
    if (engine.getMode() == TransportMode::recording)
        return false;
    // Saving the same kit again shows the take it made before rather than another copy.
    if (const int i = indexOfRecording (kit); i >= 0)
        install (i);
    else
        keepNewTake (kit);
    return true;
}

// The current take must be restored before this runs, because an empty slot stands for it. With C
// current, the slots A, empty and B give a set of A, C and B. Recordings the history holds are
// reused, and the others are added to it.
void TransportSession::restoreSetFromState (const std::vector<std::optional<KeptTake>>& slots)
{
    const std::lock_guard lock (takeLock);
    const bool hadSet = ! history.set().empty();
    history.clearSet();
    ++setChanges;
    for (const auto& slot : slots)
    {
        const int now = history.currentIndex();
        if (! slot.has_value() || slot->empty())
        {
            // toggleInSet() would take out a take that is already a member, so membership is
            // checked first. A second empty slot therefore changes nothing.
            if (now >= 0 && history.slotOf (now) == 0)
                history.toggleInSet (now);
            continue;
        }
        if (const int i = indexOfRecording (*slot); i >= 0)
        {
            // The current take is left out because its edits were restored with it and the set's
            // stored ones would overwrite them.
            if (i != now)
                history.copyEdits (i, *slot); // as the set had it stored
            if (history.slotOf (i) == 0)
                history.toggleInSet (i);
        }
        else if (const auto* entry = history.addToSet (*slot); entry != nullptr && keeper != nullptr)
        {
            keeper->keep (*entry);
        }
    }
    // A set that was filled and is now empty must be written too, or the keeper would hold on to
    // the old one. Nothing is written when it was empty before and after.
    if (keeper != nullptr && (hadSet || ! history.set().empty()))
        keeper->keepSet (history.set());
}

// Called with takeLock held and a take that is not empty. The entry is added first, so that
// keepEdits() has the new take as the current one to write to and not the one shown before.
void TransportSession::keepNewTake (const KeptTake& take)
{
    const auto& entry = history.add (take);
    installTake (take);
    keepEdits(); // the installed edits, as they were made usable
    if (keeper != nullptr)
        keeper->keep (entry);
    announceCurrent();
}

bool TransportSession::loadFile (const juce::File& file, const OfflineCapture::Setup& setup)
{
    if (engine.getMode() == TransportMode::recording)
        return false;
    // Returns at once, and true means only that the load has begun. Its take or its problem
    // arrives through collectLoad().
    loader.start (file, setup);
    return true;
}

void TransportSession::finishLoading()
{
    // Blocks the caller until the thread ends, then collects without waiting for the next tick.
    loader.waitUntilIdle();
    collectLoad();
}

void TransportSession::collectLoad()
{
    auto outcome = loader.takeOutcome();
    if (! outcome.has_value())
        return;
    // A failed load leaves the current take and the playback as they are. It still replaces
    // lastLoadOutcome and raises finishedLoads, which is how its problem becomes known.
    if (! outcome->take.empty())
    {
        const std::lock_guard lock (takeLock);
        if (engine.isPlaying())
            engine.stopPlayback();
        keepNewTake (outcome->take);
    }
    lastLoadOutcome = std::move (*outcome);
    lastLoadOutcome.take = {}; // the history has it
    ++finishedLoads;
}

void TransportSession::keepTakesWith (TakeKeeper* newKeeper)
{
    const std::lock_guard lock (takeLock);
    keeper = newKeeper;
}

void TransportSession::restoreHistory (std::vector<TakeHistory::Entry> entries, std::optional<uint64_t> currentNumber,
                                       uint64_t firstFreeNumber, const std::vector<uint64_t>& setNumbers)
{
    const std::lock_guard lock (takeLock);
    // The keeper is told nothing here, unlike when a take is shown or cleared, so restoring does
    // not write anything back to it.
    history.restore (std::move (entries), currentNumber, firstFreeNumber, setNumbers);
    ++setChanges;
    if (history.currentIndex() >= 0)
        installTake (history.currentEntry()->take);
    else
        clearEngineTake();
}

void TransportSession::pauseMonitoring()
{
    if (engine.getMode() == TransportMode::monitoring)
    {
        // Set only when monitoring was really running, and the stored setting is not touched. A
        // second call while playing finds another mode and leaves the flag as it was, so the pause
        // is not forgotten.
        resumeMonitoring = true;
        engine.stopTransport();
    }
}

void TransportSession::resumeMonitoringIfPaused()
{
    // Does not look at the engine's mode; callers come here once the recording or playback is
    // over. Clearing the flag makes further calls do nothing.
    if (resumeMonitoring)
    {
        engine.startMonitoring();
        resumeMonitoring = false;
    }
}

TakeLoop TransportSession::toggleLoop()
{
    const std::lock_guard lock (takeLock);
    if (editedTake.loop().isOn())
        editedTake.setLoop ({});
    else
        editedTake.setLoop ({ editedTake.startPoint(), editedTake.size() }); // everything saved
    // The loop is read back instead of reusing the requested one, so the engine gets what
    // editedTake settled on.
    engine.publishLoop (editedTake.loop());
    keepEdits();
    return editedTake.loop();
}

TakeLoop TransportSession::moveLoop (TakeLoop requested)
{
    const std::lock_guard lock (takeLock);
    editedTake.setLoop (requested);
    engine.publishLoop (editedTake.loop());
    keepEdits();
    return editedTake.loop();
}

TransportSession::NormaliseResult TransportSession::toggleNormalise()
{
    const std::lock_guard lock (takeLock);
    if (editedTake.isNormalised())
    {
        editedTake.restoreAsRecorded();
        // Only the bytes are sent, since normalising leaves length, points and loop alone. The
        // tuner reading is dropped with the old bytes.
        engine.publishTakeBytes (editedTake.bytes(), editedTake.size());
        keepEdits();
        heard.reset();
        return { NormaliseOutcome::restored };
    }
    // No gain comes back for a silent take. Nothing is published or kept then.
    if (const auto gain = editedTake.normalise())
    {
        engine.publishTakeBytes (editedTake.bytes(), editedTake.size());
        keepEdits();
        heard.reset();
        return { NormaliseOutcome::normalised, *gain };
    }
    return { NormaliseOutcome::silent };
}

void TransportSession::setSnapMode (SnapMode mode)
{
    snapping = mode;
}

TransportSession::SnapMode TransportSession::nextSnapMode()
{
    snapping = snapping == SnapMode::off ? SnapMode::steps : (snapping == SnapMode::steps ? SnapMode::zeroCrossings : SnapMode::off);
    return snapping;
}

namespace
{
/** The zero crossing nearest position, looked for the way it was dragged (both ways when it was
    not); position itself when there is none. */
int onZeroCrossing (const EditedTake& take, int position, int direction, TakeAnalysis::Slope slope)
{
    const float* const levels = take.levels();
    if (levels == nullptr)
        return position;
    const int size = take.size();
    if (direction != 0)
    {
        // A drag looks in its own direction only, so the point cannot jump back against the
        // movement.
        const int found = TakeAnalysis::nearestZeroCrossing (levels, size, position, direction, slope);
        return found >= 0 ? found : position;
    }
    const int later = TakeAnalysis::nearestZeroCrossing (levels, size, position, 1, slope);
    const int earlier = TakeAnalysis::nearestZeroCrossing (levels, size, position, -1, slope);
    if (later < 0)
        return earlier >= 0 ? earlier : position;
    // The nearer crossing wins and a tie goes to the earlier one. From 100, crossings at 96 and
    // 104 give 96, while 96 and 103 give 103.
    return earlier >= 0 && position - earlier <= later - position ? earlier : later;
}
} // namespace

int TransportSession::startPointFor (int position, int direction) const
{
    switch (snapping)
    {
        // Rounds down to a whole step: were snapStepBytes 256, 1000 would become 768. The position
        // must not be negative, which moveStartPoint() sees to before it calls.
        case SnapMode::steps: return position - position % snapStepBytes;
        case SnapMode::zeroCrossings: return onZeroCrossing (editedTake, position, direction, TakeAnalysis::Slope::rising);
        case SnapMode::off: break;
    }
    return position;
}

int TransportSession::endPointFor (int position, int direction) const
{
    // Checked before snapping, because rounding down would otherwise put the end of a take that is
    // not a whole number of steps out of reach.
    if (position >= editedTake.size())
        return editedTake.size(); // the take's end is always in reach
    switch (snapping)
    {
        case SnapMode::steps: return position - position % snapStepBytes;
        case SnapMode::zeroCrossings: return onZeroCrossing (editedTake, position, direction, TakeAnalysis::Slope::either);
        case SnapMode::off: break;
    }
    return position;
}

TakeLoop TransportSession::dragLoop (TakeLoop requested, int direction)
{
    const auto now = editedTake.loop();
    // Only an end that differs from the present loop is snapped, so dragging one end does not
    // shift the other. Moving the whole loop changes both, and both are snapped.
    if (requested.start != now.start)
        requested.start = loopPointFor (requested.start, direction);
    if (requested.end != now.end)
        requested.end = loopPointFor (requested.end, direction);
    return moveLoop (requested);
}

int TransportSession::loopPointFor (int position, int direction) const
{
    // Both ends on a rising crossing: the loop's last byte is below zero and its first at or
    // above, so the repeat goes on as the wave did.
    if (snapping != SnapMode::zeroCrossings)
        return position;
    return onZeroCrossing (editedTake, position, direction, TakeAnalysis::Slope::rising);
}

std::optional<int> TransportSession::stepStartPoint (int direction, bool wholeStep)
{
    const int size = editedTake.size();
    if (size <= 0 || engine.getMode() == TransportMode::recording)
        return {};
    // With snapping to steps, the target is rounded down afterwards: were a step 256 bytes, going
    // forward from 1000 would reach 1256 and settle on 1024. In the other modes a small step is
    // one byte, and with zero crossings the search goes on from there in the same direction.
    const int step = wholeStep || snapsToSteps() ? snapStepBytes : 1;
    return moveStartPoint (editedTake.startPoint() + direction * step, direction);
}

int TransportSession::moveStartPoint (int position, int direction)
{
    const std::lock_guard lock (takeLock);
    const int n = editedTake.size();
    // Limited twice: first into the take, so that snapping gets a valid position, then below the
    // end point, so that at least one byte is left. Without snapping, 5000 asked of a 1000-byte
    // take ending at 600 becomes 999 and then 599.
    const int start = n > 0 ? juce::jlimit (0, editedTake.endPoint() - 1, startPointFor (juce::jlimit (0, n - 1, position), direction)) : 0;
    editedTake.setStartPoint (start);
    // Must follow the new start point, which may have cut into the loop, and come before the loop
    // is published.
    editedTake.keepLoopInsideSavedPart();
    engine.publishStartPoint (start);
    engine.publishLoop (editedTake.loop());
    keepEdits();
    heard.reset();
    return start;
}

int TransportSession::moveEndPoint (int position, int direction)
{
    const std::lock_guard lock (takeLock);
    const int n = editedTake.size();
    if (n <= 0 || engine.getMode() == TransportMode::recording)
        return 0;
    // The end point is exclusive, so it runs from one past the start up to the size. With the
    // start at 200 and no snapping, a request for 50 gives 201.
    const int end = juce::jlimit (editedTake.startPoint() + 1, n, endPointFor (juce::jlimit (1, n, position), direction));
    editedTake.setEndPoint (end);
    editedTake.keepLoopInsideSavedPart();
    engine.publishLoop (editedTake.loop());
    engine.publishEndPoint (editedTake.endPoint());
    keepEdits();
    heard.reset();
    return editedTake.endPoint();
}

void TransportSession::publishEditedTake()
{
    // Sends bytes, size, tuning, points and loop together, for changes that may touch more than
    // the levels, such as a tool, an undo or another take.
    engine.publishTake (editedTake.bytes(), editedTake.size(), editedTake.tuning(), editedTake.startPoint(),
                        editedTake.endPoint(), editedTake.loop());
    heard.reset();
}

TakeTools::Outcome TransportSession::useTool (Tool tool)
{
    const std::lock_guard lock (takeLock);
    if (editedTake.empty() || engine.getMode() == TransportMode::recording)
        return TakeTools::Outcome::noTake;
    const auto outcome = [&] {
        switch (tool)
        {
            case Tool::trim: return TakeTools::trim (editedTake, settings.get (Setting::trimLevel));
            case Tool::fadeIn: return TakeTools::fadeIn (editedTake, settings.get (Setting::fadeMs));
            case Tool::fadeOut: return TakeTools::fadeOut (editedTake, settings.get (Setting::fadeMs));
            case Tool::boost: return TakeTools::boost (editedTake);
            case Tool::fixDc: return TakeTools::fixDc (editedTake);
            case Tool::crossfade: return TakeTools::crossfadeLoop (editedTake, settings.get (Setting::crossfadeMs));
            case Tool::tune: return TakeTools::tune (editedTake);
        }
        return TakeTools::Outcome::nothingToDo;
    }();
    // Any other outcome is only reported; nothing is published and the history entry stays as it
    // was.
    if (outcome == TakeTools::Outcome::done)
    {
        publishEditedTake();
        keepEdits();
    }
    return outcome;
}

std::optional<TakeEdit> TransportSession::undoEdit()
{
    const std::lock_guard lock (takeLock);
    if (engine.getMode() == TransportMode::recording)
        return {};
    const auto undone = editedTake.undo();
    if (undone.has_value())
    {
        // An undo takes the same way out as an edit, so the engine and the history also go back to
        // the earlier state.
        publishEditedTake();
        keepEdits();
    }
    return undone;
}

TakeTools::TunerReading TransportSession::tunerReading()
{
    const std::lock_guard lock (takeLock);
    // The take is analysed only when no reading is held, so repeated calls cost little. Code that
    // changes the bytes, the start or the end must reset heard, or the old reading would go on
    // being returned; changing the loop alone does not reset it.
    if (! heard.has_value())
        heard = TakeTools::listen (editedTake);
    return *heard;
}
