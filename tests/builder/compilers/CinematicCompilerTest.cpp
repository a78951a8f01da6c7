/*
 * Checks the record BuildCinematic writes: video, audio and subtitles by project language, then
 * the skip mode and the effect. The fixture opens a small project, puts media files into the
 * cinematic's folder and compares the result with bytes put together by hand. Subtitles feeds a
 * text straight to WriteSubtitles, with no file on disk. Failures are judged by the returned
 * result and the exact line in the host's log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builder/Bytes.h"
#include "builder/compilers/CinematicCompiler.h"
#include "builder/compilers/CompilerFixture.h"
#include "project/LANGUAGE.h"

namespace {
constexpr const char* kMedia = "ASSET/CINEMATIC/C_INTRO/MEDIA/";

class CinematicCompilerTest : public CompilerFixture {
protected:
    // Opens a project of English and French whose cinematic C_INTRO has the section.
    void OpenCinematic(const std::string& section) {
        // A failed assertion leaves this helper and not the test that called it.
        ASSERT_TRUE(
            OpenAssets(R"("cinematics":[{"uid":"C_INTRO","sid":1,"cinematic":)" + section + "}]"));
    }
    void MakeMedia(const std::string& name, const std::string& content) {
        MakeProjectFile(kMedia + name, content);
    }
    // The full path the log names for a media file.
    std::string MediaPath(const std::string& name) {
        return project.GetAssetMediaFolder("C_INTRO").GetText() + name;
    }
    std::string Compile(bool* result = nullptr) {
        SMem stream;
        const bool built = BuildCinematic(builder, Asset("C_INTRO"), stream);
        if (result) *result = built;
        return BytesOf(stream);
    }
    // The cues of a SubRip text for the first project language.
    std::string Subtitles(const std::string& text, bool* result = nullptr) {
        SMem file;
        file.Write(text.data(), int(text.size()));
        file.Rewind();
        SMem stream;
        // The text comes from memory; the path is there for the log, which shows it with forward
        // slashes.
        const bool read =
            WriteSubtitles(builder, file, stream, *project.GetProjectLanguages()[0], "\\M\\a.srt");
        if (result) *result = read;
        return BytesOf(stream);
    }
};
} // namespace

TEST_F(CinematicCompilerTest, VideoAudioAndSubtitlesPerLanguage) {
    OpenCinematic(R"({"mp4":{"en":"intro.mp4"},"ogg":{"en":"voice.ogg","fr":""},)"
                  R"("srt":{"en":"en.srt","fr":"fr.srt"},)"
                  R"("properties":{"skip":"click","effect":"E_FX"}})");
    // The program's own short video: 160 x 90, 10 frames a second, one second.
    std::ifstream video(TestDataPath("../../resources/BINARY/150_CinematicVideo.mp4"),
                        std::ios::binary);
    MakeMedia("intro.mp4", {std::istreambuf_iterator<char>(video), {}});
    MakeMedia("voice.ogg", "OggS");
    MakeMedia("en.srt", "1\r\n00:00:01,500 --> 00:00:04,000\r\nHello there\r\n\r\n"
                        "2\r\n01:00:02,000 --> 01:00:03,250\r\nLine one\r\nLine two\r\n\r\n"
                        "3\r\n00:00:05,000 --> 00:00:06,000\r\nNever read\r\n\r\n");
    MakeMedia("fr.srt", "1\n00:00:00,000 --> 00:00:00,900\nSalut !");
    // The videos of both languages come first, then both audio names, then both cue lists; a
    // language without a file has an empty name. Start times are written one millisecond later,
    // 1500 as 1501 and 0 as 1, which keeps 0 free as the end mark of a cue list. Hours are
    // dropped, so 01:00:02,000 gives 2001.
    Bytes expected;
    expected.Text("C_INTRO-INTRO.mp4").U16(160).U16(90).U8(10).U32(10).Text("");
    expected.Text("C_INTRO-VOICE").Text("");
    // A two-line text ends the list: its blank line is read as the next number.
    expected.U32(1501).U32(4000).Wide(u"Hello there").U32(2001).U32(3250).Wide(u"Line one");
    expected.U32(0);
    // The space before the exclamation mark is written as character 1; the escape ends at the
    // mark, which is no hex digit. The last cue needs no line break behind it.
    expected.U32(1).U32(900).Wide(u"Salut\x0001!").U32(0);
    expected.U8(1).Text("E_FX");
    bool result = false;
    EXPECT_EQ(Compile(&result), expected.Get());
    EXPECT_TRUE(result);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(CinematicCompilerTest, LanguagesWithoutFilesAndSkipModes) {
    struct CASE {
        const char* skip;
        int mode;
    };
    // Letter case does not matter, and a text that is neither none nor click gives mode 2, an
    // empty one included.
    const CASE cases[] = {{"None", 0},  {"NONE", 0}, {"Click", 1}, {"cLiCk", 1},
                          {"Delay", 2}, {"", 2},     {"Later", 2}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.skip);
        OpenCinematic(R"({"mp4":{"en":""},"srt":{"de":"x.srt"},"properties":{"skip":")" +
                      std::string(c.skip) + R"("}})");
        Bytes expected;
        // The subtitles for de, which is no project language, leave no trace: there are two empty
        // videos, two empty audio names and two cue lists of just the end mark.
        expected.Text("").Text("").Text("").Text("").U32(0).U32(0).U8(c.mode).Text("");
        EXPECT_EQ(Compile(), expected.Get());
        project.CloseProject();
    }
}

TEST_F(CinematicCompilerTest, MissingOrUnreadableFilesFail) {
    struct CASE {
        const char* section;
        const char* message;
        const char* file;
    };
    const char* kMissing = "ERROR: missing file\r\n";
    const char* kUnreadable = "ERROR: Cannot parse file\r\n";
    // Two of the names carry a folder, and their files are put in place below, yet they count as
    // missing: a media name has to be a bare file name.
    const CASE cases[] = {
        {R"({"mp4":{"fr":"gone.mp4"}})", kMissing, "gone.mp4"},
        {R"({"mp4":{"en":"bad.mp4"}})", kUnreadable, "bad.mp4"},
        {R"({"ogg":{"en":"gone.ogg"}})", kMissing, "gone.ogg"},
        {R"({"srt":{"fr":"gone.srt"}})", kMissing, "gone.srt"},
        {R"({"ogg":{"en":"../MEDIA/voice.ogg"}})", kMissing, "../MEDIA/voice.ogg"},
        {R"({"srt":{"en":"sub\\en.srt"}})", kMissing, "sub\\en.srt"},
        {R"({"srt":{"en":"bad.srt"}})", kUnreadable, "bad.srt"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.section);
        OpenCinematic(c.section);
        MakeMedia("bad.mp4", "not a video");
        MakeMedia("voice.ogg", "OggS");
        MakeMedia("sub/en.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        MakeMedia("bad.srt", "1\n0:0:1,0 --> 0:0:2,0\nHi\n");
        host.lines.clear();
        // Starts as true, so the expected false has to come from the compile.
        bool result = true;
        Compile(&result);
        EXPECT_FALSE(result);
        // The log shows the path as the file system spells it.
        std::string shown = MediaPath(c.file);
        std::replace(shown.begin(), shown.end(), '\\', '/');
        const std::string line = c.message + shown;
        EXPECT_EQ(host.lines, std::vector<std::string>{line});
        project.CloseProject();
    }
}

TEST_F(CinematicCompilerTest, TimingLinesAreCheckedWhereTheyAreRead) {
    struct CASE {
        const char* text;
        bool read;
        std::vector<uint32_t> times;
    };
    // The time 59:59,999 is 3599999 ms, and a start gets one more. Hours are not even checked for
    // digits, as the xx case shows. An empty number line or an empty text ends the list as a
    // success, while a number without a timing line, a short fraction or a non-digit in the
    // fraction fails.
    const CASE cases[] = {
        {"1\n00:00:01,500 --> 00:00:04,000\nA\n\n", true, {1501, 4000}},
        {"1\n99:59:59,999 --> 12:59:59,999\nA\n\n", true, {3599999 + 1, 3599999}},
        {"1\nxx:00:01,500 --> xx:00:04,000\nA\n\n", true, {1501, 4000}},
        {"\n00:00:01,500 --> 00:00:04,000\nA\n\n", true, {}},
        {"", true, {}},
        {"1\n00:00:01,500 --> 00:00:04,00\nA\n\n", false, {}},
        {"1\n00:00:01,5x0 --> 00:00:04,000\nA\n\n", false, {}},
        {"1\n00:00:01,500 --> 00:00:04,0 0\nA\n\n", false, {}},
        {"1", false, {}},
    };
    // Subtitles takes the first project language, so a project must be open even though the
    // cinematic itself is empty.
    OpenCinematic("{}");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        host.lines.clear();
        bool read = !c.read;
        const std::string bytes = Subtitles(c.text, &read);
        EXPECT_EQ(read, c.read);
        Bytes expected;
        if (!c.times.empty()) expected.U32(c.times[0]).U32(c.times[1]).Wide(u"A");
        // A failed read leaves no end mark; in these cases it fails before a cue is written, so
        // the stream stays empty.
        if (c.read) expected.U32(0);
        EXPECT_EQ(bytes, expected.Get());
        EXPECT_EQ(host.lines,
                  c.read ? std::vector<std::string>{}
                         : std::vector<std::string>{"ERROR: Cannot parse file\r\n/M/a.srt"});
    }
}

TEST(CinematicMediaNames, UpperCasedWithTheExtensionReplaced) {
    struct CASE {
        const char* cinematic;
        const char* file;
        const char* video;
        const char* audio;
    };
    // Both names are joined by a dash in upper case, and then the last four characters are cut,
    // whatever they are. C_A-B.WEBM loses WEBM and keeps its dot, and C-AB, four characters long,
    // leaves nothing.
    const CASE cases[] = {
        {"C_INTRO", "intro.mp4", "C_INTRO-INTRO.mp4", "C_INTRO-INTRO"},
        {"C_INTRO", "voice.ogg", "C_INTRO-VOICE.mp4", "C_INTRO-VOICE"},
        {"C_A", "b.webm", "C_A-B..mp4", "C_A-B."},
        {"C", "ab", ".mp4", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(GetVideoName(c.cinematic, c.file).GetText(), c.video);
        EXPECT_STREQ(GetAudioName(c.cinematic, c.file).GetText(), c.audio);
    }
}
