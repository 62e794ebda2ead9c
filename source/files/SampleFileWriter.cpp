/*
 * Saves a take as an IFF 8SVX file or as bare sample bytes. bodyOf alone decides which samples go
 * out, whether a pad byte follows and whether the first word is silenced, and both writers follow
 * its answer. Output that differs from the take is built in a separate buffer, so the take's bytes
 * are never altered, and SafeFileWrite is called only once that buffer is complete.
 */
#include "files/SampleFileWriter.h"

#include "files/IffImage.h"
#include "files/SafeFileWrite.h"

#include <cerrno>
#include <cstring>

namespace SampleFileWriter
{
FileBody bodyOf (const Take& take) noexcept
{
    FileBody body;
    if (take.bytes == nullptr || take.count <= 0)
        return body;

    const bool looped = take.loopLength > 0;
    // Samples after the loop's end are not saved: a loop at 1000 of length 500 in a take of 4000
    // leaves 1500. The loop must lie within the take.
    body.count = looped ? take.loopStart + take.loopLength : take.count;
    body.padding = take.protrackerSafe ? (body.count & 1) : 0;
    // A loop from the very start keeps its first word, since zeroing it would put a gap into every
    // pass.
    body.zeroFirstWord = take.protrackerSafe && ! (looped && take.loopStart == 0);
    // length() takes in the padding, so that has to be set first: a safe one-shot of 5 samples
    // becomes 6.
    body.oneShot = looped ? take.loopStart : body.length();
    body.repeat = looped ? take.loopLength : 0;
    return body;
}

namespace
{
void zeroFirstWord (uint8_t* data, int length) noexcept
{
    std::memset (data, 0, (size_t) juce::jmin (2, length));
}
} // namespace

bool writeIff (const Destination& file, const Take& take, int* error)
{
    if (take.bytes == nullptr || take.count <= 0)
        return finishedWith (error, EINVAL);

    const auto body = bodyOf (take);
    const auto name = IffImage::sampleName (take.note, take.fineTune);
    const auto annotation = juce::String::fromUTF8 (take.annotation.data(), (int) take.annotation.size());
    const auto size = IffImage::imageSize (body.length(), name, annotation);

    // One zero-filled allocation of the final size; when it fails the file is left alone. The
    // padding byte is already zero.
    juce::HeapBlock<uint8_t> image;
    image.calloc (size);
    if (image == nullptr)
        return finishedWith (error, ENOMEM);

    IffImage::fill (image.get(), take.bytes, body.count, take.rate, name, { body.oneShot, body.repeat }, annotation);
    // Must follow fill, which copies the original samples into these bytes.
    if (body.zeroFirstWord)
        zeroFirstWord (image.get() + IffImage::bodyDataOffset (name, annotation), body.length());
    return finishedWith (error, SafeFileWrite::write (file.path, image.get(), size, take.flushToDisk, file.existing));
}

bool writeRaw (const Destination& file, const Take& take, int* error)
{
    if (take.bytes == nullptr || take.count <= 0)
        return finishedWith (error, EINVAL);

    const auto body = bodyOf (take);
    // With no pad byte and no zeroed word the take is written straight from its own memory,
    // without a copy.
    if (! body.changesBytes())
        return finishedWith (error, SafeFileWrite::write (file.path, take.bytes, (size_t) body.count, take.flushToDisk, file.existing));

    juce::HeapBlock<uint8_t> data;
    // Zero-filled, so the pad byte needs no separate write.
    data.calloc ((size_t) body.length());
    if (data == nullptr)
        return finishedWith (error, ENOMEM);
    std::memcpy (data.get(), take.bytes, (size_t) body.count);
    if (body.zeroFirstWord)
        zeroFirstWord (data.get(), body.length());
    return finishedWith (error, SafeFileWrite::write (file.path, data.get(), (size_t) body.length(), take.flushToDisk, file.existing));
}
} // namespace SampleFileWriter
