#include "plugin/QuillbeckAudioProcessor.h"
#include "support/DisplayReference.h"
#include "support/ProcessorHarness.h"
#include "editor/EngineViews.h"
#include "widgets/WaveformPlayer.h"

namespace
{
const std::vector<int> waveGridXs { 0, 62, 124, 186, 248, 310, 372, 434, 496 }; // w = 498
const std::vector<int> waveGridYs { 0, 10, 20, 30 };                            // h = 40 (40 is outside)

class WaveformFixture : public testing::Test
{
protected:
    ProcessorHarness h;
    EngineTakeView takeView { h.processor.engine(), h.processor.session().take() };
    WaveformPlayer view { takeView };

    void SetUp() override { view.setSize (498, 40); }

    void record (const std::vector<int8_t>& bytes)
    {
        h.installRecording (bytes);
        view.loadOverview();
    }

    /** Screen with a flat waveform in one row, across the columns the walk reaches (0 to w - 1). */
    static juce::Image flatWave (int row)
    {
        auto image = referenceScreen (498, 40, waveGridXs, waveGridYs);
        referenceFlatTrace (image, 0, 497, row, true);
        return image;
    }

    static void addMarker (juce::Image& image, int mx)
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0x88000000));
        g.fillRect (0, 0, mx, 40);
        g.setColour (juce::Colour (0xFFFFDD00));
        g.fillRect (mx, 0, 1, 40);
        g.fillRect (mx, 0, 3, 6);
    }

    int rowInColumn (int x) const
    {
        for (int y = 0; y < 40; ++y)
            if (argbAt (view.waveImage, x, y) == 0xFF00FF77u)
                return y;
        return -1;
    }
};
} // namespace

TEST_F (WaveformFixture, BeforeTheFirstOverviewOnlyTheScreen)
{
    EXPECT_TRUE (view.overview.empty());
    EXPECT_TRUE (imagesEqual (renderComponent (view), referenceScreen (498, 40, waveGridXs, waveGridYs)));
}

TEST_F (WaveformFixture, OverviewIsAPlainDecimation)
{
    std::vector<int8_t> shortTake (100);
    for (int i = 0; i < 100; ++i)
        shortTake[(size_t) i] = (int8_t) (i - 50);
    record (shortTake);
    ASSERT_EQ (view.overview.size(), 500u);
    for (int k = 0; k < 500; ++k)
        ASSERT_EQ (view.overview[(size_t) k], (float) shortTake[(size_t) std::min (k, 99)] / 127.0f) << k;

    std::vector<int8_t> longTake (2000);
    for (int i = 0; i < 2000; ++i)
        longTake[(size_t) i] = (int8_t) ((i * 7) % 255 - 127);
    record (longTake);
    for (int k = 0; k < 500; ++k)
        ASSERT_EQ (view.overview[(size_t) k], (float) longTake[(size_t) (4 * k)] / 127.0f) << k;

    // 999 samples: step 1, the first 500 are shown.
    record (std::vector<int8_t> (999, 5));
    EXPECT_EQ (view.overview[499], 5.0f / 127.0f);

    // An empty take keeps the previous overview (the editor hides the view then).
    h.processor.clearRecording();
    view.loadOverview();
    EXPECT_EQ (view.overview[0], 5.0f / 127.0f);
}

TEST_F (WaveformFixture, LevelsMapToRows)
{
    struct Case { int8_t level; int row; };
    for (const auto& c : { Case { 127, 0 }, Case { 0, 20 }, Case { -128, 39 } })
    {
        SCOPED_TRACE ((int) c.level);
        record (std::vector<int8_t> (1000, c.level));
        EXPECT_TRUE (imagesEqual (renderComponent (view), flatWave (c.row)));
    }
}

TEST_F (WaveformFixture, AShortTakeFillsTheFirstColumnsThenStaysAtItsLastSample)
{
    std::vector<int8_t> take (100, 127);
    take.back() = 0;
    record (take);
    renderComponent (view);
    // Column x shows overview entry trunc (x / 498 * 500).
    EXPECT_EQ (rowInColumn (10), 0);
    EXPECT_EQ (rowInColumn (97), 0);
    EXPECT_EQ (rowInColumn (200), 20);
    EXPECT_EQ (rowInColumn (497), 20);
}

TEST_F (WaveformFixture, StartMarkerAndShade)
{
    record (std::vector<int8_t> (10000, 0));

    h.processor.session().moveStartPoint (0);
    EXPECT_TRUE (imagesEqual (renderComponent (view), flatWave (20)));

    h.processor.session().moveStartPoint (2500);
    auto expected = flatWave (20);
    addMarker (expected, 124);
    EXPECT_TRUE (imagesEqual (renderComponent (view), expected));
}

TEST_F (WaveformFixture, ZoomFollowsTheStartPoint)
{
    std::vector<int8_t> ramp (10000);
    for (int i = 0; i < 10000; ++i)
        ramp[(size_t) i] = (int8_t) (i * 254 / 9999 - 127);
    record (ramp);
    view.zoom = 4.0f;

    struct Case { const char* label; int startPoint; int markerX; float viewStart; };
    const Case cases[] = {
        { "half: view starts at 0.475", 5000, 49, 0.475f },
        { "95 %: the view stops at the end, 0.75", 9500, 398, 0.75f },
        { "near the start: the view stays at 0", 100, 19, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        h.processor.session().moveStartPoint (c.startPoint);
        renderComponent (view);

        for (int y = 6; y < 40; ++y)
            ASSERT_EQ (argbAt (view.waveImage, c.markerX, y), 0xFFFFDD00u) << y;
        EXPECT_EQ (argbAt (view.waveImage, c.markerX + 2, 5), 0xFFFFDD00u);
        EXPECT_NE (argbAt (view.waveImage, c.markerX + 1, 20), 0xFFFFDD00u);

        // Right of the marker the view shows the overview from viewStart on, a quarter of it.
        const int x = c.markerX + 3;
        const auto index = (int) (((float) x / 498.0f * 0.25f + c.viewStart) * 500.0f);
        const float level = view.overview[(size_t) index];
        EXPECT_EQ (rowInColumn (x), std::clamp ((int) ((1.0f - (level + 1.0f) * 0.5f) * 40.0f), 0, 39));
    }
}

TEST_F (WaveformFixture, AtZoom16EachOverviewValueSpansAboutSixteenColumns)
{
    // Every overview entry (one every 20 samples) alternates between two levels.
    std::vector<int8_t> take (10000);
    for (int i = 0; i < 10000; ++i)
        take[(size_t) i] = (i / 20) % 2 == 0 ? 100 : -100;
    record (take);
    view.zoom = 16.0f;
    renderComponent (view);

    // 500 / 16 = 31.25 entries across the width: about 31 plateaus of 15 or 16 columns, joined
    // by the one-column risers of the line.
    int plateaus = 0, run = 1;
    for (int x = 1; x < 498; ++x)
    {
        if (rowInColumn (x) == rowInColumn (x - 1))
            ++run;
        else
        {
            plateaus += run >= 12 ? 1 : 0;
            EXPECT_LE (run, 17) << x;
            run = 1;
        }
    }
    EXPECT_GE (plateaus, 29);
    EXPECT_LE (plateaus, 32);
}

TEST_F (WaveformFixture, DoubleSizeDoublesEveryPixel)
{
    std::vector<int8_t> take (3000);
    for (int i = 0; i < 3000; ++i)
        take[(size_t) i] = (int8_t) (100.0 * std::sin (i * 0.01));
    record (take);
    h.processor.session().moveStartPoint (700);
    view.zoom = 3.0f;
    EXPECT_TRUE (isDoubledExactly (renderComponent (view, 1), renderComponent (view, 2)));
}

TEST_F (WaveformFixture, TinySizesDoNotHang)
{
    record (std::vector<int8_t> (50, 3));
    for (auto size : { juce::Point<int> (7, 3), juce::Point<int> (1, 1), juce::Point<int> (2, 40) })
    {
        view.setSize (size.x, size.y);
        renderComponent (view);
        EXPECT_EQ (view.waveImage.getWidth(), size.x);
    }
}
