/*
 * Stores the settings and carries them to and from a state's XML, driven by the rows of
 * settingsTable. A value from set goes through normalised; readFrom goes through readAttribute,
 * which leans on normalised for choices and clamped numbers. Each value is its own atomic, so a
 * thread reading during readFrom can see some settings restored and others not yet.
 */
#include "settings/Settings.h"

#include <cmath>
#include <limits>

Settings::Settings() noexcept
{
    for (const auto& declaration : settingsTable)
        values[(size_t) declaration.setting].store (declaration.defaultValue);
}

double Settings::normalised (const SettingDeclaration& declaration, double value) noexcept
{
    // NaN is caught first because it would count as on for a flag (it differs from 0) and has no
    // place in a clamp.
    if (std::isnan (value))
        return declaration.reading == SettingReading::flag ? 0.0 : declaration.defaultValue;

    switch (declaration.reading)
    {
        case SettingReading::flag:
            return value != 0.0 ? 1.0 : 0.0;
        case SettingReading::anyInteger:
            // Clamping comes before truncation so that the cast to int in integer() stays defined:
            // 1e12 becomes 2147483647.
            return std::trunc (juce::jlimit ((double) std::numeric_limits<int>::min(),
                                             (double) std::numeric_limits<int>::max(), value));
        case SettingReading::choice:
            return value >= declaration.minimum && value <= declaration.maximum && value == std::trunc (value)
                       ? value
                       : declaration.defaultValue;
        case SettingReading::clamped:
        {
            const double inRange = juce::jlimit (declaration.minimum, declaration.maximum, value);
            // Whole-number limits in the integer rows keep rounding inside the range: for
            // preRollMs, 700 gives 500 and 12.6 gives 13.
            if (declaration.type == SettingType::integer)
                return std::round (inRange);
            if (declaration.type == SettingType::level)
                return (double) (float) inRange;
            return inRange;
        }
    }
    return declaration.defaultValue;
}

void Settings::set (Setting setting, double value) noexcept
{
    values[(size_t) setting].exchange (normalised (declarationOf (setting), value));
}

double Settings::readAttribute (const SettingDeclaration& declaration, const juce::XmlElement& root)
{
    const auto* name = declaration.attribute;
    switch (declaration.reading)
    {
        case SettingReading::flag:
            // Stricter than normalised: an attribute of 2 reads as off here, while set with 2
            // turns the flag on.
            return root.getIntAttribute (name, 0) == 1 ? 1.0 : 0.0;
        case SettingReading::anyInteger:
            return root.getIntAttribute (name, (int) declaration.defaultValue);
        case SettingReading::choice:
            return normalised (declaration, root.getIntAttribute (name, (int) declaration.defaultValue));
        case SettingReading::clamped:
        {
            // Text that is no number gives the default; a number out of range is brought in.
            const auto text = root.getStringAttribute (name).trim();
            const bool isInteger = declaration.type == SettingType::integer;
            const bool isNumber = text.containsOnly (isInteger ? "-+0123456789" : "-+.0123456789eE")
                               && text.containsAnyOf ("0123456789");
            if (! isNumber)
                return declaration.defaultValue;
            return normalised (declaration, isInteger ? (double) text.getIntValue() : (double) text.getFloatValue());
        }
    }
    return declaration.defaultValue;
}

void Settings::writeTo (juce::XmlElement& root) const
{
    // Clearing first keeps the table's order, since an existing attribute would be changed in its
    // old place, and stops an old value surviving for a setting skipped below.
    for (const auto& declaration : settingsTable)
        root.removeAttribute (declaration.attribute);

    for (const auto& declaration : settingsTable)
    {
        const double value = get (declaration.setting);
        // Reading gives back the default for what is left out; an absent flag reads as 0, so its
        // default has to be 0.
        if (declaration.writtenOnlyWhenChanged && value == declaration.defaultValue)
            continue;
        if (declaration.type == SettingType::level)
            root.setAttribute (declaration.attribute, value);
        else
            root.setAttribute (declaration.attribute, (int) value);
    }
}

void Settings::readFrom (juce::XmlElement& root)
{
    for (const auto& declaration : settingsTable)
    {
        values[(size_t) declaration.setting].exchange (readAttribute (declaration, root));
        root.removeAttribute (declaration.attribute);
    }
}
