#pragma once

#include "plugin/QuillbeckAudioProcessor.h"
#include "support/EngineProbe.h"

#include <algorithm>
#include <functional>
#include <vector>

/** Drives a real processor the way a host does: parameters through their host-notifying
    setters, audio through processBlock with buffers the harness owns. */
class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRate = 44100.0, int blockSize = 512, int numChannels = 2)
        : channels (numChannels)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    QuillbeckAudioProcessor processor;

    void setParameter (const char* id, float plainValue)
    {
        auto* parameter = processor.parameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float rawParameter (const char* id) { return processor.parameterTree().getRawParameterValue (id)->load(); }

    /** Runs one block with the same input on every channel; returns the buffer afterwards. */
    juce::AudioBuffer<float> run (const std::vector<float>& input)
    {
        juce::MidiBuffer midi;
        return run (input, midi);
    }

    /** The same with MIDI events in the block. */
    juce::AudioBuffer<float> run (const std::vector<float>& input, juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (channels, (int) input.size());
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < (int) input.size(); ++i)
                buffer.setSample (c, i, input[(size_t) i]);
        processor.processBlock (buffer, midi);
        return buffer;
    }

    /** Runs numSamples of generator(i) (i counts from the first sample ever fed) in blocks. */
    void feed (int numSamples, int blockSize, const std::function<float (long long)>& generator)
    {
        while (numSamples > 0)
        {
            const int n = std::min (numSamples, blockSize);
            std::vector<float> input ((size_t) n);
            for (auto& x : input)
                x = generator (fedSoFar++);
            run (input);
            numSamples -= n;
        }
    }

    /** Records count whole bytes of a known pattern, finished at exactly that length. */
    void makeRecording (int count)
    {
        std::vector<int8_t> bytes ((size_t) count);
        for (int i = 0; i < count; ++i)
            bytes[(size_t) i] = (int8_t) ((i * 37) % 255 - 127);
        installRecording (bytes);
    }

    /** Puts exactly these bytes into the finished recording through the real finish path, each
        with the level it stands for beside it. */
    void installRecording (const std::vector<int8_t>& bytes)
    {
        processor.startRecording();
        std::copy (bytes.begin(), bytes.end(), inspect (processor).captureBytes());
        std::transform (bytes.begin(), bytes.end(), inspect (processor).captureLevels(), [] (int8_t b) { return (float) b / 127.0f; });
        inspect (processor).setCaptureLength ((int) bytes.size());
        processor.finishRecording();
    }

    const int channels;
    long long fedSoFar = 0;
};

/** The unquantised level of each byte of the take now (a copy), or none without a take. */
inline std::vector<float> takeLevelsOf (const QuillbeckAudioProcessor& p)
{
    const auto* recording = p.session().take().recording();
    return recording != nullptr ? std::vector<float> (recording->levels.begin(), recording->levels.end())
                                : std::vector<float> {};
}
