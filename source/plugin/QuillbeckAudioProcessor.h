#pragma once

#include "engine/AmigaEngine.h"
#include "files/SampleFormat.h"
#include "plugin/ParameterIds.h"
#include "session/TransportSession.h"
#include "settings/Settings.h"
#include "takes/TakeFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** The plug-in: its identity, its five host parameters, the stored state, and the objects that
    do the work, each reached through its own accessor:
    - engine(): the audio thread's engine, its commands and what it reports;
    - session(): what the transport presses and the take tools do, with or without a panel;
    - settings(): the settings stored beside the parameters.

    Threads: processBlock runs on the audio thread and only hands the block to the engine; every
    other member function runs on the message thread (prepareToPlay only while the host holds
    the audio callback stopped). */
class QuillbeckAudioProcessor : public juce::AudioProcessor
{
public:
    QuillbeckAudioProcessor();
    ~QuillbeckAudioProcessor() override;

    // ---- juce::AudioProcessor ------------------------------------------------------------
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    /** The one factory program is named, so hosts do not list a nameless preset. */
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Current Amiga rate in hertz from "noteIdx" and "palMode". Any thread; lock-free. */
    float getAmigaRate() const noexcept { return audioEngine.getAmigaRate(); }

    // ---- engine commands (message thread; seen by the audio thread at its next block) -----
    void startMonitoring() { audioEngine.startMonitoring(); }
    void stopTransport() { audioEngine.stopTransport(); }
    void startRecording() { audioEngine.startRecording(); }
    void finishRecording() { transport.finishRecording(); }
    void startPlayback() { audioEngine.startPlayback(); }
    void stopPlayback() { audioEngine.stopPlayback(); }
    void clearRecording() { transport.clearTake(); }

    // ---- sample files (message thread) ---------------------------------------------------
    /** Writes the take from the start point on in a kind of sample file; false if empty or the
        write failed (*error, when given, then says why: see SampleFileWriter). */
    bool writeSampleFile (SampleFormat, const juce::File& file, int* error = nullptr,
                          SafeFileWrite::Existing = SafeFileWrite::Existing::replace) const;
    /** A save under a name the user typed: the kind's extension is added when the name has
        none, and a file that the added extension would land on is left alone (the user named
        another file; picking it in the dialog replaces it). */
    struct TypedSave
    {
        juce::File file;          // what was written, or would have been
        bool written = false;
        int error = 0;            // see SampleFileWriter, when not written
        bool leftExisting = false; // not written: file exists and was not the name typed
    };
    TypedSave saveUnderTypedName (SampleFormat, const juce::File& typed) const;
    /** The same for any writer: typed, or file (typed with an extension added), written by
        write (file, error, whether an existing file is replaced). */
    using FileWriter = std::function<bool (const juce::File&, int* error, SafeFileWrite::Existing)>;
    static TypedSave saveTyped (const juce::File& typed, const juce::File& file, const FileWriter& write);
    /** The name the save dialog offers for the take: "SMPL_C2.iff". */
    juce::String suggestedFileName (SampleFormat) const;
    /** Writes the take from the start point on as IFF 8SVX; false if empty or the write failed
        (*error, when given, then says why: see SampleFileWriter). */
    bool writeIffFile (const juce::File& file, int* error = nullptr) const;
    /** Writes the take from the start point on as bare signed bytes; false if empty or failed. */
    bool writeRawFile (const juce::File& file, int* error = nullptr) const;
    /** Writes the take from the start point on as 8-bit WAV with its loop; false if empty or failed. */
    bool writeWavFile (const juce::File& file, int* error = nullptr) const;

    // ---- the set's files (message thread; SetFiles.cpp) ---------------------------------
    /** SAVE MOD: the set as a ProTracker module titled after the file's name (see
        ProTrackerModule); false when the set cannot be one (*error EINVAL: setProblem says why)
        or the write failed (see SampleFileWriter). */
    bool writeModuleFile (const juce::File&, int* error = nullptr,
                          SafeFileWrite::Existing = SafeFileWrite::Existing::replace) const;
    /** SAVE KIT: the set stacked for 9xx (see TakeKit) in the slots the kitSlots setting says,
        the offsets in an IFF's annotation, PT SAFE as set; false as writeModuleFile. */
    bool writeKitFile (SampleFormat, const juce::File&, int* error = nullptr,
                       SafeFileWrite::Existing = SafeFileWrite::Existing::replace) const;
    /** SAVE MOD's and SAVE KIT's saves under a typed name: ".mod" added to a name without an
        extension; a kit in the format its name's extension says, IFF (".iff" added) when it
        says none. As saveUnderTypedName otherwise. */
    TypedSave saveModuleUnderTypedName (const juce::File& typed) const;
    /** A kit written also becomes the take now (see TransportSession::keepKit). */
    TypedSave saveKitUnderTypedName (const juce::File& typed);
    /** Why the set cannot be saved as a module (kit false) or a kit now, in the panel's words;
        empty when it can. */
    juce::String setProblem (bool kit) const;
    /** The module of the set's size in bytes, what it takes of chip memory; 0 without a set. */
    size_t setChipBytes() const;
    /** The 9xx value that starts the take now in the set's kit, when it is in the set and the set
        makes a kit. */
    std::optional<int> kitOffsetOfTakeNow() const;
    /** How many slots of the take now as saved a kit's 9xx values start, when it is a kit (see
        TakeKit::savedOffsetsOf); 0 for another take. */
    int kitSlotsOfTakeNow() const;

    // ---- a take from an audio file (message thread) ----------------------------------------
    /** Makes a take of file as a recording with the note, clock, input gain, trigger and limit
        set now would make it, on a thread of its own; the session collects it. False while
        recording. */
    bool loadAudioFile (const juce::File& file);

    // ---- takes kept on disk (the stand-alone app does this from its start) ---------------
    /** From now on every take is also kept in folder, and the takes kept there before come
        back as the history, the current one as the take. Message thread. */
    void keepTakesIn (const juce::File& folder);
    /** The folder the takes are kept in, or nullptr. */
    TakeFolder* takesFolder() noexcept { return takeFolder.get(); }

    // ---- the parts ------------------------------------------------------------------------
    AmigaEngine& engine() noexcept { return audioEngine; }
    const AmigaEngine& engine() const noexcept { return audioEngine; }
    /** Message thread. */
    TransportSession& session() noexcept { return transport; }
    const TransportSession& session() const noexcept { return transport; }
    /** Any thread; lock-free. */
    Settings& settings() noexcept { return storedSettings; }
    const Settings& settings() const noexcept { return storedSettings; }
    /** The host parameters; the panel changes them through their host-notifying setters. */
    juce::AudioProcessorValueTreeState& parameterTree() noexcept { return parameters; }

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

private:
    /** A save killed half-way (SIGKILL, a power cut) left its temporary file; the next save into
        the same folder removes it. */
    static void clearStaleTemporariesBeside (const juce::File&);
    /** Gives a stored state's XML an entry with the default value for each parameter added since
        the first four that it lacks. */
    void addMissingParameters (juce::XmlElement& state) const;

    juce::AudioProcessorValueTreeState parameters;
    Settings storedSettings;
    AmigaEngine audioEngine;
    // Last but one: its timer stops before anything it drives goes.
    TransportSession transport;
    std::unique_ptr<TakeFolder> takeFolder; // the session is told it goes before it does

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillbeckAudioProcessor)
};
