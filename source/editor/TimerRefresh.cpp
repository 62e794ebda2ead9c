// The panel's heartbeat: every 25 ms it follows the engine, and the texts it shows.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "amiga/ChipMemory.h"

#include "editor/PanelTexts.h"
#include "editor/WindowIcon.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

void QuillbeckAudioProcessorEditor::timerCallback()
{
    if (pendingZoom)
    {
        pendingZoom = false;
        showAtScale (2.0f);
    }
    followSession();

    if (! smallFont.sheet.isValid())
    {
        initialiseLook();
        WindowIcon::showOnStandaloneWindow (*this);
        repaint(); // fonts and artwork arrive: everything is drawn anew once
    }

    // From here on only what changed is drawn again: the scope when its trace or meters move,
    // a button when its look changes, a text bar when its text does.
    scope.refresh();
    if (sampleViewVisible)
    {
        waveform.refresh();
        sampleTools.refresh();
    }

    // One snapshot of the engine's mode serves the buttons and the status line.
    const auto mode = engine.getMode();
    refreshButtons (mode);
    for (auto* binding : { inputGainBinding.get(), outputGainBinding.get() })
        binding->refresh();
    for (auto* binding : { clockBinding.get(), noteBinding.get() })
        binding->refresh();
    refreshInfoLine();
    refreshRecordingStatus (mode);

    if (optionsVisible)
        optionsPage.refresh();
    if (toolsVisible)
        toolsPage.refresh();
    takeStepper.refresh();
    fineTuneStepper.refresh();
    refreshLoading();
    keepTheKeyboardInTheApp();
    refreshPlayedNotes();
    refreshAudioInput();
    refreshTakesFolderProblem();
    repaintsWithoutVBlank.tick();
}

void QuillbeckAudioProcessorEditor::followSession()
{
    // The session finishes a recording the engine stopped at the tracker limit; the panel shows it.
    auto& session = audioProcessor.session();
    session.update();
    if (const auto finished = session.recordingsFinishedAtTheLimit(); finished != announcedLimitStops)
    {
        announcedLimitStops = finished;
        announceFinishedRecording();
    }
}

void QuillbeckAudioProcessorEditor::refreshInfoLine()
{
    const auto newInfo = PanelTexts::infoLine (engine.isPalSelected(), engine.getAmigaRate(), engine.getSelectedNote(),
                                               engine.getSelectedFineTune());
    const int period = engine.getSelectedPeriod();
    const bool unsafe = ! AmigaRate::isSafePeriod (period);
    if (newInfo != infoText || unsafe != infoUnsafe)
    {
        infoText = newInfo;
        infoUnsafe = unsafe;
        repaint (infoLineArea());
    }
    // A period a real Amiga cannot play is named once, when it is chosen; the warning goes when
    // its cause goes (a safe period chosen while it is still shown), other messages stay.
    if (period != announcedPeriod)
    {
        const bool warnedOfTheLastOne = statusAlert && statusText == PanelTexts::unsafePeriod (announcedPeriod);
        announcedPeriod = period;
        if (unsafe)
            setStatus (PanelTexts::unsafePeriod (period), true);
        else if (warnedOfTheLastOne)
            setStatus (PanelTexts::systemReady, false);
    }
}

void QuillbeckAudioProcessorEditor::refreshRecordingStatus (int32_t mode)
{
    if (mode != TransportMode::recording)
        return;
    const float rate = engine.getAmigaRate();
    if (engine.isWaitingForTrigger())
        setStatus (PanelTexts::waitingForSignal, true);
    else if (rate > 0.0f)
        setStatus (PanelTexts::recordingElapsed (engine.getCaptureLength(), rate), true);
}

void QuillbeckAudioProcessorEditor::refreshTakesFolderProblem()
{
    // What went wrong keeping the takes on disk, once for each new problem.
    if (auto* folder = audioProcessor.takesFolder())
    {
        if (const auto problem = folder->lastProblem(); problem.serial != announcedFolderProblem)
        {
            announcedFolderProblem = problem.serial;
            setStatus (problem.text, true);
        }
    }
}

void QuillbeckAudioProcessorEditor::refreshAudioInput()
{
    const auto problem = audioProcessor.session().audioInputProblem();
    if (problem == shownInputProblem)
        return;

    // A message about the input goes when the input comes; any other stays.
    shownInputProblem = problem;
    if (problem.isNotEmpty())
        setInputStatus (problem);
    else if (statusAboutTheInput)
    {
        setStatus (PanelTexts::systemReady, false);
    }
}

void QuillbeckAudioProcessorEditor::refreshButtons (int32_t mode)
{
    const bool recording = mode == TransportMode::recording;
    const bool monitoring = mode == TransportMode::monitoring;
    const bool playing = engine.isPlaying();
    const bool hasTake = ! engine.getTake().empty();
    const auto limit = audioProcessor.settings().integer (Setting::recordLimit);

    protrackerButton.isOn = limit == RecordLimit::protracker;
    oktalyzerButton.isOn = limit == RecordLimit::oktalyzer;
    octamedButton.isOn = limit == RecordLimit::octamed;
    monitorButton.caption = monitoring ? "MONITOR OFF" : "MONITOR";
    monitorButton.isOn = monitoring;
    recordButton.caption = recording ? "STOP REC" : "RECORD";
    recordButton.isOn = recording;
    saveRawButton.caption = PanelControls::captionNow (PanelCommand::saveRaw, audioProcessor.settings().isOn (Setting::saveWav));
    playButton.caption = playing ? "STOP" : "PLAY";
    playButton.isOn = playing;
    button (PanelCommand::dither).isOn = audioProcessor.settings().isOn (Setting::dither);
    refreshSetButtons();

    PanelActivity activity;
    activity.hasTake = hasTake;
    activity.recording = recording;
    activity.playing = playing;
    activity.historyHasTakes = audioProcessor.session().takeCount() > 0;
    activity.setHasTakes = audioProcessor.session().setSize() > 0;
    for (const auto& control : PanelControls::table)
    {
        auto& shown = button (control.command);
        shown.isActive = activity.allows (control.active);
        if (shown.isVisible() != activity.shows (control.shown))
            shown.setVisible (activity.shows (control.shown));
        shown.refresh();
    }
}

void QuillbeckAudioProcessorEditor::refreshSetButtons()
{
    const auto& session = audioProcessor.session();
    const auto& settings = audioProcessor.settings();
    SetShown now;
    now.setRevision = session.setRevision();
    now.take = session.currentTakeIndex();
    now.even = settings.isOn (Setting::kitSlots);
    now.machine = settings.integer (Setting::chipMemory);
    if (now.setRevision == setShown.setRevision && now.take == setShown.take && now.even == setShown.even
        && now.machine == setShown.machine)
        return;
    now.slot = session.setSlot();
    now.chipBytes = audioProcessor.setChipBytes();
    now.kitOffset = now.slot > 0 ? audioProcessor.kitOffsetOfTakeNow() : std::nullopt;
    now.kitSlots = audioProcessor.kitSlotsOfTakeNow();
    setShown = now;

    // SET lit with the take now's slot; the readout in the status line's green, amber past 90 %
    // of the chip, red past it.
    auto& mark = button (PanelCommand::setMark);
    mark.isOn = now.slot > 0;
    mark.caption = now.slot > 0 ? "SET " + juce::String (now.slot) : juce::String ("SET");
    const auto chip = ChipMemory::bytesOf (now.machine);
    auto& meter = button (PanelCommand::chipMemory);
    meter.caption = PanelTexts::chipMeter (now.chipBytes, now.machine);
    meter.offTextColour = juce::Colour (now.chipBytes > chip          ? Palette::meterRed
                                        : now.chipBytes * 10 > chip * 9 ? Palette::meterAmber
                                                                        : Palette::statusGreen);
    button (PanelCommand::kitSlots).isOn = now.even;
    if (sampleViewVisible)
        updateSampleInfo(); // its 9xx in the kit
}

void QuillbeckAudioProcessorEditor::setStatus (const juce::String& text, bool alert)
{
    // Said again (the same file saved twice), it comes back in sight over a tool's text. The
    // texts are in capitals already; file names and paths in them keep their own case.
    if (text == statusText && alert == statusAlert && ! toolTextIsNewest)
        return;
    statusAboutTheInput = false;
    statusText = text;
    statusAlert = alert;
    toolTextIsNewest = false;
    repaint (statusLineArea());
}

void QuillbeckAudioProcessorEditor::setInputStatus (const juce::String& text)
{
    setStatus (text, true);
    statusAboutTheInput = true;
}

juce::Rectangle<int> QuillbeckAudioProcessorEditor::statusLineArea() const
{
    // A long message runs past the bar under the clock buttons and on to the panel's edge.
    return { 50, statusLineY, getWidth() - 50, 10 };
}

juce::Rectangle<int> QuillbeckAudioProcessorEditor::infoLineArea() const
{
    // The sample information is centred across the whole width and may pass the bar's ends.
    return { 0, infoLineY, getWidth(), 10 };
}

void QuillbeckAudioProcessorEditor::showSampleView()
{
    // Each take zooms from its whole length down to a few bytes across the view.
    zoomSlider.maximum = WaveformPlayer::deepestZoom (engine.getTake().size(), PanelLayout::waveform.width);
    zoomSlider.setValue (1.0);
    waveform.zoom = 1.0f;
    zoomSlider.setVisible (true);
    waveform.loadOverview();
    sampleViewVisible = true;
    updateSampleInfo();
    sampleToolText.clear();
    toolTextIsNewest = false;
    waveform.setVisible (true);
    startSlider.setValue (0.0);
    startSlider.setVisible (true);
    sampleTools.setVisible (true);
    sampleTools.refresh();
    setPanelHeight (sampleViewHeight);
    resized();
    repaint();
}

void QuillbeckAudioProcessorEditor::showCurrentTake()
{
    if (engine.getTake().empty())
    {
        hideSampleView();
        return;
    }
    showSampleView();
    startSlider.setValue ((double) engine.getStartPoint() / (double) engine.getTake().size());
    lastStartSliderValue = startSlider.value;
    updateSampleInfo();
    sampleTools.refresh();
    waveform.repaint();
}

void QuillbeckAudioProcessorEditor::hideSampleView()
{
    if (toolsVisible)
        showGridPage (GridPage::notes); // the tools go with the take
    takeKeys.releaseHeldKey();
    takeKeysOn = false;
    zoomSlider.setVisible (false);
    sampleViewVisible = false;
    waveform.setVisible (false);
    sampleTools.setVisible (false);
    sampleInfoText.clear();
    sampleToolText.clear();
    toolTextIsNewest = false;
    setPanelHeight (compactHeight);
    resized();
    repaint();
}
