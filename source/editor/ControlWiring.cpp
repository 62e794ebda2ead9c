// What every control does to the parameters, the engine and the panel.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "editor/PanelTexts.h"
#include "plugin/QuillbeckAudioProcessor.h"

// Gives the two sliders and each button in the control table their actions. The constructor calls
// this before the parameter bindings exist, which works because the handlers reach the bindings
// only when they run. The note buttons are made later still and get their handlers in
// bindParameters.
void QuillbeckAudioProcessorEditor::installHandlers()
{
    startSlider.onValueChange = [this] { onStartSliderMoved(); };
    zoomSlider.onValueChange = [this] {
        waveform.zoom = (float) zoomSlider.value;
        waveform.repaint();
    };

    for (const auto& control : PanelControls::table)
        button (control.command).onClick = [this, command = control.command] { run (command); };
}

// Turns a command into its action, for clicks on the panel as well as for press. The parameter
// choices go through clockBinding, the limits and switches through the settings, and the rest
// through the handlers below.
void QuillbeckAudioProcessorEditor::run (PanelCommand command)
{
    switch (command)
    {
        // The numbers are the parameter values paired with the two buttons in bindParameters, so
        // both places have to change together.
        case PanelCommand::pal: clockBinding->choose (1.0f); break;
        case PanelCommand::ntsc: clockBinding->choose (0.0f); break;
        case PanelCommand::monitor: onMonitorPressed(); break;
        case PanelCommand::record: onRecordPressed(); break;
        case PanelCommand::play: onPlayPressed(); break;
        case PanelCommand::saveIff: saveRecording (SampleFormat::iff); break;
        case PanelCommand::saveRaw:
            // The same button writes a WAV file instead of raw bytes while the saveWav setting is
            // on.
            saveRecording (audioProcessor.settings().isOn (Setting::saveWav) ? SampleFormat::wav : SampleFormat::raw);
            break;
        case PanelCommand::clear: onClearPressed(); break;
        case PanelCommand::protracker: audioProcessor.settings().set (Setting::recordLimit, RecordLimit::protracker); break;
        case PanelCommand::oktalyzer: audioProcessor.settings().set (Setting::recordLimit, RecordLimit::oktalyzer); break;
        case PanelCommand::octamed: audioProcessor.settings().set (Setting::recordLimit, RecordLimit::octamed); break;
        case PanelCommand::zoom: onZoomPressed(); break;
        case PanelCommand::options: onOptionsPressed(); break;
        case PanelCommand::dither: audioProcessor.settings().toggle (Setting::dither); break;
        case PanelCommand::setMark:
            // The message appears only if toggleSet reports success; otherwise the status line
            // keeps what it said.
            if (audioProcessor.session().toggleSet())
                setStatus (PanelTexts::setMarked (audioProcessor.session().setSlot()), false);
            break;
        case PanelCommand::chipMemory:
        {
            auto& settings = audioProcessor.settings();
            // Steps through three choices, 0 to 1 to 2 and back to 0. The next line reads the
            // setting again, so the status names the new choice.
            settings.set (Setting::chipMemory, (settings.integer (Setting::chipMemory) + 1) % 3);
            setStatus (PanelTexts::chipStatus (audioProcessor.setChipBytes(), settings.integer (Setting::chipMemory)), false);
            break;
        }
        case PanelCommand::saveModule: saveSet (false); break;
        case PanelCommand::saveKit: saveSet (true); break;
        case PanelCommand::kitSlots: audioProcessor.settings().toggle (Setting::kitSlots); break;
    }
}

// Does what a click on the command's button would do, but only while that button is active and
// visible. The result is true in either case, so it does not tell the caller whether the command
// ran.
bool QuillbeckAudioProcessorEditor::press (PanelCommand command)
{
    auto& pressed = button (command);
    if (pressed.isActive && pressed.isVisible())
        run (command);
    return true;
}

// Ties the gain sliders, the clock buttons and the note buttons to their parameters. It must run
// after createNoteButtons, since the loop below would otherwise find no buttons and leave the note
// choice empty.
void QuillbeckAudioProcessorEditor::bindParameters()
{
    auto& tree = audioProcessor.parameterTree();
    // The pointer is dereferenced without a check, so each id used here must be registered in the
    // parameter tree.
    const auto parameter = [&tree] (const char* id) -> juce::RangedAudioParameter& { return *tree.getParameter (id); };

    inputGainBinding = std::make_unique<SliderBinding> (parameter (ParameterIds::micGain), micGainSlider);
    outputGainBinding = std::make_unique<SliderBinding> (parameter (ParameterIds::outGain), outGainSlider);
    // The level in sight while the pointer sets it (the hover help says it too).
    inputGainBinding->onSetByPointer = [this] (float dB) { setStatus (PanelTexts::gainReading ("IN", dB), false); };
    outputGainBinding->onSetByPointer = [this] (float dB) { setStatus (PanelTexts::gainReading ("OUT", dB), false); };
    clockBinding = std::make_unique<ChoiceBinding> (parameter (ParameterIds::palMode),
                                                    std::vector<ChoiceBinding::Choice> { { &palButton, 1.0f }, { &ntscButton, 0.0f } });
    std::vector<ChoiceBinding::Choice> notes;
    for (int i = 0; i < noteButtons.size(); ++i)
    {
        // A note's parameter value is its index in the grid: the fourth button stands for 3.0,
        // which is also what onNotePressed (3) chooses.
        notes.push_back ({ noteButtons[i], (float) i });
        noteButtons[i]->onClick = [this, i] { onNotePressed (i); };
    }
    noteBinding = std::make_unique<ChoiceBinding> (parameter (ParameterIds::noteIdx), std::move (notes));
}

// The slider holds a fraction of the take, so 0.25 in a take of 10000 samples asks for position
// 2500. The session may settle on another point; the one it returns is what gets shown.
void QuillbeckAudioProcessorEditor::onStartSliderMoved()
{
    const auto position = (int) ((double) engine.getTake().size() * startSlider.value);
    // The direction compares the slider with its last handled value, so that value may be
    // overwritten only afterwards. A call without a movement, as when SNAP is switched, passes 0.
    const int direction = startSlider.value > lastStartSliderValue ? 1 : (startSlider.value < lastStartSliderValue ? -1 : 0);
    lastStartSliderValue = startSlider.value;
    showMovedStartPoint (audioProcessor.session().moveStartPoint (position, direction));
}

void QuillbeckAudioProcessorEditor::showMovedStartPoint (int start)
{
    waveform.repaint();

    // The start shows as ProTracker's 9xx command in the upper bar until something else is
    // said; with SNAP also in the sample information, where it stays.
    showSampleToolText (PanelTexts::sampleOffset (start));
    updateSampleInfo(); // the saved part's length
}

void QuillbeckAudioProcessorEditor::installSampleTools()
{
    sampleTools.onMessage = [this] (const juce::String& text) { showSampleToolText (text); };
    sampleTools.onTakeChanged = [this] { waveform.loadOverview(); };
    sampleTools.onToolsPressed = [this] { showGridPage (toolsVisible ? GridPage::notes : GridPage::tools); };
    toolsPage.onMessage = [this] (const juce::String& text) { showSampleToolText (text); };
    toolsPage.onTakeChanged = [this] {
        // A tool may have moved the start point (TRIM) as well as changed the bytes.
        startSlider.setValue ((double) engine.getStartPoint() / (double) juce::jmax (1, engine.getTake().size()));
        // The next drag takes its direction from this value: once the slider has gone from 0.5 to
        // 0.0, a drag to 0.1 counts as forwards although it lies below the old 0.5.
        lastStartSliderValue = startSlider.value;
        waveform.loadOverview();
        sampleTools.refresh();
        updateSampleInfo();
    };
    waveform.onEndDragged = [this] (int position, int direction) {
        const int end = audioProcessor.session().moveEndPoint (position, direction);
        // The second number is the length from the start point: an end at 5000 with the start at
        // 1200 gives 3800.
        showSampleToolText (PanelTexts::endPoint (end, end - engine.getStartPoint()));
        updateSampleInfo();
    };
    sampleTools.onSnapChanged = [this] {
        if (! engine.getTake().empty())
            onStartSliderMoved(); // the start point takes its step at once, and says where
        updateSampleInfo();
    };
    // The drag only hands the wished loop to the session. The text comes from onLoopMoved, which
    // reads back the loop the session really holds.
    waveform.onLoopDragged = [this] (int loopStart, int loopEnd, int direction) {
        audioProcessor.session().dragLoop ({ loopStart, loopEnd }, direction);
    };
    waveform.onLoopMoved = [this] {
        const auto loop = audioProcessor.session().take().loop();
        // The loop's start is counted from the start point, not from the take's beginning: 3000
        // with the start at 1000 reads as 2000.
        showSampleToolText (PanelTexts::loopInfo (loop.start - engine.getStartPoint(), loop.length()));
        sampleTools.refresh();
    };
}

// Puts a tool's message in the upper bar, where paint prefers it to the status while
// toolTextIsNewest is set. An empty text clears that flag and gives the bar back to the status.
void QuillbeckAudioProcessorEditor::showSampleToolText (const juce::String& text)
{
    // A repeated text is skipped only if the flag already agrees with it; the same message is
    // drawn again when the status has taken the bar since.
    if (text == sampleToolText && toolTextIsNewest == text.isNotEmpty())
        return;
    sampleToolText = text;
    toolTextIsNewest = text.isNotEmpty();
    if (sampleViewVisible)
        repaint (statusLineArea());
}

// Builds the lower bar's text afresh from the take, the snap switch and setShown, and repaints
// only when it differs, so frequent calls during a drag cost little drawing.
void QuillbeckAudioProcessorEditor::updateSampleInfo()
{
    const auto& take = audioProcessor.session().take();
    // A take without a recording behind it is described as sampled with hold.
    const auto sampling = take.recording() != nullptr ? take.recording()->sampling : Sampling::hold;
    auto text = PanelTexts::sampleInfo (engine.isTakePal(), engine.getTakeRate(), take.endPoint() - take.startPoint(), sampling);
    if (audioProcessor.session().snapsToSteps())
        text << " | " << PanelTexts::sampleOffset (engine.getStartPoint());
    if (setShown.kitSlots > 0)
        text << " | " << PanelTexts::kitSlots (setShown.kitSlots);
    if (setShown.kitOffset.has_value())
        text << " | " << PanelTexts::kitOffset (*setShown.kitOffset);
    if (text != sampleInfoText)
    {
        sampleInfoText = text;
        repaint (infoLineArea());
    }
}

bool QuillbeckAudioProcessorEditor::inputIsMuted()
{
    return audioProcessor.session().audioInputProblem() == AudioInputWatch::mutedText;
}

void QuillbeckAudioProcessorEditor::onMonitorPressed()
{
    switch (audioProcessor.session().toggleMonitoring())
    {
        case TransportSession::MonitorOutcome::stopped: setStatus (PanelTexts::monitorOff, false); break;
        case TransportSession::MonitorOutcome::started: setStatus (PanelTexts::monitoring, false); break;
        // Nothing changed, so the status line is left alone.
        case TransportSession::MonitorOutcome::unchanged: break;
        case TransportSession::MonitorOutcome::noAudioInput: setInputStatus (PanelTexts::needsAudioInput ("MONITOR", inputIsMuted())); break;
    }
}

void QuillbeckAudioProcessorEditor::announceFinishedRecording()
{
    setStatus (PanelTexts::recordingFinished (engine.getTake().size(),
                                              engine.getTakeRate()),
               false);
    showSampleView();
}

// One button arms, starts, finishes and disarms; the session decides which, and its outcome picks
// the display. Only a recording that has started or waits for its signal goes on past the switch.
void QuillbeckAudioProcessorEditor::onRecordPressed()
{
    switch (audioProcessor.session().toggleRecording())
    {
        case TransportSession::RecordOutcome::disarmed: restoreAfterDisarm(); return;
        case TransportSession::RecordOutcome::finished: announceFinishedRecording(); return;
        case TransportSession::RecordOutcome::noAudioInput:
            setInputStatus (PanelTexts::needsAudioInput ("RECORD", inputIsMuted()));
            // Returning here keeps the sample view of the earlier take in sight when no recording
            // could begin.
            return;
        case TransportSession::RecordOutcome::started:
        case TransportSession::RecordOutcome::waitingForSignal: break;
    }

    hideSampleView();
    startSlider.setVisible (false);
    setStatus (engine.isWaitingForTrigger() ? PanelTexts::waitingForSignal : PanelTexts::recording, true);
}

void QuillbeckAudioProcessorEditor::restoreAfterDisarm()
{
    // Besides deciding whether there is a take to show, this keeps the division by its size below
    // from meeting zero.
    if (! engine.getTake().empty())
    {
        showSampleView();
        const int start = engine.getStartPoint(); // the session put it back
        startSlider.setValue ((double) start / (double) engine.getTake().size());
        updateSampleInfo();
        waveform.repaint();
    }
    setStatus (PanelTexts::triggerDisarmed, false);
}

void QuillbeckAudioProcessorEditor::onOptionsPressed()
{
    showGridPage (optionsVisible ? GridPage::notes : GridPage::options);
}

// Notes, options and tools share one area of the panel, so all three are set from the one page
// asked for and two can never show together. A page is refreshed as it comes into sight.
void QuillbeckAudioProcessorEditor::showGridPage (GridPage page)
{
    optionsVisible = page == GridPage::options;
    toolsVisible = page == GridPage::tools;
    optionsButton.isOn = optionsVisible;
    optionsButton.repaint();
    sampleTools.setToolsShown (toolsVisible);
    for (auto* button : noteButtons)
        button->setVisible (page == GridPage::notes);
    optionsPage.setVisible (optionsVisible);
    toolsPage.setVisible (toolsVisible);
    if (optionsVisible)
        optionsPage.refresh();
    if (toolsVisible)
        toolsPage.refresh();
}

void QuillbeckAudioProcessorEditor::onPlayPressed()
{
    audioProcessor.session().togglePlayback();
}

void QuillbeckAudioProcessorEditor::onClearPressed()
{
    audioProcessor.session().clearTake();
    hideSampleView();
    setStatus (PanelTexts::systemReady, false);
}

void QuillbeckAudioProcessorEditor::onZoomPressed()
{
    zoomActive = ! zoomActive;
    showAtScale (zoomActive ? 2.0f : 1.0f);
    zoomButton.isOn = zoomActive;
    zoomButton.repaint();
    // The constructor reads this setting to open the next panel at the same scale.
    audioProcessor.settings().set (Setting::zoomed, zoomActive);
}

void QuillbeckAudioProcessorEditor::showAtScale (float scale)
{
    setTransform (juce::AffineTransform::scale (scale));

    // The stand-alone window and JUCE's VST3 wrapper follow a new transform by themselves; JUCE's
    // LV2 wrapper asks its host for a new window size only when the editor's bounds change, so
    // without this the host would keep showing a corner of the doubled panel. The panel's size
    // limit lets the wrapper's echo of the passing height through.
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_LV2)
    {
        // The height is kept first because getHeight changes with the next setSize. Going one
        // pixel up and back makes two real changes of bounds, where setting the present size would
        // make none; the last line then fixes the size again.
        const int height = getHeight();
        panelSize.setSizeLimits (panelWidth, height, panelWidth, height + 1);
        setSize (panelWidth, height + 1);
        setSize (panelWidth, height);
        panelSize.setSizeLimits (panelWidth, height, panelWidth, height);
    }
}

void QuillbeckAudioProcessorEditor::setPanelHeight (int height)
{
    // Minimum and maximum are equal, so the panel has one permitted size. They are set before
    // setSize so that a check made during the resize already finds the new height.
    panelSize.setSizeLimits (panelWidth, height, panelWidth, height);
    setSize (panelWidth, height);
}

void QuillbeckAudioProcessorEditor::onNotePressed (int noteIndex)
{
    noteBinding->choose ((float) noteIndex);
}
