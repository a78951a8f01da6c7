#include "JsonMemory.h"

#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "Project.h"
#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

// A field of /proc/self/status, in bytes.
long StatusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof(line), status))
        if (std::strncmp(line, field, length) == 0) kilobytes = std::atol(line + length);
    std::fclose(status);
    return kilobytes * 1024;
}

// Sets the peak of resident memory back to what is resident now.
bool ResetPeak() {
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

// The project file, written once for every turn's processes.
struct ProjectFile {
    std::string path;
    long bytes = 0;

    ProjectFile() {
        char name[] = "/tmp/varnok-jsonmemory-XXXXXX";
        int handle = mkstemp(name);
        if (handle < 0) return;
        close(handle);
        path = name;
        const SMem& text = GetProject().text;
        bytes = text.GetSize();
        if (!text.SaveFile(path.c_str())) path.clear();
    }
    ~ProjectFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// Runs the measuring process for one side; -1 when it fails.
double MeasureSide(const char* side, const std::string& path) {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length <= 0) return -1;
    program[length] = 0;
    std::string command =
        std::string("'") + program + "' " + JsonMemoryOption + " " + side + " '" + path + "'";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    double peak = -1;
    if (std::fscanf(child, "peak %lf", &peak) != 1) peak = -1;
    return pclose(child) == 0 ? peak : -1;
}

std::pair<double, double> MeasureTurn() {
    static ProjectFile file;
    static int turn = 0;
    if (file.path.empty()) return {-1, -1};
    if (turn == 0) {
        char note[160];
        std::snprintf(note, sizeof(note),
                      "peak memory: each side's rise in resident memory while parsing, over the "
                      "size of the generated project file (%.2f MB)",
                      double(file.bytes) / (1024 * 1024));
        AddNote(note);
    }
    double ours, reference;
    if (turn++ % 2 == 0) {
        ours = MeasureSide("ours", file.path);
        reference = MeasureSide("std", file.path);
    } else {
        reference = MeasureSide("std", file.path);
        ours = MeasureSide("ours", file.path);
    }
    if (ours < 0 || reference < 0) return {-1, -1};
    return {ours / double(file.bytes), reference / double(file.bytes)};
}

const bool Registered = [] {
    RegisterMeasuredRow("peak memory parsing the 20 MB project, vs RapidJSON", 1.5, "x file",
                        MeasureTurn);
    return true;
}();

} // namespace

int MeasureJsonMemory(const char* side, const char* path) {
    bool ours = std::strcmp(side, "ours") == 0;
    SMem text;
    if (!text.LoadFile(path)) return 1;
    std::string copy;
    if (!ours) copy.assign(reinterpret_cast<const char*>(text.GetBuffer()), size_t(text.GetSize()));
    if (!ResetPeak()) return 1;
    long before = StatusBytes("VmRSS:");
    bool parsed;
    if (ours) {
        auto document = std::make_unique<SJsonObj>();
        parsed = document->Read(&text, -1);
    } else {
        auto document = std::make_unique<rapidjson::Document>();
        document->Parse(copy.c_str(), copy.size());
        parsed = !document->HasParseError();
    }
    if (!parsed) return 1;
    std::printf("peak %ld\n", StatusBytes("VmHWM:") - before);
    return 0;
}
