#pragma once
#include "common/UserFoldersTree.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"

#include <memory>

// The user's folders of UserFoldersTree, and the framework started with the tree's
// folder "program/" standing in for the program's folder, where the test puts the
// files the program reads beside itself.
class ProgramFolderTree : public UserFoldersTree {
protected:
    void SetUp() override {
        UserFoldersTree::SetUp();
        char program[] = "VarnokStudio";
        char* argv[] = {program};
        m_framework = std::make_unique<SFramework>(1, argv, 12.0f);
        MakeFolder("program");
        m_savedFolder = AppState->applicationFolder;
        AppState->applicationFolder = Path("program\\").c_str();
    }
    void TearDown() override {
        AppState->applicationFolder = m_savedFolder;
        m_framework.reset();
        UserFoldersTree::TearDown();
    }

private:
    std::unique_ptr<SFramework> m_framework;
    SString m_savedFolder;
};
