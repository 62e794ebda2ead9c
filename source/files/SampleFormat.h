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

/** Writes take to file in the kind (see SampleFileWriter for the writers and error). */
bool write (SampleFormat, const SampleFileWriter::Destination& file, const SavedTake& take, int* error = nullptr);
} // namespace SampleFormats
