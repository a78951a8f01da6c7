#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "ProjectFixture.h"
#include "common/ScopedEnvironment.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/PVersioning.h"

// The questions of the upgrade, as the author reads them (0x85 is the ellipsis).
constexpr const char* kObsoleteQuestion =
    "This project is obsolete.\n\nDid you backup your project and do you want to convert it "
    "now?\n\n(Please be patient\x85)";
constexpr const char* kLosingQuestion =
    "Your project cannot be converted without losing information.\n\nARE YOUR SURE TO CONVERT IT?";

// Copies of the projects of tests/data/project/upgrade in a fresh folder, whose
// "data" folder holds the trash in place of the user's.
class UpgradeFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        m_data.emplace("XDG_DATA_HOME", Os("data").c_str());
    }
    void TearDown() override {
        ProjectFixture::TearDown();
        m_data.reset();
    }

    static std::string FixtureFolder(const std::string& version) {
        return TestDataPath("project/upgrade/" + version);
    }
    // Copies upgrade/<version>/Demo to the folder Demo of the tree; answers the
    // project file's internal path.
    std::string CopyProject(const std::string& version) {
        std::filesystem::copy(FixtureFolder(version) + "/Demo", Os("Demo"),
                              std::filesystem::copy_options::recursive);
        return Path("Demo\\Demo.varnok");
    }
    static std::string ReadOriginal(const std::string& version) {
        return ReadFixture("upgrade/" + version + "/Demo/Demo.varnok");
    }
    // The document a step must leave, upgrade/<version>/After.varnok, in the
    // compact form with every member.
    static std::string ExpectedAfter(const std::string& version) {
        SJsonObj expected;
        EXPECT_TRUE(expected.LoadFile((FixtureFolder(version) + "/After.varnok").c_str()))
            << "After.varnok of " << version;
        return expected.ToString(0).GetText();
    }
    // The document of a file of the tree in the compact form with every member;
    // empty when it does not parse.
    std::string DocumentOf(const std::string& relative) const {
        SJsonObj document;
        return document.Parse(ReadFile(relative).c_str(), nullptr) ? document.ToString(0).GetText()
                                                                   : "";
    }
    // "general"."version" of the project file on disk.
    std::string VersionOnDisk() const {
        SJsonObj document;
        document.Parse(ReadFile("Demo/Demo.varnok").c_str(), nullptr);
        return document.GetObj("general")->GetString("version").GetText();
    }
    // Parses the project file as opening does.
    bool LoadDocument(SJsonObj& document) const {
        return document.LoadFile(Path("Demo\\Demo.varnok").c_str());
    }

    PVersioning versioning{project};

private:
    std::optional<ScopedEnvironment> m_data;
};
