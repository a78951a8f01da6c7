#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "RecordingProject.h"
#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "project/ProjectFolders.h"

// A fresh folder for each test, with a recording project model that has the
// built-in languages; whatever project it opened is closed afterwards.
class ProjectFixture : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
    }
    void TearDown() override {
        project.CloseProject();
        TempTree::TearDown();
    }

    static std::string ReadFixture(const std::string& name) {
        std::ifstream file(TestDataPath("project/" + name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Writes the bytes as <folder>/<folder>.varnok in the tree; answers its internal path.
    std::string WriteProject(const std::string& bytes, const std::string& folder = "Demo") {
        MakeFolder(folder);
        MakeFile(ProjectFile(folder), bytes);
        return Path(folder + "\\" + folder + ".varnok");
    }
    static std::string ProjectFile(const std::string& folder) {
        return folder + "/" + folder + ".varnok";
    }
    // Opens a copy of a fixture of tests/data/project and forgets the calls.
    bool OpenFixture(const std::string& name, const std::string& folder = "Demo") {
        bool opened = project.OpenProject(WriteProject(ReadFixture(name), folder).c_str(), false);
        project.calls.clear();
        return opened;
    }

    RecordingProject project;
};
