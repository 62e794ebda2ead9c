#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** An integer parameter that hosts see as whole steps, not a continuous knob: the note index
    (36 steps), the finetune (16).

    JUCE 7's AudioParameterInt does not call itself discrete, so its VST3 wrapper reports a step
    count of 0 and hosts draw and automate it as continuous. This one does, except under the
    LV2 wrapper, which would describe a discrete parameter as an enumeration with scale points
    at normalised values; the LV2 bundle marks it as an integer instead (see the build). */
class SteppedParameter : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;

    bool isDiscrete() const override
    {
        return juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_LV2;
    }
};
