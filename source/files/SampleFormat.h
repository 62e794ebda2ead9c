#pragma once

#include "files/SampleFileWriter.h"

#include <optional>
#include <string_view>

/** The kinds of sample file written: IFF 8SVX, bare signed bytes, 8-bit WAV. The panel's saves,
    the processor and the converter all name a kind with this and reach its writer through it. */
enum class SampleFormat { iff, raw, wav };

namespace SampleFormats
{
/** ".iff", ".raw" or ".wav". */
const char* extension (SampleFormat) noexcept;

/** "IFF", "RAW" or "WAV", as the panel names it. */
const char* label (SampleFormat) noexcept;

/** The kind a user names ("iff" or "8svx", "raw", "wav"; any case), or nothing. */
std::optional<SampleFormat> named (std::string_view);

/** The name a sample file of this kind is offered under: the name the IFF carries, with the
    kind's extension ("SMPL_C2.iff", "SMPL_CS2 +3.wav"). */
juce::String suggestedFileName (SampleFormat, int noteIndex, int fineTune);

/** The file a typed name means: as typed when it has an extension, else with the kind's
    ("bass" saves as "bass.iff", "bass.raw" stays). */
juce::File withExtensionIfNone (SampleFormat, const juce::File& typed);

/** Writes take to file in the kind (see SampleFileWriter for the writers and error). */
bool write (SampleFormat, const SampleFileWriter::Destination& file, const SavedTake& take, int* error = nullptr);
} // namespace SampleFormats
