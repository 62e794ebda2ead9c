/*
 * Renders components into in-memory images, compares such images pixel by pixel, and builds mouse
 * events that a test can hand straight to a component's handlers. Both comparisons check the sizes
 * first, then read pixels through one shared ARGB helper. They return a GoogleTest result that
 * carries its own message, so they belong inside EXPECT_TRUE or ASSERT_TRUE.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** Paints a component into a software-rendered ARGB image, optionally under a scale transform. */
inline juce::Image renderComponent (juce::Component& component, int scale = 1)
{
    /* The image starts cleared, so whatever the component leaves unpainted stays transparent. A
       100 x 40 component at scale 2 gets 200 x 80 pixels. */
    juce::Image image (juce::Image::ARGB, component.getWidth() * scale, component.getHeight() * scale, true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    /* Children are painted too; true ignores the component's own alpha level, so a faded component
       renders at full strength. */
    component.paintEntireComponent (g, true);
    return image;
}

/** A blank software image of the given size, filled with one colour. */
inline juce::Image blankImage (int w, int h, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    /* The image is already cleared, so a fully transparent fill needs no painting. */
    if (! fill.isTransparent())
        juce::Graphics (image).fillAll (fill);
    return image;
}

/* Alpha is the top byte. The hex in the messages below has no leading zeros, so a fully
   transparent black pixel prints as 0. */
inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** Pixel-exact comparison; the message names the first differing pixel and counts the rest. */
inline testing::AssertionResult imagesEqual (const juce::Image& actual, const juce::Image& expected)
{
    if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight())
        return testing::AssertionFailure() << "size " << actual.getWidth() << "x" << actual.getHeight() << " vs "
                                           << expected.getWidth() << "x" << expected.getHeight();
    /* Two images of equal size without pixels skip the loops and count as equal. */
    int differing = 0;
    juce::String first;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
            if (argbAt (actual, x, y) != argbAt (expected, x, y))
            {
                /* The scan goes row by row, so the pixel kept is the leftmost one in the topmost
                   differing row; later ones only raise the count. */
                if (differing++ == 0)
                    first << "(" << x << ", " << y << ") is " << juce::String::toHexString ((int) argbAt (actual, x, y))
                          << ", expected " << juce::String::toHexString ((int) argbAt (expected, x, y));
            }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ; first " << first;
}

/** True when every pixel of the scale-2 picture is its scale-1 pixel as an exact 2 x 2 block. */
inline testing::AssertionResult isDoubledExactly (const juce::Image& single, const juce::Image& doubled)
{
    if (doubled.getWidth() != 2 * single.getWidth() || doubled.getHeight() != 2 * single.getHeight())
        return testing::AssertionFailure() << "wrong size";
    /* Integer division maps each 2 x 2 block to one source pixel: (4, 2) and (5, 3) both read (2,
       1). Unlike imagesEqual, this stops at the first mismatch. */
    for (int y = 0; y < doubled.getHeight(); ++y)
        for (int x = 0; x < doubled.getWidth(); ++x)
            if (argbAt (doubled, x, y) != argbAt (single, x / 2, y / 2))
                return testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                                   << juce::String::toHexString ((int) argbAt (doubled, x, y))
                                                   << ", source pixel " << juce::String::toHexString ((int) argbAt (single, x / 2, y / 2));
    return testing::AssertionSuccess();
}

/** A mouse event on a component at a position, as the framework would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                      int clicks = 1)
{
    /* One time and one position serve for both the event and its mouse-down, and the last argument
       says the mouse was not dragged, so it reads as a press in place. */
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now,
                             position.toFloat(), now, clicks, false);
}
