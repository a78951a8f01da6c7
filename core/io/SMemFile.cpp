#include "core/io/SMem.h"

#include <climits>

#include "core/io/SFile.h"
#include "platform/AtomicFileWriter.h"

bool SMem::LoadFile(const char* path) {
    SFile file;
    if (!file.Open(path, /*write=*/false, /*truncate=*/false, /*read=*/true, /*shared=*/false))
        return false;
    int64_t size = file.GetSize64();
    if (size > INT_MAX) return false;
    Resize(int(size), /*keep=*/false);
    bool whole = file.ReadData(m_buffer.get(), m_size) == m_size;
    if (!whole) Resize(0, /*keep=*/false);
    m_position = 0;
    return whole;
}

bool SMem::SaveFile(const char* path) const {
    if (!path || !*path) return false;
    return platform::WriteFileAtomic(path, m_buffer.get(), size_t(m_size));
}
