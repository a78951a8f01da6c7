/*
 * Builds Android games from a project document in a tree of the test's own and checks what the
 * packager leaves behind. A test makes the document, opens and builds it, then unpacks the bundle
 * or APK and reads its manifests, resource table, icons and expansion archive, or compares the
 * last line logged when the build has to fail. Shell scripts placed first in PATH stand in for the
 * signing tools, so real signing takes place in a single test. Tests that loop over cases either
 * rebuild the fixture or delete what they unpacked, because the tree and the log outlive a case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builder/GameProject.h"
#include "builder/SmallDisk.h"
#include "builder/packagers/AndroidFixture.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SProtobuf.h"

namespace {
// Where the build named "Droid" puts its result, relative to the test's tree. The slash at the end
// lets a test append a file name directly.
constexpr const char* kDroidOutput = "Game/BINARIES/Droid/";
// The two passwords differ, so a mix-up of store and key would make real signing fail, and
// PasswordLogged can look for either one.
constexpr const char* kStorePassword = "storepass1";
constexpr const char* kKeyPassword = "keypass1";
// The stand-in bundletool: its APK set holds the bundle itself as universal.apk.
constexpr const char* kBundletool =
    "while [ $# -gt 0 ]; do case \"$1\" in --output) out=\"$2\";; --bundle) in=\"$2\";; esac; "
    "shift; done\n"
    "dir=$(mktemp -d) && cp \"$in\" \"$dir/universal.apk\" && (cd \"$dir\" && zip -q \"$out\" "
    "universal.apk)\n";
// The title as the document holds it (Windows-1252) and as resources.pb must.
constexpr const char* kTitleJson = "Zo\xEB \\\"A\\\\B\\\"";
constexpr const char* kTitleUtf8 = "Zo\xC3\xAB \"A\\B\"";
} // namespace

// Adds to the Android fixture what a build needs by default: an icon of the accepted size, a java
// script that plays bundletool, and the preference naming its jar. A test then breaks or replaces
// one of these.
class AndroidPackage : public AndroidFixture {
protected:
    void SetUp() override {
        AndroidFixture::SetUp();
        MakeFolder("Game/PLATFORM/ANDROID");
        MakeIcon("Game/PLATFORM/ANDROID/icon.png", 256);
        MakeTool("java", kBundletool);
        MakeFile("bundletool.jar", "jar");
        SetSetting("bundletool_jar", Path("bundletool.jar").c_str(), false);
    }
    // One Android build "Droid"; members add to or replace the defaults.
    std::string Document(const std::string& members = R"(,"versionCode":"7")") const {
        // The members go in just before the closing brace. One that repeats a key of the fixed
        // text, such as package or signAlias, would stand there twice, so tests that pass such a
        // member cut the standard one out of the result first.
        std::string text = GameProject(
            "", R"({"name":"Droid","platform":"ANDROID","package":"com.example.zoe",)"
                R"("signFile":")" +
                    Os("keys/release.jks") + R"(","signStore":")" + kStorePassword +
                    R"(","signAlias":"my key","signPass":")" + kKeyPassword + "\"" + members + "}");
        // The 10 is the length of "Tiny Quest". The new title brings a byte outside ASCII, quotes
        // and a backslash into every document built here.
        text.replace(text.find("Tiny Quest"), 10, kTitleJson);
        return text;
    }
    // Closes the open project first, so that one test can build several documents in turn. False
    // may mean that the document did not open or that the build failed; tests that must tell these
    // apart call Open and Build themselves.
    bool BuildDocument(const std::string& document) {
        project.CloseProject();
        return Open(document) && Build();
    }
    // Runs the real keytool of the machine. The JKS store type is named because it allows a key
    // password that differs from the store's, and the alias holds a space so that it has to
    // survive as one argument.
    void MakeKeystore() {
        MakeFolder("keys");
        ASSERT_TRUE(Shell("keytool -genkeypair -storetype JKS -keystore '" +
                          Os("keys/release.jks") + "' -storepass " + kStorePassword + " -keypass " +
                          kKeyPassword +
                          " -alias 'my key' -keyalg RSA -keysize 2048 -validity 2 "
                          "-dname CN=Test 2>&1")
                        .first);
    }
    // Unpacks an archive of the tree into a folder of the tree.
    void Unpack(const std::string& archive, const std::string& folder) {
        ASSERT_TRUE(UnzipFile(Path(archive).c_str(), Path(folder).c_str())) << archive;
    }
    // protoc prints the fields by number without needing a schema, such as 2: "7" for a string and
    // 6: 7 for an integer. A failed decode gives text without the values sought, so the test fails
    // at its search.
    std::string Decode(const std::string& relative) const {
        return Shell("protoc --decode_raw < '" + Os(relative) + "'").second;
    }
    // Sees the lines logged since host.lines was last cleared, so a looping test that clears them
    // per case checks that case alone.
    bool PasswordLogged() const {
        return std::any_of(host.lines.begin(), host.lines.end(), [](const std::string& line) {
            return line.find(kStorePassword) != std::string::npos ||
                   line.find(kKeyPassword) != std::string::npos;
        });
    }
    // Four of these files belong in the expansion archive: the mp3 song, the voice, and the video
    // with its track. The ogg song is there to be left out. Each has its own short text, from
    // which a test can work out the checksum.
    void MakeMedia() {
        MakeFolder("Game/SONG");
        MakeFile("Game/SONG/theme.mp3", "song");
        MakeFile("Game/SONG/theme.ogg", "not for Android");
        MakeFolder("Game/ASSET/CINEMATIC/C_INTRO/MEDIA");
        MakeFile("Game/ASSET/CINEMATIC/C_INTRO/MEDIA/intro.mp4", "video");
        MakeFile("Game/ASSET/CINEMATIC/C_INTRO/MEDIA/intro.mp3", "track");
        MakeFolder("Game/ASSET/DIALOG/D_TALK/VOICE");
        MakeFile("Game/ASSET/DIALOG/D_TALK/VOICE/ENGLISH_1.mp3", "voice");
    }
};

// The one test that signs with the real jarsigner and a real key, and so the one that makes a
// keystore.
TEST_F(AndroidPackage, SignedBundleCarriesTheGame) {
    MakeKeystore();
    MakeMedia();
    // The string "True" asks for the bundle. The JSON boolean true in the next test does not, and
    // yields an APK.
    ASSERT_TRUE(BuildDocument(Document(R"(,"versionCode":"7","bundle":"True")")));
    const std::string aab = std::string(kDroidOutput) + "Tiny.aab";
    // The exact list also shows that the work folders AAB and OBB are gone after a build that
    // succeeds.
    EXPECT_EQ(OsNames(kDroidOutput), std::vector<std::string>{"Tiny.aab"});
    // jarsigner can exit with 0 for a jar that carries no signature, so its words are checked as
    // well as its exit code.
    const auto verified = Shell("jarsigner -verify '" + Os(aab) + "' 2>&1");
    EXPECT_TRUE(verified.first) << verified.second;
    EXPECT_NE(verified.second.find("jar verified."), std::string::npos) << verified.second;

    // Every entry deflated but the expansion archive, in name order.
    const std::string obbPlace = "UnityDataAssetPack/assets/bin/Data/zel.obb";
    const auto entries = ZipEntries(ReadFile(aab));
    ASSERT_FALSE(entries.empty());
    for (const auto& [name, method] : entries) {
        // The signer adds these entries itself, so their compression says nothing about the
        // packager.
        if (name.rfind("META-INF/", 0) == 0) continue;
        EXPECT_EQ(method, name == obbPlace ? 0 : 8) << name;
    }
    Unpack(aab, "aab\\");
    // The version code is sought twice, as the string "7" and as the integer 7. The line break
    // after 6: 7 keeps a longer number such as 70 from matching.
    const std::string base = Decode("aab/base/manifest/AndroidManifest.xml");
    for (const char* held : {"2: \"com.example.zoe\"", "2: \"7\"", "6: 7\n", "2: \"1.2.3\"",
                             "\"android.permission.VIBRATE\""})
        EXPECT_NE(base.find(held), std::string::npos) << held << "\n" << base;
    // The template's manifest does hold the INTERNET permission, as the failure cases below rely
    // on, so this shows that the packager took it out.
    EXPECT_EQ(base.find("INTERNET"), std::string::npos);
    EXPECT_NE(
        Decode("aab/UnityDataAssetPack/manifest/AndroidManifest.xml").find("\"com.example.zoe\""),
        std::string::npos);
    // Searched as raw bytes and not through Decode: protobuf stores a string as plain UTF-8,
    // whereas protoc would print the two bytes of ë as escapes.
    const std::string resources = ReadFile("aab/base/resources.pb");
    EXPECT_NE(resources.find(kTitleUtf8), std::string::npos);
    EXPECT_NE(resources.find("com.example.zoe"), std::string::npos);
    // The sides follow Android's densities, 48 pixels at 160 dpi: ldpi at 120 dpi gives 36 and
    // xxxhdpi at 640 dpi gives 192. Each is scaled from the icon of 256 that SetUp made.
    for (const auto& [folder, side] : std::vector<std::pair<std::string, int>>{{"ldpi", 36},
                                                                               {"mdpi", 48},
                                                                               {"hdpi", 72},
                                                                               {"xhdpi", 96},
                                                                               {"xxhdpi", 144},
                                                                               {"xxxhdpi", 192}}) {
        SMem png;
        SImage icon;
        ASSERT_TRUE(
            png.LoadFile(Path("aab\\base\\res\\mipmap-" + folder + "-v4\\app_icon.png").c_str()));
        ASSERT_TRUE(icon.Load(&png, -1)) << folder;
        EXPECT_EQ(icon.width, side);
        EXPECT_EQ(icon.height, side);
    }

    // The expansion archive: data files, then songs, voices, videos; all stored.
    const std::string obb = "aab/" + obbPlace;
    // Comparing whole vectors checks the order and the method of each entry, and also that nothing
    // else, such as theme.ogg, got in.
    std::vector<std::pair<std::string, int>> expected;
    for (const char* name :
         {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat", "SONGS/theme.mp3",
          "VOICES/D_TALK/ENGLISH_1.mp3", "VIDEOS/C_INTRO-INTRO.mp4", "VIDEOS/C_INTRO-INTRO.mp3"})
        expected.emplace_back(name, 0);
    EXPECT_EQ(ZipEntries(ReadFile(obb)), expected);
    Unpack(obb, "obb\\");
    // The list of media that ends Config.dat: a count in four bytes, lowest first, then for each
    // file its name and its MD5 text, each closed by a zero byte. The length 4 is passed because
    // the constructor would otherwise stop at the first zero.
    std::string list("\x04\0\0\0", 4);
    for (const auto& [name, content] :
         std::vector<std::pair<std::string, const char*>>{{"SONGS/theme.mp3", "song"},
                                                          {"VOICES/D_TALK/ENGLISH_1.mp3", "voice"},
                                                          {"VIDEOS/C_INTRO-INTRO.mp4", "video"},
                                                          {"VIDEOS/C_INTRO-INTRO.mp3", "track"}}) {
        // A char is appended and not the literal "\0", which would count as an empty string and
        // add nothing. SONGS/theme.mp3 thus takes 16 bytes.
        list += name + '\0';
        list += std::string(GetMD5(content).GetText()) + '\0';
    }
    const std::string config = ReadFile("obb/Config.dat");
    // Must hold before the next line, where a shorter file would make the subtraction wrap around.
    ASSERT_GT(config.size(), list.size());
    EXPECT_EQ(config.substr(config.size() - list.size()), list);
    EXPECT_FALSE(PasswordLogged());
}

TEST_F(AndroidPackage, UniversalApkReplacesTheBundle) {
    ASSERT_TRUE(BuildDocument(Document(R"(,"versionCode":"7","bundle":true)")));
    EXPECT_EQ(OsNames(kDroidOutput), std::vector<std::string>{"Tiny.apk"});
    const auto entries = ZipEntries(ReadFile(std::string(kDroidOutput) + "Tiny.apk"));
    const auto obb = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.first == "base/assets/zel.obb";
    });
    ASSERT_NE(obb, entries.end());
    EXPECT_EQ(obb->second, 0);
    EXPECT_FALSE(PasswordLogged());
    // The time taken varies, so the line is known by its start and its final period. back() is
    // reached only once the start has matched, hence never on an empty line.
    const auto finished = std::find_if(host.lines.begin(), host.lines.end(), [](const auto& line) {
        return line.rfind("Android build finished in ", 0) == 0 && line.back() == '.';
    });
    ASSERT_NE(finished, host.lines.end());
    EXPECT_EQ(*(finished + 1), "");
}

// The version code is read from a string the way atoi reads one: leading blanks are skipped and
// reading stops at the first character that is no digit, so " 42x" gives 42. A result of 0, a
// missing member and a JSON number all give 1. A negative one wraps as unsigned 32 bits, so -2
// becomes 4294967296 - 2 = 4294967294.
TEST_F(AndroidPackage, VersionCodeAndPackageIdAsWritten) {
    struct CASE {
        std::string members;
        std::string code;
        std::string package;
    };
    // 4 + 96 = 100 characters, to show that a long package name is neither cut nor refused.
    const std::string longId = "org." + std::string(96, 'q');
    const CASE cases[] = {
        {R"(,"versionCode":"0")", "1", "com.example.zoe"},
        {R"(,"versionCode":"")", "1", "com.example.zoe"},
        {"", "1", "com.example.zoe"},
        {R"(,"versionCode":"seven")", "1", "com.example.zoe"},
        {R"(,"versionCode":7)", "1", "com.example.zoe"},
        {R"(,"versionCode":"-2")", "4294967294", "com.example.zoe"},
        {R"(,"versionCode":" 42x")", "42", "com.example.zoe"},
        {R"(,"versionCode":"3","package":"a.b")", "3", "a.b"},
        {R"(,"versionCode":"3","package":")" + longId + "\"", "3", longId},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.members);
        std::string document = Document(c.members);
        // Cases with a package of their own have the standard one removed, so that the document
        // names a single package.
        const std::string standard = R"("package":"com.example.zoe",)";
        if (c.package != "com.example.zoe")
            document.replace(document.find(standard), standard.size(), "");
        ASSERT_TRUE(BuildDocument(document));
        Unpack(std::string(kDroidOutput) + "Tiny.apk", "apk\\");
        const std::string base = Decode("apk/base/manifest/AndroidManifest.xml");
        EXPECT_NE(base.find("2: \"" + c.code + "\""), std::string::npos) << base;
        EXPECT_NE(base.find("6: " + c.code + "\n"), std::string::npos) << base;
        EXPECT_NE(base.find("2: \"" + c.package + "\""), std::string::npos) << base;
        EXPECT_NE(Decode("apk/base/resources.pb").find("\"" + c.package + "\""), std::string::npos);
        // Without this the next case could read files left by this one.
        std::filesystem::remove_all(Os("apk"));
    }
}

// Each case breaks one thing in a fresh fixture and expects the build to fail with its exact line
// last in the log, no APK in the output folder, and neither a password nor a tool's output among
// the lines.
TEST_F(AndroidPackage, FailuresLogTheirLine) {
    // A template whose file of the placeholder table lost one placeholder.
    auto templateWithout = [this](const char* file, const char* text) {
        // Works on a copy, so the test data that other tests share stays as it is.
        std::filesystem::copy(TestDataPath("builder/RUNTIME"), Os("runtime"),
                              std::filesystem::copy_options::recursive);
        std::string dump =
            Shell("protoc --decode_raw < '" + Os("runtime/ANDROID/") + file + "'").second;
        // Swapping one string for another leaves a well-formed message, so the build fails for
        // want of the placeholder and not because the file cannot be parsed.
        const size_t at = dump.find(text);
        ASSERT_NE(at, std::string::npos);
        dump.replace(at, std::string(text).size(), "android.permission.CAMERA");
        SMem textStream;
        textStream.WriteString(dump.c_str(), int(dump.size()));
        textStream.Seek(0);
        SMem binary;
        SProtobuf encoder;
        ASSERT_TRUE(encoder.TextToBinary(&textStream, &binary));
        ASSERT_TRUE(binary.SaveFile(Path("runtime\\ANDROID\\" + std::string(file)).c_str()));
        builder.SetRuntimeFolder(Path("runtime\\").c_str());
    };
    // A file of the template that the packager writes, read-only there and so in the
    // work folder.
    const auto readOnlyInTemplate = [this](const std::string& file) {
        // Keeps its own copy of the name, since the returned function runs later, in the loop over
        // the cases.
        return [this, file] {
            std::filesystem::copy(TestDataPath("builder/RUNTIME"), Os("runtime"),
                                  std::filesystem::copy_options::recursive);
            chmod(Os("runtime/ANDROID/" + file).c_str(), 0444);
            builder.SetRuntimeFolder(Path("runtime\\").c_str());
        };
    };
    struct CASE {
        const char* name;
        // Runs after the case's SetUp and before the document is opened, so it can override
        // whatever SetUp made.
        std::function<void()> arrange;
        std::string members;
        std::string line;
        std::string unwritable = ""; // the work folder's file the line names instead
    };
    const std::string bundle = R"(,"bundle":"1")";
    const std::string manifest = "base/manifest/AndroidManifest.xml";
    const std::string packManifest = "UnityDataAssetPack/manifest/AndroidManifest.xml";
    const std::string resources = "base/resources.pb";
    const std::string icon = "base/res/mipmap-xhdpi-v4/app_icon.png";
    const CASE cases[] = {
        {"a signature field empty", [] {}, R"(,"signAlias":"")",
         "ERROR: you need to fill signature fields."},
        {"a decoder that fails",
         [this] { MakeTool("protoc", "echo 1: \\\"secret\\\"\necho leak >&2\nexit 1\n"); }, "",
         "Cannot edit AndroidManifest.xml"},
        {"a manifest without the internet permission",
         [this, &templateWithout] {
             templateWithout("base/manifest/AndroidManifest.xml", "android.permission.INTERNET");
         },
         "", "Cannot edit AndroidManifest.xml"},
        {"a resource table without the label",
         [this, &templateWithout] {
             templateWithout("base/resources.pb", "Zel Engine Application");
         },
         "", "Cannot edit resources.pb"},
        {"a resource table that is no message",
         [this] {
             std::filesystem::copy(TestDataPath("builder/RUNTIME"), Os("runtime"),
                                   std::filesystem::copy_options::recursive);
             // The first byte announces field 1 with a length, the second a length of 127, and
             // then the file ends, so no protobuf reader can accept it.
             MakeFile("runtime/ANDROID/base/resources.pb", std::string("\x0A\x7F", 2));
             builder.SetRuntimeFolder(Path("runtime\\").c_str());
         },
         "", "Cannot edit resources.pb"},
        {"a manifest that cannot be written", readOnlyInTemplate(manifest), "", "", manifest},
        {"a pack manifest that cannot be written", readOnlyInTemplate(packManifest), "", "",
         packManifest},
        {"a resource table that cannot be written", readOnlyInTemplate(resources), "", "",
         resources},
        {"an icon that cannot be written", readOnlyInTemplate(icon), "", "", icon},
        {"an icon too large", [this] { MakeIcon("Game/PLATFORM/ANDROID/icon.png", 512); }, "",
         "Icon must be in 256x256"},
        {"an icon missing",
         [this] { std::filesystem::remove(Os("Game/PLATFORM/ANDROID/icon.png")); }, "",
         "Icon not found (ANDROID/icon.png)"},
        {"an icon damaged",
         [this] {
             // The 8 bytes of the PNG signature, 4 of a chunk length and the 4 letters IHDR make
             // 16, with no image data after them. Such an icon is reported like a missing one.
             MakeFile("Game/PLATFORM/ANDROID/icon.png",
                      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
         },
         "", "Icon not found (ANDROID/icon.png)"},
        {"a signer that fails", [this] { MakeTool("jarsigner", "exit 1\n"); }, bundle,
         "ERROR: cannot sign AAB"},
        {"an APK maker that fails", [this] { MakeTool("java", "exit 2\n"); }, "",
         "ERROR: cannot sign APK"},
        {"an APK maker that leaves nothing", [this] { MakeTool("java", "exit 0\n"); }, "",
         "ERROR: cannot sign APK"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the current fixture and starts a new one, so that a changed template, tool or icon
        // does not reach the next case. The calls stay paired, because gtest ran SetUp before the
        // test and runs TearDown after it.
        TearDown();
        SetUp();
        c.arrange();
        host.lines.clear();
        std::string document = Document(c.members);
        const std::string alias = R"("signAlias":"my key",)";
        if (c.members.find("signAlias") != std::string::npos)
            document.replace(document.find(alias), alias.size(), "");
        // Asserted apart from the build, so that a document that does not open cannot pass for the
        // expected failure.
        ASSERT_TRUE(Open(document));
        EXPECT_FALSE(Build());
        // For a file that cannot be written the line is put together here, as it holds the full
        // path inside the work folder AAB, which differs with the test's tree.
        const std::string line =
            c.unwritable.empty()
                ? c.line
                : "ERROR: cannot write " + Os(kDroidOutput + ("AAB/" + c.unwritable)) +
                      ": permission denied; make the file and its folder writable for you and "
                      "try again";
        EXPECT_EQ(LastLine(), line);
        EXPECT_FALSE(OsExists(std::string(kDroidOutput) + "Tiny.apk"));
        for (const std::string& line : host.lines)
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_FALSE(PasswordLogged());
    }
}

// The switches count when written as strings, be it "True", "1" or "true". Written as JSON
// booleans they have no effect, and the media stay in.
TEST_F(AndroidPackage, MediaFollowTheSwitches) {
    MakeMedia();
    struct CASE {
        const char* members;
        bool media;
    };
    for (const CASE& c : {CASE{R"(,"noSong":"True","noVideo":"1","noVoice":"true")", false},
                          CASE{R"(,"noSong":true,"noVideo":true,"noVoice":true)", true}}) {
        SCOPED_TRACE(c.members);
        ASSERT_TRUE(BuildDocument(Document(c.members)));
        Unpack(std::string(kDroidOutput) + "Tiny.apk", "apk\\");
        const auto entries = ZipEntries(ReadFile("apk/base/assets/zel.obb"));
        // Four data files are there in both cases, and the four media files of MakeMedia make it
        // 8.
        EXPECT_EQ(entries.size(), c.media ? 8u : 4u);
        Unpack("apk\\base\\assets\\zel.obb", "obb\\");
        const std::string config = ReadFile("obb/Config.dat");
        ASSERT_GE(config.size(), 4u);
        // With no media the list at the end of Config.dat shrinks to its count, four zero bytes.
        if (!c.media) {
            EXPECT_EQ(config.substr(config.size() - 4), std::string(4, '\0'));
        }
        std::filesystem::remove_all(Os("apk"));
        std::filesystem::remove_all(Os("obb"));
    }
}

// A tool the build needs and the machine lacks is named with its Debian package, and
// the job stops before any work on it; bundletool, which Debian lacks, is named with
// the preference that points at one.
TEST_F(AndroidPackage, AMissingToolIsNamedWithItsPackage) {
    struct CASE {
        const char* hidden; // the tool left out of PATH (or the preference cleared)
        const char* members;
        int flags;
        const char* line;
    };
    // What a build needs depends on its kind: jarsigner for a bundle, java and the bundletool jar
    // for an APK, and pngquant only when the flags ask for quantised PNGs.
    const CASE cases[] = {
        {"protoc", R"(,"bundle":"1")", BUILD_PARAMS::kDebug,
         "ERROR: cannot edit AndroidManifest.xml: protoc is missing: install the Debian package "
         "protobuf-compiler"},
        {"jarsigner", R"(,"bundle":"1")", BUILD_PARAMS::kDebug,
         "ERROR: cannot sign AAB: jarsigner is missing: install the Debian package "
         "default-jdk-headless"},
        {"java", "", BUILD_PARAMS::kDebug,
         "ERROR: cannot sign APK: java is missing: install the Debian package "
         "default-jdk-headless"},
        {"bundletool", "", BUILD_PARAMS::kDebug,
         "ERROR: cannot sign APK: bundletool is not packaged by Debian: set the preference "
         "bundletool_jar to the path of a bundletool jar"},
        {"pngquant", R"(,"bundle":"1")", BUILD_PARAMS::kRelease | BUILD_PARAMS::kQuantisedPng,
         "ERROR: pngquant is missing: install the Debian package pngquant"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.hidden);
        TearDown();
        SetUp();
        HideInstalledTools();
        for (const char* tool : {"protoc", "jarsigner", "java", "pngquant"})
            if (std::string(tool) != c.hidden) MakeTool(tool, "exit 0\n");
        // Skipping java in the loop above is not enough, since SetUp already made one.
        if (std::string(c.hidden) == "java") std::filesystem::remove(Os("bin/java"));
        if (std::string(c.hidden) == "bundletool") SetSetting("bundletool_jar", "", false);
        host.lines.clear();
        ASSERT_TRUE(Open(Document(c.members)));
        EXPECT_FALSE(Build(c.flags));
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_FALSE(OsExists(std::string(kDroidOutput) + "AAB")) << "work began on the job";
        EXPECT_FALSE(OsExists(std::string(kDroidOutput) + "Tiny.aab"));
    }
}

using AndroidOnSmallDisk = SmallDisk<AndroidPackage>;

// A disk that fills at each write of the Android packager in turn: every write that
// fails fails the build with the line that names its file and the reason, the expansion
// archive's and the bundle's among them, and a build that ends ALRIGHT! had room for
// every file. The signer stands in and writes nothing, so the bundle is the last file.
TEST_F(AndroidOnSmallDisk, ADiskThatFillsAtEachWriteOfTheAndroidPackagerFailsTheBuild) {
    constexpr uintmax_t kMostPages = 400;
    MakeMedia();
    MakeTool("jarsigner", "exit 0\n");
    ASSERT_TRUE(Open(Document(R"(,"versionCode":"7","bundle":"True")")));
    MakeFolder("Game/BINARIES");
    std::vector<std::string> named;
    FillAtEachWrite("Game/BINARIES", BUILD_PARAMS::kDebug, kMostPages, named);
    // A fatal failure inside FillAtEachWrite returns from that function alone, and a skip does not
    // end the test either, so both are checked before the names are judged.
    if (IsSkipped() || HasFatalFailure()) return;
    // One file from each stage: the expansion archive in its asset pack, a scaled icon, a video
    // copied to the OBB work folder, and the finished bundle.
    for (const char* file : {"Droid/AAB/UnityDataAssetPack/assets/bin/Data/zel.obb",
                             "Droid/AAB/base/res/mipmap-ldpi-v4/app_icon.png",
                             "Droid/OBB/VIDEOS/C_INTRO-INTRO.mp4", "Droid/Tiny.aab"})
        EXPECT_NE(std::find(named.begin(), named.end(), file), named.end()) << file;
}

// The APK step's own unpacking of the tool's APK set and copy of its APK name the file
// that met the full disk, as every other write does; the stand-in bundletool meets it
// first when it writes its APK set.
TEST_F(AndroidOnSmallDisk, ADiskThatFillsAtTheApkStepNamesTheFile) {
    constexpr uintmax_t kMostPages = 400;
    ASSERT_TRUE(Open(Document()));
    MakeFolder("Game/BINARIES");
    std::vector<std::string> named;
    FillAtEachWrite("Game/BINARIES", BUILD_PARAMS::kDebug, kMostPages, named,
                    "ERROR: cannot sign APK");
    if (IsSkipped() || HasFatalFailure()) return;
    // The first is the APK as unpacked from the tool's set, the second its copy at the final
    // place.
    for (const char* file : {"Droid/Tiny.aab.apks.content/universal.apk", "Droid/Tiny.apk"})
        EXPECT_NE(std::find(named.begin(), named.end(), file), named.end()) << file;
}

// What a signing tool says of its failure reaches the console, beside the build's line.
TEST_F(AndroidPackage, ASigningToolsOwnErrorReachesTheConsole) {
    const struct {
        const char* tool;
        const char* members;
        const char* line;
    } cases[] = {
        {"java", R"(,"versionCode":"7")", "ERROR: cannot sign APK"},
        {"jarsigner", R"(,"versionCode":"7","bundle":"1")", "ERROR: cannot sign AAB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // One line goes to each stream, so the checks can tell them apart: the error stream must
        // reach the console and the standard output must not.
        MakeTool(c.tool, "echo \"out of the tool\"\necho \"the keystore was tampered with\" >&2\n"
                         "exit 1\n");
        host.lines.clear();
        // gtest redirects the file descriptor itself, so what a child process writes to its error
        // stream is captured too.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(BuildDocument(Document(c.members)));
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_NE(console.find("the keystore was tampered with\n"), std::string::npos) << console;
        EXPECT_EQ(console.find("out of the tool"), std::string::npos) << console;
    }
}
