/*
 * Turns a name into the path of a PNG in the golden folder, then either stores the given picture
 * there or compares it with the one stored, both as ARGB.
 */
#pragma once

// Snapshots of the panel compared with the golden pictures in tests/editor/golden.
// QUILLBECK_UPDATE_GOLDEN=1 rewrites them instead.

#include "support/PixelTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

inline juce::File goldenFile (const char* name)
{
    return juce::File (QUILLBECK_GOLDEN_DIR).getChildFile (juce::String (name) + ".png");
}

inline testing::AssertionResult matchesGolden (const juce::Image& picture, const char* name)
{
    const auto file = goldenFile (name);
    if (juce::SystemStats::getEnvironmentVariable ("QUILLBECK_UPDATE_GOLDEN", {}) == "1")
    {
        file.getParentDirectory().createDirectory();
        // juce::FileOutputStream writes on at the end of an existing file, so the old picture goes
        // first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
        return testing::AssertionSuccess() << "rewrote " << file.getFullPathName();
    }
    const auto golden = juce::ImageFileFormat::loadFrom (file);
    if (! golden.isValid())
        return testing::AssertionFailure() << "no golden picture " << file.getFullPathName();
    // A PNG may load in another pixel format than the rendered picture, hence both conversions.
    return imagesEqual (picture.convertedToFormat (juce::Image::ARGB), golden.convertedToFormat (juce::Image::ARGB));
}
