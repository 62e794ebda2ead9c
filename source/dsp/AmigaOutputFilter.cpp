#include "dsp/AmigaOutputFilter.h"

void AmigaOutputFilter::prepare (double sampleRate) noexcept
{
    a500LowPass = MatchedFilterDesign::onePoleLowPass (a500LowPassHz, sampleRate);
    led = MatchedFilterDesign::twoPoleLowPass (ledCutoffHz, ledQ, sampleRate);
    a500HighPass = MatchedFilterDesign::onePoleHighPass (a500HighPassHz, sampleRate);
    a1200HighPass = MatchedFilterDesign::onePoleHighPass (a1200HighPassHz, sampleRate);
    applySelection();
}

void AmigaOutputFilter::select (int model, bool ledOn) noexcept
{
    if (! isModel (model))
        model = off;
    if (model == selectedModel && ledOn == selectedLed)
        return;
    selectedModel = model;
    selectedLed = ledOn;
    applySelection();
}

void AmigaOutputFilter::applySelection() noexcept
{
    const MatchedFilterDesign::Coefficients passThrough;
    first.c = selectedModel == a500 ? a500LowPass : passThrough;
    second.c = selectedLed ? led : passThrough;
    third.c = selectedModel == a500 ? a500HighPass : a1200HighPass;
    reset();
}

void AmigaOutputFilter::reset() noexcept
{
    first.clear();
    second.clear();
    third.clear();
}

void AmigaOutputFilter::process (float* samples, int count) noexcept
{
    // The three stages run side by side on consecutive samples: each one's feedback only
    // waits for its own previous output, so their chains overlap in the pipeline.
    // Local copies let the compiler keep all state in registers for the whole loop.
    Stage a = first, b = second, c = third;
    for (int i = 0; i < count; ++i)
        samples[i] = (float) c.run (b.run (a.run ((double) samples[i])));
    first = a;
    second = b;
    third = c;
}

double AmigaOutputFilter::analogueSquaredMagnitude (int model, bool ledOn, double hz) noexcept
{
    if (! isModel (model))
        return 1.0;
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
    double m = model == a500 ? a500LowPass.squaredMagnitude (hz, sampleRate) * a500HighPass.squaredMagnitude (hz, sampleRate)
                             : a1200HighPass.squaredMagnitude (hz, sampleRate);
    if (ledOn)
        m *= led.squaredMagnitude (hz, sampleRate);
    return m;
}
