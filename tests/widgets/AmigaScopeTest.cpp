/*
 * Checks the scope pixel by pixel: values are written straight into the engine's ring and peak
 * level, the component is painted into an image, and the result is compared with a picture drawn
 * by the reference helpers. The fixture owns the processor, the feed built on its engine and the
 * scope built on the feed. A test sets ring and peak first, then renders, and only then looks at
 * scopeImage, because painting is what brings that picture up to date.
 */
#include "plugin/QuillbeckAudioProcessor.h"
#include "support/EngineProbe.h"
#include "support/DisplayReference.h"
#include "editor/EngineViews.h"
#include "widgets/AmigaScope.h"

#include <cmath>

namespace
{
class ScopeFixture : public testing::Test
{
protected:
    // Each member is built from the one before it, so their order has to stay.
    QuillbeckAudioProcessor processor;
    EngineScopeFeed feed { processor.engine() };
    AmigaScope scope { feed };

    void SetUp() override { scope.setSize (500, 70); }

    /** Makes the scope's snapshot (the 2048 newest ring values, oldest first) equal to values. */
    void showSnapshot (const std::vector<float>& values, int writePos = 0)
    {
        // The ring has 4096 places, and the oldest of the newest 2048 values lies 2048 places
        // after the write position. With writePos 1234, values[0] goes to place 3282 and
        // values[2047] to 1233, wrapping round on the way. values must hold at least 2048 entries.
        inspect (processor).setScopeWritePosition (writePos);
        for (int i = 0; i < AmigaScope::snapshotSize; ++i)
            inspect (processor).setScopeValue ((size_t) ((writePos + 2048 + i) & 4095), values[(size_t) i]);
    }

    static std::vector<float> steps (std::initializer_list<std::pair<int, float>> fromIndexValue)
    {
        std::vector<float> values (2048, 0.0f);
        // Each pair fills from its index to the end and later pairs overwrite it, so they must
        // come in rising order: { 0, 0.5 }, { 1, 0 } leaves 0.5 at index 0 alone.
        for (const auto& [from, value] : fromIndexValue)
            std::fill (values.begin() + from, values.end(), value);
        return values;
    }

    /** The whole component: the picture, then the two black meter strips without bars. */
    static juce::Image withEmptyMeters (juce::Image picture)
    {
        // Copies of a juce::Image share their pixels, so this paints into the caller's image as
        // well. Pass a picture made for the call.
        juce::Graphics g (picture);
        g.setColour (juce::Colours::black);
        g.fillRect (0, 0, 8, 70);
        g.fillRect (492, 0, 8, 70);
        return picture;
    }
};

juce::Image screenWithFlatTrace (int y, bool glow)
{
    auto image = referenceScreen (500, 70, scopeGridXs, scopeGridYs);
    referenceFlatTrace (image, 0, 499, y, glow);
    return image;
}
} // namespace

TEST_F (ScopeFixture, SilenceDrawsTheFlatLineWithoutGlowOrBars)
{
    showSnapshot (std::vector<float> (2048, 0.0f));
    inspect (processor).setPeakLevel (0.0f);
    const auto picture = renderComponent (scope);
    EXPECT_TRUE (imagesEqual (scope.scopeImage, screenWithFlatTrace (35, false)));
    EXPECT_TRUE (imagesEqual (picture, withEmptyMeters (screenWithFlatTrace (35, false))));
}

struct FlatCase
{
    const char* label;
    std::vector<std::pair<int, float>> steps;
    int expectedRow;
};

TEST_F (ScopeFixture, TriggerWindowAndLevels)
{
    // Row 35 is the middle; +1.0 lies 33 rows above it and -1.0 32 below. A crossing at index 10
    // starts the window there, so the -0.2 before it is not seen. Near zero, the step from -0.002
    // to 0.003 is 0.005 and not enough, while 0.0051 triggers.
    const FlatCase cases[] = {
        { "constant -0.5, free-running: row 51 with glow", { { 0, -0.5f } }, 51 },
        { "held +1.0 is row 2", { { 0, 1.0f } }, 2 },
        { "held -1.0 is row 67", { { 0, -1.0f } }, 67 },
        { "crossing -0.2 to 0.1 at index 10 triggers: window starts at 0.1", { { 0, -0.2f }, { 10, 0.1f } }, 31 },
        { "a crossing step of 0.005 or less is ignored: free-running near zero", { { 0, -0.002f }, { 100, 0.003f } }, 35 },
        { "a crossing step just above 0.005 triggers", { { 0, -0.002f }, { 100, 0.0031f } }, 34 },
        { "a crossing first found at index 1024 or later is not used", { { 0, -0.5f }, { 1100, 0.5f } }, 51 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        std::vector<float> values (2048, 0.0f);
        for (const auto& [from, value] : c.steps)
            std::fill (values.begin() + from, values.end(), value);
        showSnapshot (values, 1234);
        renderComponent (scope);
        // Row 35 stands for the near-zero picture, which has no glow; the other rows expect it.
        const bool flatPath = c.expectedRow == 35;
        EXPECT_TRUE (imagesEqual (scope.scopeImage, screenWithFlatTrace (c.expectedRow, ! flatPath)));
    }
}

TEST_F (ScopeFixture, WindowValue512LandsInColumn249)
{
    auto values = steps ({ { 0, 0.5f }, { 1, 0.0f } });
    // The window has to start at index 0: the rise from -1.0 to exactly 0 at index 513 must not
    // trigger, or the spike would be left out. Value 512 in column 249 of 500 means that about
    // 1024 values span the picture.
    values[512] = -1.0f;
    showSnapshot (values);
    renderComponent (scope);

    const auto green = 0xFF00FF77u;
    EXPECT_EQ (argbAt (scope.scopeImage, 249, 67), green);
    for (int x : { 247, 251 })
        for (int y = 40; y < 70; ++y)
            EXPECT_NE (argbAt (scope.scopeImage, x, y), green) << x << ", " << y;
}

TEST_F (ScopeFixture, APeriodicSignalStandsStill)
{
    std::vector<float> ring (4096);
    const auto draw = [&] (int newest) {
        // The same 100-sample period, written up to a different position each time.
        for (int i = 0; i < 4096; ++i)
            inspect (processor).setScopeValue ((size_t) i, 0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * ((i - newest) % 100) / 100.0));
        inspect (processor).setScopeWritePosition (newest);
        renderComponent (scope);
        // The copy is needed because images share pixels, and the next render may paint into the
        // same picture.
        return scope.scopeImage.createCopy();
    };
    const auto first = draw (100);
    EXPECT_TRUE (imagesEqual (draw (137), first));
    // For 100 and 137 the snapshot begins 48 samples into the period, for 4000 it begins 52 in.
    // Only a window placed by the crossing gives the same picture for all three.
    EXPECT_TRUE (imagesEqual (draw (4000), first));
    EXPECT_FALSE (imagesEqual (first, screenWithFlatTrace (35, false)));
}

TEST_F (ScopeFixture, MetersAtHalfLevel)
{
    showSnapshot (std::vector<float> (2048, 0.0f));
    inspect (processor).setPeakLevel (0.5f);
    const auto picture = renderComponent (scope);

    auto expected = withEmptyMeters (screenWithFlatTrace (35, false));
    {
        juce::Graphics g (expected);
        // The gradient spans the bar and not the whole strip. It starts at the bar's top, row 35,
        // and 0.4 of its 35 rows further down amber falls on row 49, which is checked below.
        juce::ColourGradient gradient (juce::Colour (0xFFFF2200), 0.0f, 35.0f, juce::Colour (0xFF00FF77), 0.0f, 70.0f, false);
        gradient.addColour (0.4, juce::Colour (0xFFFFAA00));
        g.setGradientFill (gradient);
        g.fillRect (2, 35, 5, 35);
        g.fillRect (493, 35, 5, 35);
    }
    EXPECT_TRUE (imagesEqual (picture, expected));

    // Red-orange at the top of the bar, amber about 40 % down, green at the bottom.
    EXPECT_GT (picture.getPixelAt (3, 35).getRed(), 0xF0);
    EXPECT_LT (picture.getPixelAt (3, 35).getGreen(), 0x40);
    EXPECT_GT (picture.getPixelAt (3, 49).getGreen(), 0x90);
    EXPECT_GT (picture.getPixelAt (3, 49).getRed(), 0xF0);
    EXPECT_LT (picture.getPixelAt (3, 69).getRed(), 0x10);
    EXPECT_EQ (argbAt (picture, 3, 34), 0xFF000000u);
    EXPECT_EQ (argbAt (picture, 1, 60), 0xFF000000u);
}

TEST_F (ScopeFixture, ResizingRecreatesThePictureAndTinySizesDoNotHang)
{
    showSnapshot (steps ({ { 0, -0.5f } }));
    renderComponent (scope);
    EXPECT_EQ (scope.scopeImage.getWidth(), 500);

    // Widths 7, 1 and 9 are less than the two 8-pixel meter strips together, so no room is left
    // between them.
    for (auto size : { juce::Point<int> (300, 40), juce::Point<int> (7, 3), juce::Point<int> (1, 1), juce::Point<int> (9, 2) })
    {
        scope.setSize (size.x, size.y);
        renderComponent (scope);
        EXPECT_EQ (scope.scopeImage.getWidth(), size.x);
        EXPECT_EQ (scope.scopeImage.getHeight(), size.y);
    }
}

TEST_F (ScopeFixture, DoubleSizeDoublesEveryPixelOfThePicture)
{
    std::vector<float> values (2048);
    for (int i = 0; i < 2048; ++i)
        values[(size_t) i] = 0.9f * (float) std::sin (i * 0.05);
    showSnapshot (values);
    inspect (processor).setPeakLevel (0.7f);
    const auto single = renderComponent (scope, 1);
    const auto doubled = renderComponent (scope, 2);

    // The trace picture between the meters doubles exactly. The meter bars are gradient fills on
    // the screen itself, which the renderer computes at device resolution, so at 2x they are
    // finer, not blocky; their strips and bar edges still double exactly.
    EXPECT_TRUE (isDoubledExactly (single.getClippedImage ({ 8, 0, 484, 70 }), doubled.getClippedImage ({ 16, 0, 968, 140 })));
    for (int y = 0; y < 140; ++y)
        for (int x : { 0, 1, 2, 3, 14, 15, 984, 985, 998, 999 })
            EXPECT_EQ (argbAt (doubled, x, y) == 0xFF000000u, argbAt (single, x / 2, y / 2) == 0xFF000000u) << x << ", " << y;
}
