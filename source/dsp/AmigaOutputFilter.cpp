/*
 * Models the selected output stage by running one of four prebuilt filter chains over each block,
 * or just applying the gain when the model is off. prepare() designs the single stages, then folds
 * them into the chains; select() leads to applySelection(), which points `selected` at one chain,
 * and process() runs whatever it points at. The two magnitude functions work from the single
 * stages instead, so the digital response can be compared with the analogue one.
 */
#include "dsp/AmigaOutputFilter.h"

#include <initializer_list>

void AmigaOutputFilter::prepare (double sampleRate) noexcept
{
    a500LowPass = MatchedFilterDesign::onePoleLowPass (a500LowPassHz, sampleRate);
    led = MatchedFilterDesign::twoPoleLowPass (ledCutoffHz, ledQ, sampleRate);
    a500HighPass = MatchedFilterDesign::onePoleHighPass (a500HighPassHz, sampleRate);
    a1200HighPass = MatchedFilterDesign::onePoleHighPass (a1200HighPassHz, sampleRate);
    a500LowPassOneZero = MatchedFilterDesign::onePoleLowPassWithOneZero (a500LowPassHz, sampleRate);
    // Takes the one-zero low-pass designed just above as an argument, so that line must come
    // first.
    ledAfterA500LowPass = MatchedFilterDesign::twoPoleLowPassAfter (a500LowPassOneZero, a500LowPassHz, ledCutoffHz, ledQ,
                                                                    sampleRate);

    const auto chain = [] (std::initializer_list<const MatchedFilterDesign::Coefficients*> stages) {
        BlockStateSpace::System system;
        for (const auto* stage : stages)
            system.append (*stage);
        return system;
    };
    a500Chain.design (chain ({ &a500LowPass, &a500HighPass }));
    a500LedChain.design (chain ({ &a500LowPassOneZero, &ledAfterA500LowPass, &a500HighPass }));
    a1200Chain.design (chain ({ &a1200HighPass }));
    a1200LedChain.design (chain ({ &led, &a1200HighPass }));
    // The model and LED choice outlast a new prepare(); this picks their chain again and clears
    // its state.
    applySelection();
}

void AmigaOutputFilter::applySelection() noexcept
{
    if (selectedModel == a500)
        selected = selectedLed ? &a500LedChain : &a500Chain;
    else if (selectedModel == a1200)
        selected = selectedLed ? &a1200LedChain : &a1200Chain;
    else
        selected = nullptr;
    // Clears all four chains, not only the new one, so switching back later brings up no old
    // signal.
    reset();
}

void AmigaOutputFilter::reset() noexcept
{
    for (auto* chain : { &a500Chain, &a500LedChain, &a1200Chain, &a1200LedChain })
        chain->reset();
}

void AmigaOutputFilter::process (const float* input, int count, float gain, float* output, float* secondOutput) noexcept
{
    if (selected != nullptr)
    {
        selected->process (input, count, gain, output, secondOutput);
        return;
    }
    // Each input sample is read before either output is written, so working in place is fine here.
    for (int i = 0; i < count; ++i)
        output[i] = secondOutput[i] = input[i] * gain;
}

double AmigaOutputFilter::analogueSquaredMagnitude (int model, bool ledOn, double hz) noexcept
{
    if (! isModel (model))
        return 1.0;
    // Stages in series multiply their squared magnitudes: two at 0.5 give 0.25.
    double m = model == a500 ? MatchedFilterDesign::onePoleLowPassSquared (hz, a500LowPassHz)
                                   * MatchedFilterDesign::onePoleHighPassSquared (hz, a500HighPassHz)
                             : MatchedFilterDesign::onePoleHighPassSquared (hz, a1200HighPassHz);
    if (ledOn)
        m *= MatchedFilterDesign::twoPoleLowPassSquared (hz, ledCutoffHz, ledQ);
    return m;
}

double AmigaOutputFilter::designedSquaredMagnitude (int model, bool ledOn, double hz, double sampleRate) const noexcept
{
    if (! isModel (model))
        return 1.0;
    // With the LED on, both low-pass factors come from the matched pair, as in a500LedChain;
    // mixing in a500LowPass or led would describe a chain that never runs.
    if (model == a500)
        return ledOn ? a500LowPassOneZero.squaredMagnitude (hz, sampleRate) * ledAfterA500LowPass.squaredMagnitude (hz, sampleRate)
                           * a500HighPass.squaredMagnitude (hz, sampleRate)
                     : a500LowPass.squaredMagnitude (hz, sampleRate) * a500HighPass.squaredMagnitude (hz, sampleRate);
    return (ledOn ? led.squaredMagnitude (hz, sampleRate) : 1.0) * a1200HighPass.squaredMagnitude (hz, sampleRate);
}
