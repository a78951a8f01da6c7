#include "platform/XdgFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for the test's life (null: unset), then puts back
// what it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        Set(value);
    }
    ~ScopedVariable() { Set(m_old ? m_old->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const char* value) {
        if (value) {
            setenv(m_name, value, 1);
        } else {
            unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

class RuntimeFolder : public testing::Test {
protected:
    void SetUp() override {
        m_temp = std::filesystem::temp_directory_path() /
                 ("varnok-runtime-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_temp);
        m_folder = m_temp.string() + "/VarnokStudio-runtime-" + std::to_string(getuid());
    }
    void TearDown() override { std::filesystem::remove_all(m_temp); }

    static unsigned ModeOf(const std::string& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
    }

    std::filesystem::path m_temp;
    std::string m_folder; // the folder the program makes below m_temp
};

TEST_F(RuntimeFolder, AMissingVariableGetsAPrivateFolderOfTheProgram) {
    struct CASE {
        const char* name;
        const char* value; // null: unset
    } cases[] = {{"unset", nullptr}, {"empty", ""}, {"relative", "run/user"}};
    ScopedVariable temp("TMPDIR", m_temp.c_str());
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable runtime("XDG_RUNTIME_DIR", c.value);
        EXPECT_EQ(platform::ProvideRuntimeFolder(), m_folder);
        ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), m_folder);
        EXPECT_EQ(ModeOf(m_folder), 0700u);
    }
}

TEST_F(RuntimeFolder, TheSessionsFolderIsKept) {
    ScopedVariable temp("TMPDIR", m_temp.c_str());
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(platform::ProvideRuntimeFolder(), "/run/user/4242");
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
    EXPECT_FALSE(std::filesystem::exists(m_folder));
}

TEST_F(RuntimeFolder, AnOpenFolderIsClosedAndALinkRefused) {
    ScopedVariable temp("TMPDIR", m_temp.c_str());
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    std::filesystem::create_directory(m_folder);
    chmod(m_folder.c_str(), 0777);
    EXPECT_EQ(platform::ProvideRuntimeFolder(), m_folder);
    EXPECT_EQ(ModeOf(m_folder), 0700u) << "others could reach the program's sockets";

    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove(m_folder);
    std::filesystem::create_directory(m_temp / "elsewhere");
    std::filesystem::create_directory_symlink(m_temp / "elsewhere", m_folder);
    EXPECT_EQ(platform::ProvideRuntimeFolder(), "");
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr) << "a link may lead to another's folder";
}

} // namespace
