#include "core/media/SMediaFile.h"

#include <climits>

SMediaFile::SMediaFile(const char* path) : m_file(path, /*write=*/false, /*read=*/true) {}

int SMediaFile::Read(uint8_t* buffer, int count) {
    return m_file.ReadData(buffer, count);
}

bool SMediaFile::Seek(int64_t position) {
    return position <= m_file.GetSize64() && position <= INT_MAX &&
           m_file.Seek(int(position)) == position;
}

int64_t SMediaFile::GetSize() const {
    return m_file.GetSize64();
}
