// The sample view's tools as a user drives them with the mouse: LOOP and its markers in the
// waveform, NORM and its undo, SNAP and the start shown as ProTracker's 9xx, with what the panel
// draws for each.

#include "editor/EditorFixture.h"
#include "support/EngineProbe.h"
#include "editor/GoldenPictures.h"
#include "editor/PanelTexts.h"
#include "support/TempFiles.h"

namespace
{
const juce::Colour statusGreen { 0xFF00FF66 };

/** The upper bar as the panel draws it in the sample view (x 50 to 473). */
juce::Image upperBarOf (const juce::Image& panel) { return panel.getClippedImage ({ 50, 122, 424, 10 }).createCopy(); }

const juce::Colour alertRed { 0xFFBB2200 };

juce::Image upperBarReference (const PixelFont& font, const juce::String& text, juce::Colour colour = statusGreen)
{
    auto image = blankImage (424, 10, juce::Colours::black);
    juce::Graphics g (image);
    font.drawText (g, text, 4, 1, colour);
    return image;
}

} // namespace

class SampleTools : public EditorFixture
{
protected:
    int takeSize() { return processor().engine().getTake().size(); }
};

TEST_F (SampleTools, LoopIsSetWithTheButtonMovedWithTheMouseAndPlayedUntilStopped)
{
    recordATake();
    EXPECT_TRUE (control (*editor, "loop").isVisible());
    const auto takesClicks = [&] {
        bool self = false, children = false;
        control<WaveformPlayer> (*editor, "waveform").getInterceptsMouseClicks (self, children);
        return self;
    };
    // Without a loop the view takes the mouse only for the end point: a press away from it
    // changes nothing.
    EXPECT_TRUE (takesClicks());
    {
        auto& view = control<WaveformPlayer> (*editor, "waveform");
        drag (view, view.getLocalBounds().getCentre(), { 10, 20 });
        EXPECT_EQ (processor().session().take().endPoint(), takeSize());
        EXPECT_FALSE (processor().session().take().loop().isOn());
    }

    // LOOP: over everything saved.
    press (control (*editor, "loop"));
    const int size = takeSize();
    EXPECT_EQ (processor().session().take().loop(), (TakeLoop { 0, size - (size & 1) }));
    EXPECT_TRUE (control (*editor, "loop").isOn);
    EXPECT_EQ (editor->sampleToolLine(), PanelTexts::loopInfo (0, size - (size & 1)));
    tick();
    EXPECT_TRUE (takesClicks());

    // The end marker (at the right edge) dragged to the middle of the view, the start marker to
    // a quarter: the nearer marker follows, on even offsets.
    auto& view = control<WaveformPlayer> (*editor, "waveform");
    drag (view, { view.getWidth() - 1, 20 }, { view.getWidth() / 2, 20 });
    drag (view, { 2, 20 }, { view.getWidth() / 4, 20 });
    const auto loop = processor().session().take().loop();
    EXPECT_NEAR (loop.end, size / 2, size / 100);
    EXPECT_NEAR (loop.start, size / 4, size / 100);
    EXPECT_EQ (loop.start % 2, 0);
    EXPECT_EQ (loop.end % 2, 0);
    EXPECT_EQ (editor->sampleToolLine(), PanelTexts::loopInfo (loop.start, loop.length()));

    // PLAY goes on past the take's length, inside the loop, until STOP.
    press (control (*editor, "play"));
    play (3.0);
    tick();
    EXPECT_TRUE (processor().engine().isPlaying());
    EXPECT_GE (EngineProbe::playPosition (processor().engine()), loop.start);
    EXPECT_LE (EngineProbe::playPosition (processor().engine()), loop.end);
    press (control (*editor, "play"));
    EXPECT_FALSE (processor().engine().isPlaying());

    press (control (*editor, "loop"));
    EXPECT_FALSE (processor().session().take().loop().isOn());
    EXPECT_EQ (editor->sampleToolLine(), "LOOP OFF");
    tick();
    EXPECT_FALSE (control (*editor, "loop").isOn);

    // A new take brings no loop along.
    press (control (*editor, "loop"));
    recordATake();
    EXPECT_FALSE (processor().session().take().loop().isOn());
    EXPECT_FALSE (control (*editor, "loop").isOn);
}

TEST_F (SampleTools, NormaliseTellsTheGainAndUndoes)
{
    recordATake (1.5, -12.0f);
    const std::vector<int8_t> asRecorded (processor().engine().getTake().begin(), processor().engine().getTake().end());

    press (control (*editor, "norm"));
    ASSERT_TRUE (processor().session().take().isNormalised());
    EXPECT_TRUE (control (*editor, "norm").isOn);
    EXPECT_TRUE (editor->sampleToolLine().startsWith ("NORMALISED: +")) << editor->sampleToolLine();
    EXPECT_EQ (*std::max_element (processor().engine().getTake().begin(), processor().engine().getTake().end()), 127);
    // The view draws the new bytes: the loudest now reaches the top row.
    const auto topTraceRow = [&] {
        const auto image = renderComponent (control<WaveformPlayer> (*editor, "waveform"));
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == juce::Colour (Palette::traceGreen))
                    return y;
        return -1;
    };
    EXPECT_EQ (topTraceRow(), 0);

    // The message is drawn in the upper bar, which is blank in the sample view otherwise.
    tick();
    EXPECT_TRUE (imagesEqual (upperBarOf (renderComponent (*editor)), upperBarReference (editor->captionFont(), editor->sampleToolLine())));

    press (control (*editor, "norm"));
    EXPECT_FALSE (processor().session().take().isNormalised());
    EXPECT_EQ (editor->sampleToolLine(), "TAKE AS RECORDED");
    EXPECT_EQ (std::vector<int8_t> (processor().engine().getTake().begin(), processor().engine().getTake().end()), asRecorded);
}

TEST_F (SampleTools, ASilentTakeIsLeftAloneWithAMessage)
{
    tick();
    press (control (*editor, "record"));
    h.feed (44100, 512, [] (long long) { return 0.0f; });
    press (control (*editor, "record"));
    tick();
    press (control (*editor, "norm"));
    EXPECT_FALSE (processor().session().take().isNormalised());
    EXPECT_FALSE (control (*editor, "norm").isOn);
    EXPECT_EQ (editor->sampleToolLine(), "SILENT TAKE: NOTHING TO NORMALISE");
}

TEST_F (SampleTools, TheStartShowsAs9xxWhileItMovesAndSnapMakesItReachable)
{
    recordATake();
    ASSERT_GT (takeSize(), 10000);
    auto& start = control<PixelSlider> (*editor, "start");
    const auto pointerFor = [&] (int offset) {
        // The slider's pixel whose value lands on this offset or just after.
        for (int x = 0; x < start.getWidth(); ++x)
        {
            start.setValueFromX (x);
            if (processor().engine().getStartPoint() >= offset)
                return x;
        }
        return start.getWidth() - 1;
    };
    const int x = pointerFor (2600);
    const int offset = processor().engine().getStartPoint();

    // The upper bar shows the start as 9xx while the pointer holds the slider, and after.
    start.mouseDown (mouseEventAt (start, { x, 4 }));
    EXPECT_EQ (editor->sampleToolLine(), PanelTexts::sampleOffset (offset));
    EXPECT_TRUE (editor->sampleToolLine().startsWith ("START " + juce::String (offset) + " = 9XX 0A")) << editor->sampleToolLine();
    start.mouseUp (mouseEventAt (start, { x, 4 }));
    tick();
    EXPECT_EQ (editor->sampleViewUpperLine(), PanelTexts::sampleOffset (offset));
    EXPECT_TRUE (imagesEqual (upperBarOf (renderComponent (*editor)), upperBarReference (editor->captionFont(), PanelTexts::sampleOffset (offset))));

    // SNAP: the start point takes whole 256-byte steps, at once and as the slider moves, and the
    // sample information shows its 9xx.
    press (control (*editor, "snap"));
    EXPECT_TRUE (control (*editor, "snap").isOn);
    EXPECT_EQ (processor().engine().getStartPoint(), 2560);
    EXPECT_TRUE (editor->sampleInfoLine().endsWith (" | START 2560 = 9XX 0A")) << editor->sampleInfoLine();
    for (int px = 0; px < start.getWidth(); px += 37)
    {
        press (start, { px, 4 });
        EXPECT_EQ (processor().engine().getStartPoint() % 256, 0) << px;
        EXPECT_TRUE (editor->sampleInfoLine().endsWith (PanelTexts::sampleOffset (processor().engine().getStartPoint())));
    }
    press (control (*editor, "snap"));
    EXPECT_FALSE (editor->sampleInfoLine().contains ("START"));
}

TEST (PanelTexts, SampleOffsetsAs9xx)
{
    EXPECT_EQ (PanelTexts::sampleOffset (0), "START 0 = 9XX 00");
    EXPECT_EQ (PanelTexts::sampleOffset (2560), "START 2560 = 9XX 0A");
    EXPECT_EQ (PanelTexts::sampleOffset (2600), "START 2600 = 9XX 0A + 40");
    EXPECT_EQ (PanelTexts::sampleOffset (65280), "START 65280 = 9XX FF");
    EXPECT_EQ (PanelTexts::sampleOffset (65535), "START 65535 = 9XX FF + 255");
    EXPECT_EQ (PanelTexts::sampleOffset (65536), "START 65536 > 9XX FF");
    EXPECT_EQ (PanelTexts::normalised (8.44f), "NORMALISED: +8.4 DB");
    EXPECT_EQ (PanelTexts::normalised (-0.04f), "NORMALISED: +0.0 DB");
    EXPECT_EQ (PanelTexts::normalised (-2.06f), "NORMALISED: -2.1 DB");
}

// The loop's markers as pixels: a blue line and a foot flag at each end, everything after the
// end shaded as the part before the start point is; the rest of the view is untouched.
TEST_F (SampleTools, TheLoopIsDrawnOverTheWaveform)
{
    recordATake();
    auto& view = control<WaveformPlayer> (*editor, "waveform");
    const auto plain = renderComponent (view);

    const int size = takeSize();
    processor().session().moveLoop ({ size / 5, size / 2 });
    const auto loop = processor().session().take().loop();
    const auto marked = renderComponent (view);

    const int w = view.getWidth(), height = view.getHeight();
    const auto byteView = view.byteView();
    const int startX = byteView.columnOf (loop.start), endX = byteView.columnOf (loop.end);

    auto expected = plain.createCopy();
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colour (0x88000000));
        g.fillRect (endX + 1, 0, w - endX - 1, height);
        g.setColour (juce::Colour (WaveformPlayer::loopMarkerColour));
        g.fillRect (startX, 0, 1, height);
        g.fillRect (startX, height - 6, 3, 6);
        g.fillRect (endX, 0, 1, height);
        g.fillRect (endX - 2, height - 6, 3, 6);
    }
    EXPECT_TRUE (imagesEqual (marked, expected));
    for (int y = 0; y < height; ++y)
    {
        ASSERT_EQ (marked.getPixelAt (startX, y), juce::Colour (WaveformPlayer::loopMarkerColour)) << y;
        ASSERT_EQ (marked.getPixelAt (endX, y), juce::Colour (WaveformPlayer::loopMarkerColour)) << y;
    }
}

TEST_F (SampleTools, GoldenPicturesWithALoopAndAfterNormalise)
{
    recordATake (1.5, -9.0f);
    const int size = takeSize();
    press (control<PixelSlider> (*editor, "start"), { 40, 4 });
    press (control (*editor, "loop")); // LOOP lit, its length in the upper bar
    auto& view = control<WaveformPlayer> (*editor, "waveform");
    const int w = view.getWidth();
    const int startColumn = (int) ((float) w * (float) processor().engine().getStartPoint() / (float) size);
    drag (view, { w - 1, 20 }, { (w * 3) / 4, 20 });
    drag (view, { startColumn, 20 }, { w / 3, 20 });
    ASSERT_NEAR (processor().session().take().loop().start, size / 3, size / 100);
    ASSERT_NEAR (processor().session().take().loop().end, (size * 3) / 4, size / 100);
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "sample-loop"));
    EXPECT_TRUE (matchesGolden (renderComponent (*editor, 2), "sample-loop-double-size"));

    press (control (*editor, "norm")); // NORMALISED in the upper bar, NORM lit
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "sample-loop-normalised"));
    EXPECT_TRUE (matchesGolden (renderComponent (*editor, 2), "sample-loop-normalised-double-size"));
    // The sample view and its bars double pixel for pixel (the scope's meter gradients above do
    // not, and are not the tools' business).
    const auto single = renderComponent (*editor, 1), doubled = renderComponent (*editor, 2);
    EXPECT_TRUE (isDoubledExactly (single.getClippedImage ({ 0, 120, 600, 191 }).createCopy(),
                                   doubled.getClippedImage ({ 0, 240, 1200, 382 }).createCopy()));
}

// The upper bar of the sample view says what happened last, in the status colours, until the
// next thing happens: a finished take, a tool, a save (also one saved again under the same
// name), a failed save, a file loaded.
TEST_F (SampleTools, WhatHappenedLastIsInSight)
{
    recordATake (1.5, -12.0f);
    TempFolder temp;
    const auto bar = [&] { tick(); return upperBarOf (renderComponent (*editor)); };
    const auto shows = [&] (const juce::String& text, juce::Colour colour) {
        EXPECT_EQ (editor->sampleViewUpperLine(), text);
        return imagesEqual (bar(), upperBarReference (editor->captionFont(), text, colour));
    };

    EXPECT_TRUE (shows (PanelTexts::recordingFinished (takeSize(), processor().engine().getTakeRate()), statusGreen));
    press (control (*editor, "norm"));
    EXPECT_TRUE (shows (editor->sampleToolLine(), statusGreen));
    EXPECT_TRUE (editor->sampleToolLine().startsWith ("NORMALISED: +"));

    editor->saveChosenFile (temp / "Bass", SampleFormat::wav);
    EXPECT_TRUE (shows ("SAVED: Bass.wav", statusGreen));
    press (control (*editor, "norm"));
    EXPECT_TRUE (shows (PanelTexts::takeAsRecorded, statusGreen));
    editor->saveChosenFile (temp / "Bass.wav", SampleFormat::wav);
    EXPECT_TRUE (shows ("SAVED: Bass.wav", statusGreen)) << "said again, in sight again";

    (temp / "taken.iff").createDirectory();
    editor->saveChosenFile (temp / "taken.iff", SampleFormat::iff);
    EXPECT_TRUE (shows (PanelTexts::saveFailed (temp.folder, EISDIR), alertRed));

    editor->filesDropped ({ (temp / "Bass.wav").getFullPathName() }, 300, 100);
    processor().session().finishLoading();
    tick();
    EXPECT_TRUE (shows ("LOADED Bass.wav", statusGreen));
    EXPECT_TRUE (editor->isSampleViewOpen());
}
