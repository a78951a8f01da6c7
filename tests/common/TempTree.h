#pragma once
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// A fresh folder under /tmp for each test, removed afterwards. Files are made and
// read with the OS's own calls (UTF-8 names, '/'), so the layer is checked against
// what is really on disk.
class TempTree : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/varnok-fs-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_os = name;
        m_root = platform::ToInternalPath(name) + '\\';
    }
    void TearDown() override { std::filesystem::remove_all(m_os); }

    // Internal path below the tree.
    std::string Path(const std::string& relative) const { return m_root + relative; }
    // A path as a log shows it: '/' between the folders.
    static std::string Slashed(std::string path) {
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    // OS path below the tree.
    std::string Os(const std::string& relative) const { return m_os + '/' + relative; }

    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(Os(relative));
    }
    void MakeFile(const std::string& relative, const std::string& content) const {
        std::ofstream(Os(relative), std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream file(Os(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool OsExists(const std::string& relative) const {
        struct stat status;
        return lstat(Os(relative).c_str(), &status) == 0;
    }
    mode_t ModeOf(const std::string& relative) const {
        struct stat status {};
        stat(Os(relative).c_str(), &status);
        return status.st_mode & 07777;
    }
    // The on-disk names of a folder, sorted by bytes.
    std::vector<std::string> OsNames(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Os(relative)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_os;   // the tree's OS path, without a trailing '/'
    std::string m_root; // the tree's internal path, ending with '\'
};
