#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/packagers/AndroidFixture.h"
#include "builder/packagers/AndroidSigning.h"
#include "core/disk/SDisk.h"
#include "platform/FileSystem.h"

namespace {
// Records its arguments, one a line, beside itself; the java one then leaves an
// APK set holding universal.apk.
constexpr const char* kRecorder = "printf '%s\\n' \"$@\" > \"$0.args\"\n";
constexpr const char* kApkSetMaker =
    "while [ $# -gt 0 ]; do [ \"$1\" = --output ] && out=\"$2\"; shift; done\n"
    "dir=$(mktemp -d) && printf apk > \"$dir/universal.apk\" && (cd \"$dir\" && zip -q "
    "\"$out\" universal.apk)\n";
} // namespace

class AndroidSigning : public AndroidFixture {
protected:
    void SetUp() override {
        AndroidFixture::SetUp();
        MakeTool("jarsigner", kRecorder);
        MakeTool("java", std::string(kRecorder) + kApkSetMaker);
        MakeFile("bundletool.jar", "jar");
        SetSetting("bundletool_jar", Path("bundletool.jar").c_str(), false);
        MakeFile("game.aab", "aab");
    }
    bool Sign(const char* alias, const char* keyPassword, const char* storePassword) {
        return SignAndroidBundle(builder, Path("game.aab").c_str(), Path("my keys.jks").c_str(),
                                 alias, keyPassword, storePassword);
    }
    bool MakeApk(const char* keyPassword, const char* storePassword) {
        return BuildUniversalApk(builder, Path("game.aab").c_str(), Path("game.apk").c_str(),
                                 Path("my keys.jks").c_str(), "key", keyPassword, storePassword);
    }
};

TEST_F(AndroidSigning, PasswordsThatWouldSplitAreRefusedBeforeAnyTool) {
    struct CASE {
        const char* keyPassword;
        const char* storePassword;
    };
    for (const CASE& c : {CASE{"key", "a b"}, CASE{"key", "a\tb"}, CASE{"key", "a\"b"},
                          CASE{"", "store"}, CASE{"k y", "store"}, CASE{"key", ""}}) {
        SCOPED_TRACE(std::string(c.keyPassword) + "|" + c.storePassword);
        EXPECT_FALSE(Sign("key", c.keyPassword, c.storePassword));
        EXPECT_FALSE(MakeApk(c.keyPassword, c.storePassword));
        EXPECT_FALSE(OsExists("bin/jarsigner.args"));
        EXPECT_FALSE(OsExists("bin/java.args"));
    }
}

TEST_F(AndroidSigning, EachValueIsOneArgument) {
    ASSERT_TRUE(Sign("my key", "kp", "sp"));
    const std::string aab = platform::GetFullPath(Path("game.aab").c_str());
    const std::vector<std::string> expected = {
        "-verbose",        "-sigalg",      "SHA256withRSA", "-digestalg", "SHA-256",
        "-storepass",      "sp",           "-keypass",      "kp",         "-keystore",
        Os("my keys.jks"), Os("game.aab"), "my key"};
    EXPECT_EQ(ReadLines("bin/jarsigner.args"), expected);
    ASSERT_TRUE(MakeApk("kp", "sp"));
    const std::vector<std::string> apk = {"-jar",
                                          Os("bundletool.jar"),
                                          "build-apks",
                                          "--bundle",
                                          Os("game.aab"),
                                          "--output",
                                          Os("game.aab.apks"),
                                          "--mode",
                                          "universal",
                                          "--ks",
                                          Os("my keys.jks"),
                                          "--ks-pass",
                                          "pass:sp",
                                          "--ks-key-alias",
                                          "key",
                                          "--key-pass",
                                          "pass:kp"};
    EXPECT_EQ(ReadLines("bin/java.args"), apk);
    EXPECT_EQ(ReadFile("game.apk"), "apk");
    EXPECT_FALSE(OsExists("game.aab.apks"));
    EXPECT_FALSE(OsExists("game.aab.apks.content"));
}

TEST_F(AndroidSigning, ReadOnlyApkIsReplaced) {
    MakeFile("game.apk", "old");
    chmod(Os("game.apk").c_str(), 0444);
    ASSERT_TRUE(MakeApk("kp", "sp"));
    EXPECT_EQ(ReadFile("game.apk"), "apk");
}

TEST_F(AndroidSigning, MissingOrFailingToolsGiveFalse) {
    struct CASE {
        const char* name;
        const char* jarsigner; // script body; null: none in PATH
        const char* java;
    };
    const CASE cases[] = {
        {"no tools anywhere", nullptr, nullptr},
        {"tools that fail", "exit 1\n", "exit 3\n"},
        {"an APK tool that leaves no APK set", "exit 0\n", "exit 0\n"},
        {"an APK set without universal.apk", "exit 0\n",
         "while [ $# -gt 0 ]; do [ \"$1\" = --output ] && out=\"$2\"; shift; done\n"
         "dir=$(mktemp -d) && printf x > \"$dir/other.apk\" && (cd \"$dir\" && zip -q \"$out\" "
         "other.apk)\n"},
    };
    ScopedEnvironment onlyStandIns("PATH", (Os("bin") + ":/usr/bin:/bin").c_str());
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Os("bin/jarsigner").c_str());
        std::remove(Os("bin/java").c_str());
        if (c.jarsigner) MakeTool("jarsigner", c.jarsigner);
        if (c.java) MakeTool("java", c.java);
        if (!c.jarsigner) {
            // Debian's own tools stay out of reach.
            ScopedEnvironment none("PATH", Os("bin").c_str());
            EXPECT_FALSE(Sign("key", "kp", "sp"));
            EXPECT_FALSE(MakeApk("kp", "sp"));
            continue;
        }
        EXPECT_EQ(Sign("key", "kp", "sp"), std::string(c.jarsigner) == "exit 0\n");
        EXPECT_FALSE(MakeApk("kp", "sp"));
        EXPECT_FALSE(OsExists("game.apk"));
        EXPECT_FALSE(OsExists("game.aab.apks.content"));
    }
}
