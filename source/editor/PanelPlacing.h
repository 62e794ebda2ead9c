#pragma once

#include "editor/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A place of the layout table as JUCE's rectangle. */
inline juce::Rectangle<int> boundsOf (const PanelPlace& place)
{
    return { place.x, place.y, place.width, place.height };
}

/** Puts a component at its place in the layout table. */
inline void placeAt (juce::Component& component, const PanelPlace& place)
{
    component.setBounds (boundsOf (place));
}
