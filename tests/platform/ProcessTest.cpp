#include "platform/Process.h"

#include "platform/MappedBuffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/TempTree.h"

namespace {

class RunOsForOutputTest : public TempTree {
protected:
    // The OS argument vector of a script written into the tree.
    std::vector<std::string> Script(const std::string& body) const {
        MakeFile("tool.sh", "#!/bin/sh\n" + body);
        chmod(Os("tool.sh").c_str(), 0755);
        return {Os("tool.sh")};
    }

    // What goes wrong reading each case's output into a buffer of its own, a
    // line a case; empty when every case holds.
    std::string MisreadIntoBuffers() const {
        struct CASE {
            const char* name;
            const char* body;
            size_t capacity;
            bool read;
            std::string held;
        };
        const std::string many(3000000, 'x');
        const CASE cases[] = {
            {"fits exactly", "printf 12345\n", 5, true, "12345"},
            {"one byte past", "printf 123456\n", 5, false, ""},
            {"without end", "exec yes\n", 100000, false, ""},
            {"failed", "echo partial\nexit 1\n", 64, false, "partial\n"},
            {"many reads", "head -c 3000000 /dev/zero | tr '\\0' x\n", 4 << 20, true, many},
        };
        std::string misread;
        for (const CASE& c : cases) {
            platform::MappedBuffer buffer(c.capacity);
            const bool read =
                buffer.IsReserved() && platform::RunOsForOutputInto(Script(c.body), buffer);
            const std::string_view held = buffer.GetView();
            if (!buffer.IsReserved())
                misread += std::string(c.name) + ": no buffer\n";
            else if (read != c.read || held.size() > c.capacity ||
                     ((c.read || !c.held.empty()) && held != c.held))
                misread += std::string(c.name) + ": " + (read ? "read " : "refused ") +
                           std::to_string(held.size()) + " bytes\n";
        }
        return misread;
    }
};

// Every handle this process holds.
size_t CountOpenHandles() {
    const std::filesystem::directory_iterator handles("/proc/self/fd");
    return size_t(std::distance(begin(handles), end(handles)));
}

// From now on the system call fails in this process and its children with the
// error, as under a sandbox's filter; false when it cannot be made to.
bool RefuseSystemCall(long call, int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (std::uint32_t(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    // Bad arguments that the call itself would answer otherwise.
    return syscall(call, -1, 0, -1, 0, 0, 0) == -1 && errno == error;
}

TEST_F(RunOsForOutputTest, OnlyTheStandardOutputReachesTheSink) {
    std::vector<std::string> arguments = Script("echo data\necho noise >&2\ncat\n");
    std::string output;
    platform::OutputSink sink = [&output](const void* bytes, int count) {
        output.append(static_cast<const char*>(bytes), size_t(count));
    };
    ASSERT_TRUE(platform::RunOsForOutput(arguments, "input", 5, &sink));
    EXPECT_EQ(output, "data\ninput");
}

TEST_F(RunOsForOutputTest, TheExitStatusDecides) {
    std::string output;
    platform::OutputSink sink = [&output](const void* bytes, int count) {
        output.append(static_cast<const char*>(bytes), size_t(count));
    };
    EXPECT_FALSE(platform::RunOsForOutput(Script("echo partial\nexit 1\n"), nullptr, 0, &sink));
    EXPECT_EQ(output, "partial\n");
    EXPECT_FALSE(platform::RunOsForOutput({Os("missing.sh")}, nullptr, 0, &sink));
}

// An output past its limit is read no more: the program that writes on is ended.
TEST_F(RunOsForOutputTest, OutputPastTheLimitEndsTheRun) {
    std::string output;
    platform::OutputSink sink = [&output](const void* bytes, int count) {
        output.append(static_cast<const char*>(bytes), size_t(count));
    };
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::RunOsForOutput(Script("exec yes\n"), nullptr, 0, &sink, 100000));
    EXPECT_LE(output.size(), 100000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    output.clear();
    EXPECT_TRUE(platform::RunOsForOutput(Script("printf 12345\n"), nullptr, 0, &sink, 5));
    EXPECT_EQ(output, "12345");
}

// Read straight into a buffer, the output is kept whole up to the buffer's
// capacity and refused past it, also when it takes many reads.
TEST_F(RunOsForOutputTest, OutputIsReadIntoTheBufferUpToItsCapacity) {
    EXPECT_EQ(MisreadIntoBuffers(), "");
}

// Where the system refuses memory files or splicing (an old kernel, a sandbox's
// filter), the output is read into plain memory just as well, a failed program
// still fails, and no handle is left open.
TEST_F(RunOsForOutputTest, OutputIsReadIntoTheBufferWhereTheSystemRefusesTheFastWay) {
    const struct {
        const char* name;
        long call;
        int error;
    } refusals[] = {
        {"no memory files", SYS_memfd_create, ENOSYS},
        {"no splice into a memory file", SYS_splice, EINVAL},
        {"splice forbidden", SYS_splice, EPERM},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EXIT(
            {
                const size_t handles = CountOpenHandles();
                std::string misread = RefuseSystemCall(refusal.call, refusal.error)
                                          ? MisreadIntoBuffers()
                                          : "the system call could not be refused\n";
                if (CountOpenHandles() != handles) misread += "a handle was left open\n";
                std::fputs(misread.c_str(), stderr);
                std::_Exit(misread.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

// Programs such as clipboard owners read their input, leave a child behind that
// keeps the handles they were given, and exit: without an output nothing waits
// for that child.
TEST_F(RunOsForOutputTest, WithoutAnOutputABackgroundChildIsNotWaitedFor) {
    std::vector<std::string> arguments =
        Script("cat > '" + Os("stored.txt") + "'\nsleep 30 &\nexit 0\n");
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform::RunOsForOutput(arguments, "content", 7, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(ReadFile("stored.txt"), "content");
}

} // namespace
