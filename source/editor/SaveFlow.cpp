// The save buttons: a save dialog, then the writer (IFF, RAW or WAV of the take; the set's
// module or kit), then the status line.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelTexts.h"
#include "editor/SaveDialogKeys.h"
#include "editor/SaveFolder.h"
#include "plugin/QuillbeckAudioProcessor.h"

juce::File QuillbeckAudioProcessorEditor::saveDialogStartFolder()
{
    return SaveFolder::whereToOpen();
}

void QuillbeckAudioProcessorEditor::saveRecording (SampleFormat kind)
{
    if (engine.getTake().empty())
        return;
    // The dialog offers the take's own name, the one an IFF carries.
    openSaveDialog (juce::String ("Salva ") + SampleFormats::label (kind), audioProcessor.suggestedFileName (kind),
                    juce::String ("*.") + SampleFormats::label (kind),
                    [kind] (QuillbeckAudioProcessorEditor& editor, const juce::File& chosen) { editor.saveChosenFile (chosen, kind); });
}

void QuillbeckAudioProcessorEditor::openSaveDialog (const juce::String& title, const juce::String& suggestedName,
                                                    const juce::String& patterns,
                                                    std::function<void (QuillbeckAudioProcessorEditor&, const juce::File&)> chosen)
{
    fileChooser = std::make_unique<juce::FileChooser> (title, saveDialogStartFolder().getChildFile (suggestedName), patterns);

    // The chooser belongs to this editor; should the editor go first, the callback finds no one.
    juce::Component::SafePointer<QuillbeckAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, chosen = std::move (chosen)] (const juce::FileChooser& chooser) {
                                  if (editor != nullptr)
                                      chosen (*editor, chooser.getResult());
                              });
    SaveDialogKeys::prepare (title);
}

void QuillbeckAudioProcessorEditor::saveChosenFile (const juce::File& chosen, SampleFormat kind)
{
    if (chosen.getFullPathName().isEmpty())
        return; // cancelled

    // A name typed without an extension gets the kind's, so the next dialog and a tracker's
    // requester list the file.
    const auto save = audioProcessor.saveUnderTypedName (kind, chosen);
    showSaveOutcome (save.file, save.written, save.leftExisting, save.error);
}

void QuillbeckAudioProcessorEditor::saveSet (bool kit)
{
    if (const auto problem = audioProcessor.setProblem (kit); problem.isNotEmpty())
    {
        setStatus (problem, true);
        return;
    }
    openSaveDialog (kit ? "Salva KIT" : "Salva MOD", kit ? "KIT.iff" : "SET.mod", kit ? "*.iff;*.raw;*.wav" : "*.mod",
                    [kit] (QuillbeckAudioProcessorEditor& editor, const juce::File& chosen) { editor.saveChosenSetFile (chosen, kit); });
}

void QuillbeckAudioProcessorEditor::saveChosenSetFile (const juce::File& chosen, bool kit)
{
    if (chosen.getFullPathName().isEmpty())
        return; // cancelled
    // The module's title is the name typed; a kit's format the extension typed (IFF without one).
    const auto save = kit ? audioProcessor.saveKitUnderTypedName (chosen) : audioProcessor.saveModuleUnderTypedName (chosen);
    showSaveOutcome (save.file, save.written, save.leftExisting, save.error);
}

void QuillbeckAudioProcessorEditor::showSaveOutcome (const juce::File& file, bool written, bool leftExisting, int error)
{
    if (written)
    {
        SaveFolder::remember (file);
        setStatus (PanelTexts::saved (file.getFileName()), false);
    }
    else if (leftExisting)
    {
        setStatus (PanelTexts::notReplaced (file.getFileName()), true);
    }
    else
    {
        // Whatever was there before is left as it was (the writers write whole files or nothing).
        setStatus (PanelTexts::saveFailed (file.getParentDirectory(), error), true);
    }
}
