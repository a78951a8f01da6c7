/*
 * Tests the signing of a bundle and the making of a universal APK by calling the two functions
 * directly, without building a game. The jarsigner and java in PATH are scripts that write down
 * their arguments and the password files they were given, and the tests read those records back.
 * This shows how values are passed, that passwords travel in private files which are gone
 * afterwards, and what remains when a tool is missing or fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builder/packagers/AndroidFixture.h"
#include "builder/packagers/AndroidSigning.h"
#include "core/disk/SDisk.h"
#include "platform/FileSystem.h"

namespace {
// The key and store passwords differ, so a swap of the two would show in the recorded text.
constexpr const char* kSigningKeyPassword = "kp-Secret1";
constexpr const char* kSigningStorePassword = "sp-Secret2";
// Records its arguments, one a line, beside itself, and for each password file it
// is given (after -storepass:file or -keypass:file, or as file:) the option, the
// file's permission bits and its text, then the file's path apart; the java one
// then leaves an APK set holding universal.apk.
constexpr const char* kRecorder =
    "printf '%s\\n' \"$@\" > \"$0.args\"\n"
    "p=; for a in \"$@\"; do f=\n"
    "case \"$p\" in -storepass:file|-keypass:file) f=\"$a\";; esac\n"
    "case \"$a\" in file:*) f=\"${a#file:}\";; esac\n"
    "if [ -n \"$f\" ]; then echo \"$p $(stat -c %a \"$f\") $(cat \"$f\")\" >> \"$0.secrets\"; "
    "echo \"$f\" >> \"$0.files\"; fi\n"
    "p=\"$a\"; done\n";
// Leaves at the --output path a zip whose universal.apk holds the text "apk", by which a test
// recognises the final file. It shifts the arguments away as it reads them.
constexpr const char* kApkSetMaker =
    "while [ $# -gt 0 ]; do [ \"$1\" = --output ] && out=\"$2\"; shift; done\n"
    "dir=$(mktemp -d) && printf apk > \"$dir/universal.apk\" && (cd \"$dir\" && zip -q "
    "\"$out\" universal.apk)\n";
} // namespace

// Neither the bundle nor the jar has real content, and the keystore is never made, because the
// scripts do not open them.
class AndroidSigning : public AndroidFixture {
protected:
    void SetUp() override {
        AndroidFixture::SetUp();
        MakeTool("jarsigner", kRecorder);
        // The recorder has to come first: it walks the arguments without using them up, while the
        // APK set maker shifts them off.
        MakeTool("java", std::string(kRecorder) + kApkSetMaker);
        MakeFile("bundletool.jar", "jar");
        SetSetting("bundletool_jar", Path("bundletool.jar").c_str(), false);
        MakeFile("game.aab", "aab");
    }
    // The keystore's name holds a space, so a command line that is split at blanks would show up
    // as extra arguments.
    bool Sign(const char* alias, const char* keyPassword, const char* storePassword) {
        return SignAndroidBundle(builder, Path("game.aab").c_str(), Path("my keys.jks").c_str(),
                                 alias, keyPassword, storePassword);
    }
    bool MakeApk(const char* keyPassword, const char* storePassword) {
        return BuildUniversalApk(builder, Path("game.aab").c_str(), Path("game.apk").c_str(),
                                 Path("my keys.jks").c_str(), "key", keyPassword, storePassword);
    }
};

// A blank, a tab, a quote or an empty value in either password makes both functions return false.
// The missing .args files prove that no tool was started, since the recorder writes one on each
// run.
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
    ASSERT_TRUE(Sign("my key", kSigningKeyPassword, kSigningStorePassword));
    const std::vector<std::string> signer = ReadLines("bin/jarsigner.args");
    // Has to be an assertion that stops the test, because the expected list below indexes into the
    // recorded one.
    ASSERT_EQ(signer.size(), 13u);
    // Entries 6 and 8 are the paths of the password files, which cannot be known beforehand, so
    // they are taken from the record itself. The comparison tests everything around them.
    const std::vector<std::string> expected = {
        "-verbose",        "-sigalg",      "SHA256withRSA", "-digestalg", "SHA-256",
        "-storepass:file", signer[6],      "-keypass:file", signer[8],    "-keystore",
        Os("my keys.jks"), Os("game.aab"), "my key"};
    EXPECT_EQ(signer, expected);
    ASSERT_TRUE(MakeApk(kSigningKeyPassword, kSigningStorePassword));
    const std::vector<std::string> java = ReadLines("bin/java.args");
    ASSERT_EQ(java.size(), 17u);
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
                                          java[12],
                                          "--ks-key-alias",
                                          "key",
                                          "--key-pass",
                                          java[16]};
    EXPECT_EQ(java, apk);
    // Makes up for entries 12 and 16 being copied into the expected list: each must be a file:
    // reference to a file in the tree's own tmp folder.
    for (size_t at : {12u, 16u})
        EXPECT_EQ(java[at].rfind("file:" + Os("tmp/tmp"), 0), 0u) << java[at];
    EXPECT_EQ(ReadFile("game.apk"), "apk");
    // The APK set and the folder it was unpacked to are intermediate files, and a successful run
    // removes both.
    EXPECT_FALSE(OsExists("game.aab.apks"));
    EXPECT_FALSE(OsExists("game.aab.apks.content"));
}

TEST_F(AndroidSigning, PasswordsReachTheToolsInFilesOfTheUsersAloneThatGoAfter) {
    ASSERT_TRUE(Sign("key", kSigningKeyPassword, kSigningStorePassword));
    ASSERT_TRUE(MakeApk(kSigningKeyPassword, kSigningStorePassword));
    // Each line holds the option, the permission bits and the file's text as the tool saw them
    // while it ran. Mode 600 lets the owner alone read and write.
    EXPECT_EQ(ReadLines("bin/jarsigner.secrets"),
              (std::vector<std::string>{std::string("-storepass:file 600 ") + kSigningStorePassword,
                                        std::string("-keypass:file 600 ") + kSigningKeyPassword}));
    EXPECT_EQ(ReadLines("bin/java.secrets"),
              (std::vector<std::string>{std::string("--ks-pass 600 ") + kSigningStorePassword,
                                        std::string("--key-pass 600 ") + kSigningKeyPassword}));
    for (const char* tool : {"jarsigner", "java"}) {
        SCOPED_TRACE(tool);
        const std::string arguments = ReadFile(std::string("bin/") + tool + ".args");
        // Arguments can be seen by other users in the process list, so neither password may appear
        // there.
        for (const char* secret : {kSigningKeyPassword, kSigningStorePassword})
            EXPECT_EQ(arguments.find(secret), std::string::npos) << secret;
        const std::vector<std::string> files = ReadLines(std::string("bin/") + tool + ".files");
        EXPECT_EQ(files.size(), 2u);
        for (const std::string& file : files)
            EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
}

// An APK left by an earlier build may be read-only, and it must still give way to the new one.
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
    // The standard folders stay in PATH because the scripts call mktemp and zip.
    ScopedEnvironment onlyStandIns("PATH", (Os("bin") + ":/usr/bin:/bin").c_str());
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the scripts of SetUp or of the previous case, so a null body really means that
        // there is no such tool.
        std::remove(Os("bin/jarsigner").c_str());
        std::remove(Os("bin/java").c_str());
        if (c.jarsigner) MakeTool("jarsigner", c.jarsigner);
        if (c.java) MakeTool("java", c.java);
        if (!c.jarsigner) {
            // Debian's own tools stay out of reach.
            ScopedEnvironment none("PATH", Os("bin").c_str());
            EXPECT_FALSE(Sign("key", "kp", "sp"));
            EXPECT_FALSE(MakeApk("kp", "sp"));
            // Leaving the block also ends the narrower PATH, so the next cases find mktemp and zip
            // again.
            continue;
        }
        // Signing is judged by the exit code alone: a script that does nothing but exit with 0
        // counts as success. The APK needs more, so it fails in each case, even when the tool
        // reports success but leaves no set or one without universal.apk.
        EXPECT_EQ(Sign("key", "kp", "sp"), std::string(c.jarsigner) == "exit 0\n");
        EXPECT_FALSE(MakeApk("kp", "sp"));
        EXPECT_FALSE(OsExists("game.apk"));
        // The last case gets as far as a set that can be unpacked, and its folder must be gone
        // after the failure too.
        EXPECT_FALSE(OsExists("game.aab.apks.content"));
    }
}
