// The real save dialog on a display: it opens with its title, and closing the panel while it is
// open closes it too and runs nothing on the gone panel. Run under xvfb-run by ctest.

#include "editor/EditorFixture.h"

#include <X11/Xlib.h>

namespace
{
/** A stand-alone JUCE app installs X error handlers that log and carry on; a test program is not
    one, so without this Xlib's default handler would end the run on the first X error. */
int ignoreXError (Display*, XErrorEvent*) { return 0; }

/** Runs the message loop for a while: the dialog's window and its clean-up are asynchronous. */
void pumpMessages (int milliseconds)
{
    struct Stopper : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    } stopper;
    stopper.startTimer (milliseconds);
    juce::MessageManager::getInstance()->runDispatchLoop();
}

juce::Component* desktopWindowNamed (const juce::String& name)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == name)
            return c;
    return nullptr;
}
} // namespace

TEST_F (EditorFixture, SaveDialogClosesWithThePanel)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display; ctest runs it under xvfb-run";

    XSetErrorHandler (ignoreXError);
    tick();
    h.installRecording (std::vector<int8_t> (500, 7));
    tick();
    ASSERT_TRUE (control (*editor, "save_iff").isActive);

    press (control (*editor, "save_iff"));
    ASSERT_NE (editor->saveDialog(), nullptr);
    auto* dialog = desktopWindowNamed ("Salva IFF");
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isShowing());

    // A second save replaces the chooser the first one left.
    editor->closeSaveDialog();
    EXPECT_EQ (desktopWindowNamed ("Salva IFF"), nullptr);
    press (control (*editor, "save_raw"));
    ASSERT_NE (desktopWindowNamed ("Salva RAW"), nullptr);

    const auto status = editor->statusLine();
    editor.reset(); // the host closes the panel with the dialog open
    EXPECT_EQ (desktopWindowNamed ("Salva RAW"), nullptr);
    pumpMessages (400); // any callback the dialog's end queued runs now, and must find no panel
    EXPECT_EQ (status, "SYSTEM READY.");
}
