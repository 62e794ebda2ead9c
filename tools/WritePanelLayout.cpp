// Writes the panel's layout table as shell variables, for the scripts that click the real window:
// for each place NAME, NAME_x NAME_y NAME_w NAME_h and its centre NAME_cx NAME_cy, in panel
// pixels at 1x. Run by the build; its output is build/panel-layout.sh.
//
//   quillbeck_write_panel_layout <output file>

#include "editor/PanelLayout.h"

#include <cstdio>
#include <string>

namespace
{
void writePlace (std::FILE* out, const std::string& name, const PanelPlace& place)
{
    std::fprintf (out, "%s_x=%d %s_y=%d %s_w=%d %s_h=%d %s_cx=%d %s_cy=%d\n", name.c_str(), place.x, name.c_str(),
                  place.y, name.c_str(), place.width, name.c_str(), place.height, name.c_str(), place.centreX(),
                  name.c_str(), place.centreY());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen (argv[1], "wb"); // binary: a shell reads it, LF line ends everywhere
    if (out == nullptr)
    {
        std::perror (argv[1]);
        return 1;
    }

    std::fprintf (out, "# The panel's layout, written by the build from source/editor/PanelLayout.h.\n");
    std::fprintf (out, "panel_width=%d panel_compact_height=%d panel_sample_view_height=%d\n", PanelLayout::width,
                  PanelLayout::compactHeight, PanelLayout::sampleViewHeight);
    std::fprintf (out, "status_line_y=%d info_line_y=%d\n", PanelLayout::statusLineY, PanelLayout::infoLineY);
    for (const auto& place : PanelLayout::clickable)
        writePlace (out, place.name, place);
    for (int note = 0; note < 36; ++note)
        writePlace (out, "note_" + std::to_string (note), PanelLayout::note (note));
    // Not clicked, but pictured: the guide's picture test leaves the scope's moving trace out.
    writePlace (out, PanelLayout::scope.name, PanelLayout::scope);

    return std::fclose (out) == 0 ? 0 : 1;
}
