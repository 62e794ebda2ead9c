// The panel as a view of the host's parameters: what the host, its automation or a restored
// state sets shows on the controls, and what a musician does on the panel reaches the host as
// change gestures, as DAWs recording touch or latch automation need.

#include "EditorFixture.h"
#include "support/MessageLoop.h"

#include <map>
#include <thread>

namespace
{
/** What the host hears of the parameters, through the listener a wrapper registers. */
class HostEars final : public juce::AudioProcessorListener
{
public:
    struct Heard
    {
        // A gesture is open while begins is greater than ends.
        int begins = 0, ends = 0, changes = 0, changesOutsideAGesture = 0;
    };

    // The processor keeps a pointer to this listener until the destructor takes it back, so it
    // must outlive the object.
    explicit HostEars (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEars() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // The first word of a parameter creates its entry with all counts at 0.
        auto& h = heard[index];
        ++h.changes;
        // With begins 1 and ends 0 the change lies inside a gesture; with 0 and 0, or 1 and 1,
        // none is open and the change is counted as stray.
        if (h.begins == h.ends)
            ++h.changesOutsideAGesture;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++heard[index].begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++heard[index].ends; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Answers with a copy of the counts, all 0 for a parameter not heard of since the last
    // forget(). The id must name a ranged parameter of the processor, as the pointer is used
    // unchecked.
    Heard of (const char* id) const
    {
        const auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameterFor (id));
        const auto found = heard.find (parameter->getParameterIndex());
        return found == heard.end() ? Heard {} : found->second;
    }

    void forget() { heard.clear(); }

private:
    // The callbacks speak of parameters by index and the tests by id, so this looks the id up
    // among the processor's parameters.
    juce::AudioProcessorParameter* parameterFor (const char* id) const
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId->paramID == id)
                return parameter;
        return nullptr;
    }

    juce::AudioProcessor& processor;
    std::map<int, Heard> heard;
};

/** As a plug-in wrapper moves a parameter for the host: the value, then the listeners. */
void hostSets (QuillbeckAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameterTree().getParameter (id);
    const float normalised = parameter->convertTo0to1 (plainValue);
    // setValue alone tells no listener; the second call does. No gesture is opened, since the move
    // comes from the host and not from the panel.
    parameter->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
}

class HostParameters : public EditorFixture
{
};
} // namespace

TEST_F (HostParameters, EveryBoundControlFollowsTheHostFromAnyThread)
{
    struct Case
    {
        const char* id;
        float value;
        // True only when the panel shows the moved value. The value in each row must differ from
        // the default, or the check made before the move would fail.
        std::function<bool (QuillbeckAudioProcessorEditor&)> shows;
    };
    const Case cases[] = {
        { "noteIdx", 30.0f, [] (auto& e) {
             // Exactly one button may be lit. Index 30 is 2 * 12 + 6, the seventh semitone of the
             // third octave, which is F#3 when index 0 is C1.
             for (int i = 0; i < 36; ++i)
                 if (noteButton (e, i)->isOn != (i == 30))
                     return false;
             return e.infoLine() == "PAL | 23489.37 Hz | F#3";
         } },
        { "palMode", 0.0f, [] (auto& e) { return control (e, "ntsc").isOn && ! control (e, "pal").isOn; } },
        { "fineTune", 3.0f, [] (auto& e) { return control (e, "fine_value").caption == "FINE +3"; } },
        { "micGain", 32.0f, [] (auto& e) { return std::abs (control<PixelSlider> (e, "input_gain").value - 32.0) < 1e-4; } },
        { "outGain", -12.5f, [] (auto& e) { return std::abs (control<PixelSlider> (e, "output_gain").value + 12.5) < 1e-4; } },
    };

    // From the message thread (a generic editor, a preset) and from the audio thread (automation).
    for (const bool fromAnotherThread : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.id) + (fromAnotherThread ? " from another thread" : " from the message thread"));
            openEditor();
            ASSERT_FALSE (c.shows (*editor)) << "already shown before the host moved it";
            // join() waits until the value is set, so the references the lambda captures stay
            // valid and the message loop below starts after the change.
            if (fromAnotherThread)
                std::thread ([&] { hostSets (processor(), c.id, c.value); }).join();
            else
                hostSets (processor(), c.id, c.value);
            // Lets whatever was posted to the message thread arrive before the tick brings the
            // panel up to date.
            runMessageLoopFor (200);
            tick();
            EXPECT_TRUE (c.shows (*editor));

            // A state restored while the panel is open shows too.
            juce::MemoryBlock moved;
            // The state is taken while the value is moved, then the parameter goes back to its
            // default, so that the restore has something to change. For noteIdx the block holds 30
            // and must light F#3 again.
            processor().getStateInformation (moved);
            // getDefaultValue() is normalised from 0 to 1 while setParameter takes the plain
            // value, hence the conversion.
            h.setParameter (c.id, processor().parameterTree().getParameter (c.id)->convertFrom0to1 (
                                      processor().parameterTree().getParameter (c.id)->getDefaultValue()));
            runMessageLoopFor (50);
            tick();
            EXPECT_FALSE (c.shows (*editor));
            processor().setStateInformation (moved.getData(), (int) moved.getSize());
            runMessageLoopFor (200);
            tick();
            EXPECT_TRUE (c.shows (*editor)) << "after the state was restored";

            // Back to the default for the next pass: the same row comes round again for the other
            // thread, and its first check demands that the value is not yet shown.
            h.setParameter (c.id, processor().parameterTree().getParameter (c.id)->convertFrom0to1 (
                                      processor().parameterTree().getParameter (c.id)->getDefaultValue()));
            runMessageLoopFor (50);
        }
    }
}

TEST_F (HostParameters, EachPressIsOneGestureAndADragIsOneFromDownToUp)
{
    HostEars host (processor());
    tick();

    struct Press
    {
        const char* what;
        const char* id;
        std::function<void (QuillbeckAudioProcessorEditor&)> press;
    };
    // The order matters: FINE > leaves the finetune at +1, and only from there does a click on the
    // value have a change to make.
    const Press presses[] = {
        { "a click on F#3", "noteIdx", [] (auto& e) { EditorFixture::press (*noteButton (e, 30)); } },
        { "a click on NTSC", "palMode", [] (auto& e) { EditorFixture::press (control (e, "ntsc")); } },
        { "a click on FINE >", "fineTune", [] (auto& e) { EditorFixture::press (control (e, "fine_up")); } },
        { "a click on FINE +1 (back to 0)", "fineTune", [] (auto& e) { EditorFixture::press (control (e, "fine_value")); } },
        { "the Up key", "noteIdx", [] (auto& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); } },
        { "a click on the input gain", "micGain", [] (auto& e) { EditorFixture::press (control<PixelSlider> (e, "input_gain"), { 25, 30 }); } },
        { "a double-click on the output gain", "outGain", [] (auto& e) {
             control<PixelSlider> (e, "output_gain").mouseDoubleClick (mouseEventAt (control<PixelSlider> (e, "output_gain"), { 25, 30 }));
         } },
    };
    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.what);
        if (std::string (p.id) == "outGain")
            h.setParameter ("outGain", 10.0f); // the double-click goes back to 0 dB from here
        // Comes after the outGain preset, so the changes counted are those of the press alone.
        host.forget();
        p.press (*editor);
        const auto heard = host.of (p.id);
        EXPECT_EQ (heard.begins, 1);
        EXPECT_EQ (heard.ends, 1);
        EXPECT_EQ (heard.changes, 1);
        EXPECT_EQ (heard.changesOutsideAGesture, 0);
    }

    // A drag of a gain slider: one gesture from mouse-down to mouse-up, every step inside it.
    host.forget();
    auto& slider = control<PixelSlider> (*editor, "input_gain");
    slider.mouseDown (mouseEventAt (slider, { 25, 100 }));
    // From 95 down to 40 in steps of 5 makes 12 drags, each at a new height and so with a new
    // value.
    for (int y = 95; y >= 40; y -= 5)
        slider.mouseDrag (mouseEventAt (slider, { 25, y }));
    EXPECT_EQ (host.of ("micGain").begins, 1);
    EXPECT_EQ (host.of ("micGain").ends, 0) << "the gesture ended before the mouse let go";
    slider.mouseUp (mouseEventAt (slider, { 25, 40 }));
    const auto drag = host.of ("micGain");
    EXPECT_EQ (drag.begins, 1);
    EXPECT_EQ (drag.ends, 1);
    // One change from the mouse-down at 100 and 12 from the drags. The mouse-up is at 40, where
    // the last drag ended, and adds none.
    EXPECT_EQ (drag.changes, 13);
    EXPECT_EQ (drag.changesOutsideAGesture, 0);
    EXPECT_NEAR (h.rawParameter ("micGain"), slider.value, 1e-4);
}

TEST_F (HostParameters, TheGainSlidersSpanTheParametersOwnRange)
{
    for (auto* slider : { &control<PixelSlider> (*editor, "input_gain"), &control<PixelSlider> (*editor, "output_gain") })
    {
        EXPECT_EQ (slider->minimum, -64.0);
        EXPECT_EQ (slider->maximum, 64.0);
        // The step is compared with a tolerance because 0.1 has no exact binary form and differs
        // between float and double; the whole numbers around it are exact.
        EXPECT_NEAR (slider->interval, 0.1, 1e-7);
        EXPECT_EQ (slider->defaultValue, 0.0);
    }
}
