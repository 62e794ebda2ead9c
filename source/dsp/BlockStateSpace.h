#pragma once

#include "dsp/MatchedFilterDesign.h"

/** A linear filter of order up to 8 run sixteen samples at a time.

    A chain of one- and two-pole sections is turned into one state-space system
    (s[n+1] = A s[n] + B u[n], y[n] = C s[n] + D u[n]). Sixteen steps of it are folded into
    matrices, so one block of sixteen outputs and the next state take a few dozen 8-wide
    multiplies and adds, none waiting for the previous sample; only the state passes from block
    to block. A one-sample-at-a-time recursion is bound by its feedback's latency instead.

    design() runs on the message thread (no allocation); process() and reset() on the audio
    thread. Samples past the last whole block of sixteen are stepped one by one. The blocks run with
    AVX-512 where the processor has it and the state has at most four components (all sixteen
    outputs in one vector, the matrices held in registers), else with AVX2 and fused
    multiply-adds, else with the baseline SSE. */
class BlockStateSpace
{
public:
    static constexpr int maxOrder = 8;
    static constexpr int lanes = 8;        // one vector
    static constexpr int blockLength = 16; // two vectors of outputs a step

    /** A state-space system in double precision, while it is being built. */
    struct System
    {
        int order = 0;
        double a[maxOrder][maxOrder] {};
        double b[maxOrder] {};
        double c[maxOrder] {};
        double d = 1.0; // order 0, d 1: passes the signal through

        /** This system followed by one section (direct form II transposed); false if the
            order would pass maxOrder. */
        bool append (const MatchedFilterDesign::Coefficients&) noexcept;
    };

    /** The widest instructions a filter may use; the processor's own limit always applies. */
    enum class InstructionSet { baseline, avx2, avx512 };

    /** Prepares the block matrices for a system and clears the state. */
    void design (const System&, InstructionSet widest = InstructionSet::avx512) noexcept;

    /** The instructions the blocks run with after design(). */
    InstructionSet instructionSet() const noexcept { return chosenSet; }

    /** Whether this processor can run the instructions of a set. */
    static bool processorSupports (InstructionSet) noexcept;

    void reset() noexcept;

    /** Filters count samples of input, times gain, into both outputs (either may be the
        input itself, or the same as the other). Before the first design() it only applies the
        gain. */
    void process (const float* input, int count, float gain, float* output, float* secondOutput) noexcept;

    /** Filters count samples in place. */
    void process (float* samples, int count) noexcept { process (samples, count, 1.0f, samples, samples); }

    typedef float Vector __attribute__ ((vector_size (32)));

    struct BlockMatrices
    {
        // Column i of each: what state component (or input sample) i adds to the outputs of the
        // first or second half of the block, or to the next state's components, lane by lane.
        Vector stateToOutput[2][maxOrder];
        Vector inputToOutput[2][blockLength];
        Vector stateToState[maxOrder];
        Vector inputToState[blockLength];
    };

    typedef float WideVector __attribute__ ((vector_size (64)));
    typedef float QuarterVector __attribute__ ((vector_size (16)));

    /** The same for a state of at most four components, a whole block of outputs in one vector. */
    struct WideMatrices
    {
        WideVector stateToOutput[4];          // column i: lane j is what state i adds to output j
        WideVector inputToOutput[blockLength]; // column k: lane j is what input k adds to output j
        // Group c: lane 4g + r is what input 4g + c adds to the next state's component r, so that
        // four products with the inputs spread accordingly and a sum of the four quarters give it.
        WideVector inputToState[4];
        QuarterVector stateToState[4];         // column i: what state i adds to each next component
    };

    using BlockRunner = void (*) (const BlockMatrices&, const WideMatrices&, Vector& state, const float* input,
                                  float gain, float* output, float* secondOutput, int blocks) noexcept;

private:
    BlockMatrices blocks {};
    WideMatrices wideBlocks {};
    BlockRunner runner = nullptr; // chosen for the processor in design()
    InstructionSet chosenSet = InstructionSet::baseline;
    Vector state {};

    // One step, for the samples after the last whole block.
    float stepA[maxOrder][maxOrder] {};
    float stepB[maxOrder] {}, stepC[maxOrder] {};
    float stepD = 1.0f;
    int order = 0;
};
