#pragma once

#include "engine/CleanCursor.h"
#include "engine/EngineParameters.h"
#include "engine/KernelHandover.h"
#include "engine/KeyNoteQueue.h"
#include "engine/PlayingVoice.h"
#include "engine/PreRollRing.h"
#include "engine/TakeHandover.h"
#include "engine/TransportTypes.h"
#include "amiga/AmigaRate.h"
#include "amiga/KeptTake.h"
#include "amiga/Sampling.h"
#include "amiga/TakeLoop.h"
#include "amiga/TakeTuning.h"
#include "dsp/AmigaOutputFilter.h"
#include "settings/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

/** Turns the live input into what an Amiga plays for the chosen tracker note: the sample-and-hold
    at the note's rate, the scope feed, the recorder with its trigger, the take and its playback.

    Threads: process runs on the audio thread; prepare only while the host holds the audio
    callback stopped; every other member function on the message thread, except the reads marked
    "any thread". The two share only atomics and the lock-free TakeHandover; every command takes
    effect at the start of the audio thread's next block. */
class AmigaEngine
{
public:
    static constexpr int scopeSize = 4096;
    static constexpr int captureBufferBytes = 960000;
    static constexpr int recordingReserveBytes = 1048576;

    AmigaEngine (const EngineParameters&, const Settings&);
    ~AmigaEngine();

    // ---- lifecycle -----------------------------------------------------------------------
    /** Touches the capture's and the take's reserved storage once, so that the audio thread
        never meets a fresh page while it records, nor a finished recording or a take restored
        with a project when it is copied in (the processor does this when it is made; an offline
        capture, which may never need it, not). */
    void touchTakeStorage();

    /** Whether a recording is heard at the outputs (it is, live). An engine that makes takes of
        files turns it off: the recorder then runs without writing the outputs, its bytes the same.
        Set before processing starts. */
    void setHeardWhileRecording (bool shouldBeHeard) noexcept { heardWhileRecording.store (shouldBeHeard); }

    /** Sizes the buffers for the device and empties the capture; any number of times. */
    void prepare (double sampleRate, int samplesPerBlock);
    /** One block of the host's buffer, input in, output out. Audio thread; allocates nothing,
        locks nothing. */
    void process (juce::AudioBuffer<float>&) noexcept;
    /** The same with the host's MIDI: each note event takes effect at its own sample (see
        handleMidiEvent). Audio thread; allocates nothing, locks nothing. */
    void process (juce::AudioBuffer<float>&, const juce::MidiBuffer&) noexcept;

    /** Current Amiga rate in hertz from the note, the finetune and the clock. Any thread; lock-free. */
    float getAmigaRate() const noexcept;
    /** The note and the clock selected now. Any thread; lock-free. */
    int getSelectedNote() const noexcept { return AmigaRate::noteFromRaw (parameters.noteIdx.load()); }
    int getSelectedFineTune() const noexcept { return AmigaRate::fineTuneFromRaw (parameters.fineTune.load()); }
    /** The period of the note and finetune selected now. Any thread; lock-free. */
    int getSelectedPeriod() const noexcept
    {
        return AmigaRate::periodFor (parameters.noteIdx.load(), parameters.fineTune.load());
    }
    bool isPalSelected() const noexcept { return AmigaRate::isPal (parameters.palMode.load()); }

    // ---- commands (message thread) --------------------------------------------------------
    void startMonitoring();
    void stopTransport();
    /** Starts a recording; with the trigger on it only arms the recorder, and the audio thread
        starts the take when the input reaches the trigger level. */
    void startRecording();
    /** Ends the recording and makes the capture the take. A recorder still waiting for its
        trigger is disarmed instead: no take is made and the previous one stays. Returns whether
        a take was made (an empty capture makes an empty take). */
    bool finishRecording();
    /** Disarms a recorder still waiting for its trigger: idle, no take, the previous one stays.
        False when there was nothing to disarm (not armed, or the trigger fired first). */
    bool disarmRecording();
    void startPlayback();
    void stopPlayback();
    void clearRecording();

    /** With CLEAN sampling chosen, builds the band-limited kernel it needs for the note selected
        now at the device's rate, unless the audio thread has it already, and frees the ones it
        no longer reads. Message thread: prepare and the commands that start monitoring and recording
        call it, and the session's timer does, for a note changed meanwhile. */
    void prepareSampling();
    /** How a recording takes its levels: the sampling setting when it was started. */
    Sampling getRecordingSampling() const noexcept { return (Sampling) recordingSampling.load (std::memory_order_relaxed); }
    /** The dither seed a recording quantises with (0: none): the dither setting when it was started. */
    uint32_t getRecordingDither() const noexcept { return recordingDither.load (std::memory_order_relaxed); }

    // ---- the take at other notes: the computer keyboard and MIDI --------------------------
    /** A key of the computer keyboard plays the take at a note, as a MIDI note-on at full
        velocity does, from the start of the audio thread's next block (see playNote). Message
        thread; false when 64 presses are already waiting. */
    bool queueKeyNote (int noteIndex) noexcept;
    /** The key of noteIndex was let go, as a MIDI note-off (see releaseNote). Message thread. */
    bool queueKeyRelease (int noteIndex) noexcept;
    /** Whether keys pressed or let go still wait for the audio thread's next block: until then
        isPlaying does not show what they do. Message thread. */
    bool hasKeyNotesWaiting() const noexcept { return keyNotes.hasWaiting(); }
    /** The rate the take plays at for a note: the take's clock over ProTracker's period for the
        note at the take's finetune, so the note it was recorded at gives its own rate. */
    float rateOfNote (int noteIndex) const noexcept;
    /** The note playback plays the take at, or -1 for PLAY (the take's own rate). Any thread. */
    int getPlayingNote() const noexcept { return PlayingVoice::noteOf (playbackVoice.load (std::memory_order_relaxed)); }
    /** The rate, note and velocity playback plays at now, read as one. Any thread. */
    PlayingVoice playingVoice() const noexcept { return PlayingVoice::unpacked (playbackVoice.load (std::memory_order_relaxed)); }
    /** Counts the notes started (keyboard and MIDI), so a panel polling now and then sees each. */
    uint32_t notesStarted() const noexcept { return noteStarts.load (std::memory_order_relaxed); }
    /** One MIDI message (raw bytes), on the audio thread between pieces: a note-on plays the take
        at the tracker note (MIDI note - the lowest note setting, C-1 = 0), its velocity scaling
        the level; a note-off releases it; all-notes-off and all-sound-off stop it. Notes outside
        the three octaves are ignored. */
    void handleMidiEvent (const uint8_t* data, int size) noexcept;

    // ---- what the engine is doing (any thread) ---------------------------------------------
    /** Counts the audio thread's process calls: whether audio is arriving at all. */
    uint32_t blocksProcessed() const noexcept { return processCalls.load (std::memory_order_relaxed); }
    int32_t getMode() const noexcept { return transportMode.load(); }
    bool isPlaying() const noexcept { return playbackRunning.load(); }
    /** True while a triggered recording waits for its signal. */
    bool isWaitingForTrigger() const noexcept { return waitingArming.load() != 0; }
    /** Bytes recorded so far into the capture. */
    int getCaptureLength() const noexcept { return captureLength.load(); }
    /** True once the recorder stopped itself at the tracker limit, until takeStopAtLimit. */
    bool hasStoppedAtLimit() const noexcept { return recordingFinished.load(); }
    /** Message thread: true once for each stop at the limit, which the caller then finishes. */
    bool takeStopAtLimit() noexcept { return recordingFinished.exchange (false); }

    // ---- the scope feed (any thread; written by the audio thread as it goes) ---------------
    /** Entry i of the ring of the newest held values. */
    float scopeValue (int index) const noexcept
    {
        return scopeBuffer[(size_t) (index & (scopeSize - 1))].load (std::memory_order_relaxed);
    }
    /** The ring index the next held value goes to. */
    int scopeWritePosition() const noexcept { return scopeWritePos.load (std::memory_order_relaxed); }
    /** The largest held magnitude of the last block, 0 to 1. */
    float peakLevel() const noexcept { return peakHeld.load (std::memory_order_relaxed); }

    // ---- the take (message thread) ---------------------------------------------------------
    /** The take playback plays, as last published. */
    const TakeHandover& getTake() const noexcept { return recordedSample; }
    /** What the take published last was recorded at (after a recording, what it was finished at,
        even when it made no take). */
    TakeTuning getTakeTuning() const noexcept;
    float getTakeRate() const noexcept { return recordedRate.load (std::memory_order_relaxed); }
    bool isTakePal() const noexcept { return recordedPal.load (std::memory_order_relaxed); }

    /** The capture a recording just finished with (see finishRecording), as a recording of its
        own: the bytes finishRecording published and their levels, copied, labelled with what it
        was finished at. Empty when the capture was. */
    KeptTake capturedTake() const;

    /** Makes bytes the take playback plays, recorded at tuning, saved from startPoint to
        endPoint (0: to its end) with loop (already usable: see TakeLoop). The old loop goes
        before the new bytes are published, so no playback block reads the new bytes with it. A
        playback that is running goes on over the new bytes. */
    void publishTake (const int8_t* bytes, int size, const TakeTuning&, int startPoint, int endPoint,
                      TakeLoop loop) noexcept;
    /** The same take's bytes made anew (normalised, or put back as recorded): the loop, the
        start point and the tuning stay. */
    void publishTakeBytes (const int8_t* bytes, int size) noexcept { recordedSample.replace (bytes, size); }
    /** The loop playback repeats from its next block on (already usable for the take). */
    void publishLoop (TakeLoop loop) noexcept { playbackLoop.store (loop.packed()); }

    /** Where playback begins. Any thread. */
    int getStartPoint() const noexcept { return startPoint.load(); }
    /** Playback begins at index from the next PLAY or note on (not clamped here: a start point
        outside the take ends playback at once). */
    void publishStartPoint (int index) noexcept { startPoint.exchange (index); }
    /** Where playback ends (exclusive; 0 or past the take: at its end), from the next block on. */
    int getEndPoint() const noexcept { return endPoint.load (std::memory_order_relaxed); }
    void publishEndPoint (int index) noexcept { endPoint.store (index, std::memory_order_relaxed); }

private:
    friend class EngineProbe; // the tests' view of the audio thread's state

    const EngineParameters parameters;
    const Settings& settings;

    std::atomic<int32_t> transportMode { TransportMode::idle };
    std::atomic<uint32_t> processCalls { 0 }; // written by the audio thread only
    std::atomic<bool> heardWhileRecording { true };
    std::atomic<bool> recordingFinished { false }; // raised by the audio thread at the limit
    std::atomic<int32_t> startPoint { 0 };
    std::atomic<int32_t> endPoint { 0 };

    // Display values: written by the audio thread with relaxed stores, read by the scope.
    std::array<std::atomic<float>, scopeSize> scopeBuffer;
    std::atomic<int32_t> scopeWritePos { 0 };
    std::atomic<float> peakHeld { 0.0f };

    std::atomic<double> holdPhase { 0.0 };
    std::atomic<float> heldValue { 0.0f };

    std::unique_ptr<int8_t[]> captureBuffer;
    std::unique_ptr<float[]> captureLevels; // beside each byte, the mono level it was quantised from
    std::atomic<int32_t> captureLength { 0 };
    int finishedCaptureLength = 0; // message thread: the capture's length when the recording finished
    int captureCapacity = 0;
    std::atomic<double> recordPhase { 0.0 };

    TakeHandover recordedSample { recordingReserveBytes };
    int recordedNote = AmigaRate::defaultNote; // message thread
    // The take's finetune and clock are read by the audio thread too, for the rate of a MIDI note.
    std::atomic<int32_t> recordedFineTune { 0 };
    std::atomic<float> recordedRate { 0.0f };
    std::atomic<bool> recordedPal { true };

    double currentSampleRate = 44100.0;
    std::vector<float> blockBuffer;

    std::atomic<bool> playbackRunning { false };
    std::atomic<int32_t> playPosition { 0 };
    std::atomic<double> playPhase { 0.0 };
    // What playback plays at: the take's own rate (PLAY) or a note's, its level and its note.
    std::atomic<uint64_t> playbackVoice { PlayingVoice {}.packed() };
    std::atomic<uint32_t> noteStarts { 0 };

    /** Plays the saved part of the take (from the start point, with its loop) at a note's rate
        (rateOfNote), its level scaled by velocity (0..1), as a tracker's one voice plays a
        sample: a playback already running restarts at the new note. Nothing without a take or
        while recording. Audio thread, between pieces. */
    void playNote (int noteIndex, float velocity) noexcept;
    /** The key or MIDI note of noteIndex was let go: a looped take playing at that note stops;
        without a loop it plays on to its end, as in a tracker. A note other than the newest is
        ignored. Audio thread, between pieces. */
    void releaseNote (int noteIndex) noexcept;
    /** A note-on, note-off or all-off, from MIDI or the keyboard. Audio thread, between pieces. */
    void handleNote (const MidiNotes::Message&) noexcept;
    KeyNoteQueue keyNotes; // the keyboard's notes, played at the next block's start

    /** Starts playback of the saved part at rate (PLAY and the notes). */
    void startPlaybackAt (float rate, float velocity, int note) noexcept;
    const juce::MidiBuffer noMidi; // what process without MIDI passes on: empty, never written
    /** Runs [start, start + count) of the buffer in pieces no longer than the block buffer. */
    void processRange (juce::AudioBuffer<float>&, int start, int count) noexcept;

    struct PieceState;
    struct RunBuffers
    {
        const float* left;
        const float* right;
        float* held;
        std::atomic<float>* scope;
        float* outLeft;  // playback only: the output channels, written in place
        float* outRight;
    };

    /** A gain in decibels as a factor, computed again only when the decibels change; the
        audio thread keeps one per gain so a steady block pays a compare, not a pow. */
    struct GainFromDecibels
    {
        float decibels = 0.0f;
        float factor = 1.0f;
        float operator() (float newDecibels) noexcept;
    };
    GainFromDecibels inputGainFactor, outputGainFactor; // audio thread only

    /** The hold phase's step per device sample (Amiga rate / device rate), computed again only
        when the note, the finetune, the clock or the device rate changes. Audio thread only. */
    struct HoldStep
    {
        float note = std::numeric_limits<float>::quiet_NaN();
        float pal = std::numeric_limits<float>::quiet_NaN();
        float fineTune = std::numeric_limits<float>::quiet_NaN();
        double deviceRate = 0.0;
        double step = 0.0;
        double operator() (float rawNote, float rawPal, float rawFineTune, double sampleRate) noexcept;
    };
    HoldStep holdStep;

    AmigaOutputFilter outputFilter;                 // designed in prepare, then audio thread only
    std::atomic<bool> outputFilterReset { false };  // raised by the commands that start what is heard

    /** The playback phase's step per device sample (recorded rate / device rate), divided again
        only when either changes. Audio thread only. */
    struct PlaybackStep
    {
        float recordedRate = std::numeric_limits<float>::quiet_NaN();
        double deviceRate = 0.0;
        double step = 0.0;
        double operator() (float rate, double sampleRate) noexcept;
    };
    PlaybackStep playbackStep;

    /** Where the recorder takes its bytes: not at all, on the samples where the hold takes a
        value (the two phases are equal), or on its own phase. */
    enum class RecorderTicks { none, withTheHold, ownPhase };

    /** What the hold loop writes to the block buffer: the held values (heard while monitoring
        or recording), the interpolated take (playback), or nothing (idle; the scope still
        gets every held value). */
    enum class HoldOutput { held, playback, none };

    /** Where a playback piece stands: the claimed take, the read phase and its step, and how
        many samples from the piece's start can be read without checking for the take's end. */
    struct PlaybackCursor
    {
        const int8_t* bytes = nullptr;
        int size = 0;
        double phase = 0.0;
        double step = 0.0;
        int unchecked = 0;
        int loopStart = 0;
        int loopEnd = 0; // 0: no loop
    };

    void processPiece (juce::AudioBuffer<float>&, int startSample, int numSamples) noexcept;
    /** Runs the hold over [from, to) of a run: the loop below, in the form for the block's step
        (an input slower than the note takes more than one byte on a sample; only then does the
        loop look for them, so the usual case runs exactly the loop it always ran). */
    template <RecorderTicks, HoldOutput>
    void runHold (PieceState&, const RunBuffers&, int from, int to, PlaybackCursor&) noexcept;
    template <RecorderTicks, HoldOutput, bool SlowerInput>
    void runHoldLoop (PieceState&, const RunBuffers&, int from, int to, PlaybackCursor&) noexcept;
    PlaybackCursor startPlaybackPiece (int numSamples, float rate) noexcept;
    /** Plays the rest of the piece past the unchecked part, up to the take's end; returns how
        many samples of the piece were written. Mixed in, it adds to outLeft (outRight unused). */
    template <bool mixIn>
    int finishPlaybackPiece (int numSamples, const PieceState&, const PlaybackCursor&, float* outLeft,
                             float* outRight) noexcept;

    /** A piece of an armed recording: which arming it belongs to and what fires it. */
    struct ArmedPiece
    {
        uint32_t session = 0; // 0: not armed
        bool disarmed = false; // the message thread disarmed it during this piece
        float level = 1.0f;
        int64_t preRollSamples = 0;
    };
    ArmedPiece beginArmedPiece() noexcept;
    /** Runs the hold over [0, to) of a run while armed, keeping every byte for the pre-roll and
        watching the level; returns the index after the sample that fired, or to. */
    int runArmed (PieceState&, const RunBuffers&, int to, ArmedPiece&) noexcept;

    /** The block buffer through the output model, times the gain, into the outputs. */
    void writeFiltered (juce::AudioBuffer<float>&, int start, int count, float gain) noexcept;

    // ---- CLEAN sampling (CleanHold.cpp) ------------------------------------------------------
    std::atomic<double> preparedRate { 44100.0 }; // the device's rate, for the message thread
    KernelHandover cleanKernels;
    std::atomic<uint32_t> recordingStarts { 0 };  // counted by startRecording
    std::atomic<int32_t> recordingSampling { 0 }; // the Sampling of the recording started last
    std::atomic<uint32_t> recordingDither { 0 };  // the dither seed of the recording started last (0: none)
    struct CleanState;
    std::unique_ptr<CleanState> clean; // audio thread
    struct CleanTail;
    std::unique_ptr<CleanTail[]> cleanTails; // two slots (see CleanTail)
    std::atomic<int32_t> cleanTailIndex { -1 };
    // The slot the message thread is reading and the one the audio thread is writing (-1: none).
    // A piece never writes the slot being read (it leaves that tail out); the reader waits out a
    // write under way. Both sides store, then load the other's (sequentially consistent).
    std::atomic<int32_t> cleanTailBeingRead { -1 }, cleanTailBeingWritten { -1 };
    // Message thread: the bytes a CLEAN recording's stop added after the capture, and their levels.
    std::vector<int8_t> finishedTailBytes;
    std::vector<float> finishedTailLevels;

    /** The kernel for this piece when it runs CLEAN (nullptr: none built yet, HOLD runs), with
        the ring made ready and a recording started since the last piece placed. */
    const KernelHandover::Published* beginCleanPiece (int32_t mode, const ArmedPiece&) noexcept;
    /** CLEAN's hold over a run: the ring, the values, the scope, the heard output, the recorder
        and the trigger. */
    void runClean (PieceState&, const RunBuffers&, int count, bool recording, bool heard, ArmedPiece&,
                   const BandLimitedInterpolator&) noexcept;
    /** Leaves what a stop needs (see CleanTail). */
    void writeCleanTail (const PieceState&, const KernelHandover::Published&) noexcept;
    /** Message thread, at a CLEAN recording's stop: the capture's length the take keeps, with the
        bytes after it in finishedTailBytes. */
    int finishCleanTail();
    /** The trigger fires for this arming unless the message thread disarmed it first. */
    bool fireTrigger (ArmedPiece&) noexcept;

    /** Appends one byte and the unquantised level it was made from to the capture; false once
        the tracker limit stopped the recording. */
    bool appendToCapture (int8_t byte, float level) noexcept;
    int recorderStopLength = 0; // audio thread: the capture length at which this piece's recording stops
    uint32_t captureDither = 0; // audio thread: the dither seed of this piece's recording
    void bumpCommandGeneration() noexcept { commandGeneration.fetch_add (1); }

    // Every command that resets a phase or the playback position bumps this. The audio thread works
    // on copies during a block and writes them back only if no command intervened, so a reset made
    // during a block is not overwritten by the block's own progress.
    std::atomic<uint32_t> commandGeneration { 0 };

    std::atomic<uint64_t> playbackLoop { 0 }; // the take's loop, packed, for the audio thread

    // Non-zero while a triggered recording waits: a number new for every arming, set by
    // startRecording and cleared by whichever comes first, the trigger (audio thread) or
    // finishRecording / stopTransport (message thread).
    std::atomic<uint32_t> waitingArming { 0 };
    uint32_t lastArming = 0;                                 // message thread
    uint32_t preRollArming = 0;                                   // audio thread: the ring's arming
    int64_t armedSamples = 0;                                      // audio thread: samples since arming
    std::unique_ptr<PreRollRing> preRoll { std::make_unique<PreRollRing>() }; // audio thread
    GainFromDecibels triggerLevelFactor;                           // audio thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmigaEngine)
};
