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
// A measurement is the mean of builds pairs, taken in turns so that a busy moment
// of the machine falls on both sides: a short build alone is mostly thread start-up
// and whatever else ran at that moment.
template <class BENCH> void RegisterWorkersRow(const char* row, double target, int builds = 1) {
    RegisterMeasuredRow(row, target, "ms", [builds] {
        static BENCH bench;
        // Short builds, taken in several pairs, first build once on each side
        // uncounted: what the rows run since the last turn left cold would fall on
        // whichever side builds first. A long build's cold start hardly counts.
        if (builds > 1 && (bench.Time(bench.all) < 0 || bench.Time(bench.single) < 0))
            return std::make_pair(-1.0, -1.0);
        double many = 0, one = 0;
        for (int pair = 0; pair < builds; pair++) {
            const bool allFirst = pair % 2 == 0;
            const double first = bench.Time(allFirst ? bench.all : bench.single);
            const double second = bench.Time(allFirst ? bench.single : bench.all);
            if (first < 0 || second < 0) return std::make_pair(-1.0, -1.0);
            many += allFirst ? first : second;
            one += allFirst ? second : first;
        }
        return std::make_pair(many / builds, one / builds / bench.workers);
    });
}
