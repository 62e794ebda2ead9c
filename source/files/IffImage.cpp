/*
 * Builds a whole 8SVX file in a buffer the caller provides. The caller sizes the buffer with
 * imageSize, zeroes it, and lets fill write the chunks front to back through a cursor that has no
 * bounds check. The size functions and fill share the same padding helpers, so all of them must be
 * given the same name and annotation. Pad bytes are skipped, not written, which is why the buffer
 * has to start out zeroed.
 */
#include "files/IffImage.h"

#include "amiga/AmigaRate.h"

#include <cstring>

namespace IffImage
{
namespace
{
    // 12 bytes for FORM, its length and the type, 8 + 20 for VHDR, and 8 for the NAME id and
    // length.
    constexpr int headerBytesBeforeName = 48; // FORM header, VHDR chunk, NAME chunk header

    int evenLength (int n) noexcept { return n + (n & 1); }

    struct BigEndianWriter
    {
        uint8_t* out;

        void id (const char* fourChars) noexcept
        {
            std::memcpy (out, fourChars, 4);
            out += 4;
        }
        void u32 (uint32_t v) noexcept
        {
            *out++ = (uint8_t) (v >> 24);
            *out++ = (uint8_t) (v >> 16);
            *out++ = (uint8_t) (v >> 8);
            *out++ = (uint8_t) v;
        }
        void u16 (uint16_t v) noexcept
        {
            *out++ = (uint8_t) (v >> 8);
            *out++ = (uint8_t) v;
        }
        void u8 (uint8_t v) noexcept { *out++ = v; }
        void bytes (const void* source, size_t count) noexcept
        {
            if (count > 0)
                std::memcpy (out, source, count);
            out += count;
        }
        void skip (size_t count) noexcept { out += count; }
    };
} // namespace

juce::String sampleName (int noteIndex, int fineTune)
{
    auto name = juce::String ("SMPL_")
              + juce::String (AmigaRate::NoteNames[(size_t) AmigaRate::clampNote (noteIndex)]).replaceCharacter ('#', 'S');
    // A negative number brings its own sign; a positive one needs the plus added.
    if (fineTune != 0)
        name << (fineTune > 0 ? " +" : " ") << fineTune;
    return name;
}

uint16_t rateField (float rate) noexcept
{
    // Written as a negation so that NaN, which fails every comparison, gives 0 as well.
    if (! (rate > 0.0f))
        return 0;
    if (rate >= 65535.0f)
        return 65535;
    return (uint16_t) (int) rate;
}

namespace
{
    /** The ANNO chunk's bytes, header included; none without an annotation. */
    int annotationBytes (const juce::String& annotation) noexcept
    {
        return annotation.isEmpty() ? 0 : 8 + evenLength ((int) annotation.getNumBytesAsUTF8());
    }
} // namespace

size_t imageSize (int count, const juce::String& name, const juce::String& annotation) noexcept
{
    return bodyDataOffset (name, annotation) + (size_t) evenLength (count);
}

size_t bodyDataOffset (const juce::String& name, const juce::String& annotation) noexcept
{
    // The last 8 are the BODY id and length. "SMPL_C2" has 7 characters, padded to 8, so without
    // an annotation the data begin at 48 + 8 + 0 + 8 = 64.
    return (size_t) (headerBytesBeforeName + evenLength (name.length()) + annotationBytes (annotation) + 8);
}

void fill (uint8_t* dest, const int8_t* samples, int count, float rate, const juce::String& name, VoiceParts parts,
           const juce::String& annotation) noexcept
{
    // This counts characters while the copy below counts bytes, so the name has to be ASCII, where
    // the two agree.
    const int nameLength = name.length();
    const int paddedNameLength = evenLength (nameLength);
    const int bodyLength = parts.oneShot + parts.repeat;
    // FORM's length leaves out its own first 8 bytes, and the sum leaves out BODY's 8-byte header,
    // so the two cancel. With "SMPL_C2" and 5 samples it is 48 + 8 + 5 + 1 = 62, and the file has
    // 70 bytes.
    const auto formLength = (uint32_t) (headerBytesBeforeName + paddedNameLength + annotationBytes (annotation) + bodyLength
                                        + (bodyLength & 1));

    BigEndianWriter w { dest };
    w.id ("FORM");
    w.u32 (formLength);
    w.id ("8SVX");

    w.id ("VHDR");
    w.u32 (20);
    w.u32 ((uint32_t) parts.oneShot); // oneShotHiSamples
    w.u32 ((uint32_t) parts.repeat);  // repeatHiSamples
    w.u32 (0);                // samplesPerHiCycle
    w.u16 (rateField (rate)); // samplesPerSec
    w.u8 (1);                 // ctOctave
    w.u8 (0);                 // sCompression: none
    w.u32 (0x00010000);       // volume 1.0 in 16.16 fixed point

    w.id ("NAME");
    w.u32 ((uint32_t) paddedNameLength);
    w.bytes (name.toRawUTF8(), (size_t) nameLength);
    w.skip ((size_t) (paddedNameLength - nameLength)); // zero byte inside the chunk

    if (annotation.isNotEmpty())
    {
        const auto length = (int) annotation.getNumBytesAsUTF8();
        w.id ("ANNO");
        w.u32 ((uint32_t) evenLength (length));
        w.bytes (annotation.toRawUTF8(), (size_t) length);
        w.skip ((size_t) (evenLength (length) - length));
    }

    w.id ("BODY");
    // The pad byte after odd data is counted in FORM's length but not here.
    w.u32 ((uint32_t) bodyLength);
    w.bytes (samples, (size_t) count);
    // The zeros after the samples and the pad byte after odd data are already there.
}
} // namespace IffImage
