/*
 * Checks the CSV export of a project's texts from the whole file down to one quoted field. The
 * fixture exports into memory and compares with golden files, while the plain tests call
 * MakeCsvLine, AppendQuoted and AppendText directly. AppendText is held to the result of the full
 * conversion followed by AppendQuoted, so its shortcut cannot drift from the slower path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "TextsFixture.h"
#include "core/formats/SJsonObj.h"
#include "core/io/TildeText.h"
#include "texts/CsvFields.h"
#include "texts/PCsvExport.h"

namespace {

class CsvExportTest : public TextsFixture {
protected:
    // Each call has a stream and an exporter of its own, so the languages cannot mix.
    std::string Export(const char* language) {
        SMem mem;
        PCsvExport exporter(project, Language(language));
        EXPECT_TRUE(exporter.ExportTextsCsv(&mem));
        return Bytes(mem);
    }
};

TEST_F(CsvExportTest, WritesEachLanguageAsTheGoldenFile) {
    for (const char* language : {"English", "French"}) {
        SCOPED_TRACE(language);
        ExpectGolden(std::string("DIALOGS_") + Language(language).keyUpper.GetText() + ".csv",
                     Export(language));
    }
}

TEST_F(CsvExportTest, LeavesTheDocumentAsItWas) {
    // The checksum is taken before and after the export, so a change the export makes to the
    // document shows up even if the file is right.
    const std::string before = DocumentMd5();
    Export("French");
    EXPECT_EQ(DocumentMd5(), before);
}

TEST_F(CsvExportTest, AProjectWithoutAssetsHasItsFourSectionsEmpty) {
    MakeFolder("Empty");
    MakeFile("Empty/Empty.varnok",
             R"({"general": {"version": "15"}, "project": {"game": {"name": "E",
        "languages": {"english": "1"}}}, "effects": [{"uid": "E_NONE", "sid": 1}]})");
    ASSERT_TRUE(project.OpenProject(Path("Empty\\Empty.varnok").c_str(), false));
    // The file starts with the UTF-8 byte order mark, and the four section headings are written
    // even when nothing follows them. The project's one effect appears nowhere, as effects have no
    // section.
    EXPECT_EQ(Export("English"), "\xEF\xBB\xBFName,ID,Sub,\"English\",Reference\r\n\r\n"
                                 "__OBJECTS__\r\n\r\n\r\n__SCENES__\r\n\r\n\r\n"
                                 "__TIMELINES__\r\n\r\n\r\n__DIALOGS__\r\n\r\n");
}

TEST_F(CsvExportTest, RefusesAMissingStream) {
    PCsvExport exporter(project, Language("English"));
    EXPECT_FALSE(exporter.ExportTextsCsv(nullptr));
    EXPECT_FALSE(exporter.WriteCsvSentences(nullptr, nullptr));
}

// A text with bars spreads over several rows. Only the first carries the numbers and the name; the
// following ones have a bar in the ID column.
TEST(MakeCsvLine, CutsTextsAtBarsAndQuotes) {
    struct CASE {
        int a, b, c;
        const char* name;
        const char* text;
        const char* reference;
        const char* line;
    };
    // With "a|b" and "c" the second row holds "b" and an empty reference field. With "a" and "c|"
    // the reference does have a second piece, an empty one, so it is written as a quoted empty
    // field while the missing text stays bare. Without name, text and reference only the line
    // break is left.
    const CASE cases[] = {
        {0, 0, 0, "", "Lamp", "Lamp", ",\"0,0,0\",,\"Lamp\",\"Lamp\"\r\n"},
        {1, 2, 0, "lid", "", "Lid", ",\"1,2,0\",\"lid\",,\"Lid\"\r\n"},
        {1, 5, 1, "sign", "a|b", "c", ",\"1,5,1\",\"sign\",\"a\",\"c\"\r\n,,|,\"b\",\r\n"},
        {1, 5, 1, "sign", "a", "c|", ",\"1,5,1\",\"sign\",\"a\",\"c\"\r\n,,|,,\"\"\r\n"},
        {0, 3, 0, "", "say \"hi\"", "x", ",\"0,3,0\",,\"say \"\"hi\"\"\",\"x\"\r\n"},
        {0, 0, 0, "", "", "", "\r\n"},
        // A line break inside a text would end the line: it is written as a bar.
        {0, 0, 0, "", "one\r\ntwo", "un\ndeux",
         ",\"0,0,0\",,\"one\",\"un\"\r\n,,|,\"two\",\"deux\"\r\n"},
        // A name holding quotes, a comma or a line break keeps to its field.
        {1, 0, 0, "Sign \"A\", B", "t", "r", ",\"1,0,0\",\"Sign \"\"A\"\", B\",\"t\",\"r\"\r\n"},
        {1, 0, 0, "two\r\nlines", "t", "r", ",\"1,0,0\",\"two  lines\",\"t\",\"r\"\r\n"},
        {0, 0, 0, "", "caf\xE9", "~4E2D", ",\"0,0,0\",,\"caf\xC3\xA9\",\"\xE4\xB8\xAD\"\r\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_STREQ(MakeCsvLine(c.a, c.b, c.c, c.name, c.text, c.reference).GetText(), c.line);
    }
}

// Every quote of a field is doubled, also where quotes stand side by side or end it.
TEST(AppendQuoted, DoublesEveryQuote) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"\"", "\"\"\"\""},
        {"\"\"", "\"\"\"\"\"\""},
        {"a\"b\"c", "\"a\"\"b\"\"c\""},
        {"\"a\"", "\"\"\"a\"\"\""},
        {"no quote", "\"no quote\""},
    };
    for (const auto& [text, field] : cases) {
        SCOPED_TRACE(text);
        // The line starts with content to show that the field is appended and does not replace it.
        std::string line = "x";
        AppendQuoted(line, text);
        EXPECT_EQ(line, "x" + field);
    }
}

// Each byte that asks for quoting or conversion is found wherever it stands in a
// text, at the start, in the middle of a long one or among its last bytes.
TEST(AppendText, FindsSpecialBytesAtEveryPosition) {
    struct CASE {
        const char* what;
        std::string special;
        std::string written; // what the byte becomes inside the field
    };
    const CASE cases[] = {
        {"quote", "\"", "\"\""},
        {"beyond ASCII", "\xE9", "\xC3\xA9"},
        {"escape", "~4E2D", "\xE4\xB8\xAD"},
        {"escaped line break", "~000A", " "},
        {"CR", "\r", " "},
        {"LF", "\n", " "},
        {"TAB", "\t", " "},
        {"backquote", "`", "'"},
        {"angle brackets", "<>", ""},
        {"control byte", "\x01", ""},
        {"delete", "\x7F", ""},
    };
    // Lengths 0 to 40 with every insertion point, both ends included, give 861 texts for each
    // case.
    constexpr size_t kLongest = 40;
    for (const CASE& c : cases)
        for (size_t length = 0; length <= kLongest; length++)
            for (size_t at = 0; at <= length; at++) {
                SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(at) + " of " +
                             std::to_string(length));
                const std::string plain(length, 'a');
                std::string text = plain;
                // With at equal to length the special bytes stand at the very end.
                text.insert(at, c.special);
                std::string expected = plain;
                expected.insert(at, c.written);
                std::string line;
                AppendText(line, text);
                // The outer quotes come from AppendText itself, so an empty text still gives a
                // pair of them.
                EXPECT_EQ(line, "\"" + expected + "\"");
            }
}

// The shortcut for texts that need no conversion writes what the conversion would
// write, whichever byte the text holds.
TEST(AppendText, WritesEveryByteAsTheConversionDoes) {
    // Starts at 1 because the conversion takes a C string, which a zero byte would end early.
    for (int byte = 1; byte <= 0xFF; byte++) {
        SCOPED_TRACE(byte);
        const std::string text = std::string("x") + char(byte) + "yz";
        std::string converted = TildeTextToUnicode(text.c_str()).ToUtf8().GetText();
        // The shortcut must hold exactly when the conversion returns the same bytes. This
        // comparison has to come before the replacements below, which alter the converted text.
        EXPECT_EQ(IsUnchangedByTildeConversions(text), converted == text);
        // The conversion by itself does not turn line breaks into spaces as a field needs, so the
        // expected text gets them here.
        std::replace(converted.begin(), converted.end(), '\r', ' ');
        std::replace(converted.begin(), converted.end(), '\n', ' ');
        std::string expected;
        // Quoting comes last, so that a quote in the converted text is doubled as well.
        AppendQuoted(expected, converted);
        std::string line;
        AppendText(line, text);
        EXPECT_EQ(line, expected);
    }
}

} // namespace
