#include "files/SampleFileWriter.h"

#include "files/IffImage.h"

namespace SampleFileWriter
{
bool writeIff (const juce::File& file, const Take& take)
{
    if (take.bytes == nullptr || take.count <= 0)
        return false;

    const auto size = IffImage::imageSize (take.count, take.note);

    // One zero-filled allocation of the final size; when it fails the file is left alone.
    juce::HeapBlock<uint8_t> image;
    image.calloc (size);
    if (image == nullptr)
        return false;

    IffImage::fill (image.get(), take.bytes, take.count, take.rate, take.note);
    return file.replaceWithData (image.get(), size);
}

bool writeRaw (const juce::File& file, const Take& take)
{
    if (take.bytes == nullptr || take.count <= 0)
        return false;

    return file.replaceWithData (take.bytes, (size_t) take.count);
}
} // namespace SampleFileWriter
