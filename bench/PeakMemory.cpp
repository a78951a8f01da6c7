/*
 * Measures how far a job drives up resident memory, in a child process so that the bench's own
 * memory stays out of it. PrintMemoryRise prints the peak line that MeasureInChild reads back from
 * the child. RegisterFileMemoryRow builds a table row on this: it writes an input file once,
 * passes its path to the child and reports the rise per input byte.
 */
#include "PeakMemory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RatioReporter.h"

// The field is given with its colon, and atol skips the blanks after it: 1234 kB gives 1263616. A
// missing field gives -1024 and an unopened file -1, so failure is any negative value.
long ReadStatusBytes(const char* field) {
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

bool ResetMemoryPeak() {
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    // Linux takes 5 as the order to reset VmHWM to the present resident size. The text is
    // buffered, so a refusal may show only in fclose.
    bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

double MeasureInChild(const char* arguments) {
    const std::vector<double> peak = ReadChildNumbers(arguments, "peak");
    return peak.size() == 1 ? peak.front() : -1;
}

int PrintMemoryRise(const std::function<bool()>& work) {
    if (!ResetMemoryPeak()) return 1;
    const long before = ReadStatusBytes("VmRSS:");
    if (!work()) return 1;
    std::printf("peak %ld\n", ReadStatusBytes("VmHWM:") - before);
    return 0;
}

MEASURED_FILE::MEASURED_FILE(const char* stem, const void* data, size_t size) {
    std::string name = std::string("/tmp/varnok-") + stem + "-XXXXXX";
    const int handle = mkstemp(name.data());
    if (handle < 0) return;
    close(handle);
    path = name;
    bytes = long(size);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(data, 1, size, file) == size;
    // fclose comes before the test of written, so that the file is closed after a short write too.
    // The emptied path marks the failure.
    if (!file || std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        path.clear();
    }
}

MEASURED_FILE::~MEASURED_FILE() {
    if (!path.empty()) std::remove(path.c_str());
}

void AddSizeNote(const char* what, const MEASURED_FILE& input) {
    char note[200];
    std::snprintf(note, sizeof(note), "%s (%.2f MB)", what, double(input.bytes) / (1024 * 1024));
    AddNote(note);
}

void RegisterFileMemoryRow(const FILE_MEMORY_ROW& row, std::function<std::string()> makeInput) {
    // Shared by the copies the table makes of the row, so that the input is made once.
    auto made = std::make_shared<std::unique_ptr<MEASURED_FILE>>();
    auto measure = [row, makeInput = std::move(makeInput), made]() -> std::pair<double, double> {
        const bool first = !*made;
        if (first) {
            const std::string input = makeInput();
            *made = std::make_unique<MEASURED_FILE>(row.stem, input.data(), input.size());
        }
        const MEASURED_FILE& file = **made;
        if (file.path.empty() || file.bytes == 0) return {-1, -1};
        if (first) AddSizeNote(row.note, file);
        const std::string arguments = std::string(row.option) + " '" + file.path + "'";
        const double peak = MeasureInChild(arguments.c_str());
        if (peak < 0) return {-1, -1};
        // A rise of 30 MB on a 10 MB file gives 3.0 against 1.0.
        return {peak / double(file.bytes), 1.0};
    };
    RegisterMeasuredRow(row.name, row.target, row.unit, std::move(measure));
}
