// The block state-space filter against the plain recursion of its sections, sample by sample,
// however the signal is cut into calls, with each instruction set this processor has.

#include "dsp/BlockStateSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
/** The sections one after the other, each as its difference equation, in double. */
std::vector<double> referenceOutput (const std::vector<MatchedFilterDesign::Coefficients>& sections,
                                     const std::vector<float>& input)
{
    std::vector<double> signal (input.begin(), input.end());
    // Each section overwrites the signal with its output, which the next one then takes as its
    // input. The delays start at zero for every section.
    for (const auto& k : sections)
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& v : signal)
        {
            // The feedback terms are subtracted, so a1 and a2 carry the signs of a denominator 1 +
            // a1/z + a2/z^2.
            const double y = k.b0 * v + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
            // The older value is moved before the newer one replaces it, and v is still the input
            // here. Storing y in v first would put the output into x1.
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    return signal;
}
} // namespace

using Set = BlockStateSpace::InstructionSet;

/** One run per form of the filter's loop; a form this processor cannot run is reported skipped. */
class BlockStateSpaceForms : public testing::TestWithParam<Set>
{
};

TEST_P (BlockStateSpaceForms, EqualsItsSectionsInSeriesForAnyCutOfTheSignal)
{
    const auto set = GetParam();
    // Support is asked before any filter is designed, because running instructions the processor
    // lacks would end the whole test program.
    if (! BlockStateSpace::processorSupports (set))
        GTEST_SKIP() << "this processor cannot run instruction set " << (int) set;

    using namespace MatchedFilterDesign;
    const double fs = 48000.0;
    // The chains run from a single high-pass to four two-pole sections, the most of that kind a
    // System accepts. The resonant ones ring longest, so an error in carrying state between calls
    // shows most there.
    const std::vector<std::vector<Coefficients>> chains {
        { onePoleLowPass (4420.97, fs), twoPoleLowPass (3090.53, 0.6602, fs), onePoleHighPass (5.128, fs) }, // order 5
        { onePoleLowPassWithOneZero (4420.97, fs),
          twoPoleLowPassAfter (onePoleLowPassWithOneZero (4420.97, fs), 4420.97, 3090.53, 0.6602, fs),
          onePoleHighPass (5.128, fs) },                                                                   // order 4
        { twoPoleLowPass (1000.0, 4.0, fs), twoPoleLowPass (8000.0, 0.5, fs) },                             // order 4, resonant
        { twoPoleLowPass (3090.53, 0.6602, fs), onePoleHighPass (5.319, fs) },                             // order 3
        { onePoleLowPass (4420.97, fs), onePoleHighPass (5.128, fs) },                                     // order 2
        { onePoleHighPass (5.319, fs) },                                                                   // order 1
        { twoPoleLowPass (1000.0, 4.0, fs), twoPoleLowPass (5000.0, 2.0, fs), twoPoleLowPass (300.0, 0.7, fs),
          twoPoleLowPass (8000.0, 0.5, fs) },                                                              // order 8, resonant
    };

    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> input (20000);
    for (auto& x : input)
        x = noise (random);
    input[5000] = 1.0f; // and an impulse after silence
    // The end of the range is exclusive, so samples 4000 to 4999 become zero and the 1.0 at 5000
    // survives. The silence also shows how the filter's response to the noise dies away.
    std::fill (input.begin() + 4000, input.begin() + 5000, 0.0f);

    for (const auto& sections : chains)
    {
        BlockStateSpace::System system;
        for (const auto& k : sections)
            ASSERT_TRUE (system.append (k));
        BlockStateSpace filter;
        // The set passed in is a request, and the filter may settle on a narrower one. In the
        // avx512 run the last chain, of order 8, is expected to report avx2.
        filter.design (system, set);
        // The sixteen-lane loop takes states of up to four components; larger ones fall back.
        EXPECT_EQ (filter.instructionSet(), set == Set::avx512 && system.order > 4 ? Set::avx2 : set);
        // The reference is computed once per chain, because the way the signal is cut must not
        // change the result.
        const auto expected = referenceOutput (sections, input);

        // 1 and 7 are shorter than sixteen lanes, 16 and 32 fill them exactly, and 100 leaves 4
        // samples over. State must carry across all these boundaries.
        for (const int chunk : { 1, 7, 16, 32, 100, 4096 })
        {
            // Without the reset, the end of the previous chunk size's run would ring into this
            // one. The design is kept.
            filter.reset();
            auto output = input;
            // The filter works in place on a copy of the input. The last call takes what is left:
            // chunks of 7 end with a single sample.
            for (size_t at = 0; at < output.size(); at += (size_t) chunk)
                filter.process (output.data() + at, (int) std::min ((size_t) chunk, output.size() - at));

            double worst = 0.0, peak = 0.0;
            for (size_t i = 0; i < output.size(); ++i)
            {
                worst = std::max (worst, std::abs ((double) output[i] - expected[i]));
                peak = std::max (peak, std::abs (expected[i]));
            }
            // The limit is relative to the reference's peak, 80 dB below it, so chains with
            // different gains are judged alike. It leaves room for rounding, as the samples are
            // float and the reference is double.
            EXPECT_LT (worst, 1.0e-4 * peak) << "order " << system.order << ", chunks of " << chunk
                                             << ", instruction set " << (int) set;
        }
    }
}

// The generator returns plain words because test names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (InstructionSets, BlockStateSpaceForms, testing::Values (Set::baseline, Set::avx2, Set::avx512),
                          [] (const testing::TestParamInfo<Set>& caseInfo) {
                              switch (caseInfo.param)
                              {
                                  case Set::avx2: return std::string ("avx2");
                                  case Set::avx512: return std::string ("avx512");
                                  default: return std::string ("baseline");
                              }
                          });

TEST (BlockStateSpace, TooManySectionsAreRefusedAndAnUndesignedFilterPassesTheSignal)
{
    BlockStateSpace::System system;
    const auto section = MatchedFilterDesign::twoPoleLowPass (1000.0, 0.7, 48000.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (system.append (section));
    // Four sections of two states each fill the System's eight. The fifth is refused by the return
    // value alone, and the order checked next shows that the refusal added nothing.
    EXPECT_FALSE (system.append (section));
    EXPECT_EQ (system.order, 8);

    BlockStateSpace untouched;
    std::vector<float> samples { 0.5f, -0.25f, 1.0f };
    untouched.process (samples.data(), 3);
    // The comparison is exact: without a design, the samples must come back unchanged and not
    // merely close.
    EXPECT_EQ (samples, (std::vector<float> { 0.5f, -0.25f, 1.0f }));
}
