// The finetune on the panel: the arrows step the host parameter and go dark at its ends, the value
// goes back to 0 when clicked and is lit while not 0, a host's change shows at the next tick, and
// a take recorded from the panel is made at the finetuned rate.

#include "editor/EditorFixture.h"

class FineTuneStepperTest : public EditorFixture
{
};

TEST_F (FineTuneStepperTest, StepsTheParameterAndShowsIt)
{
    auto& stepper = editor->fineTuneStepper;
    tick();
    EXPECT_TRUE (stepper.valueButton.isVisible());
    EXPECT_EQ (stepper.valueButton.caption, "FINE 0");
    EXPECT_FALSE (stepper.valueButton.isOn);

    for (int i = 0; i < 3; ++i)
        press (stepper.upButton);
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 3.0f);
    EXPECT_EQ (stepper.valueButton.caption, "FINE +3");
    EXPECT_TRUE (stepper.valueButton.isOn);

    // A take recorded now runs at C-2's period at +3.
    press (editor->recordButton);
    play (0.2);
    press (editor->recordButton);
    tick();
    EXPECT_EQ (h.processor.engine().getTakeRate(), AmigaRate::palClock / 419.0f);

    // Up to +7, where the up arrow goes dark and presses change nothing.
    for (int i = 0; i < 10; ++i)
        press (stepper.upButton);
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 7.0f);
    EXPECT_FALSE (stepper.upButton.isActive);
    EXPECT_TRUE (stepper.downButton.isActive);

    // The value goes back to 0.
    press (stepper.valueButton);
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 0.0f);
    EXPECT_EQ (stepper.valueButton.caption, "FINE 0");

    // Down to -8.
    for (int i = 0; i < 10; ++i)
        press (stepper.downButton);
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), -8.0f);
    EXPECT_EQ (stepper.valueButton.caption, "FINE -8");
    EXPECT_FALSE (stepper.downButton.isActive);

    // A host's automation shows at the next tick.
    h.setParameter ("fineTune", -2.0f);
    tick();
    EXPECT_EQ (stepper.valueButton.caption, "FINE -2");
    EXPECT_TRUE (stepper.downButton.isActive && stepper.upButton.isActive);
}
