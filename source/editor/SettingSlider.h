#pragma once

#include "settings/Settings.h"
#include "widgets/PixelSlider.h"

#include <cmath>
#include <functional>
#include <limits>

/** A slider that is a view of one stored setting: its range and default come from the setting's
    declaration, a move writes the setting (then onSet), and follow() moves the knob when the
    setting was set elsewhere (a restored state, another control). Message thread. */
class SettingSlider : public PixelSlider
{
public:
    SettingSlider (Settings& storedSettings, Setting shownSetting, double step)
        : settings (storedSettings), setting (shownSetting)
    {
        const auto& declaration = declarationOf (setting);
        minimum = declaration.minimum;
        maximum = declaration.maximum;
        defaultValue = declaration.defaultValue;
        interval = step;
        isVertical = false;
        onValueChange = [this] {
            settings.set (setting, value);
            if (onSet != nullptr)
                onSet();
        };
    }

    /** The stored value, the knob moved to it when it changed since the last look (a stored value
        need not lie on a step, so the knob follows changes, not differences). */
    double follow()
    {
        const double stored = settings.get (setting);
        if (stored != applied)
        {
            applied = stored;
            setValue (stored);
        }
        return stored;
    }

    /** The knob at the stored value again, after its range changed. */
    void showAgain()
    {
        applied = std::numeric_limits<double>::quiet_NaN();
        follow();
    }

    std::function<void()> onSet;

private:
    Settings& settings;
    const Setting setting;
    double applied = std::numeric_limits<double>::quiet_NaN();
};
