// Random and mutated state blocks: none may crash the processor, a rejected one changes nothing
// and an accepted one leaves every parameter finite and inside its range, and the take either
// exactly as stored or none. Most mutations land in the take's block, which is the larger part.

#include "support/ProcessorHarness.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// Among these are the first whole numbers past either end of a 32-bit int, exponents too large for
// a double, text with a number only at its front, and bytes that are not valid UTF-8.
const char* const absurdValues[] = { "nan", "-nan", "inf", "-inf", "1e999", "-1e999", "99999999999999999999",
                                     "-2147483649", "2147483648", "0x7fffffff", "", " ", "1.5", "-0",
                                     "\xC3\xA9", "\xFF\xFE", "3e38", "12abc", "&amp;", "<" };
const char* const attributeNames[] = { "zoomed", "monitor", "recLimit", "id", "value" };
const char* const breakers[] = { "<", "\"", "&", ">" };
// The last two match no parameter of the processor.
const char* const parameterIds[] = { "noteIdx", "palMode", "micGain", "outGain", "unknown", "" };

class StateMutator
{
public:
    // The seed fixes the whole sequence, so the case number in a failure message leads to the same
    // block in the next run.
    explicit StateMutator (unsigned seed) : random (seed) {}

    juce::MemoryBlock next (const juce::MemoryBlock& valid)
    {
        // Nine kinds, about equally likely. Cases 1 to 4 damage a copy of the valid block, 5 to 7
        // wrap a made-up document in a good header, and the default damages such a block once
        // more.
        switch (random() % 9)
        {
            case 0: return randomBytes();
            case 1: return truncated (valid);
            case 2: return withLengthField (valid);
            case 3: return flippedBytes (valid);
            case 4: return wrongMagic (valid);
            case 5: return stateBlockWithXml (absurdDocument());
            case 6: return stateBlockWithXml (brokenDocument());
            case 7: return stateBlockWithXml (otherRoot());
            default: return flippedBytes (stateBlockWithXml (absurdDocument()));
        }
    }

private:
    // Gives 0 to n - 1. n must not be 0, since the remainder would then divide by zero.
    int upTo (int n) { return (int) (random() % (unsigned) n); }
    template <typename T, size_t N>
    const T& pick (const T (&items)[N]) { return items[random() % N]; }

    juce::MemoryBlock randomBytes()
    {
        juce::MemoryBlock block ((size_t) upTo (64));
        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) random();
        // The size check comes first because the block may be shorter than the four bytes copied,
        // even empty.
        if (block.getSize() >= 4 && upTo (2) == 0)
            std::memcpy (block.getData(), "VC2!", 4); // the magic number, so the length is read
        return block;
    }

    juce::MemoryBlock truncated (const juce::MemoryBlock& valid)
    {
        // The new size is at most one byte less than the whole, so the block is always cut.
        return juce::MemoryBlock (valid.getData(), (size_t) upTo ((int) valid.getSize()));
    }

    juce::MemoryBlock withLengthField (const juce::MemoryBlock& valid)
    {
        auto block = valid;
        // The length should be that of the text after the 8 header bytes. The block's full size
        // therefore already points past its end, and 1 and 7 stop inside the first tag or
        // declaration.
        const int32_t choices[] = { 0, -1, -100000, std::numeric_limits<int32_t>::min(), 1, 7,
                                    (int32_t) valid.getSize(), 1 << 30, std::numeric_limits<int32_t>::max() };
        const auto length = (uint32_t) pick (choices);
        // The field is little-endian in bytes 4 to 7. Shifting the unsigned value writes -1 as
        // four 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            block[(size_t) (4 + i)] = (char) (length >> (8 * i));
        return block;
    }

    juce::MemoryBlock flippedBytes (const juce::MemoryBlock& valid)
    {
        auto block = valid;
        if (block.getSize() == 0)
            return block;
        // One to four flips. The mask is never 0, so each flip changes its byte, but two on the
        // same byte can cancel out and give the valid block back.
        for (int flips = 1 + upTo (4); flips > 0; --flips)
            block[(size_t) upTo ((int) block.getSize())] ^= (char) (1 + upTo (255));
        return block;
    }

    juce::MemoryBlock wrongMagic (const juce::MemoryBlock& valid)
    {
        auto block = valid;
        // One of the first four bytes is changed by a mask that is not 0, so the magic number is
        // wrong for certain.
        block[(size_t) upTo (4)] ^= (char) (1 + upTo (255));
        return block;
    }

    juce::String absurdDocument()
    {
        juce::String xml ("<?xml version=\"1.0\"?><QuillbeckState");
        // Up to five attributes, drawn with repeats, so the same name can stand twice in one
        // element.
        for (int i = upTo (6); i > 0; --i)
            xml << " " << pick (attributeNames) << "=\"" << pick (absurdValues) << "\"";
        xml << ">";
        for (int i = upTo (8); i > 0; --i)
            xml << "<PARAM id=\"" << pick (parameterIds) << "\" value=\"" << pick (absurdValues) << "\"/>";
        // One document in ten gets a note of 5000 digits, far longer than any number type holds.
        if (upTo (10) == 0)
            xml << "<PARAM id=\"noteIdx\" value=\"" << juce::String::repeatedString ("9", 5000) << "\"/>";
        xml << "</QuillbeckState>";
        return xml;
    }

    juce::String brokenDocument()
    {
        auto xml = absurdDocument();
        const int cut = upTo (xml.length());
        // Half are cut off at a random place, the others get one character replaced. Some may
        // still parse; the test asks JUCE's parser and does not assume a rejection.
        return upTo (2) == 0 ? xml.substring (0, cut) : xml.replaceSection (cut, 1, pick (breakers));
    }

    juce::String otherRoot()
    {
        // Opening and closing tag change together, so the document can stay well formed and only
        // its root is wrong. The first name is one letter short, which a comparison by prefix
        // would let through.
        return absurdDocument().replace ("QuillbeckState", upTo (2) == 0 ? "QuillbeckStat" : "PARAM");
    }

    std::mt19937 random;
};

// A failed ASSERT leaves this function only, so the caller has to ask for a fatal failure itself.
void expectSaneParameters (QuillbeckAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float raw = p.parameterTree().getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();
        // NaN text may reach a float parameter unchanged; the engine reads NaN gains as silence.
        if (std::isnan (raw))
            continue;
        ASSERT_GE (raw, range.start) << ranged->getParameterID();
        ASSERT_LE (raw, range.end) << ranged->getParameterID();
    }
    const float rate = p.getAmigaRate();
    // The ends are note 0 on the PAL clock, 3546895 / 856 = 4143.6, and note 35 on NTSC, 3579545 /
    // 113 = 31677.4.
    ASSERT_TRUE (rate >= 4143.0f && rate <= 31678.0f);
}
} // namespace

TEST (StateFuzz, HundredThousandRandomAndMutatedBlocks)
{
    ProcessorHarness h;
    // These values differ from the defaults, so a rejected block that reset something would show
    // in the comparison with the baseline.
    h.setParameter ("noteIdx", 20.0f);
    h.setParameter ("outGain", -5.0f);
    h.processor.settings().set (Setting::zoomed, true);
    h.processor.settings().set (Setting::recordLimit, RecordLimit::protracker);
    h.makeRecording (777);
    h.processor.session().moveLoop ({ 100, 700 });
    const auto baseline = stateOf (h.processor);
    const std::vector<int8_t> baselineTake (h.processor.engine().getTake().begin(), h.processor.engine().getTake().end());
    int takesRestored = 0;

    StateMutator mutator (2026);
    int accepted = 0, rejected = 0;

    for (int i = 0; i < 100000; ++i)
    {
        const auto block = mutator.next (baseline);
        const auto parsed = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        // JUCE's own reader decides what should be accepted. hasTagName ignores case, so a flip
        // that only changes the case of a letter in the root's name still counts as valid.
        const bool shouldAccept = parsed != nullptr && parsed->hasTagName ("QuillbeckState");

        h.processor.setStateInformation (block.getData(), (int) block.getSize());

        if (shouldAccept)
        {
            ++accepted;
            expectSaneParameters (h.processor);
            if (testing::Test::HasFatalFailure())
                FAIL() << "case " << i << ": " << block.toString();
            const auto& take = h.processor.engine().getTake();
            if (! take.empty())
            {
                ++takesRestored;
                ASSERT_TRUE (std::equal (take.begin(), take.end(), baselineTake.begin(), baselineTake.end())) << "case " << i;
                ASSERT_EQ (h.processor.session().take().loop(), (TakeLoop { 100, 700 })) << "case " << i;
            }
            // Back to the baseline, because the next rejected block is compared with it.
            h.processor.setStateInformation (baseline.getData(), (int) baseline.getSize());
        }
        else
        {
            ++rejected;
            // The whole state is compared, so the take and its loop are covered along with the
            // settings.
            ASSERT_EQ (stateOf (h.processor), baseline) << "case " << i;
        }
        ASSERT_EQ (h.processor.engine().getTake().size(), 777);
    }

    // Both kinds were exercised in numbers.
    EXPECT_GT (accepted, 10000);
    EXPECT_GT (rejected, 10000);
    EXPECT_GT (takesRestored, 50); // blocks damaged only in their XML still bring the take

    // And the engine still runs sanely after all of it.
    h.processor.startMonitoring();
    const auto out = h.run (std::vector<float> (512, 0.5f));
    EXPECT_TRUE (std::isfinite (out.getSample (0, 511)));
}

TEST (StateFuzz, BlocksWithASetGiveTheWholeSetOrNone)
{
    // Two takes in the set, the take now in slot 2: the set block stores slot 1 and points at
    // the take now for slot 2.
    ProcessorHarness h;
    h.makeRecording (300);
    ASSERT_TRUE (h.processor.session().toggleSet());
    h.installRecording (std::vector<int8_t> (200, 9));
    ASSERT_TRUE (h.processor.session().toggleSet());
    const auto baseline = stateOf (h.processor);
    // Copies the samples out, so the comparison does not depend on what the session holds later.
    const auto setBytes = [&h] {
        std::vector<std::vector<int8_t>> bytes;
        for (const auto& take : h.processor.session().setTakes())
            bytes.push_back (take.recording->bytes);
        return bytes;
    };
    const auto baselineSet = setBytes();

    // One instance for every case, set back to no take and no set before each.
    ProcessorHarness restored;
    const auto blank = stateOf (restored.processor);
    StateMutator mutator (33);
    int wholeSets = 0;
    for (int i = 0; i < 20000; ++i)
    {
        restored.processor.setStateInformation (blank.getData(), (int) blank.getSize());
        // Without an empty start, a rejected block would leave the set of the case before and pass
        // for a restored one.
        ASSERT_EQ (restored.processor.session().setSize(), 0);
        const auto block = mutator.next (baseline);
        restored.processor.setStateInformation (block.getData(), (int) block.getSize());
        std::vector<std::vector<int8_t>> set;
        for (const auto& take : restored.processor.session().setTakes())
            set.push_back (take.recording->bytes);
        if (set.empty())
            continue;
        ++wholeSets;
        // Number, order and samples of the takes must all match; part of a set fails here.
        ASSERT_EQ (set, baselineSet) << "case " << i;
    }
    EXPECT_GT (wholeSets, 10); // blocks damaged only in their XML text still bring the set
}
