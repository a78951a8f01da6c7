#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// A byte buffer of up to a fixed capacity, for output that may run to tens of
// megabytes. Its memory is reserved at once and faulted in as it fills, in huge
// pages where the system grants them: filled the ordinary way, a buffer of that
// size costs thousands of page faults and a copy at every growth. Holds nothing
// when the capacity cannot be reserved.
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
    // The room left, for bytes written there directly, such as a read from a
    // pipe, without a copy; MarkFilled then counts those bytes as held.
    char* GetRoom() { return m_data + m_size; }
    std::size_t GetRoomSize() const { return m_capacity - m_size; }
    void MarkFilled(std::size_t count) { m_size += count; }

private:
    void* m_mapping = nullptr;
    std::size_t m_mappingSize = 0;
    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

} // namespace platform
