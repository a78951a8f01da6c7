#include "platform/Process.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/MappedBuffer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Output is read a pipe's whole default capacity at a time.
constexpr int kBlockSize = 65536;
// The most an unprivileged process may ask for by default (fs.pipe-max-size).
constexpr int kLargePipe = 1 << 20;
// The sink of output that goes elsewhere.
const OutputSink kNoOutput;

class FileDescriptor {
public:
    FileDescriptor() = default;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return m_fd; }
    void Set(int fd) {
        Close();
        m_fd = fd;
    }
    void Close() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Both ends close on exec: a child gets only the ends given to it as its standard
// handles, also when other threads start children meanwhile.
bool OpenPipe(FileDescriptor& readEnd, FileDescriptor& writeEnd) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    readEnd.Set(ends[0]);
    writeEnd.Set(ends[1]);
    return true;
}

bool SetNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Default handling of SIGPIPE (the program may ignore it) and an empty signal mask
// (the calling thread may block some).
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&m_attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &pipe);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    const posix_spawnattr_t* Get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

// Starts the program; -1 when it cannot be started.
pid_t Spawn(std::vector<std::string> osArguments, const char* folder, SpawnActions& actions) {
    if (osArguments.empty() || osArguments[0].empty()) return -1;
    bool searched = osArguments[0].find('/') == std::string::npos;
    std::vector<char*> argv;
    for (std::string& text : osArguments)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    std::string osFolder;
    if (folder && *folder) {
        osFolder = ToOsPath(folder);
        if (osFolder.empty() ||
            posix_spawn_file_actions_addchdir_np(actions.Get(), osFolder.c_str()) != 0)
            return -1;
    }
    SpawnAttributes attributes;
    pid_t pid = -1;
    auto spawn = searched ? posix_spawnp : posix_spawn;
    if (spawn(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ) != 0) return -1;
    return pid;
}

// True when the child exited with status 0.
bool WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Keeps a SIGPIPE raised by writing to a child that stopped reading from ending
// the program: the write fails with EPIPE instead.
class PipeSignalBlock {
public:
    PipeSignalBlock() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;
    ~PipeSignalBlock() {
        // Takes away the signal that a failed write left pending on this thread.
        if (m_raised && !sigismember(&m_previous, SIGPIPE)) {
            timespec none{};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    void SetRaised() { m_raised = true; }

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_raised = false;
};

// Moves the input into the child and its output out until the output ends and
// the input is written or refused. An output end of -1: there is no output to
// read. False when reading the output failed or it passed maxOutput bytes (when
// not negative). While into has room, the output is read straight into it
// rather than handed to output.
bool ExchangeData(FileDescriptor& inputEnd, const char* input, int inputSize, int outputEnd,
                  const OutputSink& output, std::int64_t maxOutput, MappedBuffer* into) {
    std::int64_t received = 0;
    PipeSignalBlock signalBlock;
    int written = 0;
    if (inputEnd.Get() >= 0 && inputSize <= 0) inputEnd.Close();
    bool outputOpen = outputEnd >= 0;
    std::vector<char> buffer(kBlockSize);
    // An output end that blocks has no input beside it: its reads wait alone,
    // one call a block rather than a poll and a read.
    const int outputFlags = outputEnd >= 0 ? fcntl(outputEnd, F_GETFL) : -1;
    const bool outputBlocks = outputFlags >= 0 && (outputFlags & O_NONBLOCK) == 0;
    while (outputOpen || inputEnd.Get() >= 0) {
        pollfd watched[2];
        int count = 0;
        if (outputOpen) watched[count++] = {outputEnd, POLLIN, 0};
        if (inputEnd.Get() >= 0) watched[count++] = {inputEnd.Get(), POLLOUT, 0};
        if (outputBlocks)
            watched[0].revents = POLLIN;
        else if (poll(watched, nfds_t(count), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (outputOpen && watched[0].revents) {
            const bool direct = into && into->GetRoomSize() > 0;
            ssize_t got = direct ? into->MoveFromPipe(outputEnd)
                                 : read(outputEnd, buffer.data(), buffer.size());
            received += got > 0 ? got : 0;
            if (maxOutput >= 0 && received > maxOutput) return false;
            if (got > 0) {
                if (!direct) output(buffer.data(), int(got));
            } else if (got == 0)
                outputOpen = false;
            else if (errno != EAGAIN && errno != EINTR)
                return false;
        }
        if (inputEnd.Get() >= 0 && watched[count - 1].revents) {
            size_t piece = size_t(std::min(inputSize - written, 65536));
            ssize_t put = write(inputEnd.Get(), input + written, piece);
            if (put > 0) written += int(put);
            if (put < 0 && errno == EPIPE) signalBlock.SetRaised();
            bool refused = put < 0 && errno != EAGAIN && errno != EINTR;
            // Closing signals the end of input.
            if (written == inputSize || refused) inputEnd.Close();
        }
    }
    return true;
}

// Where a program's standard error goes.
enum class Errors { Dropped, Merged, Shown };

// Runs the program with its standard input fed from input (null: empty) and its
// standard output, and with merged errors its standard error, going to output
// (null: to nowhere). Shown errors go to this process's standard error; whatever
// else does not go to output goes to /dev/null.
bool RunWithPipes(const std::vector<std::string>& osArguments, const void* input, int inputSize,
                  const OutputSink* output, Errors errors, std::int64_t maxOutput = -1,
                  MappedBuffer* into = nullptr) {
    FileDescriptor outputRead, outputWrite, inputRead, inputWrite;
    if (output && !OpenPipe(outputRead, outputWrite)) return false;
    // A long output then reaches us in fewer, larger reads, with the child
    // blocked less often; failing to grow the pipe only costs speed.
    if (output) fcntl(outputRead.Get(), F_SETPIPE_SZ, kLargePipe);
    if (input && !OpenPipe(inputRead, inputWrite)) return false;

    SpawnActions actions;
    if (input)
        posix_spawn_file_actions_adddup2(actions.Get(), inputRead.Get(), STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(actions.Get(), outputWrite.Get(), STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (output && errors == Errors::Merged)
        posix_spawn_file_actions_adddup2(actions.Get(), outputWrite.Get(), STDERR_FILENO);
    else if (errors != Errors::Shown)
        posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = Spawn(osArguments, nullptr, actions);
    if (pid < 0) return false;
    // Only the child holds its ends now, so the output ends when the child's does.
    outputWrite.Close();
    inputRead.Close();

    bool exchanged = (!output || !input || SetNonBlocking(outputRead.Get())) &&
                     (!input || SetNonBlocking(inputWrite.Get())) &&
                     ExchangeData(inputWrite, static_cast<const char*>(input), inputSize,
                                  outputRead.Get(), output ? *output : kNoOutput, maxOutput, into);
    // Unblocks a child that still writes when the exchange broke off.
    outputRead.Close();
    inputWrite.Close();
    bool exited = WaitForExit(pid);
    return exchanged && exited;
}

} // namespace

std::vector<std::string> ToOsArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> osArguments;
    for (const std::string& argument : arguments) {
        bool path = osArguments.empty() && argument.find_first_of("\\/") != std::string::npos;
        osArguments.push_back(path ? ToOsPath(argument.c_str()) : Cp1252ToUtf8Text(argument));
    }
    return osArguments;
}

bool RunProgram(const std::vector<std::string>& arguments, const char* folder, bool wait) {
    return RunOsProgram(ToOsArguments(arguments), folder, wait);
}

bool RunOsProgram(const std::vector<std::string>& osArguments, const char* folder, bool wait) {
    SpawnActions actions;
    pid_t pid = Spawn(osArguments, folder, actions);
    if (pid < 0) return false;
    if (wait) return WaitForExit(pid);
    std::thread([pid] { WaitForExit(pid); }).detach();
    return true;
}

bool RunPiped(const std::vector<std::string>& arguments, const void* input, int inputSize,
              const OutputSink& output) {
    return RunWithPipes(ToOsArguments(arguments), input, inputSize, &output, Errors::Merged);
}

bool RunOsForOutput(const std::vector<std::string>& osArguments, const void* input, int inputSize,
                    const OutputSink* output, std::int64_t maxOutput) {
    return RunWithPipes(osArguments, input, inputSize, output, Errors::Dropped, maxOutput);
}

bool RunOsShowingErrors(const std::vector<std::string>& osArguments) {
    return RunWithPipes(osArguments, nullptr, 0, nullptr, Errors::Shown);
}

bool RunOsForOutputInto(const std::vector<std::string>& osArguments, MappedBuffer& output) {
    return output.IsReserved() && RunWithPipes(osArguments, nullptr, 0, &kNoOutput, Errors::Dropped,
                                               std::int64_t(output.GetRoomSize()), &output);
}

std::string FindProgramInPath(const char* name) {
    if (!name || !*name || std::strpbrk(name, "\\/")) return "";
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    const std::string osName = Cp1252ToUtf8Text(name);
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        // A relative entry would name a different program from every other folder.
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = folder + "/" + osName;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return ToInternalPath(candidate.c_str());
    }
    return "";
}

} // namespace platform
