// The two save buttons: a save dialog, then the IFF or RAW writer, then the status line.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/SaveDialogKeys.h"
#include "editor/SaveFolder.h"
#include "plugin/QuillbeckAudioProcessor.h"

juce::File QuillbeckAudioProcessorEditor::saveDialogStartFolder()
{
    return SaveFolder::whereToOpen();
}

void QuillbeckAudioProcessorEditor::saveRecording (SampleFileKind kind)
{
    if (audioProcessor.engine().getTake().empty())
        return;

    const bool iff = kind == SampleFileKind::iff;
    fileChooser = std::make_unique<juce::FileChooser> (iff ? "Salva IFF" : "Salva RAW", saveDialogStartFolder(),
                                                       iff ? "*.IFF" : "*.RAW");

    // The chooser belongs to this editor; should the editor go first, the callback finds no one.
    juce::Component::SafePointer<QuillbeckAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, kind] (const juce::FileChooser& chooser) {
                                  if (editor != nullptr)
                                      editor->saveChosenFile (chooser.getResult(), kind);
                              });
    SaveDialogKeys::prepare (iff ? "Salva IFF" : "Salva RAW");
}

void QuillbeckAudioProcessorEditor::saveChosenFile (const juce::File& chosen, SampleFileKind kind)
{
    if (chosen.getFullPathName().isEmpty())
        return; // cancelled

    // The path is used as the dialog returned it: no extension of our own.
    const bool written = kind == SampleFileKind::iff ? audioProcessor.writeIffFile (chosen)
                                                     : audioProcessor.writeRawFile (chosen);
    if (written)
    {
        SaveFolder::remember (chosen);
        setStatus ("SAVED: " + chosen.getFileName(), false);
    }
}
