/*
 * Builds the plug-in's processor, describes its parameters, and puts the engine into a known
 * starting state before audio runs. The parameter tree is filled once, from the layout, during
 * construction; after that its current values are read through the atomics bound in rawValues.
 * Preparation replaces the capture storage and resets the shared phases and lengths, so it must
 * come before any processing that uses them.
 */
#include "engine/QuillbeckAudioProcessor.h"

#include "editor/QuillbeckAudioProcessorEditor.h"
#include "engine/NoteIndexParameter.h"

// rawValues dereferences what the tree returns for each ID, so the tree has to be constructed
// first, and an ID missing from createParameterLayout would give a null pointer here.
QuillbeckAudioProcessor::QuillbeckAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "QuillbeckState", createParameterLayout()),
      rawValues { *parameters.getRawParameterValue (ParameterIds::noteIdx),
                  *parameters.getRawParameterValue (ParameterIds::palMode),
                  *parameters.getRawParameterValue (ParameterIds::micGain),
                  *parameters.getRawParameterValue (ParameterIds::outGain) }
{
    for (auto& entry : scopeBuffer)
        entry.store (0.0f, std::memory_order_relaxed);
    // Reserving now lets both vectors grow to recordingReserveBytes elements without reallocating.
    takeAsRecorded.reserve ((size_t) recordingReserveBytes);
    takeLevels.reserve ((size_t) recordingReserveBytes);
}

QuillbeckAudioProcessor::~QuillbeckAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout QuillbeckAudioProcessor::createParameterLayout()
{
    // Gains snap to steps of 0.1, so 0.26 becomes 0.3.
    const juce::NormalisableRange<float> gainRange { -64.0f, 64.0f, 0.1f };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<NoteIndexParameter> (juce::ParameterID { ParameterIds::noteIdx, 0 },
                                                      "Note Index", 0, AmigaRate::numNotes - 1,
                                                      AmigaRate::defaultNote));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIds::palMode, 0 },
                                                            "PAL Mode", true));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIds::micGain, 0 },
                                                             "Input Gain", gainRange, 0.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIds::outGain, 0 },
                                                             "Output Gain", gainRange, 0.0f));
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

float QuillbeckAudioProcessor::getAmigaRate() const noexcept
{
    // Nothing is cached: a changed note or PAL setting takes effect at the next call.
    return AmigaRate::rateFor (rawValues.noteIdx.load(), rawValues.palMode.load());
}

void QuillbeckAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    currentSampleRate = sampleRate;
    outputFilter.prepare (sampleRate);
    // Two floats per sample: a block of 512 gets 1024, and a size of 0 or less still gets 2.
    blockBuffer.assign ((size_t) (2 * juce::jmax (1, samplesPerBlock)), 0.0f);

    captureCapacity = captureBufferBytes;
    // Preparing again discards whatever was captured. Both arrays start zeroed and have the same
    // element count, so one index and one captureLength serve them both.
    captureBuffer.reset (new int8_t[(size_t) captureBufferBytes]());
    captureLevels.reset (new float[(size_t) captureBufferBytes]());
    captureLength.store (0);

    holdPhase.store (0.0, std::memory_order_relaxed);
    heldValue.store (0.0f, std::memory_order_relaxed);
    recordPhase.store (0.0, std::memory_order_relaxed);

    // A project reopened with monitoring on is heard as soon as the host runs it, panel or not.
    transport.restoreMonitoring();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillbeckAudioProcessor();
}
