#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "platform/FileSystem.h"
#include "platform/Threads.h"

// The process state the project library needs, and a folder of the run's own,
// removed at exit, into whose files each input is written.
class FuzzProjectFolder {
public:
    explicit FuzzProjectFolder(const std::string& name) {
        m_threads.Register(GetCurrentThreadId());
        m_text.Init();
        m_folder = std::filesystem::temp_directory_path() /
                   ("varnok-fuzz-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~FuzzProjectFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    FuzzProjectFolder(const FuzzProjectFolder&) = delete;
    FuzzProjectFolder& operator=(const FuzzProjectFolder&) = delete;

    // The internal path of a file below the folder.
    std::string GetPath(const std::string& relative) const {
        return platform::ToInternalPath((m_folder / relative).c_str());
    }
    // Replaces the file below the folder, made with its parents, by the input.
    void Write(const std::string& relative, const uint8_t* data, size_t size) const {
        std::filesystem::path file = m_folder / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

private:
    STextState m_text;
    SThreadMap m_threads;
    std::filesystem::path m_folder;
};
