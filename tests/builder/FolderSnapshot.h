#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// Every file below an OS folder with its content, folders as "(folder)", links not
// followed: what a test compares to see whether anything changed there.
inline std::map<std::string, std::string> SnapshotFolder(const std::string& os) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(os)) {
        const std::string relative = entry.path().lexically_relative(os).string();
        if (!entry.is_regular_file()) {
            files[relative] = "(folder)";
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        files[relative] = {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    return files;
}
