/*
 * Checks how the media entries of a cinematic's JSON are repaired, read and edited. The fixture
 * tests that repair put files in a temporary folder, list that folder once and pass the same list
 * to the repair, then read the changed member back from the document. The files must exist before
 * List() runs, since the repair works from that list. The edit test needs no files, as it matches
 * row names against the two languages of the fixture.
 */
#include "project/CinematicDocument.h"

#include <memory>
#include <string>

#include "common/TempTree.h"
#include "core/formats/SJsonObj.h"
#include "project/LANGUAGE.h"

namespace {

std::unique_ptr<LANGUAGE> MakeLanguage(const char* id, const char* key) {
    auto language = std::make_unique<LANGUAGE>();
    language->id = id;
    language->key = key;
    language->keyUpper = SString(key).Upper();
    language->keyLower = SString(key).Lower();
    return language;
}

// A media folder of the test's own and a cinematic asset of the document text.
class CinematicDocumentTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("MEDIA");
        m_folder = Path("MEDIA\\").c_str();
        m_english = MakeLanguage("en", "English");
        m_french = MakeLanguage("fr", "French");
        // The array holds bare pointers while the unique_ptr members own the languages. It is
        // declared after them, so it is destroyed first.
        m_languages.Add(m_english.get());
        m_languages.Add(m_french.get());
    }
    // A failed assertion leaves this helper alone, not the test that called it.
    void Load(const char* text) { ASSERT_TRUE(m_asset.Parse(text, nullptr)); }
    CINEMATIC_MEDIA List() {
        CINEMATIC_MEDIA media;
        ListCinematicMedia(m_folder, media);
        return media;
    }
    // Gives the text exactly as stored, whereas GetCinematicEntry gives the normal form of the
    // name. The copy into std::string makes EXPECT_EQ compare text instead of pointers.
    std::string Member(const char* kind, const char* id) {
        return m_asset.GetObj("cinematic")->GetObj(kind)->GetString(id).GetText();
    }

    SString m_folder;
    SJsonObj m_asset;
    std::unique_ptr<LANGUAGE> m_english;
    std::unique_ptr<LANGUAGE> m_french;
    SArray<LANGUAGE*> m_languages;
};

} // namespace

TEST(CinematicRules, SkipModesAndNormalNames) {
    EXPECT_EQ(GetSkipMode("none"), kSkipNone);
    EXPECT_EQ(GetSkipMode("CLICK"), kSkipClick);
    EXPECT_EQ(GetSkipMode("Delay"), kSkipDelay);
    // Empty and unknown words both fall back to the delay mode, so a damaged value still gives a
    // usable mode.
    EXPECT_EQ(GetSkipMode(""), kSkipDelay);
    EXPECT_EQ(GetSkipMode("Never"), kSkipDelay);
    // The stem goes to upper case and the extension is taken from the argument: intro.MP4 with mp4
    // gives INTRO.mp4. Byte E9 becoming C9 shows that accented single-byte letters are raised too.
    // A name too short to hold a stem, such as ab, gives the bare extension.
    struct CASE {
        const char* file;
        const char* extension;
        const char* normal;
    } cases[] = {{"intro.MP4", "mp4", "INTRO.mp4"},
                 {"English.mp4", "mp4", "ENGLISH.mp4"},
                 {"caf\xe9.ogg", "ogg", "CAF\xc9.ogg"},
                 {"ab", "srt", "srt"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(GetMediaNormalName(c.file, c.extension).GetText(), c.normal);
    }
    // The last name has no separator at all, so two dots in a row are enough for a refusal.
    for (const char* bad : {"..\\x.mp4", "a/b.mp4", "sub\\b.mp4", "..mp4"})
        EXPECT_FALSE(IsMediaName(bad)) << bad;
    EXPECT_TRUE(IsMediaName("INTRO.mp4"));
}

// A new cinematic over ENGLISH.mp4 and ENGLISH.ogg: the language's entries are made
// from the files named after it, the subtitles stay untouched.
TEST_F(CinematicDocumentTest, EntriesOfALanguageComeFromItsFiles) {
    MakeFile("MEDIA/English.mp4", "v");
    MakeFile("MEDIA/English.ogg", "a");
    MakeFile("MEDIA/B.mp4", "v");
    Load(R"({"uid": "C_INTRO"})");
    const CINEMATIC_MEDIA media = List();
    // B.mp4 was made last but is listed first, so the list is in name order. This list keeps the
    // extension in lower case, while videos holds the same names wholly in upper case.
    EXPECT_STREQ(media.files[kMediaVideo].Join(",").GetText(), "B.mp4,ENGLISH.mp4");
    EXPECT_STREQ(media.videos.Join(",").GetText(), "B.MP4,ENGLISH.MP4");
    EXPECT_EQ(media.files[kMediaSubtitle].GetCount(), 0);
    // The result tells whether the document was changed. B.mp4 heads the list, yet the file named
    // after the language wins over it.
    EXPECT_TRUE(RepairCinematicLanguage(m_asset, *m_english, media, m_folder));
    EXPECT_EQ(Member("mp4", "en"), "ENGLISH.mp4");
    EXPECT_EQ(Member("ogg", "en"), "ENGLISH.ogg");
    EXPECT_EQ(m_asset.GetObj("cinematic")->GetObj("srt")->GetCount(), 0);
    // Once repaired, a second load writes nothing.
    EXPECT_FALSE(RepairCinematicLanguage(m_asset, *m_english, media, m_folder));
}

TEST_F(CinematicDocumentTest, EntriesInAnotherCaseStandAndMissingOnesTakeTheFirstFile) {
    MakeFile("MEDIA/INTRO.MP4", "v");
    MakeFile("MEDIA/A.mp4", "v");
    // Three states in one text: a name that differs from the file in case, a name with no file,
    // and an entry that is not a string.
    Load(R"({"cinematic": {"mp4": {"en": "intro.MP4", "fr": "gone.mp4"}, "ogg": {"en": true}}})");
    const CINEMATIC_MEDIA media = List();
    EXPECT_FALSE(RepairCinematicLanguage(m_asset, *m_english, media, m_folder));
    EXPECT_EQ(Member("mp4", "en"), "intro.MP4") << "left as it was";
    EXPECT_STREQ(GetCinematicEntry(m_asset, *m_english, kMediaVideo).GetText(), "INTRO.mp4");
    EXPECT_STREQ(GetCinematicEntry(m_asset, *m_english, kMediaAudio).GetText(), "")
        << "not a string";
    // Neither gone.mp4 nor a FRENCH.mp4 exists, so the entry takes the head of the sorted list,
    // A.mp4 before INTRO.mp4.
    EXPECT_TRUE(RepairCinematicLanguage(m_asset, *m_french, media, m_folder));
    EXPECT_EQ(Member("mp4", "fr"), "A.mp4");
}

// A language whose name would leave the folder is never looked up as a file.
TEST_F(CinematicDocumentTest, NamesThatLeaveTheFolderAreNeitherListedNorOpened) {
    MakeFile("MEDIA/A.srt", "s");
    // This file lies beside MEDIA, where ..\x.srt would lead. Without it the test would pass even
    // if the path were followed.
    MakeFile("x.srt", "s");
    auto outside = MakeLanguage("xx", "..\\x");
    const CINEMATIC_MEDIA media = List();
    Load("{}");
    EXPECT_TRUE(RepairCinematicLanguage(m_asset, *outside, media, m_folder));
    EXPECT_EQ(Member("srt", "xx"), "A.srt");
}

TEST_F(CinematicDocumentTest, EditedRowsWriteTheirMember) {
    Load(R"({"cinematic": {"properties": {"skip": true}}})");
    // Row names are matched without regard to case, and a language row is the key, a dash and a
    // kind, with txt stored under srt. A row without a language, or with one outside the list,
    // writes nothing.
    struct CASE {
        const char* key;
        const char* value;
        bool written;
        const char* kind;
        const char* id;
    } cases[] = {{"Skip", "Click", true, "properties", "skip"},
                 {"EFFECT", "E_GLOW", true, "properties", "effect"},
                 {"French-ogg", "FRENCH.ogg", true, "ogg", "fr"},
                 {"english-mp4", "A.mp4", true, "mp4", "en"},
                 {"English-txt", "A.srt", true, "srt", "en"},
                 {"Audio", "X.ogg", false, nullptr, nullptr},
                 {"German-mp4", "G.mp4", false, nullptr, nullptr}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ApplyCinematicProperty(m_asset, m_languages, c.key, c.value), c.written);
        if (c.kind) {
            EXPECT_EQ(Member(c.kind, c.id), c.value);
        }
    }
    // One entry, the English one: the refused German row left nothing behind.
    EXPECT_EQ(m_asset.GetObj("cinematic")->GetObj("mp4")->GetCount(), 1);
    EXPECT_EQ(GetSkipMode(GetCinematicProperties(m_asset)->GetString("skip")), kSkipClick);
}
