#pragma once
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

#include "RatioReporter.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

// The two interface pictures every game's data needs, in the project folder's IMAGE.
inline void WriteInterfacePictures(const std::filesystem::path& projectFolder) {
    constexpr int kSide = 64;
    std::filesystem::create_directories(projectFolder / "IMAGE");
    SImage picture;
    picture.Create(kSide, kSide, SImage::kKindAlpha);
    SMem png;
    picture.SavePng(&png, nullptr, false);
    for (const char* name : {"MENU.png", "CURSOR.png"})
        png.SaveFile(platform::ToInternalPath((projectFolder / "IMAGE" / name).c_str()).c_str());
}

// Keeps the build's last error line, from any worker, for the note of a failed run.
struct BENCH_LOG : PBuildHost {
    void Log(const char* line) override {
        std::lock_guard<std::mutex> guard(lock);
        if (std::strncmp(line, "ERROR", 5) == 0) lastError = line;
    }
    std::mutex lock;
    std::string lastError;
};

// Milliseconds of one game data build; -1 after a note of the row's last error.
inline double TimeGameData(PBuilder& builder, const BUILD_PARAMS& params, BENCH_LOG& log,
                           const char* row) {
    const auto start = std::chrono::steady_clock::now();
    if (!builder.BuildGameData(params)) {
        AddNote(std::string(row) + ": " + log.lastError);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A row of game data builds on every worker against one worker's time divided by
// the worker count. BENCH holds the builders all and single, workers, and Time.
template <class BENCH> void RegisterWorkersRow(const char* row, double target) {
    RegisterMeasuredRow(row, target, "ms", [] {
        static BENCH bench;
        const double many = bench.Time(bench.all);
        const double one = bench.Time(bench.single);
        return std::make_pair(many, one / bench.workers);
    });
}
