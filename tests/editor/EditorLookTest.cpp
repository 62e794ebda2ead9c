/*
 * Draws the panel after one tick and, if QUILLBECK_DUMP names a path, writes it there as PNG.
 */
#include "editor/EditorFixture.h"

TEST_F (EditorFixture, DumpForLooking)
{
    tick();
    const auto picture = renderComponent (*editor);
    if (auto* path = std::getenv ("QUILLBECK_DUMP"))
    {
        juce::File file (path);
        // FileOutputStream continues at the end of an existing file, so an earlier picture has to
        // go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
}
