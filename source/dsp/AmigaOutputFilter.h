#pragma once

#include "dsp/BlockStateSpace.h"
#include "dsp/MatchedFilterDesign.h"

/** The analogue stages between an Amiga's audio DACs and its output socket, as a filter over
    the signal a tracker plays:
    - A500: a one-pole low-pass at 4420.97 Hz (360 ohm, 0.1 uF), the "LED" filter if it is on,
      and a one-pole high-pass at 5.128 Hz.
    - A1200: the LED filter if it is on and a one-pole high-pass at 5.319 Hz (its pole at
      34.4 kHz lies above the audio band and is left out).
    - LED filter: a Sallen-Key low-pass with R1 = R2 = 10 kohm, C1 = 6800 pF, C2 = 3900 pF,
      fc = 3090.53 Hz, Q = 0.6602.

    prepare() designs every stage for the device rate and folds each of the four chains into one
    block state-space system (while the audio callback is stopped); the audio thread then only
    selects a chain and runs it, without allocating. */
class AmigaOutputFilter
{
public:
    enum Model : int { off = 0, a500 = 1, a1200 = 2 };

    /** True for a500 and a1200; every other value means off. */
    static constexpr bool isModel (int value) noexcept { return value == a500 || value == a1200; }

    static constexpr double a500LowPassHz = 4420.97;
    static constexpr double ledCutoffHz = 3090.53;
    static constexpr double ledQ = 0.6602;
    static constexpr double a500HighPassHz = 5.128;
    static constexpr double a1200HighPassHz = 5.319;

    /** Designs all stages for sampleRate and clears the state. */
    void prepare (double sampleRate) noexcept;

    /** Chooses the stages for a model (anything but a500 or a1200 is off) and the LED switch.
        A choice different from the current one starts from silence. Audio thread, every block:
        inline, as the usual case is the same choice again. */
    void select (int model, bool ledOn) noexcept
    {
        if (! isModel (model))
            model = off;
        if (model == selectedModel && ledOn == selectedLed)
            return;
        selectedModel = model;
        selectedLed = ledOn;
        applySelection();
    }

    /** Starts from silence: what was heard before no longer rings on. Audio thread. */
    void reset() noexcept;

    bool isActive() const noexcept { return isModel (selectedModel); }

    /** Filters count samples of input, times gain, into both outputs (either may be the
        input). Audio thread. */
    void process (const float* input, int count, float gain, float* output, float* secondOutput) noexcept;

    /** The analogue squared magnitude of a model's chain at hz. */
    static double analogueSquaredMagnitude (int model, bool ledOn, double hz) noexcept;

    /** The squared magnitude of the stages prepare() designed for a model, at hz. */
    double designedSquaredMagnitude (int model, bool ledOn, double hz, double sampleRate) const noexcept;

private:
    MatchedFilterDesign::Coefficients a500LowPass, led, a500HighPass, a1200HighPass;
    // The A500 with the LED filter: a one-zero low-pass and an LED stage that makes up for it,
    // so the chain has four states, not five, and runs in the cheaper four-column loop.
    MatchedFilterDesign::Coefficients a500LowPassOneZero, ledAfterA500LowPass;
    BlockStateSpace a500Chain, a500LedChain, a1200Chain, a1200LedChain;
    BlockStateSpace* selected = nullptr;
    int selectedModel = off;
    bool selectedLed = false;

    void applySelection() noexcept;
};
