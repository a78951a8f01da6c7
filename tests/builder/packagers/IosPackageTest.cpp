/*
 * Builds the iOS package of a small test game through PackageFixture and holds the files below
 * Game/BINARIES/Phone against what the template has to become. A test arranges an icon, a project
 * document and, where needed, a changed copy of the runtime, then calls Open and Build and reads
 * the output and the lines the host logged. Some tables open and close the project for each case,
 * others keep one project open while the icon or the template changes under it. Failed builds are
 * judged by the end of the log, so it is cleared before a build whose last lines matter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/GameProject.h"
#include "builder/PackageFixture.h"
#include "common/BlankPng.h"
#include "core/formats/SJsonArray.h"

namespace {
// Ends in a slash because file names are appended to it directly; the last folder is the build's
// name from kIosBuild.
constexpr const char* kPhoneOutput = "Game/BINARIES/Phone/";
constexpr const char* kIconSet = "Game/BINARIES/Phone/Unity-iPhone/Images.xcassets/"
                                 "AppIcon.appiconset/";
constexpr const char* kIosBuild = R"({"name":"Phone","platform":"IOS"})";

// The iOS build of the test game, its title given in the document's code page.
std::string IosProject(const std::string& title = "Tiny Quest",
                       const std::string& build = kIosBuild) {
    // The document from GameProject must contain "Tiny Quest": its first occurrence, 10 characters
    // long, is swapped for the title, and without it replace would throw on npos. The title goes
    // in raw, so a caller has to escape quotes and backslashes for JSON itself.
    std::string document = GameProject("", build);
    return document.replace(document.find("Tiny Quest"), 10, title);
}

// A PNG whose header claims the sides, with one pixel's data behind it.
std::string PngClaiming(uint32_t width, uint32_t height) {
    // Starts from a real 1x1 picture and overwrites fields of its header in place. Eight signature
    // bytes and a four-byte length put the chunk type at 12, the data at 16 and, after 13 data
    // bytes, the checksum at 29.
    std::string png = BlankPng(1, 1);
    constexpr size_t kIhdrType = 12;
    constexpr size_t kIhdrData = 16;
    constexpr size_t kIhdrCrc = 29;
    // PNG numbers are big-endian, so the top byte goes first: a width of 9000 is 0x2328 and is
    // stored as 00 00 23 28.
    for (int i = 0; i < 4; i++) {
        png[kIhdrData + i] = char(width >> (24 - 8 * i));
        png[kIhdrData + 4 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum covers the four type bytes and the 13 data bytes, 17 in all. It has to be
    // redone after the sides change, or a decoder could refuse the file for its checksum and the
    // claimed sides would go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + kIhdrType), 17);
    for (int i = 0; i < 4; i++)
        png[kIhdrCrc + i] = char(crc >> (24 - 8 * i));
    return png;
}

// How many images of the icon set's Contents.json have the marketing idiom.
int MarketingEntries(const std::string& contents) {
    // Text that does not parse gives -1, so a broken file cannot pass for a list without the
    // entry. A missing "images" array gives 0, and items that are not objects are skipped.
    SJsonObj root;
    if (!root.Parse(contents.c_str(), nullptr)) return -1;
    const SJsonArray* images = SJsonItem::AsArray(root.Get("images"));
    int count = 0;
    for (int i = 0; images && i < images->GetCount(); i++) {
        const SJsonObj* image = SJsonItem::AsObj(images->GetItemAt(i));
        if (image && image->GetString("idiom").Equals("ios-marketing")) count++;
    }
    return count;
}
} // namespace

TEST_F(PackageFixture, IosProjectIsTheTemplateFilledIn) {
    MakeIcon();
    // The title carries a code page byte, a quoted part, angle brackets and an ampersand. In
    // Info.plist below, 0xEB has become the UTF-8 pair C3 AB and the markup characters have become
    // entities.
    ASSERT_TRUE(Open(IosProject("Zo\xEB <\\\"A&B\\\">")));
    ASSERT_TRUE(Build()) << LastLine();
    const std::string output = kPhoneOutput;
    const std::string project = ReadFile(output + "Unity-iPhone.xcodeproj/project.pbxproj");
    // The data folder argument goes while its neighbours stay: OTHER_CFLAGS keeps the space before
    // -DNDEBUG, and OTHER_LDFLAGS is left as an empty string.
    EXPECT_EQ(project.find("--data-folder="), std::string::npos);
    EXPECT_EQ(project.find("com.varnok.zel"), std::string::npos);
    EXPECT_NE(project.find("OTHER_CFLAGS = \" -DNDEBUG\";"), std::string::npos) << project;
    EXPECT_NE(project.find("OTHER_LDFLAGS = \"\";"), std::string::npos) << project;
    EXPECT_EQ(project.find("ENABLE_BITCODE = YES;"), std::string::npos);
    for (const char* text :
         {"ENABLE_BITCODE = NO;", "PRODUCT_BUNDLE_IDENTIFIER = com.tiny.game;"}) {
        SCOPED_TRACE(text);
        // Both texts have to occur at least twice, hence the second search from first + 1. An edit
        // that stopped after its first match would fail here.
        const size_t first = project.find(text);
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(project.find(text, first + 1), std::string::npos);
    }
    // The whole file is compared, CRLF line ends included, so a stray or lost line shows as well
    // as a wrong value.
    EXPECT_EQ(ReadFile(output + "Info.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plist version=\"1.0\">\r\n"
              "<dict>\r\n"
              "  <key>CFBundleDisplayName</key>\r\n"
              "  <string>Zo\xC3\xAB &lt;&quot;A&amp;B&quot;&gt;</string>\r\n"
              "  <key>CFBundleShortVersionString</key>\r\n  <string>1.2.3</string>\r\n"
              "  <key>NSPhotoLibraryUsageDescription</key>\r\n"
              "    <string>Please allow the use of albums.</string>\r\n"
              "  </dict>\r\n</plist>\r\n");
    for (const char* file : {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat"})
        EXPECT_TRUE(OsExists(output + "Data/Content/" + file)) << file;
    EXPECT_TRUE(OsExists(output + "Data/Content/VIDEOS"));
    EXPECT_TRUE(OsExists(output + "Classes/main.mm"));
    struct ICON {
        const char* file;
        int side;
    };
    for (const ICON& icon : {ICON{"Icon-1024.png", 1024}, ICON{"Icon-iPhone-180.png", 180},
                             ICON{"Icon-iPhone-120.png", 120}, ICON{"Icon-iPad-167.png", 167},
                             ICON{"Icon-iPad-152.png", 152}, ICON{"Icon-iPad-76.png", 76}}) {
        SCOPED_TRACE(icon.file);
        EXPECT_EQ(PngSides(std::string(kIconSet) + icon.file),
                  std::make_pair(icon.side, icon.side));
    }
    SJsonObj contents;
    ASSERT_TRUE(contents.Parse(ReadFile(std::string(kIconSet) + "Contents.json").c_str(), nullptr));
    const SJsonArray* images = SJsonItem::AsArray(contents.Get("images"));
    ASSERT_NE(images, nullptr);
    // The marketing entry stands last in the list, at index 1. Its compact text is compared as a
    // string, so the order of its members matters too.
    ASSERT_EQ(images->GetCount(), 2);
    EXPECT_EQ(std::string(SJsonItem::AsObj(images->GetItemAt(1))->ToString(0).GetText()),
              R"({"size":"1024x1024","idiom":"ios-marketing","filename":"Icon-1024.png",)"
              R"("scale":"1x"})");
    EXPECT_STREQ(contents.GetObj("info")->GetString("author").GetText(), "xcode");
    // The ellipsis is the single byte 0x85, so logged lines are compared in the code page and not
    // as UTF-8.
    EXPECT_TRUE(host.Logged("Copy iOS assets\x85"));
    // The time differs from run to run, so just the start of the line and its closing dot are
    // fixed. The prefix test comes first and keeps back() from being called on an empty line.
    const auto finished = std::find_if(host.lines.begin(), host.lines.end(), [](const auto& line) {
        return line.rfind("iOS build finished 00:", 0) == 0 && line.back() == '.';
    });
    ASSERT_NE(finished, host.lines.end());
    EXPECT_EQ(*(finished + 1), "");
}

// The store takes no transparency in its 1024-pixel icon: that one is flattened on the
// icon's opaque corner colour, or on white; the device icons keep their alpha.
TEST_F(PackageFixture, TheStoreIconHasNoAlpha) {
    struct CASE {
        const char* name;
        uint32_t corner; // A, B, G, R of the corners; the middle is clear
        uint8_t flat[3]; // R, G, B of the store icon's middle
    } cases[] = {
        {"clear corners", 0x00000000, {255, 255, 255}},
        {"half clear corners", 0x80204060, {255, 255, 255}},
        {"opaque corners", 0xFF204060, {0x60, 0x40, 0x20}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SImage icon;
        // Four bytes per pixel, in the order R, G, B, A. The middle is left as Create made it, and
        // the checks below count on that being transparent.
        ASSERT_TRUE(icon.Create(64, 64, SImage::kKindAlpha));
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                // A rim eight pixels wide: columns and rows 0 to 7 and 56 to 63. It includes all
                // four corners, whose colour decides the background.
                const bool rim = x < 8 || y < 8 || x >= 56 || y >= 56;
                uint8_t* pixel = icon.pixels.get() + 4 * (y * 64 + x);
                // The lowest byte comes first: 0xFF204060 is stored as 60 40 20 FF, which is R
                // 0x60, G 0x40, B 0x20 and full alpha. With 0x80 on top the corner is not opaque,
                // so white is expected instead.
                for (int k = 0; k < 4 && rim; k++)
                    pixel[k] = uint8_t(c.corner >> (8 * k));
            }
        SMem png;
        ASSERT_TRUE(icon.SavePng(&png, nullptr, false));
        MakeFolder("Game/PLATFORM/IOS");
        MakeFile("Game/PLATFORM/IOS/icon.png",
                 std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
        ASSERT_TRUE(Open(IosProject()));
        ASSERT_TRUE(Build()) << LastLine();
        auto load = [this](const char* file, SImage& image) {
            const std::string bytes = ReadFile(std::string(kIconSet) + file);
            return image.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        int(bytes.size()));
        };
        SImage store;
        ASSERT_TRUE(load("Icon-1024.png", store));
        EXPECT_EQ(store.kind, SImage::kKindOpaque);
        // Pixel (512, 512) of the 1024-pixel icon. The scale from 64 is 16, so it comes from
        // around (32, 32) of the source, well inside the clear middle, and shows the background
        // colour alone. Opaque images are indexed with four bytes per pixel as well.
        const uint8_t* middle = store.pixels.get() + 4 * (512 * 1024 + 512);
        EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2]}),
                  (std::vector<int>{c.flat[0], c.flat[1], c.flat[2]}));
        SImage device;
        ASSERT_TRUE(load("Icon-iPhone-180.png", device));
        EXPECT_EQ(device.kind, SImage::kKindAlpha);
        // Offset 3 is the alpha byte of pixel (90, 90), the centre of the 180-pixel icon.
        EXPECT_EQ(device.pixels[4 * (90 * 180 + 90) + 3], 0) << "the middle stays clear";
        project.CloseProject();
    }
}

TEST_F(PackageFixture, TheMarketingIconIsListedOnce) {
    // The template's Contents.json is rewritten below, so the test works on a copy of the runtime.
    UseRuntimeCopy();
    const std::string contents = "runtime/IOS/Unity-iPhone/Images.xcassets/AppIcon.appiconset/"
                                 "Contents.json";
    // Puts a marketing entry at the front of the list. The searched text has to match the
    // template's spacing around the colon, or nothing would be inserted.
    const std::string listed =
        Replaced(ReadFile(contents), "\"images\" : [",
                 R"("images" : [{"size":"1024x1024","idiom":"ios-marketing","filename":"x.png"},)");
    MakeIcon();
    ASSERT_TRUE(Open(IosProject()));
    // Both texts are copied into the list before the loop starts. The first case is therefore the
    // template as it was, though the loop then overwrites that same file.
    for (const std::string& templateContents : {ReadFile(contents), listed}) {
        SCOPED_TRACE(templateContents);
        MakeFile(contents, templateContents);
        // The second build follows without closing the project, so an entry piling up from the
        // first run would be counted as 2.
        for (int run = 0; run < 2; run++) {
            ASSERT_TRUE(Build()) << LastLine();
            EXPECT_EQ(MarketingEntries(ReadFile(std::string(kIconSet) + "Contents.json")), 1);
        }
    }
}

TEST_F(PackageFixture, AnIconThatDoesNotDecodeFailsAfterTheCopies) {
    struct CASE {
        const char* name;
        std::string bytes;
        bool present;
    };
    // The cut picture keeps 40 bytes: 8 of signature and 25 of header chunk leave 7 of the next
    // chunk. The last two have a consistent header but claim sides far beyond their data: 9000 x
    // 9000 is 81,000,000 pixels, and a row of 0x7FFFFFFF pixels at four bytes each does not fit in
    // 32 bits.
    const CASE cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"text", "not a picture at all", true},
        {"cut", BlankPng(8, 8).substr(0, 40), true},
        {"past the limit", PngClaiming(9000, 9000), true},
        {"too wide", PngClaiming(0x7FFFFFFF, 1), true},
    };
    ASSERT_TRUE(Open(IosProject()));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the icon of the previous case; the missing case relies on it.
        std::filesystem::remove_all(Os("Game/PLATFORM"));
        if (c.present) {
            MakeFolder("Game/PLATFORM/IOS");
            MakeFile("Game/PLATFORM/IOS/icon.png", c.bytes);
        }
        host.lines.clear();
        EXPECT_FALSE(Build());
        // Guards the index below: size() is unsigned, and with fewer than two lines size() - 2
        // would wrap around.
        ASSERT_GE(host.lines.size(), 2u);
        EXPECT_EQ(host.lines[host.lines.size() - 2], "Missing icon png:");
        EXPECT_EQ(LastLine(), " " + Os("Game/PLATFORM/IOS/icon.png"));
        // Fixes the order of the work: the game's content is already copied when the icon is
        // refused, and no scaled icon has been written.
        EXPECT_TRUE(OsExists(std::string(kPhoneOutput) + "Data/Content/Game.dat"));
        EXPECT_FALSE(OsExists(std::string(kIconSet) + "Icon-1024.png"));
    }
}

TEST_F(PackageFixture, OnlyAPlainApplicationIdIsWrittenIntoTheProject) {
    MakeIcon();
    struct CASE {
        const char* id;
        bool valid;
    };
    const CASE cases[] = {
        {"com.tiny-game.App2", true}, {"com.tiny game", false}, {"com.tiny;x", false},
        {"com/tiny", false},          {"com.tiny_game", false}, {"com.zo\xC3\xAB", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Open(IosProject("Tiny Quest",
                                    std::string(R"({"name":"Phone","platform":"IOS","package":")") +
                                        c.id + "\"}")));
        host.lines.clear();
        EXPECT_EQ(Build(), c.valid) << LastLine();
        if (c.valid) {
            // The search includes the equals sign and the semicolon, so an id written as part of a
            // longer value does not match.
            EXPECT_NE(ReadFile(std::string(kPhoneOutput) + "Unity-iPhone.xcodeproj/project.pbxproj")
                          .find(std::string("= ") + c.id + ";"),
                      std::string::npos);
        } else {
            EXPECT_EQ(LastLine(), std::string("ERROR: invalid package ") + c.id);
            // The valid first case has built an Info.plist in this folder, so its absence also
            // shows that earlier output does not outlive a refused build.
            EXPECT_FALSE(OsExists(std::string(kPhoneOutput) + "Info.plist"));
        }
        project.CloseProject();
    }
}

TEST_F(PackageFixture, DamagedIosTemplatesGiveTheirLines) {
    struct CASE {
        const char* name;
        const char* file; // below runtime/IOS/, rewritten or (null text) removed
        const char* text;
        bool built;
        const char* line; // the last line of a failed build
    };
    // A template file that is gone fails the build. One that is there but lacks the expected text
    // does not: the argument is never closed, the plist has bare line feeds where the edit looks
    // for CRLF, the JSON breaks off.
    const CASE cases[] = {
        {"no project file", "Unity-iPhone.xcodeproj/project.pbxproj", nullptr, false,
         "Unknown error."},
        {"no property list", "Info.plist", nullptr, false, "Unknown error."},
        {"no placeholders", "Unity-iPhone.xcodeproj/project.pbxproj", "// empty\n", true, ""},
        {"argument without its end", "Unity-iPhone.xcodeproj/project.pbxproj",
         "A = \"--data-folder=\\\"Data", true, ""},
        {"bare line feeds", "Info.plist", "<plist><dict>\n</dict>\n</plist>\n", true, ""},
        {"contents not JSON", "Unity-iPhone/Images.xcassets/AppIcon.appiconset/Contents.json",
         "{\"images\": [", true, ""},
    };
    MakeIcon();
    ASSERT_TRUE(Open(IosProject()));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the runtime for each case, so the damage of one does not reach the next;
        // the project stays open throughout.
        std::filesystem::remove_all(Os("runtime"));
        UseRuntimeCopy();
        if (!c.text)
            std::filesystem::remove(Os(std::string("runtime/IOS/") + c.file));
        else
            MakeFile(std::string("runtime/IOS/") + c.file, c.text);
        host.lines.clear();
        EXPECT_EQ(Build(), c.built);
        // The failing cases have a null text, so the loop must go on before the comparison below,
        // which would build a string from it.
        if (!c.built) {
            EXPECT_EQ(LastLine(), c.line);
            continue;
        }
        // What the packager cannot use is copied as it is.
        EXPECT_EQ(ReadFile(std::string(kPhoneOutput) + c.file), c.text);
    }
}

// A file of a template that its packager writes, read-only there and so in the
// build: the build fails with the line that names the file, why and what to do.
TEST_F(PackageFixture, APackagedFileThatCannotBeWrittenNamesItselfAndWhy) {
    const std::string icons = "Unity-iPhone/Images.xcassets/AppIcon.appiconset/";
    const std::string web = R"({"name":"Web","platform":"WEB"})";
    const struct CASE {
        const char* player; // the template's folder in the runtime
        std::string build;
        const char* output;
        std::string file;
    } cases[] = {
        {"IOS", kIosBuild, kPhoneOutput, "Unity-iPhone.xcodeproj/project.pbxproj"},
        {"IOS", kIosBuild, kPhoneOutput, "Info.plist"},
        {"IOS", kIosBuild, kPhoneOutput, icons + "Contents.json"},
        {"IOS", kIosBuild, kPhoneOutput, icons + "Icon-iPad-76.png"},
        {"WEB", web, "Game/BINARIES/Web/", "manifest.webmanifest"},
        {"WEB", web, "Game/BINARIES/Web/", "index.html"},
        {"WEB", web, "Game/BINARIES/Web/", "Build/.htaccess"},
    };
    MakeIcon();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        // Deleting the previous copy works although it holds a read-only file: removal depends on
        // the rights of the folder, not of the file.
        std::filesystem::remove_all(Os("runtime"));
        UseRuntimeCopy();
        const std::string inTemplate = std::string("runtime/") + c.player + "/" + c.file;
        // A file absent from the template is added empty, so that the copy puts a read-only file
        // where the packager is about to write.
        if (!OsExists(inTemplate)) MakeFile(inTemplate, "");
        // Mode 0444 takes the write permission from owner, group and others alike; the copy in the
        // output is expected to inherit it.
        ASSERT_EQ(chmod(Os(inTemplate).c_str(), 0444), 0);
        ASSERT_TRUE(Open(GameProject("", c.build)));
        host.lines.clear();
        EXPECT_FALSE(Build());
        EXPECT_EQ(LastLine(), "ERROR: cannot write " + Os(c.output + c.file) +
                                  ": permission denied; make the file and its folder writable "
                                  "for you and try again");
        project.CloseProject();
    }
}
