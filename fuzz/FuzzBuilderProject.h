#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzProjectState.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// A builder over a project in the fuzz target's own folder.
struct FuzzBuilderProject {
    explicit FuzzBuilderProject(const char* name) : state(name) { SetUpCoreRecords(); }

    // Writes the project file of the text and opens it, building at full quality only.
    void Open(const std::string& text) {
        const std::filesystem::path file = state.GetFolder() / "Fuzz.varnok";
        std::ofstream(file) << text;
        project.LoadBuiltInLanguages();
        project.OpenProject(platform::ToInternalPath(file.c_str()).c_str(), false);
        builder.noLowQuality = true;
    }

    FuzzProjectState state;
    PProjectModel project;
    PBuildHost host;
    PSwitches switches;
    PBuilder builder{project, host, switches};
};

// The asset becomes the input's JSON (empty when it does not read) under its own
// name and id.
inline void ReadFuzzAsset(SJsonObj& asset, const uint8_t* data, size_t size, const char* uid,
                          int sid) {
    SMem input;
    FillMem(input, data, size);
    asset.Clear();
    if (!asset.Read(&input, -1)) asset.Clear();
    asset.SetString("uid", uid);
    asset.SetInt("sid", sid);
}
