/*
 * Makes the PNG frames of a benchmark object. The calling thread creates the animation folders and
 * draws one seed per direction; a pool of threads then takes the directions from a shared counter
 * and writes their frames. As each direction has its own generator, the pictures do not depend on
 * which thread writes them.
 */
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

// An object frame of about width x height: a figure in a transparent margin.
inline void WriteBenchFrame(const std::filesystem::path& path, std::mt19937& random, int width,
                            int height) {
    constexpr int kSpread = 9;
    std::filesystem::create_directories(path.parent_path());
    SImage image;
    // Adds 0 to 8 to each side: 150 x 180 gives 150-158 x 180-188.
    width += int(random() % kSpread);
    height += int(random() % kSpread);
    image.Create(width, height, SImage::kKindAlpha);
    // Each row starts 5 to 8 pixels in, which makes the left edge ragged; the margin stays as
    // Create left it.
    for (int y = 6; y < height - 6; y++)
        for (int x = 5 + int(random() % 4); x < width - 5; x++) {
            uint8_t* pixel = image.pixels.get() + size_t(y) * size_t(image.stride) + size_t(x) * 4;
            pixel[0] = uint8_t(x * 3 + y);
            // Noise in one channel keeps the PNG from shrinking to almost nothing.
            pixel[1] = uint8_t(random());
            pixel[2] = uint8_t(y * 2);
            pixel[3] = 255;
        }
    SMem png;
    image.SavePng(&png, nullptr, false);
    png.SaveFile(platform::ToInternalPath(path.c_str()).c_str());
}

// The frames of an object of 4 animations of 8 directions of 12 frames of about
// 150 x 180, below its folder, and its empty PACK folder. The folders are written
// on every core, each from a generator seeded by the caller's.
inline void WriteBenchObject(const std::filesystem::path& object, std::mt19937& random) {
    constexpr int kAnimations = 4;
    constexpr int kFrames = 12;
    constexpr int kFrameWidth = 150;
    constexpr int kFrameHeight = 180;
    constexpr const char* kDirectionNames[] = {"LEFT", "RIGHT", "FRONT", "BACK",
                                               "FL",   "FR",    "BL",    "BR"};
    struct FOLDER {
        std::filesystem::path anim;
        const char* direction;
        uint32_t seed;
    };
    std::filesystem::create_directories(object / "PACK");
    std::vector<FOLDER> folders;
    for (int anim = 0; anim < kAnimations; anim++) {
        std::string name = "A";
        const std::filesystem::path folder = object / "ANIM" / name.append(std::to_string(anim));
        std::filesystem::create_directories(folder);
        // 4 animations of 8 directions make 32 entries. The seeds are drawn here, in a fixed
        // order, because the generator may not be shared between threads.
        for (const char* direction : kDirectionNames)
            folders.push_back({folder, direction, uint32_t(random())});
    }
    std::atomic<size_t> next{0};
    auto writeFolders = [&] {
        // The atomic increment gives each index to one thread; a thread stops at its first index
        // past the end.
        for (size_t taken = next++; taken < folders.size(); taken = next++) {
            const FOLDER& folder = folders[taken];
            std::mt19937 own(folder.seed);
            for (int frame = 0; frame < kFrames; frame++) {
                char name[32];
                std::snprintf(name, sizeof(name), "%s_%03d.png", folder.direction, frame);
                WriteBenchFrame(folder.anim / name, own, kFrameWidth, kFrameHeight);
            }
        }
    };
    // hardware_concurrency may answer 0, hence at least one writer.
    std::vector<std::thread> writers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& writer : writers)
        writer = std::thread(writeFolders);
    // The threads use locals of this function, so all must end before it returns.
    for (std::thread& writer : writers)
        writer.join();
}
