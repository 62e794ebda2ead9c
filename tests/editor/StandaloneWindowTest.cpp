// The stand-alone window around the panel: it fills its background only where the panel does
// not cover it, at 1x and at 2x, and only a stand-alone window is given that look.

#include "editor/EditorFixture.h"
#include "editor/StandaloneWindowLook.h"

namespace
{
const juce::Colour windowColour { 0xFF123456 }, untouched { 0xFF00FF00 };

/** Opaque, as the panel is, but paints nothing: where it sits, anything but the colour the
    frame started with was painted by the window. */
struct BlankPanel : juce::Component
{
    BlankPanel() { setOpaque (true); }
    void paint (juce::Graphics&) override {}
};

/** The window's frame painted over a frame that starts out in the untouched colour. */
juce::Image paintedFrame (juce::Component& window)
{
    auto frame = blankImage (window.getWidth(), window.getHeight(), untouched);
    juce::Graphics g (frame);
    window.paintEntireComponent (g, true);
    return frame;
}

/** What the message loop does after the panel moved. */
void follow (juce::AudioProcessorEditor& editor)
{
    dynamic_cast<QuillbeckAudioProcessorEditor&> (editor).followWindowNow();
}

int pixelsOfColour (const juce::Image& frame, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += argbAt (frame, x, y) == colour.getARGB() ? 1 : 0;
    return count;
}

struct WindowCase
{
    const char* name;
    float scale;
    juce::Point<int> panelAt; // in the content, as below a notification bar
};

class StandaloneWindow : public testing::TestWithParam<WindowCase>
{
};
} // namespace

TEST_P (StandaloneWindow, FillsItsBackgroundOnlyAroundThePanel)
{
    const auto [name, scale, panelAt] = GetParam();
    juce::ResizableWindow window ("window", windowColour, false);
    juce::Component content;
    BlankPanel panel;
    content.addAndMakeVisible (panel);
    panel.setBounds (0, 0, 100, 40);
    panel.setTransform (juce::AffineTransform::scale (scale).translated (panelAt.toFloat()));
    content.setSize (300, 200);
    window.setContentNonOwned (&content, true);
    window.setVisible (true); // painted as a shown window is, though never put on the desktop

    const auto covered = window.getLocalArea (&panel, panel.getLocalBounds());
    ASSERT_EQ (covered.getWidth(), juce::roundToInt (100 * scale));
    const auto around = window.getLocalArea (&content, content.getLocalBounds()).reduced (2);

    // Without the look a scaled panel is painted over a filled background (an untransformed
    // one JUCE leaves out by itself).
    const auto plain = paintedFrame (window);
    if (scale != 1.0f)
    {
        EXPECT_EQ (pixelsOfColour (plain, covered, windowColour), covered.getWidth() * covered.getHeight());
    }

    StandaloneWindowLook look (panel);
    look.followPanel();
    look.handleUpdateNowIfNeeded();
    ASSERT_EQ (&window.getLookAndFeel(), &look);
    const auto frame = paintedFrame (window);
    EXPECT_EQ (pixelsOfColour (frame, covered, untouched), covered.getWidth() * covered.getHeight())
        << "the window painted beneath the panel";
    const int outside = around.getWidth() * around.getHeight() - covered.getIntersection (around).getWidth()
                                                                  * covered.getIntersection (around).getHeight();
    EXPECT_EQ (pixelsOfColour (frame, around, windowColour), outside) << "the rest of the window is its colour";

    panel.setVisible (false);
    const auto withoutPanel = paintedFrame (window);
    EXPECT_EQ (pixelsOfColour (withoutPanel, around, windowColour), around.getWidth() * around.getHeight())
        << "a hidden panel leaves nothing out";
}

INSTANTIATE_TEST_SUITE_P (Scales, StandaloneWindow,
                          testing::Values (WindowCase { "Single", 1.0f, { 0, 0 } }, WindowCase { "Double", 2.0f, { 0, 0 } },
                                           WindowCase { "DoubleBelowANotification", 2.0f, { 0, 24 } },
                                           WindowCase { "DoubleAtAnOffset", 2.0f, { 7, 3 } }),
                          [] (const testing::TestParamInfo<WindowCase>& caseInfo) { return std::string (caseInfo.param.name); });

TEST (StandaloneWindowLook, OnlyAStandaloneWindowGetsItAndGetsItsOwnBackWhenThePanelGoes)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3,
                                juce::AudioProcessor::wrapperType_LV2 })
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (wrapper));
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        QuillbeckAudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor.prepareToPlay (44100.0, 512);

        juce::ResizableWindow window ("window", windowColour, false);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();
        window.setContentNonOwned (editor.get(), true);
        follow (*editor);
        const bool standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
        EXPECT_EQ (dynamic_cast<StandaloneWindowLook*> (&window.getLookAndFeel()) != nullptr, standalone);

        // A window with a look of its own keeps it.
        juce::LookAndFeel_V4 ownLook;
        juce::ResizableWindow styled ("styled", windowColour, false);
        styled.setLookAndFeel (&ownLook);
        styled.setContentNonOwned (editor.get(), true);
        follow (*editor);
        EXPECT_EQ (&styled.getLookAndFeel(), &ownLook);
        EXPECT_EQ (&window.getLookAndFeel(), &defaultLook) << "the window the panel left has its look back";

        styled.clearContentComponent();
        window.clearContentComponent();
        window.setContentNonOwned (editor.get(), true);
        follow (*editor);
        EXPECT_EQ (dynamic_cast<StandaloneWindowLook*> (&window.getLookAndFeel()) != nullptr, standalone);
        editor.reset();
        EXPECT_EQ (&window.getLookAndFeel(), &defaultLook) << "the panel gave the look back as it went";
        styled.setLookAndFeel (nullptr);
    }
}
