/*
 * Gives a benchmark a temporary folder named after it and the process id, so that programs running
 * at once do not share one.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// A folder of its own under the system's temporary folder, removed at the end.
struct SCRATCH {
    explicit SCRATCH(const char* name)
        : folder(std::filesystem::temp_directory_path() /
                 (std::string("varnok-bench-") + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~SCRATCH() {
        // Takes the error of a failed removal, which would otherwise be thrown from the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy's destructor would remove the folder while the other still uses it.
    SCRATCH(const SCRATCH&) = delete;
    SCRATCH& operator=(const SCRATCH&) = delete;
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << text;
    }
    std::filesystem::path folder;
};
