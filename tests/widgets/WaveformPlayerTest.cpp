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

TEST_F (WaveformFixture, WithoutATakeOnlyTheScreen)
{
    EXPECT_TRUE (imagesEqual (renderComponent (view), referenceScreen (498, 40, waveGridXs, waveGridYs)));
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

namespace
{
int rowOfLevel (int level)
{
    return std::clamp ((int) ((1.0f - ((float) level / 127.0f + 1.0f) * 0.5f) * 40.0f), 0, 39);
}

struct Extent
{
    int top = 40, bottom = -1;
    bool operator== (const Extent& o) const { return top == o.top && bottom == o.bottom; }
};

std::ostream& operator<< (std::ostream& out, const Extent& e) { return out << "rows " << e.top << ".." << e.bottom; }

/** The rows a column's trace takes, shaded or not (bright green, little red): not the glow,
    the grid or a marker. */
Extent traceIn (const juce::Image& image, int x)
{
    Extent e;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto argb = argbAt (image, x, y);
        const int red = (int) ((argb >> 16) & 0xFF), green = (int) ((argb >> 8) & 0xFF);
        if (green >= 0x70 && red < 0x40)
            e = { std::min (e.top, y), std::max (e.bottom, y) };
    }
    return e;
}

/** What each column must show, found byte by byte: the lowest and highest of the bytes whose
    column it is, joined to the byte before them; a column no byte starts in shows the byte
    running through it. */
std::vector<Extent> expectedColumns (const std::vector<int8_t>& take, const WaveformPlayer::ByteView& view, int w)
{
    constexpr int none = 1000;
    std::vector<int> low ((size_t) w, none), high ((size_t) w, -none), last ((size_t) w, none);
    int beforeView = none;
    for (size_t i = 0; i < take.size(); ++i)
    {
        const int x = view.columnOf ((int) i);
        if (x >= w)
            break;
        if (x < 0)
        {
            beforeView = take[i];
            continue;
        }
        auto& lo = low[(size_t) x];
        auto& hi = high[(size_t) x];
        if (lo == none && i > 0)
            lo = hi = take[i - 1];
        lo = std::min (lo, (int) take[i]);
        hi = std::max (hi, (int) take[i]);
        last[(size_t) x] = take[i];
    }
    std::vector<Extent> columns ((size_t) w);
    int through = beforeView;
    for (int x = 0; x < w; ++x)
    {
        const bool started = low[(size_t) x] != none;
        columns[(size_t) x] = started ? Extent { rowOfLevel (high[(size_t) x]), rowOfLevel (low[(size_t) x]) }
                                      : Extent { rowOfLevel (through), rowOfLevel (through) };
        if (started)
            through = last[(size_t) x];
    }
    return columns;
}

std::vector<int8_t> tone (int size, int period)
{
    std::vector<int8_t> take ((size_t) size);
    for (int i = 0; i < size; ++i)
        take[(size_t) i] = (int8_t) std::lround (36.0 * std::sin (2.0 * juce::MathConstants<double>::pi * i / period));
    return take;
}
} // namespace

// Every byte is in sight at every zoom: each column spans exactly its own bytes' lowest and
// highest (joined to the byte before), from the whole take at 1x down to steps of several
// columns per byte. The takes are those a decimation to one byte in 40 draws wrongly: tones
// at that period, half and twice it, a lone spike, silence, and a take shorter than the view.
TEST_F (WaveformFixture, EveryColumnSpansTheBytesItCovers)
{
    const int size = 20186; // 40 bytes for each of 500 points: a 220 Hz note at C#2
    std::vector<int8_t> spike ((size_t) size, 0);
    spike[30] = 127; // in view at every zoom, the view staying at the take's start
    std::vector<int8_t> shortRamp (100);
    for (int i = 0; i < 100; ++i)
        shortRamp[(size_t) i] = (int8_t) (2 * i - 100);

    struct Case { const char* label; std::vector<int8_t> take; };
    const Case cases[] = {
        { "tone, period 40", tone (size, 40) },
        { "tone, period 20", tone (size, 20) },
        { "tone, period 80", tone (size, 80) },
        { "a lone spike", spike },
        { "silence", std::vector<int8_t> ((size_t) size, 0) },
        { "100 bytes", shortRamp },
    };
    for (const auto& c : cases)
    {
        record (c.take);
        const int deepest = WaveformPlayer::deepestZoom ((int) c.take.size(), 498);
        for (int zoom = 1; zoom <= deepest; ++zoom)
        {
            SCOPED_TRACE (std::string (c.label) + ", zoom " + std::to_string (zoom));
            view.zoom = (float) zoom;
            const auto image = renderComponent (view);
            const auto byteView = view.byteView();
            if (zoom == 1)
            {
                const int last = (int) c.take.size() - 1;
                ASSERT_EQ (byteView.columnOf (0), 0);
                ASSERT_EQ (byteView.columnOf (last), last * 498 / (last + 1)) << "the whole take in view";
            }
            const auto expected = expectedColumns (c.take, byteView, 498);
            for (int x = 0; x < 498; ++x)
                ASSERT_EQ (traceIn (image, x), expected[(size_t) x]) << "column " << x;
        }
        EXPECT_LE (view.byteView().bytesPerColumn, 1.0 / WaveformPlayer::columnsPerByteAtDeepest) << c.label;
    }
    EXPECT_EQ (WaveformPlayer::deepestZoom (size, 498), 325);
    EXPECT_EQ (WaveformPlayer::deepestZoom (100, 498), 16) << "no take zooms less deep than before";
}

// The markers stand at their bytes at every zoom: a take silent up to byte k and loud from it
// on shows the silence left of k's marker and the loud part right of it, for the start point
// (the view following it) and for the loop's start.
TEST_F (WaveformFixture, MarkersStandAtTheirBytes)
{
    const int size = 20186;
    struct Case { const char* label; int k; bool loop; };
    for (const auto& c : { Case { "start point", 10000, false }, Case { "loop start", 40, true } })
    {
        std::vector<int8_t> take ((size_t) size, 0);
        std::fill (take.begin() + c.k, take.end(), (int8_t) 127);
        record (take);
        h.processor.session().moveStartPoint (0);
        if (c.loop)
            h.processor.session().moveLoop ({ c.k, size - 2 });
        else
            h.processor.session().moveStartPoint (c.k);

        const juce::uint32 marker = c.loop ? WaveformPlayer::loopMarkerColour : 0xFFFFDD00u;
        for (int zoom = 1; zoom <= WaveformPlayer::deepestZoom (size, 498); ++zoom)
        {
            SCOPED_TRACE (std::string (c.label) + ", zoom " + std::to_string (zoom));
            view.zoom = (float) zoom;
            const auto image = renderComponent (view);
            const auto byteView = view.byteView();
            const int mx = byteView.columnOf (c.k);
            ASSERT_GE (mx, 0);
            ASSERT_LT (mx, 498);
            ASSERT_EQ (argbAt (image, mx, 20), marker);
            for (int x = 0; x < mx; ++x)
                ASSERT_EQ (traceIn (image, x), (Extent { 20, 20 })) << "column " << x;
            const int lastLoud = c.loop ? std::min (497, byteView.columnOf (size - 2) - 1) : 497;
            for (int x = mx + 3; x <= lastLoud; ++x) // right of the flag
                ASSERT_EQ (traceIn (image, x), (Extent { 0, 0 })) << "column " << x;
        }
    }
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

// A kit's slots are dotted lines at the columns where they start, at every zoom, and nowhere else.
TEST_F (WaveformFixture, AKitsSlotsAreDottedWhereTheyStart)
{
    auto& session = h.processor.session();
    for (const int tag : { 40, 80, 120 })
    {
        h.installRecording (std::vector<int8_t> (600, (int8_t) tag));
        ASSERT_TRUE (session.toggleSet());
    }
    ASSERT_TRUE (session.keepKit (TakeKit::Layout::packed));
    ASSERT_EQ (session.take().recording()->kitStarts, (std::vector<int> { 0, 768, 1536 }));
    view.loadOverview();

    for (const int zoom : { 1, 2, 4 })
    {
        SCOPED_TRACE (zoom);
        view.zoom = (float) zoom;
        const auto image = renderComponent (view);
        const auto byteView = view.byteView();
        std::vector<int> slotColumns;
        for (const int start : { 0, 768, 1536 })
            if (const int x = byteView.columnOf (start); x >= 0 && x < 498)
                slotColumns.push_back (x);
        ASSERT_FALSE (slotColumns.empty());
        for (int x = 0; x < 498; ++x)
        {
            const bool slot = std::find (slotColumns.begin(), slotColumns.end(), x) != slotColumns.end();
            for (int y = 0; y < 40; ++y)
                ASSERT_EQ (argbAt (image, x, y) == WaveformPlayer::kitSlotColour, slot && y % 2 == 0) << x << "," << y;
        }
    }
}
