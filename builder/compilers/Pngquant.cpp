/*
 * Pipes a picture through an outside program and appends the PNG that comes back. RunPngquant
 * keeps both the input and the answer in memory, so output is not touched until the run has
 * succeeded. The program's name is state shared by the whole process and guarded by a lock.
 */
#include "builder/compilers/Pngquant.h"

#include <cstdint>
#include <mutex>
#include <string>

#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace {
// A 2048 x 2048 RGBA texture is 16 MiB raw; a PNG of it is never far past that.
constexpr int64_t kMaxQuantisedBytes = int64_t(64) << 20;
constexpr const char* kDefaultProgram = "pngquant";

std::mutex ProgramLock;
std::string Program = kDefaultProgram;

// Hands out a copy, so the lock is not held during a search or a run and the name may change
// meanwhile.
std::string GetProgram() {
    std::lock_guard<std::mutex> guard(ProgramLock);
    return Program;
}
} // namespace

void SetPngquantProgram(const char* program) {
    std::lock_guard<std::mutex> guard(ProgramLock);
    // Null or an empty name brings the default back.
    Program = program && *program ? program : kDefaultProgram;
}

bool IsPngquantFound() {
    const std::string program = GetProgram();
    // A name with a slash is taken as a path and is not searched for in PATH.
    if (program.find('/') != std::string::npos)
        return SDisk().FileExists(platform::ToInternalPath(program.c_str()).c_str());
    return !platform::FindProgramInPath(program.c_str()).empty();
}

bool RunPngquant(const SImage& image, SStream& output, int* byteCount) {
    if (byteCount) *byteCount = 0;
    SMem png;
    int pngSize = 0;
    if (!image.SavePng(&png, &pngSize, /*grey=*/false)) return false;
    SStringArray arguments;
    arguments.Add(GetProgram().c_str());
    // Speed 1 is the program's slowest and most careful setting; the dash makes it read the
    // picture from standard input.
    for (const char* argument : {"--speed", "1", "--strip", "256", "-"})
        arguments.Add(argument);
    SMem quantised;
    int count = 0;
    if (!SDisk::RunProgramForOutput(arguments, &png, &quantised, &count, kMaxQuantisedBytes) ||
        count <= 0)
        return false;
    if (output.Write(quantised.GetBuffer(), count) != count) return false;
    if (byteCount) *byteCount = count;
    return true;
}
