#include <gtest/gtest.h>

#include <string>

#include "builder/BuildFixture.h"
#include "builder/DataReader.h"
#include "project/LANGUAGE.h"

namespace {
class GameTextTest : public BuildFixture {
protected:
    // The units written for the text, and what WriteGameText answered.
    std::u16string Write(const char* text, bool cjk, bool* written = nullptr) {
        LANGUAGE language;
        language.cjk = cjk;
        SMem stream;
        const bool result = builder.WriteGameText(stream, text, language);
        if (written) *written = result;
        DataReader reader(std::string(reinterpret_cast<const char*>(stream.GetBuffer()),
                                      size_t(stream.GetSize())));
        std::u16string units = reader.Wide();
        EXPECT_TRUE(reader.AtEnd());
        return units;
    }
};
} // namespace

TEST_F(GameTextTest, SpacingMarksAndBlanks) {
    struct CASE {
        const char* text;
        std::u16string units;
    };
    const CASE cases[] = {
        {"Quoi ?", u"Quoi\x0001?"},
        {"Non ! Oui : a ; b", u"Non\x0001! Oui\x0001: a\x0001; b"},
        {"\xAB Bonjour \xBB", u"\x00AB\x0001"
                              u"Bonjour\x0001\x00BB"},
        {"a  b", u"a b"},
        {"a\tb", u"a b"},
        {"a \t  b", u"a b"},
        {"one\r\n\r\ntwo", u"one\x0002two"},
        {"a\n\n\n\nb", u"a\x0002\x0002"
                       u"b"},
        {"a\n\n\nb", u"a\x0002\nb"},
        {"  \r\n edge \t", u"edge"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        bool written = false;
        EXPECT_EQ(Write(c.text, /*cjk=*/false, &written), c.units);
        EXPECT_TRUE(written);
    }
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(GameTextTest, OnlyBlanksWriteOneZeroUnit) {
    for (const char* text : {"", " ", " \t\r\n \n"}) {
        SCOPED_TRACE(text);
        bool written = true;
        EXPECT_EQ(Write(text, /*cjk=*/false, &written), u"");
        EXPECT_FALSE(written);
    }
}

TEST_F(GameTextTest, CjkCharactersAreCollectedOrLogged) {
    LANGUAGE japanese;
    japanese.cjk = true;
    SMem stream;
    EXPECT_TRUE(builder.WriteGameText(stream, "~4E2D~6587~4E2D", japanese));
    EXPECT_TRUE(host.lines.empty());
    ASSERT_EQ(japanese.characters.GetCount(), 2);
    EXPECT_EQ(japanese.characters[0], u'\x4E2D');
    EXPECT_EQ(japanese.characters[1], u'\x6587');

    EXPECT_EQ(Write("Hi ~4E2D", /*cjk=*/false), u"Hi \x4E2D");
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], "Character not supported: Hi ~4E2D");
}

TEST_F(GameTextTest, ItemTextsFollowTheProjectLanguages) {
    ASSERT_TRUE(
        Open(R"({"general":{"version":"15"},"project":{"game":{"name":"Tiny",)"
             R"("languages":{"english":"1","french":"1"}}},"effects":[{"uid":"E_A","sid":1}]})"));
    ASSERT_EQ(project.GetProjectLanguages().GetCount(), 2);
    auto texts = std::make_unique<SJsonObj>();
    ASSERT_TRUE(texts->Parse(R"({"fr":"Bonjour !","en":7})", nullptr));
    SMem stream;
    EXPECT_TRUE(builder.WriteItemTexts(stream, texts.get()));
    DataReader reader(
        std::string(reinterpret_cast<const char*>(stream.GetBuffer()), size_t(stream.GetSize())));
    EXPECT_EQ(reader.Wide(), u"");
    EXPECT_EQ(reader.Wide(), u"Bonjour\x0001!");
    EXPECT_TRUE(reader.AtEnd());
    SMem empty;
    EXPECT_FALSE(builder.WriteItemTexts(empty, nullptr));
    EXPECT_EQ(empty.GetSize(), 4);
}
