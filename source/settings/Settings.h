#pragma once

#include "settings/SettingsTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The current value of every setting of settingsTable, shared lock-free between the threads:
    the message thread sets them (panel, restored state), the audio thread reads them. Each value
    is held as a double, which represents every value of every type exactly. */
class Settings
{
public:
    Settings() noexcept;

    /** Any thread; lock-free. */
    double get (Setting setting, std::memory_order order = std::memory_order_seq_cst) const noexcept
    {
        return values[(size_t) setting].load (order);
    }
    bool isOn (Setting setting, std::memory_order order = std::memory_order_seq_cst) const noexcept
    {
        return get (setting, order) != 0.0;
    }
    int integer (Setting setting, std::memory_order order = std::memory_order_seq_cst) const noexcept
    {
        return (int) get (setting, order);
    }
    float level (Setting setting, std::memory_order order = std::memory_order_seq_cst) const noexcept
    {
        return (float) get (setting, order);
    }

    /** Sets a value, brought into the setting's form as a restored one would be: a flag to 0 or
        1, a choice outside its range to the default, a clamped number into its range. Any thread;
        lock-free. */
    void set (Setting, double value) noexcept;
    void toggle (Setting setting) noexcept { set (setting, isOn (setting) ? 0.0 : 1.0); }

    /** The value a setting takes from its attribute in a state block (the default when absent). */
    static double readAttribute (const SettingDeclaration&, const juce::XmlElement&);

    /** Writes every setting as an attribute of the state's root element, in the table's order,
        after whatever attributes the element already has that no setting declares. A setting
        written only when changed is left out at its default. Message thread. */
    void writeTo (juce::XmlElement& root) const;

    /** Takes every setting from the root element, and removes their attributes from it, so that
        what remains is the parameter tree's own. Message thread. */
    void readFrom (juce::XmlElement& root);

    /** The value a setting is brought to (see set). */
    static double normalised (const SettingDeclaration&, double value) noexcept;

private:
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread reads settings without a lock");
    std::array<std::atomic<double>, (size_t) Setting::count> values;
};
