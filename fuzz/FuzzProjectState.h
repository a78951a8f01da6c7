#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "platform/Threads.h"

// The process state a project needs, set up as start-up sets it up, and a folder
// of the fuzz target's own, removed at exit.
class FuzzProjectState {
public:
    explicit FuzzProjectState(const char* name) {
        m_threads.Register(GetCurrentThreadId());
        m_text.Init();
        m_folder = std::filesystem::temp_directory_path() /
                   (std::string("varnok-fuzz-") + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~FuzzProjectState() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    FuzzProjectState(const FuzzProjectState&) = delete;
    FuzzProjectState& operator=(const FuzzProjectState&) = delete;

    const std::filesystem::path& GetFolder() const { return m_folder; }

private:
    STextState m_text;
    SThreadMap m_threads;
    std::filesystem::path m_folder;
};
