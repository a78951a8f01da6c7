/*
 * Builds the web package of the test game and compares the page, the server settings, the manifest
 * and the archive with what the template has to become. WebProject makes the document, PageEnd
 * gives the script that closes each page, and the tests run Open and Build and then read the
 * output folder and the log. Further tests vary the canvas sides, the distribution and damaged
 * templates. The last one runs the same packager on a disk that fills up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/GameProject.h"
#include "builder/PackageFixture.h"
#include "builder/SmallDisk.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"

namespace {
constexpr const char* kWebOutput = "Game/BINARIES/Web/";

// The web build of the test game with the build members given after its name.
std::string WebProject(const std::string& members = "", const std::string& name = "Tiny") {
    // The members follow the platform directly, so a non-empty text has to begin with a comma.
    std::string document = GameProject("", R"({"name":"Web","platform":"WEB")" + members + "}");
    // The 13 characters are the member "name":"Tiny" with its quotes. The closing quote keeps the
    // title "Tiny Quest" from matching, and the new name goes in raw, so it must already be valid
    // inside a JSON string.
    return document.replace(document.find(R"("name":"Tiny")"), 13, "\"name\":\"" + name + "\"");
}

// The script that ends every page, with the url as the page holds it.
std::string PageEnd(const std::string& url) {
    // The url is inserted as given, so a caller passes it already escaped for a script string.
    return "<script>function LetsGo(){zelInstance.SendMessage(\"WebForm\", \"LetsGo\", \"" + url +
           "\");}</script>\r\n  </body>\r\n</html>";
}
} // namespace

TEST_F(PackageFixture, WebFolderIsTheTemplateFilledIn) {
    ASSERT_TRUE(Open(WebProject(R"(,"url":"https://x.test/a\"b<c\\d","width":"1024",)"
                                R"("height":"600")",
                                "Zo\xEB")));
    ASSERT_TRUE(Build()) << LastLine();
    const std::string output = kWebOutput;
    // The footer's 1960 and 5401 contain the template's sides 960 and 540 and must survive, while
    // the canvas takes 1024 and 600 in its attributes as well as its style.
    EXPECT_EQ(ReadFile(output + "index.html"),
              "<!DOCTYPE html>\r\n<html lang=\"en-us\">\r\n  <head>\r\n"
              "    <meta name=\"author\" content=\"Ann \xC3\xA9\">\r\n"
              "    <title>Tiny Quest</title>\r\n"
              "    <link rel=\"manifest\" href=\"manifest.webmanifest\">\r\n  </head>\r\n"
              "  <body>\r\n"
              "    <canvas id=\"unity-canvas\" width=1024 height=600 style=\"width: 1024px; "
              "height: 600px\"></canvas>\r\n"
              "    <div id=\"unity-footer\">Version 1.2.3, since 1960, build 5401</div>\r\n"
              "    <script>var zelInstance = 0;var config = { dataUrl: \"Build/web.data.gz\" "
              "};</script>\r\n"
              "    <script>var zelInstance = 0;\r\n"
              "      createUnityInstance(canvas, config).then((unityInstance) => { zelInstance "
              "= unityInstance;\r\n"
              "        loaded = true;\r\n      });\r\n    </script>\r\n  " +
                  PageEnd("https://x.test/a\\\"b\\u003Cc\\\\d"));
    EXPECT_EQ(ReadFile(output + "Build/.htaccess"),
              "<IfModule mod_mime.c>\r\nRemoveType .gz\r\nAddEncoding gzip .gz\r\n"
              "AddType application/octet-stream .data.gz\r\nAddType application/wasm .wasm.gz\r\n"
              "AddType application/javascript .js.gz\r\nAddType application/wasm .wasm\r\n"
              "</IfModule>\r\n");
    const std::string manifest = ReadFile(output + "manifest.webmanifest");
    EXPECT_NE(manifest.find("Zo\xC3\xAB"), std::string::npos) << manifest;
    SJsonObj members;
    ASSERT_TRUE(members.Parse(manifest.c_str(), nullptr)) << manifest;
    // Comparing the compact text fixes the order of the members too. The two UTF-8 bytes stand in
    // an ordinary literal because raw strings do not read escapes.
    EXPECT_EQ(std::string(members.ToString(0).GetText()),
              R"({"name":"Tiny Quest","short_name":"Zo)"
              "\xC3\xAB"
              R"(","start_url":"index.html","display":"fullscreen","description":"1.2.3"})");
    for (const char* file : {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat"})
        EXPECT_TRUE(OsExists(output + "Content/" + file)) << file;

    // The archive's name is plain ASCII: the project's name ends in the byte 0xEB and the file is
    // Zoe.zip.
    ASSERT_TRUE(UnzipFile(Path(output + "Zoe.zip").c_str(), Path("unzipped\\").c_str()));
    SStringArray names;
    SDisk disk;
    // The length of the folder's path is passed so that the names come back relative to it, as the
    // list below expects.
    disk.ListFiles(nullptr, Path("unzipped\\*.*").c_str(), SDisk::kListDescend | SDisk::kListFiles,
                   nullptr, nullptr, &names, int(Path("unzipped\\").size()), /*sorted=*/true);
    std::vector<std::string> listed;
    for (int i = 0; i < names.GetCount(); i++)
        listed.push_back(names.GetAt(i).GetText());
    // The archive lies in the folder it packs, yet does not contain itself. Names have
    // backslashes, and capitals sort before small letters, which puts index.html after
    // TemplateData.
    EXPECT_EQ(listed, (std::vector<std::string>{"Build\\.htaccess", "Build\\web.data.gz",
                                                "Build\\web.loader.js", "Content\\Config.dat",
                                                "Content\\Game.dat", "Content\\Graphics.dat",
                                                "Content\\Sounds.dat", "TemplateData\\style.css",
                                                "index.html", "manifest.webmanifest"}));
    // The archive has to hold the filled-in page, not the template's.
    EXPECT_EQ(ReadFile("unzipped/index.html"), ReadFile(output + "index.html"));
    EXPECT_TRUE(host.Logged("Creating zip file\x85"));
    // Only the start and the final dot are fixed, as the time varies. The prefix is tested first,
    // so back() never sees an empty line.
    const auto finished = std::find_if(host.lines.begin(), host.lines.end(), [](const auto& line) {
        return line.rfind("WebGL build finished 00:", 0) == 0 && line.back() == '.';
    });
    ASSERT_NE(finished, host.lines.end());
    EXPECT_EQ(*(finished + 1), "");
}

TEST_F(PackageFixture, WebCanvasSidesFallBackToTheirDefaults) {
    struct CASE {
        const char* width;
        const char* height;
        const char* canvas;
    };
    // Empty, zero, negative and non-numeric sides give the defaults 960 and 540, and "12px" counts
    // by its leading number as 12. The last case swaps the defaults: replacing one side after the
    // other would turn the new 540 back into 960.
    const CASE cases[] = {
        {"", "", "width=960 height=540"},       {"0", "0", "width=960 height=540"},
        {"-5", "-1", "width=960 height=540"},   {"wide", "tall", "width=960 height=540"},
        {"800", "12px", "width=800 height=12"}, {"540", "960", "width=540 height=960"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.canvas);
        ASSERT_TRUE(Open(WebProject(std::string(R"(,"width":")") + c.width + R"(","height":")" +
                                    c.height + "\"")));
        ASSERT_TRUE(Build()) << LastLine();
        EXPECT_NE(ReadFile(std::string(kWebOutput) + "index.html").find(c.canvas),
                  std::string::npos);
        project.CloseProject();
    }
}

TEST_F(PackageFixture, OnlyALocalWebBuildGoesWithoutArchiveAndUrl) {
    struct CASE {
        const char* distribution;
        bool local;
    };
    // Case does not matter but the whole word does: LOCAL is local, Locals is not, and an empty
    // distribution counts as released.
    for (const CASE& c : {CASE{"local", true}, CASE{"LOCAL", true}, CASE{"Public", false},
                          CASE{"", false}, CASE{"Locals", false}}) {
        SCOPED_TRACE(c.distribution);
        ASSERT_TRUE(Open(WebProject(std::string(R"(,"url":"https://x.test/","distribution":")") +
                                    c.distribution + "\"")));
        ASSERT_TRUE(Build()) << LastLine();
        const std::string page = ReadFile(std::string(kWebOutput) + "index.html");
        // Compares the tail of the page, as long as an ending without a url, with that ending. All
        // the cases give a url, so the two are equal just where the build left it out.
        EXPECT_EQ(page.substr(page.size() - PageEnd("").size()) == PageEnd(""), c.local);
        EXPECT_EQ(OsExists(std::string(kWebOutput) + "Tiny.zip"), !c.local);
        project.CloseProject();
    }
}

TEST_F(PackageFixture, DamagedWebTemplatesGiveTheirLines) {
    struct CASE {
        const char* name;
        const char* file; // below runtime/WEB/, rewritten or (null text) removed
        const char* text;
        std::string line; // the last line of a failed build; empty: built
    };
    const std::string noBuildFolder = "ERROR: cannot write " + Os(kWebOutput) +
                                      "Build/.htaccess: no such file or directory; check that "
                                      "its folder exists";
    // A manifest that is absent, broken or not an object gives one and the same line. The page
    // without its end is the last case on purpose of order: the check after the loop reads what it
    // built.
    const CASE cases[] = {
        {"no manifest", "manifest.webmanifest", nullptr, "ERROR: cannot read manifest.webmanifest"},
        {"manifest not JSON", "manifest.webmanifest",
         "{\"name\": ", "ERROR: cannot read manifest.webmanifest"},
        {"manifest an array", "manifest.webmanifest", "[1, 2]",
         "ERROR: cannot read manifest.webmanifest"},
        {"no page", "index.html", nullptr, "ERROR: cannot load index.html"},
        {"no Build folder", "Build", nullptr, noBuildFolder},
        {"page without its end", "index.html", "<html><body>Varnok 960", ""},
    };
    ASSERT_TRUE(Open(WebProject()));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Os("runtime"));
        UseRuntimeCopy();
        // Removes with remove_all because one case names the folder Build, not a single file.
        if (!c.text)
            std::filesystem::remove_all(Os(std::string("runtime/WEB/") + c.file));
        else
            MakeFile(std::string("runtime/WEB/") + c.file, c.text);
        host.lines.clear();
        EXPECT_EQ(Build(), c.line.empty());
        if (!c.line.empty()) {
            EXPECT_EQ(LastLine(), c.line);
        }
    }
    // A page without closing tags is still built: the author replaces the placeholder, 960 stays
    // as the default width, and the ending is appended.
    EXPECT_EQ(ReadFile(std::string(kWebOutput) + "index.html"),
              "<html><body>Ann \xC3\xA9 960" + PageEnd(""));
}

using WebOnSmallDisk = SmallDisk<PackageFixture>;

// A disk that fills at each write of a released web build in turn: every write that
// fails fails the build with the line that names its file and the reason, the web
// archive's and the archive of all builds among them, and a build that ends ALRIGHT!
// had room for every file.
TEST_F(WebOnSmallDisk, ADiskThatFillsAtEachWriteOfTheWebPackagerFailsTheBuild) {
    constexpr uintmax_t kMostPages = 400;
    // The song puts a content file into a subfolder, and the zip setting adds the archive of all
    // builds, 1.2.3.zip. With no distribution set the build counts as released, so Tiny.zip is
    // written as well.
    MakeFolder("Game/SONG");
    MakeFile("Game/SONG/theme.mp3", "song");
    ASSERT_TRUE(Open(GameProject(R"(,"zip":"1")",
                                 R"({"name":"Web","platform":"WEB","url":"https://x.test/"})")));
    // The folder has to exist before the build, since FillAtEachWrite is given it by name.
    MakeFolder("Game/BINARIES");
    std::vector<std::string> named;
    FillAtEachWrite("Game/BINARIES", BUILD_PARAMS::kRelease, kMostPages, named);
    // A fatal failure or a skip inside the helper returns from the helper alone, so the test has
    // to stop here itself.
    if (IsSkipped() || HasFatalFailure()) return;
    // The helper collects the files named by the failing builds, relative to Game/BINARIES. These
    // four cover the page, a content file, the web archive and the archive of all builds.
    for (const char* file :
         {"Web/index.html", "Web/Content/SONGS/theme.mp3", "Web/Tiny.zip", "1.2.3.zip"})
        EXPECT_NE(std::find(named.begin(), named.end(), file), named.end()) << file;
}
