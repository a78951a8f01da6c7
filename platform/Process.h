#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Child processes, started with an argument vector and never through a shell.
// arguments[0] is the program: an internal path, or a name without separators
// looked up in PATH. Every argument is Windows-1252 text, handed over as UTF-8.
// The child starts with default signal handling and no signal blocked.
namespace platform {

class MappedBuffer;

// The argument vector as the OS takes it: the program's OS path (a name stays a
// name), every text in UTF-8.
std::vector<std::string> ToOsArguments(const std::vector<std::string>& arguments);

// Starts a program in folder (an internal path; null or "" keeps the current
// one). With wait, true when it ran and exited with status 0; without, true once
// it started: it is reaped in the background.
bool RunProgram(const std::vector<std::string>& arguments, const char* folder, bool wait);
// The same with an argument vector in the OS's form.
bool RunOsProgram(const std::vector<std::string>& osArguments, const char* folder, bool wait);
// The internal path of the first executable file of that name (no separators) in
// the folders of PATH that are absolute; "" when none, or for another name.
std::string FindProgramInPath(const char* name);

// Receives each block of a child's output.
using OutputSink = std::function<void(const void* bytes, int count)>;

// Runs a program with input (null: an empty standard input) written to its
// standard input while its standard output and error, merged, go to output in
// blocks of at most 4,096 bytes, so that neither side waits on the other. True
// when it ran, its output ended and it exited with status 0.
bool RunPiped(const std::vector<std::string>& arguments, const void* input, int inputSize,
              const OutputSink& output);
// The same for a program whose output is data: only its standard output goes to
// output, its standard error is dropped. A null output drops the standard output
// too, for programs that leave a child in the background holding their handles.
// Once the output passes maxOutput bytes (when not negative) it is read no more
// and closed, which ends a program that goes on writing, and the result is false.
// The argument vector is in the OS's form.
bool RunOsForOutput(const std::vector<std::string>& osArguments, const void* input, int inputSize,
                    const OutputSink* output, std::int64_t maxOutput = -1);
// The same for a program whose standard output is of no use: it goes to nowhere, and its
// standard error is this process's own, so that what it says of a failure reaches the
// console.
bool RunOsShowingErrors(const std::vector<std::string>& osArguments);
// The same with the standard output read straight into output, for output of up
// to tens of megabytes: false once it would pass output's capacity. Needs a
// reserved output.
bool RunOsForOutputInto(const std::vector<std::string>& osArguments, MappedBuffer& output);

} // namespace platform
