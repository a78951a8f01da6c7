/*
 * Runs the PAi client against real shared libraries copied into a temporary program folder. The
 * test plug-in logs the calls it gets to calls.txt and picks its answer by an environment
 * variable, so the tests can check both what the client sends and how it takes the reply. Settings
 * and the plug-in have to be in place before the first Ask or Init that is to succeed, since that
 * call loads the library.
 */
#include "shell/PAi.h"

#include <filesystem>
#include <sys/stat.h>

#include "common/ProgramFolderTree.h"
#include "common/ScopedEnvironment.h"
#include "common/TestPaths.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "project/Preferences.h"

namespace {

// The test plug-ins, built beside the test program: a whole one and one without its
// question entry.
std::string WholePlugin() {
    return TestLibraryPath("libvarnok_test_ai.so");
}
std::string PartialPlugin() {
    return TestLibraryPath("libvarnok_test_ai_partial.so");
}

} // namespace

// The client with a plug-in folder of its own standing in for the program's folder.
class PAiTest : public ProgramFolderTree {
protected:
    void SetUp() override {
        // The base comes first, because Os() names paths in the tree it makes.
        ProgramFolderTree::SetUp();
        m_log.emplace("VARNOK_TEST_AI_LOG", Os("calls.txt").c_str());
    }
    void TearDown() override {
        // The client goes first, while the log variable and the folder its plug-in came from still
        // exist.
        m_ai.reset();
        m_reply.reset();
        m_log.reset();
        ProgramFolderTree::TearDown();
    }
    void Install(const std::string& plugin, mode_t mode = 0755) {
        // Overwriting lets one test replace a refused plug-in with another.
        std::filesystem::copy_file(plugin, Os("program/ai.so"),
                                   std::filesystem::copy_options::overwrite_existing);
        // Set after the copy, and exactly, since chmod is not subject to the umask.
        chmod(Os("program/ai.so").c_str(), mode);
    }
    // A second call in the same test destroys the earlier setting before it makes the new one.
    void Reply(const char* mode) { m_reply.emplace("VARNOK_TEST_AI_REPLY", mode); }
    std::string Calls() const { return ReadFile("calls.txt"); }

    std::unique_ptr<PAi> m_ai = std::make_unique<PAi>();
    std::optional<ScopedEnvironment> m_log;
    std::optional<ScopedEnvironment> m_reply;
};

TEST_F(PAiTest, LoadsOnTheFirstQuestionAndHandsOverModelAndKey) {
    SetSetting("openai_model", "gpt-4o-mini", false);
    SetScrambledSetting("openai_key", "sk-secret");
    Install(WholePlugin());
    SString reply;
    // Both streams are captured around the call that loads the plug-in and passes the key, so a
    // key printed to either is found below.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_ai->Ask("Shorten", "A long text", reply));
    const std::string printed =
        testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_STREQ(reply.GetText(), "Shorten|A long text");
    // The order is part of the check: init, model and key precede the question. The question's
    // texts are logged as hexadecimal bytes, "Shorten" as 53686F7274656E.
    EXPECT_EQ(
        Calls(),
        "init\nmodel gpt-4o-mini\nkey sk-secret\ngpt 53686F7274656E 41206C6F6E672074657874\n");
    EXPECT_EQ(printed.find("sk-secret"), std::string::npos) << "the key went into a log";
    // Null texts reach the plug-in as empty ones, leaving only the bar it puts between them.
    ASSERT_TRUE(m_ai->Ask(nullptr, nullptr, reply));
    EXPECT_STREQ(reply.GetText(), "|");
}

TEST_F(PAiTest, AnEmptyModelIsPassedAndAnEmptyKeyIsNot) {
    Install(WholePlugin());
    ASSERT_TRUE(m_ai->Init());
    EXPECT_EQ(Calls(), "init\nmodel \n");
    EXPECT_TRUE(m_ai->ApplyModel());
    EXPECT_FALSE(m_ai->ApplyKey());
}

TEST_F(PAiTest, TextsTravelAsUtf8) {
    Install(WholePlugin());
    SString reply;
    ASSERT_TRUE(m_ai->Ask("caf\xE9", "\x80 5", reply));
    // The byte E9 goes out as C3A9 and 80 as E282AC; the reply is converted back to single bytes.
    EXPECT_NE(Calls().find("gpt 636166C3A9 E282AC2035\n"), std::string::npos) << Calls();
    EXPECT_STREQ(reply.GetText(), "caf\xE9|\x80 5");
}

TEST_F(PAiTest, BadRepliesGiveFalseOrACutText) {
    Install(WholePlugin());
    SString reply("before");
    Reply("refuse");
    EXPECT_FALSE(m_ai->Ask("a", "b", reply));
    // A refused question leaves the caller's text untouched.
    EXPECT_STREQ(reply.GetText(), "before");
    Reply("full");
    ASSERT_TRUE(m_ai->Ask("a", "b", reply));
    // The buffer size includes the terminating zero, so the longest reply is one shorter.
    EXPECT_EQ(reply.GetLength(), PAi::kReplySize - 1);
    Reply("badutf8");
    ASSERT_TRUE(m_ai->Ask("a", "b", reply));
    EXPECT_EQ(reply.GetText()[0], 'x');
}

TEST_F(PAiTest, RefusedPluginsAreRetriedAtTheNextCall) {
    SString reply;
    EXPECT_FALSE(m_ai->Ask("a", "b", reply)) << "no plug-in";
    Install(PartialPlugin());
    EXPECT_FALSE(m_ai->Init()) << "no question entry";
    EXPECT_FALSE(m_ai->IsLoaded());
    // 0775 lets the group write, 0757 everyone else, 0777 both; each alone is enough for refusal.
    for (mode_t mode : {0775, 0757, 0777}) {
        SCOPED_TRACE(mode);
        Install(WholePlugin(), mode);
        EXPECT_FALSE(m_ai->Init()) << "others may change it";
    }
    // The empty log shows that the plug-in's init was not called in any refused round.
    EXPECT_EQ(Calls(), "") << "a refused plug-in ran";
    Install(WholePlugin(), 0755);
    // The same client object succeeds now, so an earlier failure must not be remembered.
    EXPECT_TRUE(m_ai->Ask("a", "b", reply));
    EXPECT_TRUE(m_ai->IsLoaded());
}
