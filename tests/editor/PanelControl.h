#pragma once

#include "amiga/AmigaRate.h"
#include "widgets/PixelButton.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

/** The panel's control of a name (its component ID), found as a script finds it: anywhere in the
    panel, pages included. A missing name or a control of another kind fails the test. */
template <typename Control = PixelButton>
Control& control (juce::Component& panel, const juce::String& name)
{
    std::function<juce::Component* (juce::Component&)> find = [&] (juce::Component& parent) -> juce::Component* {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == name)
                return child;
            if (auto* inside = find (*child))
                return inside;
        }
        return nullptr;
    };
    if (auto* typed = dynamic_cast<Control*> (find (panel)))
        return *typed;
    throw std::runtime_error (("no control named " + name + " of that kind on the panel").toStdString());
}

/** The note grid's button of a note index (0 = C1). */
inline PixelButton* noteButton (juce::Component& panel, int note)
{
    return &control (panel, juce::String ("note_") + juce::String (AmigaRate::NoteNames[(size_t) note]).toLowerCase());
}
