// The two save buttons: a save dialog, then the IFF or RAW writer, then the status line.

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

    const auto title = juce::String ("Salva ") + SampleFormats::label (kind);
    // The dialog offers the take's own name, the one an IFF carries.
    fileChooser = std::make_unique<juce::FileChooser> (title, saveDialogStartFolder().getChildFile (audioProcessor.suggestedFileName (kind)),
                                                       juce::String ("*.") + SampleFormats::label (kind));

    // The chooser belongs to this editor; should the editor go first, the callback finds no one.
    juce::Component::SafePointer<QuillbeckAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, kind] (const juce::FileChooser& chooser) {
                                  if (editor != nullptr)
                                      editor->saveChosenFile (chooser.getResult(), kind);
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
    if (save.written)
    {
        SaveFolder::remember (save.file);
        setStatus (PanelTexts::saved (save.file.getFileName()), false);
    }
    else if (save.leftExisting)
    {
        setStatus (PanelTexts::notReplaced (save.file.getFileName()), true);
    }
    else
    {
        // Whatever was there before is left as it was (the writers write whole files or nothing).
        setStatus (PanelTexts::saveFailed (save.file.getParentDirectory(), save.error), true);
    }
}
