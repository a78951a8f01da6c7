/*
 * Times packing and unpacking the same generated files with two zip implementations. The files are
 * made once, on first use, and all four timed functions share them and a single archive path. Both
 * write functions create the archive anew in each iteration, while each read function first has it
 * written outside its timing, so the read rows do not depend on which row ran before.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "core/containers/SArray.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "platform/FileSystem.h"

// A zip of 1,000 small text files, written and read back by the system's own
// code ("ours") and by minizip's writer and reader ("std"), both through files.
namespace {

constexpr int FileCount = 1000;

// The three lists run in step: index i is the same file as an OS path, as an internal path and as
// its name inside the archive.
struct SmallFiles {
    SmallFiles() {
        // mkdtemp replaces the X letters in place, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/varnok-zipbench-XXXXXX";
        folder = mkdtemp(name);
        // The fixed seed gives the same sequence in every run, so that timings of different runs
        // compare.
        std::mt19937 random(11);
        const char* const words[] = {"scene ", "door ", "hero ", "walk ", "talk ",
                                     "key ",   "open ", "look ", "take ", "use "};
        for (int i = 0; i < FileCount; i++) {
            std::string text;
            // The target is 200 to 1,999 bytes. Whole words are added until it is reached, so a
            // text can pass it by up to five: 199 bytes plus "scene " makes 205.
            size_t length = 200 + random() % 1800;
            while (text.size() < length)
                text += words[random() % 10];
            std::string relative = std::to_string(i);
            // The number 7 becomes "f7" and then "f7.txt".
            relative.insert(0, 1, 'f').append(".txt");
            std::FILE* file = std::fopen((folder + "/" + relative).c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
            osPaths.push_back(folder + "/" + relative);
            paths.Add(platform::ToInternalPath(osPaths.back().c_str()).c_str());
            names.Add(relative.c_str());
        }
        archive = folder + "/archive.zip";
    }
    ~SmallFiles() { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string archive;
    std::vector<std::string> osPaths;
    SStringArray paths, names;
};

SmallFiles& Files() {
    static SmallFiles files;
    return files;
}

std::string ReadOsFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        // fread returns 0 at the end of the file, which ends the loop; a file that cannot be
        // opened gives an empty string.
        while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void OursWrite(benchmark::State& state) {
    SmallFiles& files = Files();
    std::string target = platform::ToInternalPath(files.archive.c_str());
    for (auto _ : state) {
        // The file object lives inside the loop, so creating and destroying it is timed, as
        // zipOpen64 and zipClose are on the other side.
        SFile file;
        file.Create(target.c_str(), /*createFolder=*/false);
        benchmark::DoNotOptimize(
            WriteZip(file, &files.paths, &files.names, nullptr, nullptr, false));
    }
    SetBatch(state, FileCount);
}

void MinizipWrite(benchmark::State& state) {
    SmallFiles& files = Files();
    for (auto _ : state) {
        zipFile zip = zipOpen64(files.archive.c_str(), APPEND_STATUS_CREATE);
        for (int i = 0; i < FileCount; i++) {
            // WriteZip is given paths and not contents, so reading the sources belongs inside the
            // timing here too.
            std::string bytes = ReadOsFile(files.osPaths[size_t(i)]);
            zip_fileinfo info{};
            zipOpenNewFileInZip64(zip, files.names.GetAt(i).GetText(), &info, nullptr, 0, nullptr,
                                  0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
            zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
            zipCloseFileInZip(zip);
        }
        // zipClose writes the central directory, without which the archive could not be read, so
        // it is part of the work timed.
        zipClose(zip, nullptr);
    }
    SetBatch(state, FileCount);
}

// The archive that both readers read, written once by the system's writer.
void WriteArchive() {
    SmallFiles& files = Files();
    // The file object is destroyed on return, before a reader opens the archive.
    SFile file;
    file.Create(platform::ToInternalPath(files.archive.c_str()).c_str(), false);
    WriteZip(file, &files.paths, &files.names, nullptr, nullptr, false);
}

void OursRead(benchmark::State& state) {
    WriteArchive();
    std::string path = platform::ToInternalPath(Files().archive.c_str());
    for (auto _ : state) {
        SFile file(path.c_str(), /*write=*/false, /*read=*/true);
        // The array holds pointers to one stream per entry, so the streams have to be deleted
        // explicitly in each iteration.
        SArray<SMem*> streams;
        if (!UnzipToArray(file, &streams)) state.SkipWithError("unzip failed");
        streams.DeleteItems();
    }
    // One iteration handles the whole archive; passing the file count is what makes the row a time
    // per file.
    SetBatch(state, FileCount);
}

void MinizipRead(benchmark::State& state) {
    WriteArchive();
    for (auto _ : state) {
        unzFile zip = unzOpen64(Files().archive.c_str());
        std::vector<std::vector<uint8_t>> entries;
        // After the last entry unzGoToNextFile returns a code other than UNZ_OK, which ends the
        // loop just as an error would.
        for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
            unz_file_info64 info;
            unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
            // The buffer gets the entry's full unpacked size, so a single read call can take all
            // of it. The buffers are kept until the iteration ends, as the streams are on the
            // other side.
            std::vector<uint8_t>& data = entries.emplace_back(info.uncompressed_size);
            unzOpenCurrentFile(zip);
            unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
            unzCloseCurrentFile(zip);
        }
        unzClose(zip);
        benchmark::DoNotOptimize(entries.data());
    }
    SetBatch(state, FileCount);
}

// Runs before main, so that both pairs are registered when main comes to run them.
const bool Registered = [] {
    RegisterPair("zip 1,000 small files, per file", 1.3, OursWrite, MinizipWrite);
    RegisterPair("unzip 1,000 small files, per file", 0.7, OursRead, MinizipRead);
    return true;
}();

} // namespace
