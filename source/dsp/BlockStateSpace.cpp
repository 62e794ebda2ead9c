#include "dsp/BlockStateSpace.h"

#include <cstring>

namespace
{
/** The block loop for a state of this order with the widest instructions allowed that the
    processor has; sets chosen to the instructions it uses. */
BlockStateSpace::BlockRunner chooseRunner (int order, BlockStateSpace::InstructionSet widest,
                                           BlockStateSpace::InstructionSet& chosen) noexcept;
} // namespace

bool BlockStateSpace::System::append (const MatchedFilterDesign::Coefficients& k) noexcept
{
    // The section in direct form II transposed: y = b0 u + s1; s1' = (b1 - a1 b0) u - a1 s1 + s2;
    // s2' = (b2 - a2 b0) u - a2 s1. A section without its second pole and tap has one state.
    const int sectionOrder = k.a2 == 0.0 && k.b2 == 0.0 ? 1 : 2;
    if (order + sectionOrder > maxOrder)
        return false;

    double sa[2][2] { { -k.a1, 1.0 }, { -k.a2, 0.0 } };
    const double sb[2] { k.b1 - k.a1 * k.b0, k.b2 - k.a2 * k.b0 };
    const double sc[2] { 1.0, 0.0 };
    const double sd = k.b0;
    if (sectionOrder == 1)
        sa[0][1] = 0.0;

    // In series after (A, B, C, D): the section's input is this system's output, so
    // A' = [[A, 0], [Bs C, As]], B' = [B; Bs D], C' = [Ds C, Cs], D' = Ds D.
    const int n = order;
    for (int r = 0; r < sectionOrder; ++r)
    {
        for (int col = 0; col < n; ++col)
            a[n + r][col] = sb[r] * c[col];
        for (int col = 0; col < sectionOrder; ++col)
            a[n + r][n + col] = sa[r][col];
        b[n + r] = sb[r] * d;
    }
    for (int col = 0; col < n; ++col)
        c[col] *= sd;
    for (int col = 0; col < sectionOrder; ++col)
        c[n + col] = sc[col];
    d *= sd;
    order = n + sectionOrder;
    return true;
}

void BlockStateSpace::design (const System& system, InstructionSet widest) noexcept
{
    order = system.order;
    const int n = order;

    // Powers of A, A^0 to A^16, in double.
    double power[blockLength + 1][maxOrder][maxOrder] {};
    for (int i = 0; i < n; ++i)
        power[0][i][i] = 1.0;
    for (int p = 1; p <= blockLength; ++p)
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col)
            {
                double sum = 0.0;
                for (int k = 0; k < n; ++k)
                    sum += power[p - 1][r][k] * system.a[k][col];
                power[p][r][col] = sum;
            }

    const auto vectorTimes = [&] (const double (&m)[maxOrder][maxOrder], const double* v, double* out) {
        for (int r = 0; r < n; ++r)
        {
            out[r] = 0.0;
            for (int k = 0; k < n; ++k)
                out[r] += m[r][k] * v[k];
        }
    };
    const auto rowTimes = [&] (const double* row, const double (&m)[maxOrder][maxOrder], double* out) {
        for (int col = 0; col < n; ++col)
        {
            out[col] = 0.0;
            for (int k = 0; k < n; ++k)
                out[col] += row[k] * m[k][col];
        }
    };

    blocks = {};
    // C A^j: how the state reaches output j.
    for (int j = 0; j < blockLength; ++j)
    {
        double row[maxOrder] {};
        rowTimes (system.c, power[j], row);
        for (int i = 0; i < n; ++i)
            blocks.stateToOutput[j / lanes][i][j % lanes] = (float) row[i];
    }
    // The impulse response h[0] = D, h[m] = C A^(m-1) B: input k reaches output j >= k by h[j - k].
    double impulse[blockLength] {};
    impulse[0] = system.d;
    for (int m = 1; m < blockLength; ++m)
    {
        double ab[maxOrder] {};
        vectorTimes (power[m - 1], system.b, ab);
        for (int k = 0; k < n; ++k)
            impulse[m] += system.c[k] * ab[k];
    }
    for (int k = 0; k < blockLength; ++k)
        for (int j = k; j < blockLength; ++j)
            blocks.inputToOutput[j / lanes][k][j % lanes] = (float) impulse[j - k];
    // The state after the block: A^16 s + sum of A^(15-k) B u[k].
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < n; ++r)
            blocks.stateToState[i][r] = (float) power[blockLength][r][i];
    for (int k = 0; k < blockLength; ++k)
    {
        double ab[maxOrder] {};
        vectorTimes (power[blockLength - 1 - k], system.b, ab);
        for (int r = 0; r < n; ++r)
            blocks.inputToState[k][r] = (float) ab[r];
    }

    // The same for the sixteen-lane loop, for states of up to four components.
    wideBlocks = {};
    if (n <= 4)
    {
        for (int j = 0; j < blockLength; ++j)
        {
            for (int i = 0; i < n; ++i)
                wideBlocks.stateToOutput[i][j] = blocks.stateToOutput[j / lanes][i][j % lanes];
            for (int k = 0; k < blockLength; ++k)
                wideBlocks.inputToOutput[k][j] = blocks.inputToOutput[j / lanes][k][j % lanes];
        }
        for (int k = 0; k < blockLength; ++k)
            for (int r = 0; r < n; ++r)
                wideBlocks.inputToState[k % 4][(k / 4) * 4 + r] = blocks.inputToState[k][r];
        for (int i = 0; i < n; ++i)
            for (int r = 0; r < n; ++r)
                wideBlocks.stateToState[i][r] = blocks.stateToState[i][r];
    }

    for (int r = 0; r < maxOrder; ++r)
    {
        for (int col = 0; col < maxOrder; ++col)
            stepA[r][col] = r < n && col < n ? (float) system.a[r][col] : 0.0f;
        stepB[r] = r < n ? (float) system.b[r] : 0.0f;
        stepC[r] = r < n ? (float) system.c[r] : 0.0f;
    }
    stepD = (float) system.d;
    runner = chooseRunner (order, widest, chosenSet);
    reset();
}

bool BlockStateSpace::processorSupports (InstructionSet set) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    switch (set)
    {
        case InstructionSet::baseline: return true;
        case InstructionSet::avx2: return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case InstructionSet::avx512: return __builtin_cpu_supports ("avx512f") && processorSupports (InstructionSet::avx2);
    }
    return false;
#else
    return set == InstructionSet::baseline;
#endif
}

void BlockStateSpace::reset() noexcept
{
    state = Vector {};
}

namespace
{
using Vector = BlockStateSpace::Vector;
using Matrices = BlockStateSpace::BlockMatrices;

/** x in every lane. Spelled out, so the baseline build broadcasts with shuffles in registers:
    a vector times a scalar made it store the scalar eight times and load it back as vectors,
    stalling on every load (13 ns a sample instead of about 2). */
__attribute__ ((always_inline)) inline Vector splat (float x) noexcept
{
    return Vector { x, x, x, x, x, x, x, x };
}

/** out = eight columns weighted by the eight lanes of v, summed as a tree of adds so its
    levels overlap. Always inlined, so it takes the instruction set of its caller. */
__attribute__ ((always_inline)) inline void weightedColumns (Vector& out, const Vector* columns, const Vector& v) noexcept
{
    out = ((columns[0] * splat (v[0]) + columns[1] * splat (v[1])) + (columns[2] * splat (v[2]) + columns[3] * splat (v[3])))
        + ((columns[4] * splat (v[4]) + columns[5] * splat (v[5])) + (columns[6] * splat (v[6]) + columns[7] * splat (v[7])));
}

/** The same with the weights read from memory: each is broadcast straight from its load, where
    taking it out of a vector register costs a shuffle or two. */
__attribute__ ((always_inline)) inline void weightedSamples (Vector& out, const Vector* columns, const float* u) noexcept
{
    out = ((columns[0] * splat (u[0]) + columns[1] * splat (u[1])) + (columns[2] * splat (u[2]) + columns[3] * splat (u[3])))
        + ((columns[4] * splat (u[4]) + columns[5] * splat (u[5])) + (columns[6] * splat (u[6]) + columns[7] * splat (u[7])));
}

/** The same for the first four columns, for a state of at most four components. */
__attribute__ ((always_inline)) inline void weightedColumns4 (Vector& out, const Vector* columns, const Vector& v) noexcept
{
    out = (columns[0] * splat (v[0]) + columns[1] * splat (v[1])) + (columns[2] * splat (v[2]) + columns[3] * splat (v[3]));
}

template <int stateColumns>
__attribute__ ((always_inline)) inline void weightedState (Vector& out, const Vector* columns, const Vector& s) noexcept
{
    if constexpr (stateColumns == 4)
        weightedColumns4 (out, columns, s);
    else
        weightedColumns (out, columns, s);
}

/** The gain in every lane. (Vectors leave these helpers through references: Clang refuses a wide
    vector returned into a function built for a wider instruction set than the helper.) */
__attribute__ ((always_inline)) inline void gainVector (Vector& gains, float gain) noexcept
{
    for (int lane = 0; lane < BlockStateSpace::lanes; ++lane)
        gains[lane] = gain;
}

/** A block's sixteen outputs, times the gains, from the state and the block's inputs: the first
    half depends on the first half's inputs only. */
template <int stateColumns>
__attribute__ ((always_inline)) inline void blockOutputs (const Matrices& m, const Vector& s, const float* input,
                                                         const Vector& gains, Vector& y0, Vector& y1) noexcept
{
    constexpr int lanes = BlockStateSpace::lanes;
    Vector fromState, fromFirst, fromSecond;
    weightedState<stateColumns> (fromState, m.stateToOutput[0], s);
    weightedSamples (fromFirst, m.inputToOutput[0], input);
    y0 = (fromState + fromFirst) * gains;
    weightedState<stateColumns> (fromState, m.stateToOutput[1], s);
    weightedSamples (fromFirst, m.inputToOutput[1], input);
    weightedSamples (fromSecond, m.inputToOutput[1] + lanes, input + lanes);
    y1 = (fromState + (fromFirst + fromSecond)) * gains;
}

/** Both outputs of a block. */
__attribute__ ((always_inline)) inline void storeBlock (float* output, float* secondOutput, const Vector& y0,
                                                        const Vector& y1) noexcept
{
    constexpr int lanes = BlockStateSpace::lanes;
    std::memcpy (output, &y0, sizeof y0);
    std::memcpy (output + lanes, &y1, sizeof y1);
    std::memcpy (secondOutput, &y0, sizeof y0);
    std::memcpy (secondOutput + lanes, &y1, sizeof y1);
}

template <int stateColumns>
__attribute__ ((always_inline)) inline void runBlocksBody (const Matrices& m, Vector& state, const float* input, float gain,
                                                          float* output, float* secondOutput, int blocks) noexcept
{
    constexpr int lanes = BlockStateSpace::lanes;
    constexpr int step = BlockStateSpace::blockLength;
    Vector s = state;
    Vector gains;
    gainVector (gains, gain);
    for (int block = 0; block < blocks; ++block, input += step, output += step, secondOutput += step)
    {
        // The block's inputs are all read before its outputs are written: an output may be the
        // input.
        Vector y0, y1, fromState, fromFirst, fromSecond;
        blockOutputs<stateColumns> (m, s, input, gains, y0, y1);
        weightedState<stateColumns> (fromState, m.stateToState, s);
        weightedSamples (fromFirst, m.inputToState, input);
        weightedSamples (fromSecond, m.inputToState + lanes, input + lanes);
        s = fromState + (fromFirst + fromSecond);
        storeBlock (output, secondOutput, y0, y1);
    }
    state = s;
}

// The same loop for the baseline instruction set (two 4-wide operations for each 8-wide one)
// and, where the processor has them, for AVX2 with fused multiply-adds (half the instructions);
// each for states of up to four components and of up to eight.
template <int stateColumns>
void runBlocksBaseline (const Matrices& m, const BlockStateSpace::WideMatrices&, Vector& state, const float* input,
                        float gain, float* output, float* secondOutput, int blocks) noexcept
{
    runBlocksBody<stateColumns> (m, state, input, gain, output, secondOutput, blocks);
}

#if defined(__x86_64__) || defined(__i386__)
template <int stateColumns>
__attribute__ ((target ("avx2,fma"))) void runBlocksAvx2 (const Matrices& m, const BlockStateSpace::WideMatrices&,
                                                          Vector& state, const float* input, float gain,
                                                          float* output, float* secondOutput, int blocks) noexcept
{
    runBlocksBody<stateColumns> (m, state, input, gain, output, secondOutput, blocks);
}

/** Input 4g + c of a block spread over the lanes of quarter g. Constant indices, so GCC and Clang
    both build it and both make it one shuffle. */
template <int c>
__attribute__ ((always_inline)) inline void spreadOverQuarters (Vector& spread, const Vector& u) noexcept
{
    spread = __builtin_shufflevector (u, u, c, c, c, c, 4 + c, 4 + c, 4 + c, 4 + c);
}

template <int c>
__attribute__ ((always_inline)) inline void spreadOverQuarters (BlockStateSpace::WideVector& spread,
                                                               const BlockStateSpace::WideVector& u) noexcept
{
    spread = __builtin_shufflevector (u, u, c, c, c, c, 4 + c, 4 + c, 4 + c, 4 + c, 8 + c, 8 + c, 8 + c, 8 + c, 12 + c,
                                      12 + c, 12 + c, 12 + c);
}

/** AVX2 for a state of at most four components: as the eight-lane body, but the inputs' share
    of the next state takes eight products with the inputs spread per quarter (from the sixteen-
    lane layout's halves) and a sum of the two quarters, instead of sixteen broadcasts. */
__attribute__ ((target ("avx2,fma"))) void runBlocksAvx2Four (const Matrices& m, const BlockStateSpace::WideMatrices& wide,
                                                              Vector& state, const float* input, float gain,
                                                              float* output, float* secondOutput, int blocks) noexcept
{
    constexpr int lanes = BlockStateSpace::lanes;
    constexpr int step = BlockStateSpace::blockLength;

    Vector first[4], second[4]; // inputs 0-7 and 8-15, spread as the sixteen-lane matrices have them
    for (int c = 0; c < 4; ++c)
    {
        std::memcpy (&first[c], &wide.inputToState[c], sizeof (Vector));
        std::memcpy (&second[c], reinterpret_cast<const float*> (&wide.inputToState[c]) + lanes, sizeof (Vector));
    }

    Vector s = state;
    Vector gains;
    gainVector (gains, gain);
    for (int block = 0; block < blocks; ++block, input += step, output += step, secondOutput += step)
    {
        Vector y0, y1, fromState;
        blockOutputs<4> (m, s, input, gains, y0, y1);

        Vector u0, u1;
        std::memcpy (&u0, input, sizeof u0);
        std::memcpy (&u1, input + lanes, sizeof u1);
        Vector a0, a1, a2, a3, b0, b1, b2, b3;
        spreadOverQuarters<0> (a0, u0);
        spreadOverQuarters<1> (a1, u0);
        spreadOverQuarters<2> (a2, u0);
        spreadOverQuarters<3> (a3, u0);
        spreadOverQuarters<0> (b0, u1);
        spreadOverQuarters<1> (b1, u1);
        spreadOverQuarters<2> (b2, u1);
        spreadOverQuarters<3> (b3, u1);
        const Vector quarters = ((first[0] * a0 + first[1] * a1) + (first[2] * a2 + first[3] * a3))
                              + ((second[0] * b0 + second[1] * b1) + (second[2] * b2 + second[3] * b3));
        weightedState<4> (fromState, m.stateToState, s);
        const Vector swappedHalves = __builtin_shufflevector (quarters, quarters, 4, 5, 6, 7, 0, 1, 2, 3);
        s = fromState + (quarters + swappedHalves); // lanes 0-3 are the state
        storeBlock (output, secondOutput, y0, y1);
    }
    state = s;
}

/** Sixteen lanes: a block's outputs are one vector, and the matrices (25 vectors) fit in the 32
    registers, so a block costs 16 + 4 fused multiply-adds for its outputs, four for the inputs'
    share of the next state (the inputs spread four ways, the quarters then summed) and four
    more for the state's own share, where the eight-lane loop needs 52. */
__attribute__ ((target ("avx512f,avx2,fma"))) void runBlocksAvx512 (const Matrices&,
                                                                     const BlockStateSpace::WideMatrices& m,
                                                                     Vector& state, const float* input, float gain,
                                                                     float* output, float* secondOutput,
                                                                     int blocks) noexcept
{
    using Wide = BlockStateSpace::WideVector;
    using Quarter = BlockStateSpace::QuarterVector;
    constexpr int step = BlockStateSpace::blockLength;

    Quarter s;
    std::memcpy (&s, &state, sizeof s);
    for (int block = 0; block < blocks; ++block, input += step, output += step, secondOutput += step)
    {
        // All of the block's inputs are read before its outputs are written: an output may be
        // the input.
        Wide u;
        std::memcpy (&u, input, sizeof u);

        const Wide fromInput = ((m.inputToOutput[0] * input[0] + m.inputToOutput[1] * input[1])
                                + (m.inputToOutput[2] * input[2] + m.inputToOutput[3] * input[3]))
                             + ((m.inputToOutput[4] * input[4] + m.inputToOutput[5] * input[5])
                                + (m.inputToOutput[6] * input[6] + m.inputToOutput[7] * input[7]))
                             + (((m.inputToOutput[8] * input[8] + m.inputToOutput[9] * input[9])
                                 + (m.inputToOutput[10] * input[10] + m.inputToOutput[11] * input[11]))
                                + ((m.inputToOutput[12] * input[12] + m.inputToOutput[13] * input[13])
                                   + (m.inputToOutput[14] * input[14] + m.inputToOutput[15] * input[15])));
        const Wide fromState = (m.stateToOutput[0] * s[0] + m.stateToOutput[1] * s[1])
                             + (m.stateToOutput[2] * s[2] + m.stateToOutput[3] * s[3]);
        const Wide y = (fromState + fromInput) * gain;

        Wide spread0, spread1, spread2, spread3;
        spreadOverQuarters<0> (spread0, u);
        spreadOverQuarters<1> (spread1, u);
        spreadOverQuarters<2> (spread2, u);
        spreadOverQuarters<3> (spread3, u);
        const Wide spreadSum = (m.inputToState[0] * spread0 + m.inputToState[1] * spread1)
                             + (m.inputToState[2] * spread2 + m.inputToState[3] * spread3);
        const auto halves = __builtin_shufflevector (spreadSum, spreadSum, 0, 1, 2, 3, 4, 5, 6, 7)
                          + __builtin_shufflevector (spreadSum, spreadSum, 8, 9, 10, 11, 12, 13, 14, 15);
        const Quarter inputShare = __builtin_shufflevector (halves, halves, 0, 1, 2, 3)
                                 + __builtin_shufflevector (halves, halves, 4, 5, 6, 7);
        s = ((m.stateToState[0] * s[0] + m.stateToState[1] * s[1]) + (m.stateToState[2] * s[2] + m.stateToState[3] * s[3]))
          + inputShare;

        std::memcpy (output, &y, sizeof y);
        std::memcpy (secondOutput, &y, sizeof y);
    }
    std::memcpy (&state, &s, sizeof s);
}
#endif

BlockStateSpace::BlockRunner chooseRunner (int order, BlockStateSpace::InstructionSet widest,
                                           BlockStateSpace::InstructionSet& chosen) noexcept
{
    using Set = BlockStateSpace::InstructionSet;
    const auto allowed = [&] (Set set) { return widest >= set && BlockStateSpace::processorSupports (set); };
#if defined(__x86_64__) || defined(__i386__)
    if (order <= 4 && allowed (Set::avx512))
    {
        chosen = Set::avx512;
        return runBlocksAvx512;
    }
    if (allowed (Set::avx2))
    {
        chosen = Set::avx2;
        return order <= 4 ? runBlocksAvx2Four : runBlocksAvx2<8>;
    }
#endif
    chosen = Set::baseline;
    return order <= 4 ? runBlocksBaseline<4> : runBlocksBaseline<8>;
}
} // namespace

void BlockStateSpace::process (const float* input, int count, float gain, float* output, float* secondOutput) noexcept
{
    if (runner == nullptr)
    {
        for (int i = 0; i < count; ++i)
            output[i] = secondOutput[i] = input[i] * gain;
        return;
    }

    const int whole = count / blockLength;
    if (whole > 0)
        runner (blocks, wideBlocks, state, input, gain, output, secondOutput, whole);

    for (int i = whole * blockLength; i < count; ++i)
    {
        const float u = input[i];
        float y = stepD * u;
        float next[maxOrder];
        for (int r = 0; r < order; ++r)
        {
            y += stepC[r] * state[r];
            float sum = stepB[r] * u;
            for (int k = 0; k < order; ++k)
                sum += stepA[r][k] * state[k];
            next[r] = sum;
        }
        for (int r = 0; r < order; ++r)
            state[r] = next[r];
        output[i] = secondOutput[i] = y * gain;
    }
}
