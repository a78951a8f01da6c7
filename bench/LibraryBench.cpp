/*
 * Times two jobs of the library code, each beside a plain loop that only reads the same input, so
 * that the ratio shows what the job costs beyond the reading. Folders builds one temporary tree at
 * its first use, with hand-made packages for the index and noise frames for the object, and the
 * four timed functions share it. The two sides of a pair pass the same count to SetBatch. A wrong
 * package count or a failed write marks the run as an error.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "core/formats/Checksum.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "library/LIBRARY_INDEX.h"
#include "library/LibraryFile.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"

// The library index loaded from 1,000 packages of 256 KB in 20 folders against
// reading the same files whole; and an object's package written from 1,280 frame
// files against reading the same frames into one buffer with its CRC-32.
namespace {

constexpr int kPackageCount = 1000;
constexpr int kFolderCount = 20;
constexpr int kPackageBytes = 256 << 10;
constexpr int kAnimations = 8;
constexpr int kDirections = 8;
constexpr int kFrames = 20;
constexpr int kFrameCount = kAnimations * kDirections * kFrames;
constexpr int kFrameBytes = 3000;

void WriteOsFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Stores the value lowest byte first, whatever the machine's own order: 262144 becomes 0, 0, 4, 0.
// It overwrites four bytes that must already be there, so MakePackage appends zeros as room and
// fills them in once the offsets are known.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

// A scene package whose one content file fills it to the size.
std::string MakePackage() {
    // The explicit length keeps the zero bytes, at which a plain C string would end. It must match
    // the literal: 37 bytes, with the zero after the word scene.
    std::string head("VARNOK.LIBRARY\0\0\0\0\0\1\0\1\0\0\0\0\0\0\0\0\0scene\0", 37);
    // Room for three numbers at 37, 41 and 45: where the x filling starts, where the content entry
    // starts, and the manifest's length. With these strings they become 108, 102 and 22.
    const size_t fields = head.size();
    head.append(12, '\0');
    const std::string manifest = "{\r\n\t\"type\": \"scene\"\r\n}";
    head += manifest;
    head.append("\0\0\0\0\1\0\0\0LAYER\\BACK.png\0", 23);
    const size_t sizeAt = head.size();
    head.append(8, '\0');
    const size_t contentAt = head.size();
    const std::string content = "{}";
    head.append(4, '\0');
    head += content;
    const size_t blobAt = head.size();
    // The filling brings the package to exactly kPackageBytes: 262144 - 108 leaves 262036 bytes of
    // x. A head longer than that would make the unsigned subtraction wrap round.
    std::string bytes = head + std::string(size_t(kPackageBytes) - head.size(), 'x');
    PutU32(bytes, fields, uint32_t(blobAt));
    PutU32(bytes, fields + 4, uint32_t(contentAt));
    PutU32(bytes, fields + 8, uint32_t(manifest.size()));
    PutU32(bytes, sizeAt, uint32_t(bytes.size() - blobAt));
    PutU32(bytes, contentAt, uint32_t(content.size()));
    PutU32(bytes, size_t(kLibraryLengthOffset), uint32_t(bytes.size()));
    return bytes;
}

struct BenchFolders {
    BenchFolders() {
        char name[] = "/tmp/varnok-librarybench-XXXXXX";
        root = mkdtemp(name);
        const std::string package = MakePackage();
        for (int i = 0; i < kPackageCount; i++) {
            const std::string relative = "library/F" + std::to_string(i % kFolderCount) + "/S_P" +
                                         std::to_string(i) + ".scn.library";
            WriteOsFile(root + "/" + relative, package);
            packages.Add(platform::ToInternalPath((root + "/" + relative).c_str()).c_str());
        }
        library = platform::ToInternalPath((root + "/library").c_str()) + "\\";

        // The fixed seed gives the same noise on each run. The frames have png names but hold 3000
        // random bytes each, 3.84 MB over the 1,280 files.
        std::mt19937 random(7);
        std::string frame(size_t(kFrameBytes), '\0');
        const std::string anim = root + "/Bench/ASSET/OBJECT/O_BENCH/ANIM/";
        for (int a = 0; a < kAnimations; a++)
            for (int d = 0; d < kDirections; d++)
                for (int f = 0; f < kFrames; f++) {
                    for (char& c : frame)
                        c = char(random());
                    char file[32];
                    std::snprintf(file, sizeof file, "A%d/D%d_%03d.png", a, d, f);
                    WriteOsFile(anim + file, frame);
                    frames.Add(platform::ToInternalPath((anim + file).c_str()).c_str());
                }
        // Only the path is set, and no project file is written. It places the project in the Bench
        // folder, above the ASSET tree that holds the frames.
        project.SetProjectFilePath(
            (platform::ToInternalPath((root + "/Bench").c_str()) + "\\Bench.varnok").c_str());
    }
    ~BenchFolders() { std::filesystem::remove_all(root); }

    std::string root;
    std::string library;
    SStringArray packages;
    SStringArray frames;
    PProjectModel project;
};

// The tree is built by whichever benchmark asks first, before its timed loop, and removed when the
// static object is destroyed at program exit.
BenchFolders& Folders() {
    static BenchFolders folders;
    return folders;
}

void OursLoadIndex(benchmark::State& state) {
    BenchFolders& folders = Folders();
    for (auto _ : state) {
        // A new index for each turn, so that no turn starts with the packages listed by the one
        // before.
        LIBRARY_INDEX index;
        index.Load(folders.library.c_str());
        if (index.libraryScenes.size() != size_t(kPackageCount))
            state.SkipWithError("not every package listed");
    }
    SetBatch(state, kPackageCount);
}

void LoadWholeFiles(benchmark::State& state) {
    BenchFolders& folders = Folders();
    for (auto _ : state)
        for (int i = 0; i < folders.packages.GetCount(); i++) {
            SMem mem;
            mem.LoadFile(folders.packages.GetAt(i).GetText());
            benchmark::DoNotOptimize(mem.GetBuffer());
        }
    SetBatch(state, kPackageCount);
}

void OursWriteObject(benchmark::State& state) {
    BenchFolders& folders = Folders();
    for (auto _ : state) {
        SMem out;
        if (!WriteLibraryFile(out, folders.project, "O_BENCH", "object"))
            state.SkipWithError("the package was not written");
        benchmark::DoNotOptimize(out.GetBuffer());
    }
    SetBatch(state, kFrameCount);
}

void ReadFramesWithCrc(benchmark::State& state) {
    BenchFolders& folders = Folders();
    for (auto _ : state) {
        SMem all;
        for (int i = 0; i < folders.frames.GetCount(); i++) {
            SMem frame;
            frame.LoadFile(folders.frames.GetAt(i).GetText());
            all.WriteData(frame.GetBuffer(), frame.GetSize());
        }
        benchmark::DoNotOptimize(GetCRC32Mem(&all, 0));
    }
    SetBatch(state, kFrameCount);
}

const bool Registered = [] {
    // Opening, sizing, reading the head of and closing each package alone takes
    // 0.44-0.50 of reading the files whole, which leaves 0.5 nothing for the index.
    RegisterPair("library loaded, 1,000 packages of 256 KB in 20 folders", 0.7, OursLoadIndex,
                 LoadWholeFiles, Cores::kOne);
    RegisterPair("object package written, 8 animations x 8 directions x 20 frames", 1.3,
                 OursWriteObject, ReadFramesWithCrc, Cores::kOne);
    return true;
}();

} // namespace
