// Construction, styling and layout of the panel.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "BinaryData.h"
#include "plugin/QuillbeckAudioProcessor.h"

namespace
{
const juce::Colour offText { 0xFFEFE4C8 };
const juce::Colour litBlue { 0xFF639FAB };
const juce::Colour fileBlue { 0xFF0044CC };
const juce::Colour sliderTrack { 0xFF13273B };

void configureSlider (PixelSlider& slider, double minimum, double maximum, double interval, bool vertical,
                      juce::Colour fill)
{
    slider.minimum = minimum;
    slider.maximum = maximum;
    slider.interval = interval;
    slider.isVertical = vertical;
    slider.fillColour = fill;
    slider.trackColour = sliderTrack;
}
} // namespace

QuillbeckAudioProcessorEditor::QuillbeckAudioProcessorEditor (QuillbeckAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p), scope (p), waveform (p)
{
    setPanelHeight (compactHeight);
    setConstrainer (&panelSize);
    setOpaque (true); // paint fills every pixel first: the window need not draw behind the panel

    addAndMakeVisible (scope);
    addChildComponent (waveform);
    addAndMakeVisible (micGainSlider);

    configureSlider (micGainSlider, 0.0, 4.0, 0.01, true, litBlue);
    configureSlider (outGainSlider, 0.0, 2.0, 0.01, true, litBlue);
    configureSlider (startSlider, 0.0, 1.0, 0.0001, false, juce::Colour (0xFFFFDD00));
    startSlider.setValue (0.0);
    addAndMakeVisible (outGainSlider);
    addChildComponent (startSlider);

    configureSlider (zoomSlider, 1.0, 16.0, 1.0, false, juce::Colour (0xFF00FF77));
    zoomSlider.setValue (1.0);
    addChildComponent (zoomSlider);

    installHandlers();
    for (auto* button : { &palButton, &ntscButton, &monitorButton, &recordButton, &playButton, &saveIffButton,
                          &saveRawButton, &clearButton, &protrackerButton, &oktalyzerButton, &octamedButton, &zoomButton })
        addAndMakeVisible (button);

    startTimer (25);

    micGainSlider.setValue (audioProcessor.parameterTree().getParameter (ParameterIds::micGain)->getValue() * 4.0);
    outGainSlider.setValue (audioProcessor.parameterTree().getParameter (ParameterIds::outGain)->getValue() * 2.0);

    createNoteButtons();
    // The options come after the notes: the page is drawn over the grid it replaces.
    addAndMakeVisible (optionsButton);
    addChildComponent (optionsPage);
    sampleTools.addTo (*this);
    installSampleTools();
    resized();

    if (audioProcessor.settings().isOn (Setting::zoomed))
    {
        zoomActive = true;
        zoomButton.isOn = true;
        zoomButton.repaint();
        pendingZoom = true; // the transform itself is applied at the first tick
    }

    announcedLimitStops = audioProcessor.session().recordingsFinishedAtTheLimit();
    if (audioProcessor.settings().isOn (Setting::monitor))
    {
        audioProcessor.session().restoreMonitoring();
        statusText = "MONITORING ACTIVE";
        statusAlert = false;
        repaint();
    }
}

QuillbeckAudioProcessorEditor::~QuillbeckAudioProcessorEditor()
{
    stopTimer(); // no tick may run on a half-destroyed panel
}

void QuillbeckAudioProcessorEditor::parentHierarchyChanged()
{
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        windowLook.followPanel();
}

void QuillbeckAudioProcessorEditor::createNoteButtons()
{
    noteButtons.clear();
    const auto current = (int) audioProcessor.parameterTree().getRawParameterValue (ParameterIds::noteIdx)->load();

    for (int i = 0; i < AmigaRate::numNotes; ++i)
    {
        auto* button = noteButtons.add (new PixelButton());
        button->isOn = i == current;
        button->repaint();
        button->onClick = [this, i] { onNotePressed (i); };
    }
    for (auto* button : noteButtons)
        addAndMakeVisible (button);
}

void QuillbeckAudioProcessorEditor::initialiseLook()
{
    smallFont.loadSheet (BinaryData::pixelFONT1_png, BinaryData::pixelFONT1_pngSize, 6);
    largeFont.loadSheet (BinaryData::pixelFONT2_png, BinaryData::pixelFONT2_pngSize, 8);

    for (auto* slider : { &micGainSlider, &outGainSlider, &startSlider, &zoomSlider })
        slider->loadKnobImage();

    panelImage = juce::ImageCache::getFromMemory (BinaryData::Quillbeck_png, BinaryData::Quillbeck_pngSize);

    saveIffButton.setup (&largeFont, "SAVE IFF", offText, fileBlue);
    saveRawButton.setup (&largeFont, "SAVE RAW", offText, fileBlue);
    clearButton.setup (&largeFont, "CLEAR", offText, fileBlue);
    palButton.setup (&largeFont, "PAL", offText, litBlue);
    ntscButton.setup (&largeFont, "NTSC", offText, litBlue);
    monitorButton.setup (&smallFont, "MONITOR", offText, litBlue);
    playButton.setup (&largeFont, "PLAY", offText, juce::Colour (0xFF007722));
    protrackerButton.setup (&largeFont, "PROTRACKER", offText, litBlue);
    oktalyzerButton.setup (&largeFont, "OKTALYZER", offText, litBlue);
    octamedButton.setup (&largeFont, "OCTAMED", offText, litBlue);
    zoomButton.setup (&largeFont, "X2", juce::Colours::white, litBlue);
    optionsButton.setup (&smallFont, "OPT", juce::Colours::white, litBlue);
    optionsPage.setFonts (&smallFont, &largeFont);
    sampleTools.setFont (&smallFont);

    for (int i = 0; i < noteButtons.size(); ++i)
        noteButtons[i]->setup (&largeFont, AmigaRate::NoteNames[(size_t) i], offText, litBlue);
}

void QuillbeckAudioProcessorEditor::resized()
{
    const int w = getWidth();

    scope.setBounds (50, 40, w - 100, 70);

    const int c = (w - 100) / 3;
    protrackerButton.setBounds (50, 111, c, 10);
    oktalyzerButton.setBounds (50 + c, 111, c, 10);
    octamedButton.setBounds (50 + 2 * c, 111, w - 100 - 2 * c, 10); // takes the remainder

    statusLineY = 122;
    infoLineY = 133;

    palButton.setBounds (w - 126, 122, 38, 10);
    ntscButton.setBounds (w - 88, statusLineY, 38, 10);

    // The first layout runs from setSize in the constructor, before the note buttons exist.
    if (noteButtons.size() == AmigaRate::numNotes)
    {
        const int cell = (w - 100) / 12;
        const int margin = ((w - 100) % 12) / 2;
        for (int k = 0; k < AmigaRate::numNotes; ++k)
            noteButtons[k]->setBounds (50 + margin + (k % 12) * cell, 146 + 17 * (k / 12), cell - 1, 16);
        optionsPage.setBounds (50 + margin, 146, 12 * cell - 1, 3 * OptionsPage::rowPitch - 1);
    }

    const int d = (w - 580) / 2;
    monitorButton.setBounds (d + 50, 200, 79, 14);
    recordButton.setBounds (d + 130, 200, 79, 14);
    playButton.setBounds (d + 210, 200, 79, 14);
    saveIffButton.setBounds (d + 290, 200, 79, 14);
    saveRawButton.setBounds (d + 370, 200, 79, 14);
    clearButton.setBounds (d + 450, 200, 80, 14);

    micGainSlider.setBounds (18, 40, 50, 175);
    outGainSlider.setBounds (w - 68, 40, 50, 175);
    micGainSlider.defaultValue = 2.0;
    outGainSlider.defaultValue = 1.0;

    zoomButton.setBounds (w - 68, 215, 18, 10);
    optionsButton.setBounds (50, 215, 18, 10); // X2's mirror image

    if (sampleViewVisible)
    {
        waveform.setBounds (51, 237, w - 102, 40);
        startSlider.setBounds (96, 284, w - 148, 8);
        zoomSlider.setBounds (96, 296, w - 148, 8);
        sampleTools.layout (w);
    }
}
