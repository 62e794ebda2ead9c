// LOAD and a file dropped on the panel: an audio file becomes a take, made on the session's
// loader thread; the panel shows its progress and what came of it.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelTexts.h"
#include "editor/SaveDialogKeys.h"
#include "plugin/QuillbeckAudioProcessor.h"

// The chooser is a member because launchAsync returns at once, while the dialog needs the object
// until its callback has run.
void QuillbeckAudioProcessorEditor::loadFromDialog()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load audio file", saveDialogStartFolder(),
                                                       "*.wav;*.wave;*.aif;*.aiff;*.aifc;*.flac;*.ogg;*.oga;*.opus;"
                                                       "*.mp3;*.au;*.snd;*.caf;*.w64;*.rf64;*.voc;*.8svx;*.iff");
    juce::Component::SafePointer<QuillbeckAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor] (const juce::FileChooser& chooser) {
                                  // The panel may be closed while the dialog is open, which makes
                                  // the SafePointer null. Cancelling gives an empty File, so
                                  // nothing is loaded then.
                                  if (editor != nullptr && chooser.getResult() != juce::File())
                                      editor->startLoading (chooser.getResult());
                              });
    SaveDialogKeys::prepare ("Load audio file"); // a typed path and Return open it, as when saving
}

void QuillbeckAudioProcessorEditor::startLoading (const juce::File& file)
{
    // True means only that the load has begun; refreshLoading() reports how it ends. A refusal is
    // told at once, in place of the LOADING text.
    if (! audioProcessor.loadAudioFile (file))
    {
        setStatus (PanelTexts::stopRecordingToLoad, true);
        return;
    }
    setStatus ("LOADING " + file.getFileName(), false);
}

// Only the count decides, so two files dragged together are refused; names and extensions are not
// looked at.
bool QuillbeckAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1;
}

void QuillbeckAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.size() == 1)
        startLoading (juce::File (files[0]));
}

// Notices a finished load by comparing the session's count with the last one announced. That comes
// before the progress text, so a percentage cannot replace the outcome in the same call.
void QuillbeckAudioProcessorEditor::refreshLoading()
{
    auto& session = audioProcessor.session();
    if (session.loadsFinished() != announcedLoads)
    {
        // Stored before the outcome is examined, so that a failed load is also announced once and
        // not on every call.
        announcedLoads = session.loadsFinished();
        const auto& outcome = session.lastLoad();
        if (outcome.problem.isNotEmpty())
        {
            setStatus (outcome.problem, true);
            return;
        }
        setStatus ("LOADED " + outcome.file.getFileName(), false);
        showCurrentTake();
        return;
    }

    if (session.isLoading())
    {
        // Progress is a fraction: 0.374 becomes 37.4 and reads as "37%".
        const auto text = "LOADING " + session.loadingFile().getFileName() + " "
                        + juce::String (juce::roundToInt (100.0 * session.loadProgress())) + "%";
        setStatus (text, false);
    }
}
