#pragma once

#include "editor/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A place of the layout table as JUCE's rectangle. */
inline juce::Rectangle<int> boundsOf (const PanelPlace& place)
{
    return { place.x, place.y, place.width, place.height };
}

/** Names a control after its place before it is first placed (the sample view's controls are
    placed only when the view opens). */
inline void nameAfter (juce::Component& component, const PanelPlace& place)
{
    component.setComponentID (place.name);
}

/** Puts a component at its place in the layout table. A control without a name of its own
    takes its place's as its component ID, so tests and scripts find it by the name the table
    gives it (the note grid's buttons are named one by one: "note_c1", "note_c#1", ...). */
inline void placeAt (juce::Component& component, const PanelPlace& place)
{
    if (component.getComponentID().isEmpty())
        component.setComponentID (place.name);
    component.setBounds (boundsOf (place));
}
