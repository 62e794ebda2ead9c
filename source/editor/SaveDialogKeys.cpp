#include "editor/SaveDialogKeys.h"

namespace SaveDialogKeys
{
namespace
{
juce::Component* desktopWindowNamed (const juce::String& name)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == name)
            return window;
    return nullptr;
}

template <typename Wanted>
Wanted* findInside (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child))
            return wanted;
        if (auto* deeper = findInside<Wanted> (*child))
            return deeper;
    }
    return nullptr;
}

/** The dialog's Cancel button: the one button Escape is a shortcut of. */
juce::Button* cancelButtonOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)))
            return button;
        if (auto* deeper = cancelButtonOf (*child))
            return deeper;
    }
    return nullptr;
}

/** The browser's file-name box: the one text editor among its own children. */
juce::TextEditor* fileNameBox (juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            return box;
    return nullptr;
}
} // namespace

void prepare (const juce::String& dialogTitle)
{
    auto* dialog = desktopWindowNamed (dialogTitle);
    auto* browser = dialog != nullptr ? findInside<juce::FileBrowserComponent> (*dialog) : nullptr;
    auto* box = browser != nullptr ? fileNameBox (*browser) : nullptr;
    if (box == nullptr)
        return;

    // JUCE's Return first takes a typed path apart: into its folder, leaving the name in the box.
    // A second pass then saves that name, as the user meant with the one Return.
    auto goToFolderOrSave = box->onReturnKey;
    juce::Component::SafePointer<juce::TextEditor> safeBox (box);
    box->onReturnKey = [goToFolderOrSave, safeBox] {
        if (goToFolderOrSave == nullptr || safeBox == nullptr)
            return;
        const bool typedAPath = safeBox->getText().containsChar (juce::File::getSeparatorChar());
        goToFolderOrSave();
        if (typedAPath && safeBox != nullptr && safeBox->getText().isNotEmpty())
            goToFolderOrSave();
    };

    // The box keeps Escape to itself; it cancels the dialog, as everywhere else.
    juce::Component::SafePointer<juce::Button> safeCancel (cancelButtonOf (*dialog));
    box->onEscapeKey = [safeCancel] {
        if (safeCancel != nullptr)
            safeCancel->triggerClick();
    };

    // The window is mapped asynchronously; focus is given once it is showing.
    juce::Component::SafePointer<juce::Component> safeDialog (dialog);
    juce::MessageManager::callAsync ([safeDialog, safeBox] {
        if (safeDialog == nullptr || safeBox == nullptr)
            return;
        safeDialog->toFront (true);
        safeBox->grabKeyboardFocus();
        safeBox->selectAll(); // a name typed replaces the one offered
    });
}
} // namespace SaveDialogKeys
