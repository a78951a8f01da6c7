#pragma once
#include <cstdint>

#include "core/io/SFile.h"
#include "platform/MediaInput.h"

// A sound or video file as the platform's decoders read it: through the file
// stream, opened for reading.
class SMediaFile : public platform::MediaInput {
public:
    explicit SMediaFile(const char* path);

    bool IsOpen() const { return m_file.IsOpen(); }

    int Read(uint8_t* buffer, int count) override;
    bool Seek(int64_t position) override;
    int64_t GetSize() const override;

private:
    SFile m_file;
};
