#include <gtest/gtest.h>

#include "TextsFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "texts/PLanguagePurge.h"

namespace {

class LanguagePurgeTest : public TextsFixture {
protected:
    // Opens a project whose French setting is the JSON value given (none: absent).
    void OpenWithFrench(const std::string& french) {
        std::string settings = R"("english": "1")";
        if (!french.empty()) settings += R"(, "french": )" + french;
        const std::string document =
            R"({"general": {"version": "15"}, "project": {"game": {"name": "P", "languages": {)" +
            settings + R"(}}},
            "objects": [{"uid": "O_A", "sid": 1, "object": {"title": {"en": "a", "fr": "b", "DE": "c"}},
                         "subs": [{"name": "s", "title": {"fr": "x"}}]}],
            "scenes": [{"uid": "S_A", "sid": 2, "doors": [{"id": 1, "title": "plain"}],
                        "labels": [{"id": 2, "title": {"fr": "t"}, "text": {"fr": "u", "en": "v"}}],
                        "timelines": [{"id": 3, "titles": [{"time": 1, "text": {"fr": "keep"}}]}]}],
            "dialogs": [{"uid": "D_A", "sid": 3, "dialog": {"sentence": {"sentences": [{"id": 1, "text": {"fr": "y", "de": "z"}}]}}}],
            "cinematics": [{"uid": "C_A", "sid": 4, "cinematic": {"srt": {"fr": "a.srt", "en": "b.srt"}}}]})";
        MakeFolder("P");
        MakeFile("P/P.varnok", document);
        ASSERT_TRUE(project.OpenProject(Path("P\\P.varnok").c_str(), false));
    }
    std::string Json(const char* asset) {
        SMem mem;
        project.FindAsset(asset)->Write(&mem, 0, 0);
        return Bytes(mem);
    }
};

TEST_F(LanguagePurgeTest, KeepsWhatTheProjectListsOrSwitchesOn) {
    struct CASE {
        std::string french;
        bool kept;
    };
    const CASE cases[] = {
        {R"("1")", true},  {R"("True")", true}, {R"("tRUE")", true}, {R"("2")", true},
        {R"("0")", false}, {"", false},         {"true", false},     {R"("yes")", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.french);
        OpenWithFrench(c.french);
        PLanguagePurge purge(project);
        // German goes in any case, keyed "DE" as well as "de".
        EXPECT_TRUE(purge.PurgeUnusedLanguages());
        const std::string object = Json("O_A");
        EXPECT_EQ(object.find("\"DE\""), std::string::npos);
        EXPECT_EQ(object.find("\"fr\"") != std::string::npos, c.kept) << object;
        EXPECT_EQ(Json("D_A").find("\"de\""), std::string::npos);
        EXPECT_EQ(Json("C_A").find("a.srt") != std::string::npos, c.kept);
        EXPECT_EQ(Json("S_A").find("\"u\"") != std::string::npos, c.kept);
        // Timeline titles keep every language; a door title of another type stays.
        EXPECT_NE(Json("S_A").find("keep"), std::string::npos);
        EXPECT_NE(Json("S_A").find("\"plain\""), std::string::npos);
    }
}

TEST_F(LanguagePurgeTest, NothingToPurgeChangesNothing) {
    OpenWithFrench(R"("1")");
    PLanguagePurge purge(project);
    ASSERT_TRUE(purge.PurgeUnusedLanguages());
    const std::string md5 = DocumentMd5();
    EXPECT_FALSE(purge.PurgeUnusedLanguages());
    EXPECT_EQ(DocumentMd5(), md5);
}

TEST_F(LanguagePurgeTest, EmptiedTextObjectsStay) {
    SJsonObj texts;
    ASSERT_TRUE(texts.Parse(R"({"de": "a", "De": 3, "DE": {}})", nullptr));
    SStringArray list(SStringArray::NoCase);
    list.AddSorted("de");
    EXPECT_TRUE(PLanguagePurge::PurgeTextLanguages(list, &texts));
    EXPECT_EQ(texts.GetCount(), 0);
    EXPECT_FALSE(PLanguagePurge::PurgeTextLanguages(list, &texts));
    EXPECT_FALSE(PLanguagePurge::PurgeTextLanguages(list, nullptr));
}

} // namespace
