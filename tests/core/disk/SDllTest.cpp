/*
 * Loads a small test library through SDll, calls a function in it and checks what remains after
 * unloading, a failed load or the holder's destruction. Loading and recording a path with SetPath
 * are separate steps, and a recorded file is deleted on unloading, so those tests work on a copy
 * in the temporary folder.
 */
#include "core/disk/SDll.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "platform/FileSystem.h"

namespace {

using AnswerFunction = int (*)();

constexpr const char* kTestModuleName = "libvarnok_test_module.so";

// The test library, in the test program's own folder.
SString ModulePath() {
    SString program(platform::GetExecutablePath());
    return program.Left(program.ReverseFindChars(-1, {'\\'}) + 1) + kTestModuleName;
}

int CallAnswer(const SDll& dll) {
    auto answer = reinterpret_cast<AnswerFunction>(dll.GetEntry("VarnokTestModuleAnswer"));
    // A missing entry gives -1, which cannot be mistaken for the expected 42.
    return answer ? answer() : -1;
}

using SDllTest = TempTree;

TEST_F(SDllTest, ANewHolderHasNothingToUnload) {
    SDll dll;
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_FALSE(dll.Unload());
    EXPECT_EQ(dll.GetEntry("VarnokTestModuleAnswer"), nullptr);
}

TEST_F(SDllTest, LoadsFromTheProgramFolderAndUnloadsOnce) {
    SDll dll;
    ASSERT_TRUE(dll.Load(ModulePath().GetText()));
    EXPECT_TRUE(dll.IsLoaded());
    EXPECT_EQ(CallAnswer(dll), 42);
    EXPECT_EQ(dll.GetEntry("NoSuchEntry"), nullptr);
    EXPECT_TRUE(dll.Unload());
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_FALSE(dll.Unload());
}

TEST_F(SDllTest, ARecordedReadOnlyFileIsDeletedAfterTheLibraryIsFreed) {
    std::filesystem::copy_file(platform::ToOsPath(ModulePath().GetText()), Os("copy.so"));
    chmod(Os("copy.so").c_str(), 0444);
    SDll dll;
    ASSERT_TRUE(dll.Load(Path("copy.so").c_str()));
    dll.SetPath(Path("copy.so").c_str());
    EXPECT_EQ(CallAnswer(dll), 42);
    EXPECT_TRUE(dll.Unload());
    EXPECT_FALSE(OsExists("copy.so"));
    // With the path cleared, the destructor has no recorded file left to delete.
    EXPECT_TRUE(dll.GetPath().IsEmpty());
}

TEST_F(SDllTest, TheDestructorUnloadsAndDeletesTheRecordedFile) {
    std::filesystem::copy_file(platform::ToOsPath(ModulePath().GetText()), Os("copy.so"));
    {
        // The inner scope destroys the holder before the file is looked for.
        SDll dll;
        ASSERT_TRUE(dll.Load(Path("copy.so").c_str()));
        dll.SetPath(Path("copy.so").c_str());
    }
    EXPECT_FALSE(OsExists("copy.so"));
}

TEST_F(SDllTest, WhatDoesNotLoadLeavesTheHolderEmpty) {
    MakeFile("fake.so", "not a library");
    SDll dll;
    // Starting with a loaded library shows that a failed Load also lets go of the previous one.
    ASSERT_TRUE(dll.Load(ModulePath().GetText()));
    for (std::string path : {Path("fake.so"), Path("missing.so"), std::string("")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(dll.Load(path.c_str()));
        EXPECT_FALSE(dll.IsLoaded());
    }
    EXPECT_TRUE(OsExists("fake.so"));
}

} // namespace
