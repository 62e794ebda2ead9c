// The finetune on the panel: the arrows step the host parameter and go dark at its ends, the value
// goes back to 0 when clicked and is lit while not 0, a host's change shows at the next tick, and
// a take recorded from the panel is made at the finetuned rate.

#include "editor/EditorFixture.h"

class FineTuneStepperTest : public EditorFixture
{
};

TEST_F (FineTuneStepperTest, StepsTheParameterAndShowsIt)
{
    tick();
    EXPECT_TRUE (control (*editor, "fine_value").isVisible());
    EXPECT_EQ (control (*editor, "fine_value").caption, "FINE 0");
    EXPECT_FALSE (control (*editor, "fine_value").isOn);

    for (int i = 0; i < 3; ++i)
        press (control (*editor, "fine_up"));
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 3.0f);
    EXPECT_EQ (control (*editor, "fine_value").caption, "FINE +3");
    EXPECT_TRUE (control (*editor, "fine_value").isOn);

    // A take recorded now runs at C-2's period at +3.
    press (control (*editor, "record"));
    play (0.2);
    press (control (*editor, "record"));
    tick();
    EXPECT_EQ (h.processor.engine().getTakeRate(), AmigaRate::palClock / 419.0f);

    // Up to +7, where the up arrow goes dark and presses change nothing.
    for (int i = 0; i < 10; ++i)
        press (control (*editor, "fine_up"));
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 7.0f);
    EXPECT_FALSE (control (*editor, "fine_up").isActive);
    EXPECT_TRUE (control (*editor, "fine_down").isActive);

    // The value goes back to 0.
    press (control (*editor, "fine_value"));
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), 0.0f);
    EXPECT_EQ (control (*editor, "fine_value").caption, "FINE 0");

    // Down to -8.
    for (int i = 0; i < 10; ++i)
        press (control (*editor, "fine_down"));
    tick();
    EXPECT_FLOAT_EQ (h.rawParameter ("fineTune"), -8.0f);
    EXPECT_EQ (control (*editor, "fine_value").caption, "FINE -8");
    EXPECT_FALSE (control (*editor, "fine_down").isActive);

    // A host's automation shows at the next tick.
    h.setParameter ("fineTune", -2.0f);
    tick();
    EXPECT_EQ (control (*editor, "fine_value").caption, "FINE -2");
    EXPECT_TRUE (control (*editor, "fine_down").isActive && control (*editor, "fine_up").isActive);
}
