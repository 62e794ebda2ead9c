#pragma once

/** Digital filters whose magnitude response follows an analogue prototype closely up to near
    the Nyquist frequency, where the bilinear transform would bend it.

    The poles are placed where the analogue poles map under z = exp (s / fs) (matched-z), which
    keeps the resonance where it belongs; the numerator, two or three taps, is then chosen so
    that the squared magnitude equals the analogue one exactly at DC, at a match frequency high
    in the band and at Nyquist, and it is taken minimum-phase. Between those points the
    error of a stage stays under 0.15 dB up to 10 kHz at 44.1 and 48 kHz and up to 20 kHz from
    88.2 kHz on; below 44.1 kHz, where the band ends close to the poles' images, under 0.3 dB
    up to 0.3 times the rate.

    Message thread (coefficients are designed in prepareToPlay); no allocation. */
namespace MatchedFilterDesign
{
/** y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2] */
struct Coefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    /** Squared magnitude at frequency hz for the sample rate fs. */
    double squaredMagnitude (double hz, double fs) const noexcept;
};

/** The analogue prototypes' squared magnitudes. */
double onePoleLowPassSquared (double hz, double cutoffHz) noexcept;
double twoPoleLowPassSquared (double hz, double cutoffHz, double q) noexcept;
double onePoleHighPassSquared (double hz, double cutoffHz) noexcept;

/** The frequency at which the designs match the prototype exactly, besides DC and Nyquist. */
double matchFrequency (double sampleRate) noexcept;

Coefficients onePoleLowPass (double cutoffHz, double sampleRate) noexcept;
Coefficients twoPoleLowPass (double cutoffHz, double q, double sampleRate) noexcept;

/** A one-pole low-pass with a single zero (two taps), matched at DC and Nyquist only: less
    exact alone, but one state less. */
Coefficients onePoleLowPassWithOneZero (double cutoffHz, double sampleRate) noexcept;

/** A two-pole low-pass that also makes up for the error of the one-pole low-pass before it:
    the pair matches both prototypes in series at DC, the match frequency and Nyquist. */
Coefficients twoPoleLowPassAfter (const Coefficients& onePoleBefore, double onePoleCutoffHz, double cutoffHz, double q,
                                  double sampleRate) noexcept;
Coefficients onePoleHighPass (double cutoffHz, double sampleRate) noexcept;
} // namespace MatchedFilterDesign
