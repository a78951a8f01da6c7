#pragma once
#include <cstdint>

// The bytes a media reader decodes, taken from the caller's own stream: the
// decoding libraries never open files themselves.
namespace platform {

class MediaInput {
public:
    virtual ~MediaInput() = default;

    // Up to count bytes; answers the count read, 0 at the end, -1 on failure.
    virtual int Read(uint8_t* buffer, int count) = 0;
    // To a byte offset from the start; false when it lies past the end or
    // cannot be reached.
    virtual bool Seek(int64_t position) = 0;
    // -1 when unknown.
    virtual int64_t GetSize() const = 0;
};

} // namespace platform
