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
    fileChooser = std::make_unique<juce::FileChooser> (title, saveDialogStartFolder(),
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

    // The path is used as the dialog returned it: no extension of our own.
    int error = 0;
    const bool written = audioProcessor.writeSampleFile (kind, chosen, &error);
    if (written)
    {
        SaveFolder::remember (chosen);
        setStatus (PanelTexts::saved (chosen.getFileName()), false);
    }
    else
    {
        // Whatever was there before is left as it was (the writers write whole files or nothing).
        // The sample view's upper bar gives way, so the alert is in sight.
        showSampleToolText ({});
        setStatus (PanelTexts::saveFailed (chosen.getParentDirectory(), error), true);
    }
}
