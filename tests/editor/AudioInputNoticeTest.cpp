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

// No device, and a device whose input the app mutes (as JUCE's stand-alone does on a first start,
// against feedback): each is named with the place to mend it, the window's Options button.
TEST_F (AudioInputNoticeTest, NoInputOrAMutedOneIsNamedRecordAndMonitorSayWhyAndTheMessageGoes)
{
    struct Case
    {
        const char* label;
        AudioInputWatch::Device device;
        const char* status;
        const char* record;
        const char* monitor;
        const char* golden;
    };
    const Case cases[] = {
        { "no device", {}, "NO AUDIO INPUT: SEE OPTIONS > AUDIO/MIDI SETTINGS",
          "RECORD NEEDS AN AUDIO INPUT: SEE OPTIONS > AUDIO/MIDI SETTINGS",
          "MONITOR NEEDS AN AUDIO INPUT: SEE OPTIONS > AUDIO/MIDI SETTINGS", "no-audio-input-status" },
        { "muted", { true, 2, true }, "INPUT MUTED: SEE OPTIONS > AUDIO/MIDI SETTINGS",
          "RECORD: THE INPUT IS MUTED, SEE OPTIONS > AUDIO/MIDI SETTINGS",
          "MONITOR: THE INPUT IS MUTED, SEE OPTIONS > AUDIO/MIDI SETTINGS", "input-muted-status" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        openEditor();
        processor().session().audioInput().setProbe ([this] { return device; });
        device = c.device;
        play (0.05);
        tick();
        EXPECT_EQ (editor->statusLine(), c.status);
        EXPECT_TRUE (editor->statusIsAlert());

        // Drawn in red in the pixel font; the picture the end-to-end run compares its screenshot with.
        auto expected = blankImage (300, 10, juce::Colours::black);
        {
            juce::Graphics g (expected);
            editor->captionFont().drawText (g, c.status, 4, 1, juce::Colour (Palette::alertRed));
        }
        EXPECT_TRUE (imagesEqual (statusBarOf (*editor), expected));
        EXPECT_TRUE (matchesGolden (statusBarOf (*editor), c.golden));

        press (control (*editor, "record"));
        EXPECT_EQ (editor->statusLine(), c.record);
        EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
        press (control (*editor, "monitor"));
        EXPECT_EQ (editor->statusLine(), c.monitor);
        EXPECT_EQ (processor().engine().getMode(), TransportMode::idle);
        tick (10);
        EXPECT_EQ (editor->statusLine(), c.monitor); // stays until the next action

        device = AudioInputWatch::Device { true, 2 };
        play (0.05); // blocks arrive
        tick();
        EXPECT_EQ (editor->statusLine(), "SYSTEM READY.");
        EXPECT_FALSE (editor->statusIsAlert());
        press (control (*editor, "monitor"));
        EXPECT_EQ (processor().engine().getMode(), TransportMode::monitoring);
        press (control (*editor, "monitor"));
    }
}

TEST_F (AudioInputNoticeTest, AnotherMessageShownMeanwhileStaysWhenTheDeviceComes)
{
    tick();
    ASSERT_EQ (editor->statusLine(), AudioInputWatch::noInputText);
    editor->setStatus ("CANNOT READ NOTES.WAV: NOT AN AUDIO FILE", true);
    device = AudioInputWatch::Device { true, 2 };
    play (0.05);
    tick();
    EXPECT_EQ (editor->statusLine(), "CANNOT READ NOTES.WAV: NOT AN AUDIO FILE");
}
