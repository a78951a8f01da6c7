#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// A byte buffer of up to a fixed capacity, for output that may run to tens of
// megabytes. It is a memory file, mapped at once and grown as it fills: a pipe
// moves into it by the kernel's copy alone, into pages it need not clear
// first, where memory of our own would be cleared a page at a time (the most of
// the work in a virtual machine) and grown by copies. Where the system refuses
// memory files or splicing, plain memory is reserved and the pipe read into it.
// Holds nothing when the capacity cannot be reserved.
class MappedBuffer {
public:
    explicit MappedBuffer(std::size_t capacity);
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;
    ~MappedBuffer();

    bool IsReserved() const { return m_data != nullptr; }
    // False, adding nothing, when the bytes would pass the capacity.
    bool Append(const void* bytes, std::size_t count);
    std::string_view GetView() const { return {m_data, m_size}; }
    std::size_t GetRoomSize() const { return m_capacity - m_size; }
    // Moves what the pipe holds, up to the room left, to the end, as a read
    // would: the count moved, 0 at the pipe's end, -1 on failure (errno set).
    long MoveFromPipe(int pipe);

private:
    int m_file = -1; // -1: plain memory, or a memory file that refused a splice
    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

} // namespace platform
