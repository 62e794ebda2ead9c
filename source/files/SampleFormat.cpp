/*
 * Ties each kind of sample file to its extension, label and writer in one table, so names and
 * writes cannot disagree. Going from a kind, rowOf finds the row; going from a typed name, the
 * extensions are compared to find the kind. File names are built from the same extensions.
 */
#include "files/SampleFormat.h"

#include "files/IffImage.h"

#include <juce_core/juce_core.h>

namespace
{
struct Row
{
    SampleFormat format;
    const char* extension;
    const char* label;
    bool (*write) (const SampleFileWriter::Destination&, const SavedTake&, int*);
};

// A kind without a row here would be written as IFF, because rowOf falls back to the first row.
constexpr Row rows[] = {
    { SampleFormat::iff, ".iff", "IFF", SampleFileWriter::writeIff },
    { SampleFormat::raw, ".raw", "RAW", SampleFileWriter::writeRaw },
    { SampleFormat::wav, ".wav", "WAV", SampleFileWriter::writeWav },
};

const Row& rowOf (SampleFormat format) noexcept
{
    for (const auto& row : rows)
        if (row.format == format)
            return row;
    return rows[0];
}
} // namespace

namespace SampleFormats
{
const char* extension (SampleFormat format) noexcept { return rowOf (format).extension; }

const char* label (SampleFormat format) noexcept { return rowOf (format).label; }

std::optional<SampleFormat> named (std::string_view name)
{
    const auto lowered = juce::String (std::string (name)).toLowerCase();
    // No row has this extension, so it is matched before the table.
    if (lowered == "8svx")
        return SampleFormat::iff;
    // The + 1 skips the dot: "WAV" is lowered to "wav" and matches ".wav", while a typed ".wav"
    // matches nothing.
    for (const auto& row : rows)
        if (lowered == juce::String (row.extension + 1))
            return row.format;
    return {};
}

juce::String suggestedFileName (SampleFormat format, int noteIndex, int fineTune)
{
    return IffImage::sampleName (noteIndex, fineTune) + extension (format);
}

juce::File withExtensionIfNone (SampleFormat format, const juce::File& typed)
{
    // Any extension counts, not only this kind's: "bass.wav" stays as it is even for IFF.
    if (typed.getFileExtension().isNotEmpty())
        return typed;
    return typed.getSiblingFile (typed.getFileName() + extension (format));
}

bool write (SampleFormat format, const SampleFileWriter::Destination& file, const SavedTake& take, int* error)
{
    return rowOf (format).write (file, take, error);
}
} // namespace SampleFormats
