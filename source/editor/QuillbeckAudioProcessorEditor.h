#pragma once

#include "editor/EngineViews.h"
#include "editor/OptionsPage.h"
#include "editor/ParameterBindings.h"
#include "editor/PanelControls.h"
#include "editor/PanelLayout.h"
#include "editor/PanelTexts.h"
#include "editor/PanelTooltips.h"
#include "editor/SampleViewTools.h"
#include "editor/TakeToolsPage.h"
#include "editor/StandaloneWindowLook.h"
#include "editor/FineTuneStepper.h"
#include "editor/TakeKeys.h"
#include "editor/TakeStepper.h"
#include "files/SampleFormat.h"
#include "widgets/AmigaScope.h"
#include "widgets/CrispImage.h"
#include "widgets/PixelButton.h"
#include "widgets/PixelFont.h"
#include "widgets/PixelSlider.h"
#include "widgets/RepaintsWithoutVBlank.h"
#include "widgets/WaveformPlayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>

class QuillbeckAudioProcessor;

/** The pixel-art panel: 600 x 231, or 600 x 311 with the sample view open; 2x on request.
    It learns what the engine did only by polling on a 25 ms timer. Message thread only. */
class QuillbeckAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::FileDragAndDropTarget,
                                      private juce::Timer
{
public:
    static constexpr int panelWidth = PanelLayout::width;
    static constexpr int compactHeight = PanelLayout::compactHeight;
    static constexpr int sampleViewHeight = PanelLayout::sampleViewHeight;

    explicit QuillbeckAudioProcessorEditor (QuillbeckAudioProcessor&);
    ~QuillbeckAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void parentHierarchyChanged() override;
    // The tracker keyboard in the sample view (TakeKeys).
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;

    /** Stores the status line as given (capitals, with file names and paths in their own
        case), in the alert colour or not; it is then what the sample view's upper bar shows
        too, until a tool says something. Repaints its bar when anything changed. */
    void setStatus (const juce::String& text, bool alert);
    void showSampleView();
    void hideSampleView();
    void createNoteButtons();
    void initialiseLook();

    /** The save flow: opens the save dialog; the chosen file receives the recording. */
    void saveRecording (SampleFormat);
    /** What happens when the dialog returns a file (an empty path means cancelled). */
    void saveChosenFile (const juce::File& chosen, SampleFormat);
    /** SAVE MOD (kit false) and SAVE KIT: why the set cannot be saved so, or the save dialog. */
    void saveSet (bool kit);
    /** What happens when SAVE MOD's or SAVE KIT's dialog returns a file. */
    void saveChosenSetFile (const juce::File& chosen, bool kit);
    /** A save dialog offering suggestedName in the last folder saved to; chosen gets the file
        (an empty path when cancelled), unless the editor went first. */
    void openSaveDialog (const juce::String& title, const juce::String& suggestedName, const juce::String& patterns,
                         std::function<void (QuillbeckAudioProcessorEditor&, const juce::File&)> chosen);
    /** The status line after a save: saved, a file left alone, or why it failed. */
    void showSaveOutcome (const juce::File& file, bool written, bool leftExisting, int error);
    /** LOAD: a file dialog for an audio file, which then becomes a take. */
    void loadFromDialog();
    /** Makes a take of an audio file (LOAD, or a file dropped on the panel). */
    void startLoading (const juce::File&);
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Where the save dialog opens: the folder last saved to while it exists, else the desktop
        folder, or the home folder when there is none. */
    static juce::File saveDialogStartFolder();

    // ---- what the panel shows (tests find its controls by name: their component IDs) ----------
    const juce::String& statusLine() const noexcept { return statusText; }
    bool statusIsAlert() const noexcept { return statusAlert; }
    const juce::String& infoLine() const noexcept { return infoText; }
    const juce::String& sampleInfoLine() const noexcept { return sampleInfoText; }
    /** What the sample view's tools (and the start slider) said last. */
    const juce::String& sampleToolLine() const noexcept { return sampleToolText; }
    /** The sample view's upper bar: whichever was said last, a tool's text or the status. */
    const juce::String& sampleViewUpperLine() const noexcept { return toolTextIsNewest ? sampleToolText : statusText; }
    bool isSampleViewOpen() const noexcept { return sampleViewVisible; }
    /** Tab in the sample view: the letter keys play the take. */
    bool keysPlayTheTake() const noexcept { return takeKeysOn; }
    int statusLineTop() const noexcept { return statusLineY; }
    int infoLineTop() const noexcept { return infoLineY; }
    const PixelFont& captionFont() const noexcept { return smallFont; }
    const juce::Image& artwork() const noexcept { return panelImage; }
    /** The hover help over the panel's controls. */
    PanelTooltips& hoverHelp() noexcept { return *tooltips; }
    /** The save dialog while it is open, or nullptr. */
    juce::FileChooser* saveDialog() noexcept { return fileChooser.get(); }
    void closeSaveDialog() { fileChooser.reset(); }
    /** The stand-alone window's look follows the panel now rather than at the next message. */
    void followWindowNow() { windowLook.handleUpdateNowIfNeeded(); }
    /** The keyboard that plays the take (its view of which keys are down can be replaced). */
    TakeKeys& takeKeyboard() noexcept { return takeKeys; }

private:
    // Members in the order the panel is built from.
    bool zoomActive = false;
    // The buttons of the control table (PanelControls.h), in its order.
    std::array<PixelButton, PanelControls::count> buttons;
    PixelButton& button (PanelCommand command) noexcept { return buttons[(size_t) command]; }
    PixelButton& zoomButton = button (PanelCommand::zoom);
    bool pendingZoom = false;

    // The panel has one size for each view; a host that resizes its window (JUCE's LV2 wrapper
    // passes the host's size straight on) must not stretch the layout.
    juce::ComponentBoundsConstrainer panelSize;
    PixelSlider micGainSlider, outGainSlider, startSlider, zoomSlider;
    QuillbeckAudioProcessor& audioProcessor;
    const AmigaEngine& engine; // the panel reads the engine; it changes things through the session
    EngineScopeFeed scopeFeed;
    EngineTakeView takeView;
    AmigaScope scope { scopeFeed };
    WaveformPlayer waveform { takeView };
    juce::String statusText { PanelTexts::systemReady };
    juce::String infoText;
    bool infoUnsafe = false;  // the info line's note is one a real Amiga cannot play
    int announcedPeriod = 0;  // the last selected period the status bar was told of
    juce::String sampleInfoText;
    // What the panel shows of the set, made again only when the set, its takes' edits, the take
    // now, EVEN or the Amiga chosen changed (the kit's offset installs every take of the set).
    struct SetShown
    {
        uint32_t setRevision = ~0u;
        int take = -2;
        bool even = false;
        int machine = -1;
        int slot = 0;          // the take now's, 0: not in the set
        size_t chipBytes = 0;  // the set's module
        std::optional<int> kitOffset; // the 9xx of the take now in the set's kit
        int kitSlots = 0;             // the take now's, when it is a kit
    } setShown;
    bool statusAlert = false;
    bool sampleViewVisible = false;
    int statusLineY = 0;
    int infoLineY = 0;
    PixelButton &palButton = button (PanelCommand::pal), &ntscButton = button (PanelCommand::ntsc),
                &monitorButton = button (PanelCommand::monitor), &recordButton = button (PanelCommand::record),
                &playButton = button (PanelCommand::play), &saveIffButton = button (PanelCommand::saveIff),
                &saveRawButton = button (PanelCommand::saveRaw), &clearButton = button (PanelCommand::clear),
                &protrackerButton = button (PanelCommand::protracker), &oktalyzerButton = button (PanelCommand::oktalyzer),
                &octamedButton = button (PanelCommand::octamed);
    juce::OwnedArray<PixelButton> noteButtons;
    PixelButton& optionsButton = button (PanelCommand::options); // OPT: the options page in the note grid's place
    OptionsPage optionsPage { audioProcessor };
    bool optionsVisible = false;
    SampleViewTools sampleTools { audioProcessor }; // LOOP, NORM, TOOLS and SNAP in the sample view
    TakeToolsPage toolsPage { audioProcessor };     // TOOLS: the take's tools in the note grid's place
    bool toolsVisible = false;
    TakeStepper takeStepper { audioProcessor };     // the take history, left of X2
    FineTuneStepper fineTuneStepper { audioProcessor }; // the finetune, right of OPT
    TakeKeys takeKeys { audioProcessor };            // the computer keyboard plays the take
    bool takeKeysOn = false;                         // Tab in the sample view: letters are notes
    // What the sample view's tools said last; its upper bar shows it until the status changes.
    juce::String sampleToolText;
    bool toolTextIsNewest = false;
    std::unique_ptr<juce::FileChooser> fileChooser;
    PixelFont smallFont, largeFont;
    juce::Image panelImage;
    // After every child, so it gives the stand-alone window its look back before any child goes.
    std::unique_ptr<PanelTooltips> tooltips;
    StandaloneWindowLook windowLook { *this };

    ScaledImageCache panelImageAtScale; // the artwork, enlarged once for the 2x view
    RepaintsWithoutVBlank repaintsWithoutVBlank { *this };

    void installHandlers();
    /** What a click on a button of the control table does. */
    void run (PanelCommand);
    /** A shortcut's click: the command runs only while its button is shown and active. */
    bool press (PanelCommand);
    void onMonitorPressed();
    void onRecordPressed();
    void onPlayPressed();
    void onClearPressed();
    void onZoomPressed();
    void onOptionsPressed();
    /** What stands in the note grid's place: the notes, the options (OPT) or the take's tools
        (TOOLS, from the sample view). */
    enum class GridPage { notes, options, tools };
    void showGridPage (GridPage);
    /** After RECORD disarmed a recorder that never heard its trigger: the previous take, its
        start point and the view come back as they were. */
    void restoreAfterDisarm();
    /** The take now in the sample view, its start point on the slider; the view closes when
        there is none. */
    void showCurrentTake();
    uint32_t announcedFolderProblem = 0; // the takes folder's problem serial, as shown
    uint32_t announcedLoads = 0;          // the session's count of finished loads, as shown
    /** A load's progress while it runs, its outcome once it is over. */
    void refreshLoading();
    uint32_t announcedLimitStops = 0; // the session's count of recordings finished at the limit, as shown
    uint32_t announcedNotes = 0;      // the engine's count of notes started, as shown
    /** The note the take plays at now in the status bar, once for each note started. */
    void refreshPlayedNotes();
    /** The stand-alone window's keyboard goes to the panel whenever the window has it. */
    void keepTheKeyboardInTheApp();
    /** A shortcut of PanelKeys; false when the key is none (the host may have it). */
    bool runShortcut (const juce::KeyPress&);
    /** Left/Right: the start point a byte (or a 256-byte step) back or on. */
    bool moveStartByKey (int direction, bool wholeStep);
    /** Tab: the letter keys play the take, or are shortcuts again. */
    void switchTakeKeys();
    juce::String shownInputProblem; // the session's audio input problem, as shown
    bool statusAboutTheInput = false; // the status bar says the input is missing
    /** An alert about the missing input, which goes by itself when the input comes. */
    void setInputStatus (const juce::String& text);
    /** The stand-alone app's input is muted (its window's Audio/MIDI Settings). */
    bool inputIsMuted();
    /** "NO AUDIO INPUT: SEE OPTIONS" while the app hears no input; gone when a device appears. */
    void refreshAudioInput();
    void showAtScale (float scale);
    void setPanelHeight (int height);
    void onNotePressed (int noteIndex);
    void onStartSliderMoved();
    double lastStartSliderValue = 0.0; // which way the start slider was dragged
    /** The waveform and the texts after the start point moved to start (slider or keys). */
    void showMovedStartPoint (int start);
    void installSampleTools();
    void showSampleToolText (const juce::String& text);
    void updateSampleInfo();
    /** The gain sliders, the clock buttons and the note grid become views of their parameters. */
    void bindParameters();
    std::unique_ptr<SliderBinding> inputGainBinding, outputGainBinding;
    std::unique_ptr<ChoiceBinding> clockBinding, noteBinding;
    void announceFinishedRecording();
    // The timer's steps, in its order.
    void followSession();
    void refreshButtons (int32_t mode);
    void refreshSetButtons();
    void refreshInfoLine();
    void refreshRecordingStatus (int32_t mode);
    void refreshTakesFolderProblem();
    juce::Rectangle<int> statusLineArea() const;
    juce::Rectangle<int> infoLineArea() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillbeckAudioProcessorEditor)
};
