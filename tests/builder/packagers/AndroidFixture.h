#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builder/BuildFixture.h"
#include "common/ScopedEnvironment.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/Preferences.h"

// The build fixture with a home of its own (no Unity editor anywhere), a folder of
// stand-in programs first in PATH and the outside tools of Debian after it.
class AndroidFixture : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        MakeFolder("home");
        MakeFolder("bin");
        m_home.emplace("HOME", Os("home").c_str());
        const char* path = getenv("PATH");
        m_path.emplace("PATH", (Os("bin") + ":" + (path ? path : "/usr/bin:/bin")).c_str());
        builder.SetSingleEditorPath(Path("opt\\unity\\Editor\\Unity").c_str());
    }
    void TearDown() override {
        m_path.reset();
        m_home.reset();
        BuildFixture::TearDown();
    }

    // PATH holds the stand-in folder alone: the outside tools of the machine are
    // hidden, and only the stand-ins made are found.
    void HideInstalledTools() { m_path.emplace("PATH", Os("bin").c_str()); }
    // An executable shell script in the stand-in folder.
    void MakeTool(const std::string& name, const std::string& body) const {
        MakeFile("bin/" + name, "#!/bin/sh\n" + body);
        chmod(Os("bin/" + name).c_str(), 0755);
    }
    void MakeExecutable(const std::string& relative) const {
        MakeFile(relative, "#!/bin/sh\nexit 0\n");
        chmod(Os(relative).c_str(), 0755);
    }
    // A PNG of that side under the tree.
    void MakeIcon(const std::string& relative, int side) const {
        SImage icon;
        ASSERT_TRUE(icon.Create(side, side, SImage::kKindAlpha));
        icon.PlotPixel(1, 1, 0xFF0000FF, 0, 0);
        SMem png;
        ASSERT_TRUE(icon.SavePng(&png, nullptr, /*grey=*/false));
        ASSERT_TRUE(png.SaveFile(Path(relative).c_str()));
    }
    // The lines a stand-in wrote, one argument each.
    std::vector<std::string> ReadLines(const std::string& relative) const {
        std::vector<std::string> lines;
        std::string text = ReadFile(relative);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // The standard output of a shell command line, and whether it exited with 0.
    static std::pair<bool, std::string> Shell(const std::string& command) {
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {false, output};
        char block[4096];
        size_t count;
        while ((count = fread(block, 1, sizeof block, pipe)) > 0)
            output.append(block, count);
        return {pclose(pipe) == 0, output};
    }

private:
    std::optional<ScopedEnvironment> m_home;
    std::optional<ScopedEnvironment> m_path;
};

// The entries of a zip archive's central directory: name and method (0 stored,
// 8 deflated), in their order.
inline std::vector<std::pair<std::string, int>> ZipEntries(const std::string& archive) {
    std::vector<std::pair<std::string, int>> entries;
    auto u16 = [&archive](size_t at) {
        return int(uint8_t(archive[at])) | int(uint8_t(archive[at + 1])) << 8;
    };
    auto u32 = [&archive, &u16](size_t at) {
        return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16;
    };
    const size_t end = archive.rfind("PK\x05\x06");
    if (end == std::string::npos || end + 22 > archive.size()) return entries;
    size_t at = u32(end + 16);
    for (int i = 0; i < u16(end + 10) && at + 46 <= archive.size(); i++) {
        const int nameLength = u16(at + 28);
        entries.emplace_back(archive.substr(at + 46, size_t(nameLength)), u16(at + 10));
        at += 46 + size_t(nameLength) + size_t(u16(at + 30)) + size_t(u16(at + 32));
    }
    return entries;
}
