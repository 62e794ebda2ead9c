#pragma once

#include "platform/FileSystem.h"

#include <sndfile.h>

#include <cstdint>
#include <memory>

/** A file as libsndfile reads it through its virtual I/O, in reads of 64 KB at the file's
    offsets. libsndfile's own file access reads a few kilobytes at a time and seeks around the
    header with a system call each; a converter going through a folder spends more time in those
    calls than decoding. Reads past the end give what there is, as a file would. One thread. */
class SndfileInput
{
public:
    static constexpr int bufferBytes = 64 * 1024;

    /** Takes an open file (closed with this object) and its size. */
    SndfileInput (Platform::OpenFile, sf_count_t size);

    SndfileInput (const SndfileInput&) = delete;
    SndfileInput& operator= (const SndfileInput&) = delete;

    /** The callbacks for sf_open_virtual, whose user data is this object. */
    static SF_VIRTUAL_IO* callbacks() noexcept;

    /** The file's first bytes (up to bufferBytes), read into the buffer that libsndfile's own
        first reads are then served from: a look at the header that costs no extra read. */
    const uint8_t* start (sf_count_t& available) noexcept;

private:
    sf_count_t read (void* destination, sf_count_t count) noexcept;
    sf_count_t seek (sf_count_t offset, int whence) noexcept;

    Platform::OpenFile file;
    sf_count_t size;
    sf_count_t position = 0;    // where libsndfile reads next
    sf_count_t bufferStart = 0; // the file offset of buffer[0]
    sf_count_t bufferFill = 0;  // bytes of the file in buffer
    std::unique_ptr<char[]> buffer;
};
