// The panel of an app without an audio input says so instead of showing a RECORD that takes
// nothing; the message goes when a device appears.

#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"
#include "widgets/Palette.h"

namespace
{
/** The status bar's text area at 1x: where the end-to-end run reads the message off the screen. */
juce::Image statusBarOf (QuillbeckAudioProcessorEditor& editor)
{
    return renderComponent (editor).getClippedImage ({ 50, editor.statusLineTop(), 300, 10 }).createCopy();
}
} // namespace

class AudioInputNoticeTest : public EditorFixture
{
protected:
    std::optional<AudioInputWatch::Device> device = AudioInputWatch::Device {};

    void SetUp() override
    {
        EditorFixture::SetUp();
        processor().session().audioInput().setProbe ([this] { return device; });
    }
};

TEST_F (AudioInputNoticeTest, NoInputIsNamedRecordAndMonitorSayWhyAndTheMessageGoesWithTheDevice)
{
    tick();
    EXPECT_EQ (editor->statusLine(), "NO AUDIO INPUT: SEE OPTIONS");
    EXPECT_TRUE (editor->statusIsAlert());

    // Drawn in red in the pixel font; the picture the end-to-end run compares its screenshot with.
    auto expected = blankImage (300, 10, juce::Colours::black);
    {
        juce::Graphics g (expected);
        editor->captionFont().drawText (g, "NO AUDIO INPUT: SEE OPTIONS", 4, 1, juce::Colour (Palette::alertRed));
    }
    EXPECT_TRUE (imagesEqual (statusBarOf (*editor), expected));
    EXPECT_TRUE (matchesGolden (statusBarOf (*editor), "no-audio-input-status"));

    press (control (*editor, "record"));
    EXPECT_EQ (editor->statusLine(), "RECORD NEEDS AN AUDIO INPUT: SEE OPTIONS");
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    press (control (*editor, "monitor"));
    EXPECT_EQ (editor->statusLine(), "MONITOR NEEDS AN AUDIO INPUT: SEE OPTIONS");
    EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
    tick (10);
    EXPECT_EQ (editor->statusLine(), "MONITOR NEEDS AN AUDIO INPUT: SEE OPTIONS"); // stays until the next action

    device = AudioInputWatch::Device { true, 2 };
    play (0.05); // blocks arrive
    tick();
    EXPECT_EQ (editor->statusLine(), "SYSTEM READY.");
    EXPECT_FALSE (editor->statusIsAlert());
    press (control (*editor, "monitor"));
    EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
}

TEST_F (AudioInputNoticeTest, AnotherMessageShownMeanwhileStaysWhenTheDeviceComes)
{
    tick();
    ASSERT_EQ (editor->statusLine(), "NO AUDIO INPUT: SEE OPTIONS");
    editor->setStatus ("CANNOT READ NOTES.WAV: NOT AN AUDIO FILE", true);
    device = AudioInputWatch::Device { true, 2 };
    play (0.05);
    tick();
    EXPECT_EQ (editor->statusLine(), "CANNOT READ NOTES.WAV: NOT AN AUDIO FILE");
}
