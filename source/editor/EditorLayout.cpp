// Construction, styling and layout of the panel.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "BinaryData.h"
#include "editor/PanelPlacing.h"
#include "editor/KeyRepeats.h"
#include "editor/PanelTexts.h"
#include "plugin/QuillbeckAudioProcessor.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour offText { Palette::captionCream };
const juce::Colour litBlue { Palette::litBlue };
const juce::Colour sliderTrack { Palette::sliderTrack };

void styleSlider (PixelSlider& slider, bool vertical, juce::Colour fill)
{
    slider.isVertical = vertical;
    slider.fillColour = fill;
    slider.trackColour = sliderTrack;
}

/** The range of a slider that shows no parameter (a gain slider's is its parameter's). */
void setRange (PixelSlider& slider, double minimum, double maximum, double interval)
{
    slider.minimum = minimum;
    slider.maximum = maximum;
    slider.interval = interval;
}
} // namespace

QuillbeckAudioProcessorEditor::QuillbeckAudioProcessorEditor (QuillbeckAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p), engine (std::as_const (p).engine()), scopeFeed (engine),
      takeView (engine, p.session().take())
{
    setPanelHeight (compactHeight);
    setConstrainer (&panelSize);
    setOpaque (true); // paint fills every pixel first: the window need not draw behind the panel
    setWantsKeyboardFocus (true); // the tracker keyboard in the sample view (a click on the panel brings it)

    addAndMakeVisible (scope);
    nameAfter (waveform, PanelLayout::waveform);
    nameAfter (startSlider, PanelLayout::startSlider);
    nameAfter (zoomSlider, PanelLayout::zoomSlider);
    addChildComponent (waveform);
    addAndMakeVisible (micGainSlider);

    styleSlider (micGainSlider, true, litBlue);
    styleSlider (outGainSlider, true, litBlue);
    styleSlider (startSlider, false, juce::Colour (Palette::startYellow));
    setRange (startSlider, 0.0, 1.0, 0.0001);
    startSlider.setValue (0.0);
    addAndMakeVisible (outGainSlider);
    addChildComponent (startSlider);

    styleSlider (zoomSlider, false, juce::Colour (Palette::traceGreen));
    setRange (zoomSlider, 1.0, 16.0, 1.0); // the top follows the take's length (showSampleView)
    zoomSlider.logarithmic = true;
    zoomSlider.setValue (1.0);
    addChildComponent (zoomSlider);

    installHandlers();
    // The set's buttons come into sight with the takes they act on (refreshButtons).
    for (const auto& control : PanelControls::table)
        if (! control.overTheNoteGrid && control.shown == ShownWhen::always)
            addAndMakeVisible (button (control.command));
        else if (! control.overTheNoteGrid)
            addChildComponent (button (control.command));

    startTimer (25);

    createNoteButtons();
    bindParameters();
    // The options come after the notes: the page is drawn over the grid it replaces.
    for (const auto& control : PanelControls::table)
        if (control.overTheNoteGrid)
            addAndMakeVisible (button (control.command));
    addChildComponent (optionsPage);
    addChildComponent (toolsPage);
    sampleTools.addTo (*this);
    installSampleTools();
    takeStepper.addTo (*this);
    fineTuneStepper.addTo (*this);
    tooltips = std::make_unique<PanelTooltips> (*this, smallFont); // over every control
    takeStepper.onTakeChanged = [this] {
        showCurrentTake();
        setStatus (TakeStepper::caption (audioProcessor.session().currentTakeIndex(), audioProcessor.session().takeCount()), false);
    };
    resized();

    if (audioProcessor.settings().isOn (Setting::zoomed))
    {
        zoomActive = true;
        zoomButton.isOn = true;
        zoomButton.repaint();
        pendingZoom = true; // the transform itself is applied at the first tick
    }

    announcedLimitStops = audioProcessor.session().recordingsFinishedAtTheLimit();
    announcedLoads = audioProcessor.session().loadsFinished();
    optionsPage.onLoad = [this] { loadFromDialog(); };
    if (! engine.getTake().empty())
        showCurrentTake(); // a take restored with the project, or kept from the last run
    if (audioProcessor.settings().isOn (Setting::monitor))
    {
        audioProcessor.session().restoreMonitoring();
        statusText = PanelTexts::monitoring;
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
    if (getPeer() != nullptr)
        askForKeyRepeatsWithoutReleases(); // a key held in the sample view plays on while it repeats
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        windowLook.followPanel();
}

void QuillbeckAudioProcessorEditor::createNoteButtons()
{
    noteButtons.clear();
    for (int i = 0; i < AmigaRate::numNotes; ++i)
    {
        auto* button = noteButtons.add (new PixelButton());
        button->setComponentID (juce::String ("note_") + juce::String (AmigaRate::NoteNames[(size_t) i]).toLowerCase());
        addAndMakeVisible (button);
    }
}

void QuillbeckAudioProcessorEditor::initialiseLook()
{
    smallFont.loadSheet (BinaryData::pixelFONT1_png, BinaryData::pixelFONT1_pngSize, 6);
    largeFont.loadSheet (BinaryData::pixelFONT2_png, BinaryData::pixelFONT2_pngSize, 8);

    for (auto* slider : { &micGainSlider, &outGainSlider, &startSlider, &zoomSlider })
        slider->loadKnobImage();

    panelImage = juce::ImageCache::getFromMemory (BinaryData::Quillbeck_png, BinaryData::Quillbeck_pngSize);

    for (const auto& control : PanelControls::table)
        ControlRows::styleButton (button (control.command), control, &smallFont, &largeFont);
    button (PanelCommand::chipMemory).offFillColour = juce::Colour (Palette::displayBackground); // a readout, as the displays are
    setShown = {}; // the set's captions and colours are made again over the styled ones
    optionsPage.setFonts (&smallFont, &largeFont);
    toolsPage.setFonts (&smallFont, &largeFont);
    sampleTools.setFont (&smallFont);
    takeStepper.setFont (&smallFont);
    fineTuneStepper.setFont (&smallFont);

    for (int i = 0; i < noteButtons.size(); ++i)
        noteButtons[i]->setup (&largeFont, AmigaRate::NoteNames[(size_t) i], offText, litBlue);
}

void QuillbeckAudioProcessorEditor::resized()
{
    // Every place comes from the layout table, which the tests and scripts read too.
    placeAt (scope, PanelLayout::scope);
    for (const auto& control : PanelControls::table)
        placeAt (button (control.command), control.place);

    statusLineY = PanelLayout::statusLineY;
    infoLineY = PanelLayout::infoLineY;

    // The first layout runs from setSize in the constructor, before the note buttons exist.
    if (noteButtons.size() == AmigaRate::numNotes)
    {
        for (int k = 0; k < AmigaRate::numNotes; ++k)
            placeAt (*noteButtons[k], PanelLayout::note (k));
        placeAt (optionsPage, PanelLayout::optionsPage);
        placeAt (toolsPage, PanelLayout::toolsPage);
    }

    placeAt (micGainSlider, PanelLayout::inputGain);
    placeAt (outGainSlider, PanelLayout::outputGain);

    takeStepper.layout();
    fineTuneStepper.layout();

    if (sampleViewVisible)
    {
        placeAt (waveform, PanelLayout::waveform);
        placeAt (startSlider, PanelLayout::startSlider);
        placeAt (zoomSlider, PanelLayout::zoomSlider);
        sampleTools.layout();
    }
}
