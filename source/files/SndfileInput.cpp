/*
 * Serves libsndfile's reads from a 64 KB window on the file, which moves only when a small read
 * falls outside it. Seeking changes just the position, so going back and forth within the window
 * costs no system call. The look at the header fills the same window from offset 0 and leaves the
 * position alone.
 */
#include "files/SndfileInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

SndfileInput::SndfileInput (Platform::OpenFile openFile, sf_count_t fileSize)
    : file (std::move (openFile)), size (fileSize), buffer (new char[(size_t) bufferBytes])
{
}

sf_count_t SndfileInput::read (void* destination, sf_count_t count) noexcept
{
    auto* out = static_cast<char*> (destination);
    sf_count_t copied = 0;
    while (copied < count)
    {
        const sf_count_t wanted = count - copied;
        // A read may cross the window's end: with 65536 bytes held from offset 0, 1000 bytes
        // wanted at 65000 give 536 from here, then a refill at 65536 gives the other 464.
        if (position >= bufferStart && position < bufferStart + bufferFill)
        {
            const sf_count_t n = std::min (wanted, bufferStart + bufferFill - position);
            std::memcpy (out + copied, buffer.get() + (position - bufferStart), (size_t) n);
            copied += n;
            position += n;
            continue;
        }

        // A read larger than the buffer goes straight to the caller; a smaller one refills it.
        const bool direct = wanted >= bufferBytes;
        const auto got = Platform::readAt (file, direct ? out + copied : buffer.get(), direct ? wanted : bufferBytes, position);
        if (got <= 0)
            break; // the end, or a file that cannot be read further: what there is
        if (direct)
        {
            // The window is left untouched, so bufferStart and bufferFill still describe what the
            // buffer holds.
            copied += got;
            position += got;
        }
        else
        {
            bufferStart = position;
            bufferFill = got;
        }
    }
    return copied;
}

const uint8_t* SndfileInput::start (sf_count_t& available) noexcept
{
    // A window already at offset 0 is used again; after a failed read available is 0 and the bytes
    // must not be looked at.
    if (bufferStart != 0 || bufferFill == 0)
    {
        const auto got = Platform::readAt (file, buffer.get(), bufferBytes, 0);
        bufferStart = 0;
        bufferFill = got > 0 ? got : 0;
    }
    available = bufferFill;
    return reinterpret_cast<const uint8_t*> (buffer.get());
}

sf_count_t SndfileInput::seek (sf_count_t offset, int whence) noexcept
{
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target += position;
    else if (whence == SEEK_END)
        target += size;
    // A refused seek leaves the position unchanged. A target past the end is accepted, and the
    // next read there gives 0 bytes.
    if (target < 0)
        return -1;
    position = target;
    return position;
}

SF_VIRTUAL_IO* SndfileInput::callbacks() noexcept
{
    // One table serves every object, since it holds no state: self says whose file is meant.
    static SF_VIRTUAL_IO io {
        [] (void* self) -> sf_count_t { return static_cast<SndfileInput*> (self)->size; },
        [] (sf_count_t offset, int whence, void* self) { return static_cast<SndfileInput*> (self)->seek (offset, whence); },
        [] (void* destination, sf_count_t count, void* self) { return static_cast<SndfileInput*> (self)->read (destination, count); },
        [] (const void*, sf_count_t, void*) -> sf_count_t { return 0; }, // read only
        [] (void* self) { return static_cast<SndfileInput*> (self)->position; },
    };
    return &io;
}
