#pragma once
#include <cstddef>
#include <functional>
#include <string>

// The peak of resident memory of this process, for rows measured in a process
// of their own so that nothing the benchmarks left behind is reused or counted.

// A field of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes; -1 when unknown.
long ReadStatusBytes(const char* field);
// Sets the peak of resident memory back to what is resident now.
bool ResetMemoryPeak();
// Starts this program with the arguments and reads the "peak <bytes>" line it
// prints; -1 when it fails.
double MeasureInChild(const char* arguments);
// In that process: runs the work between a reset of the peak and its reading and
// prints the "peak <bytes>" line, the rise of resident memory meanwhile. Answers
// the process's exit status: 1 when the peak cannot be read or the work fails.
int PrintMemoryRise(const std::function<bool()>& work);

// The input of such rows: a file in /tmp holding the bytes, written once and
// removed with the object; the path is empty when it could not be written.
struct MEASURED_FILE {
    MEASURED_FILE(const char* stem, const void* data, size_t size);
    ~MEASURED_FILE();
    MEASURED_FILE(const MEASURED_FILE&) = delete;
    MEASURED_FILE& operator=(const MEASURED_FILE&) = delete;

    std::string path;
    long bytes = 0;
};
// A note under the table: what a row measures, over the size of its input.
void AddSizeNote(const char* what, const MEASURED_FILE& input);

// A row whose every turn starts this program as "<program> <option> '<file>'"
// over one input, made by makeInput when the row first runs (empty: it failed),
// and answers the child's peak over the input's size; the first turn adds the
// note, with the size, under the table.
struct FILE_MEMORY_ROW {
    const char* name;
    double target;
    const char* unit;
    const char* stem; // of the input's file in /tmp
    const char* option;
    const char* note;
};
void RegisterFileMemoryRow(const FILE_MEMORY_ROW& row, std::function<std::string()> makeInput);
