#include "platform/Process.h"

#include "platform/MappedBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>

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
};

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
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MappedBuffer buffer(c.capacity);
        ASSERT_TRUE(buffer.IsReserved());
        EXPECT_EQ(platform::RunOsForOutputInto(Script(c.body), buffer), c.read);
        EXPECT_LE(buffer.GetView().size(), c.capacity);
        if (c.read || !c.held.empty()) {
            EXPECT_EQ(buffer.GetView(), c.held);
        }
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
