// Paths of the tests' fixtures and of the libraries built beside the test programs, found
// from the running program: no absolute path is compiled in, so a test compiles to the
// same object in any clone.
#pragma once

#include <filesystem>
#include <string>

#include "TestDataLocation.h"

inline std::filesystem::path TestProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// A file or folder below tests/data, given relative to it ("project/Minimal.varnok").
inline std::string TestDataPath(const std::string& relative) {
    return (TestProgramFolder() / VARNOK_TEST_DATA_FROM_PROGRAMS / relative).lexically_normal();
}

// A library built beside the test programs ("libvarnok_test_ai.so").
inline std::string TestLibraryPath(const std::string& name) {
    return TestProgramFolder() / name;
}
