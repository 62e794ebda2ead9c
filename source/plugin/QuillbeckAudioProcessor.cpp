/*
 * Builds the plug-in's parameters, ties them to the engine and the take session, passes the host's
 * audio calls to the engine, and saves the take as sample files. The writers for single formats
 * and the save under a typed name all end in writeSampleFile, which clears old temporaries, cuts
 * the take at its start point and hands it to SampleFormats. A failed write comes back as false,
 * with the reason in the caller's error value.
 */
#include "plugin/QuillbeckAudioProcessor.h"

#include "editor/QuillbeckAudioProcessorEditor.h"
#include "files/FilePath.h"
#include "plugin/SteppedParameter.h"
#include "takes/TakeKit.h"

#include <cerrno>

namespace
{
// The values fill EngineParameters by position, so their order must match its members.
// getRawParameterValue returns null for an unknown id, so each id dereferenced here has to be
// added in createParameterLayout.
EngineParameters rawValuesOf (juce::AudioProcessorValueTreeState& tree)
{
    return { *tree.getRawParameterValue (ParameterIds::noteIdx), *tree.getRawParameterValue (ParameterIds::palMode),
             *tree.getRawParameterValue (ParameterIds::micGain), *tree.getRawParameterValue (ParameterIds::outGain),
             *tree.getRawParameterValue (ParameterIds::fineTune) };
}
} // namespace

// Members are initialised in the order the header declares them, not the order written here:
// parameters and storedSettings exist before the engine that receives them, and the engine before
// the transport. Moving a declaration in the header can break this.
QuillbeckAudioProcessor::QuillbeckAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "QuillbeckState", createParameterLayout()),
      audioEngine (rawValuesOf (parameters), storedSettings),
      transport (audioEngine, storedSettings)
{
    audioEngine.touchTakeStorage();
    if (wrapperType == wrapperType_Standalone)
        keepTakesIn (TakeFolder::defaultFolder());
}

QuillbeckAudioProcessor::~QuillbeckAudioProcessor()
{
    // Members are destroyed in reverse order of declaration, so takeFolder goes while transport
    // still exists. The session has to let go of its pointer first.
    transport.keepTakesWith (nullptr);
}

juce::AudioProcessorValueTreeState::ParameterLayout QuillbeckAudioProcessor::createParameterLayout()
{
    const juce::NormalisableRange<float> gainRange { GainRange::lowestDb, GainRange::highestDb, GainRange::stepDb };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The upper bound is inclusive, hence numNotes - 1 for the last note index.
    layout.add (std::make_unique<SteppedParameter> (juce::ParameterID { ParameterIds::noteIdx, 0 },
                                                    "Note Index", 0, AmigaRate::numNotes - 1,
                                                    AmigaRate::defaultNote));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIds::palMode, 0 },
                                                            "PAL Mode", true));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIds::micGain, 0 },
                                                             "Input Gain", gainRange, 0.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIds::outGain, 0 },
                                                             "Output Gain", gainRange, 0.0f));
    // After the first four, so hosts' automation of those keeps its indices.
    layout.add (std::make_unique<SteppedParameter> (juce::ParameterID { ParameterIds::fineTune, 0 }, "Fine Tune",
                                                    AmigaRate::lowestFineTune, AmigaRate::highestFineTune, 0));
    return layout;
}

const juce::String QuillbeckAudioProcessor::getName() const
{
    return "QUILLBECK";
}

juce::AudioProcessorEditor* QuillbeckAudioProcessor::createEditor()
{
    return new QuillbeckAudioProcessorEditor (*this);
}

void QuillbeckAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    audioEngine.prepare (sampleRate, samplesPerBlock);

    // A project reopened with monitoring on is heard as soon as the host runs it, panel or not.
    transport.restoreMonitoring();
}

void QuillbeckAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    audioEngine.process (buffer, midi);
}

bool QuillbeckAudioProcessor::loadAudioFile (const juce::File& file)
{
    // Loads each value once, at the moment of the call, so moving a control afterwards does not
    // change the numbers this load was given. The output gain is not among them.
    const auto raw = [this] (const char* id) { return parameters.getRawParameterValue (id)->load(); };
    return transport.loadFile (file, OfflineCapture::Setup::of (raw (ParameterIds::noteIdx), raw (ParameterIds::palMode),
                                                                raw (ParameterIds::fineTune), raw (ParameterIds::micGain),
                                                                storedSettings));
}

void QuillbeckAudioProcessor::clearStaleTemporariesBeside (const juce::File& file)
{
    SafeFileWrite::removeStaleTemporaries (pathOf (file.getParentDirectory()));
}

bool QuillbeckAudioProcessor::writeSampleFile (SampleFormat format, const juce::File& file, int* error,
                                               SafeFileWrite::Existing existing) const
{
    clearStaleTemporariesBeside (file);
    // Works on a cut copy, so setting the PT SAFE flag and the annotation leaves the session's
    // take alone. The offsets in the annotation are worked out from the whole take as kept, not
    // from this copy.
    auto take = transport.take().fromStartPoint();
    take.protrackerSafe = storedSettings.isOn (Setting::ptSafe);
    take.annotation = TakeKit::annotationOf (TakeKit::savedOffsetsOf (transport.take().keep()));
    return SampleFormats::write (format, { pathOf (file), existing }, take, error);
}

QuillbeckAudioProcessor::TypedSave QuillbeckAudioProcessor::saveUnderTypedName (SampleFormat format, const juce::File& typed) const
{
    // Whether a name with the added extension is taken is the rename's to decide: a file made
    // meanwhile, or a link left dangling there, is kept as well.
    return saveTyped (typed, SampleFormats::withExtensionIfNone (format, typed),
                      [this, format] (const juce::File& file, int* error, SafeFileWrite::Existing existing) {
                          return writeSampleFile (format, file, error, existing);
                      });
}

// Compares the typed name with the final one to decide whether an existing file may be replaced.
// Typed "kick.iff" stays the same and replaces an older file of that name. Typed "kick" becomes
// "kick.iff", a name the user never saw, so the writer is told to keep what is there; if it then
// reports EEXIST, leftExisting is set and the caller can tell this from other failures.
QuillbeckAudioProcessor::TypedSave QuillbeckAudioProcessor::saveTyped (const juce::File& typed, const juce::File& file,
                                                                      const FileWriter& write)
{
    TypedSave save;
    save.file = file;
    const bool asTyped = save.file == typed;
    save.written = write (save.file, &save.error, asTyped ? SafeFileWrite::Existing::replace : SafeFileWrite::Existing::keep);
    save.leftExisting = ! save.written && ! asTyped && save.error == EEXIST;
    return save;
}

juce::String QuillbeckAudioProcessor::suggestedFileName (SampleFormat format) const
{
    // Without a recording there is no note to name the file after, so the note selected now stands
    // in, with a fine tune of 0.
    const auto* recording = transport.take().recording();
    return SampleFormats::suggestedFileName (format, recording != nullptr ? recording->note : audioEngine.getSelectedNote(),
                                             recording != nullptr ? recording->fineTune : 0);
}

// This and the two writers below pass no Existing value, so the default applies and a file already
// at that path is replaced.
bool QuillbeckAudioProcessor::writeIffFile (const juce::File& file, int* error) const
{
    return writeSampleFile (SampleFormat::iff, file, error);
}

bool QuillbeckAudioProcessor::writeRawFile (const juce::File& file, int* error) const
{
    return writeSampleFile (SampleFormat::raw, file, error);
}

bool QuillbeckAudioProcessor::writeWavFile (const juce::File& file, int* error) const
{
    return writeSampleFile (SampleFormat::wav, file, error);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillbeckAudioProcessor();
}
