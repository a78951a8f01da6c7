#include "core/io/SMem.h"

#include <climits>

#include "platform/AtomicFileWriter.h"
#include "platform/ReadOnlyFile.h"

// One open, one status and reads straight into the buffer: stills and packages read many
// small files, where a buffered stream's set-up costs more than the bytes.
bool SMem::LoadFile(const char* path) {
    const platform::ReadOnlyFile file(path);
    const int64_t size = file.GetSize();
    if (!file.IsOpen() || size > INT_MAX) return false;
    Resize(int(size), /*keep=*/false);
    // The size is the one taken when opened: bytes added later are left, a file cut short fails.
    const bool whole = file.ReadAt(0, m_buffer.get(), size_t(m_size));
    if (!whole) Resize(0, /*keep=*/false);
    m_position = 0;
    return whole;
}

bool SMem::SaveFile(const char* path, bool followLinks) const {
    if (!path || !*path) return false;
    return platform::WriteFileAtomic(path, m_buffer.get(), size_t(m_size), followLinks);
}
