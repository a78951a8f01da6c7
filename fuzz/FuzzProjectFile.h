#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzProjectState.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"

// A project file in a fuzz target's folder, which each input replaces.
class FuzzProjectFile {
public:
    explicit FuzzProjectFile(const char* name) : m_state(name) {}

    // Writes the bytes as the project file and opens it with the built-in languages.
    bool Open(PProjectModel& project, const uint8_t* data, size_t size) const {
        std::ofstream(m_osPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        project.LoadBuiltInLanguages();
        return project.OpenProject(m_path.c_str(), false);
    }

private:
    FuzzProjectState m_state;
    std::string m_osPath = (m_state.GetFolder() / "Fuzz.varnok").string();
    std::string m_path = platform::ToInternalPath(m_osPath.c_str());
};
