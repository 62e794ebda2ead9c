#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/** The IFF 8SVX image of a recording: FORM "8SVX" with the chunks VHDR, NAME, an ANNO when there
    is an annotation, and BODY, every integer big-endian, a zero pad byte after odd-length BODY
    data.

    The NAME text is written zero-padded to an even length and its length field gives that even
    count (8 for "SMPL_C2"); so is the ANNO text. Some readers do not skip the pad byte after an odd NAME chunk and
    refuse the file; with the padding inside the chunk every offset and the file size are the
    same as with an external pad byte, and readers that honour the pad rule read it alike. */
namespace IffImage
{
/** "SMPL_" and the note name (index clamped to the table) with every '#' as 'S', and a finetune
    other than 0 after it ("SMPL_C2 +3", "SMPL_CS2 -4"). */
juce::String sampleName (int noteIndex, int fineTune = 0);

/** The header's samplesPerSec: the rate truncated toward zero and clamped to 0..65535. */
uint16_t rateField (float rate) noexcept;

/** Bytes of the whole file for count samples with this NAME text (and ANNO text, when not
    empty): FORM length + 8. */
size_t imageSize (int count, const juce::String& name, const juce::String& annotation = {}) noexcept;

/** The voice header's split of the samples: the part played once and the part repeated after
    it (oneShotHiSamples and repeatHiSamples); together they are the whole BODY. */
struct VoiceParts
{
    int oneShot = 0;
    int repeat = 0;
};

/** Where the BODY's data begins in the image. */
size_t bodyDataOffset (const juce::String& name, const juce::String& annotation = {}) noexcept;

/** Fills dest, which holds imageSize (parts.oneShot + parts.repeat, name, annotation) zeroed bytes, field by
    field: the BODY holds the count samples and zeros after them up to its length. */
void fill (uint8_t* dest, const int8_t* samples, int count, float rate, const juce::String& name, VoiceParts parts,
           const juce::String& annotation = {}) noexcept;
} // namespace IffImage
