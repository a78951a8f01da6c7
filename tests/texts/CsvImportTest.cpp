#include <gtest/gtest.h>

#include "TextsFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/DocumentReads.h"
#include "texts/PCsvExport.h"
#include "texts/PCsvImport.h"
#include "texts/TextForms.h"

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

class CsvImportTest : public TextsFixture {
protected:
    std::string Export(const char* language) {
        SMem mem;
        PCsvExport exporter(project, Language(language));
        EXPECT_TRUE(exporter.ExportTextsCsv(&mem));
        return Bytes(mem);
    }
    bool Import(const std::string& bytes) {
        SMem mem;
        Fill(mem, bytes);
        host.messages.clear();
        PCsvImport importer(project, host);
        return importer.ImportCsvFile(mem);
    }
    std::string Message() const { return host.messages.empty() ? "" : host.messages.back(); }
    // The French text of the member object of the asset's object at the path of
    // keys and array positions ("subs", "0", "title").
    std::string TextAt(const char* asset, std::initializer_list<const char*> path,
                       const char* code = "fr") const {
        const SJsonItem* item = project.FindAsset(asset);
        for (const char* step : path) {
            if (const SJsonArray* array = SJsonItem::AsArray(item))
                item = array->GetItemAt(atoi(step));
            else
                item = SJsonItem::AsObj(item) ? SJsonItem::AsObj(item)->Get(step) : nullptr;
        }
        return ReadLanguageText(SJsonItem::AsObj(item), code).GetText();
    }
    // A file of the header and the four sections with the records given per section.
    static std::string File(const std::string& objects, const std::string& scenes,
                            const std::string& timelines, const std::string& dialogs) {
        return std::string(kBom) + "Name,ID,Sub,\"French\",Reference\r\n\r\n__OBJECTS__\r\n\r\n" +
               objects + "\r\n__SCENES__\r\n\r\n" + scenes + "\r\n__TIMELINES__\r\n\r\n" +
               timelines + "\r\n__DIALOGS__\r\n\r\n" + dialogs;
    }
};

TEST_F(CsvImportTest, EachLanguageComesBackPerfectWithTheSameTexts) {
    for (const char* language : {"English", "French"}) {
        SCOPED_TRACE(language);
        const std::string scenes = project.FindAsset("S_HALL")->GetMD5().GetText();
        EXPECT_TRUE(Import(Export(language)));
        EXPECT_EQ(Message(), "Perfect.");
        // The English texts other than sentences are as written; French ones with fewer
        // lines than their reference gain a bar or a "!MISSING!" line.
        if (std::string(language) == "English") {
            EXPECT_EQ(project.FindAsset("S_HALL")->GetMD5().GetText(), scenes);
        }
        // Texts come back in the form the export gives them: the next round changes nothing.
        const std::string file = Export(language);
        EXPECT_TRUE(Import(file));
        const std::string md5 = DocumentMd5();
        EXPECT_EQ(Export(language), file);
        EXPECT_TRUE(Import(file));
        EXPECT_EQ(DocumentMd5(), md5);
    }
}

TEST_F(CsvImportTest, SentenceTextsComeBackInTheirPreparedForm) {
    ASSERT_TRUE(Import(Export("English")));
    EXPECT_EQ(
        TextAt("D_TALK",
               {"dialog", "sentence", "sentences", "0", "sentences", "0", "sentences", "0", "text"},
               "en"),
        "A lamp.");
    EXPECT_EQ(TextAt("D_TALK", {"dialog", "sentence", "sentences", "1", "text"}, "en"),
              "Later that day, [P_HERO] left.\r\n\r\nThe end.");
}

TEST_F(CsvImportTest, StoresTheTranslationsOfTheFile) {
    const std::string file = File(
        "O_LAMP,\"0,0,0\",,\"Lampe \"\"neuve\"\"\",\"Lamp\"\r\n"
        ",\"1,0,0\",\"Sign \"\"A\"\", B\",\"Un\",\"A sign\"\r\n,,|,\"Deux\",\"Second line\"\r\n",
        "S_HALL\r\n,\"0,3,0\",\"front\",\"Entr\xC3\xA9\x65\",\"Front door\"\r\n"
        ",\"1,5,1\",\"sign\",,\"Line one\"\r\n",
        "S_HALL\r\n,\"0,2,0\",\"a,b\"\r\n,\"1,40,0\",,\"Plus tard\",\"Later\"\r\n",
        "D_TALK\r\n,\"0,1,0\",P_HERO,\"Salut.\",\"Hello there.\"\r\n"
        ",\"0,1,0\",P_HERO,,\"How are you?\"\r\n,\"0,1,1\",P_HERO,\"Vois.\",\"See.\"\r\n"
        ",\"0,2,0\",CHOICE,,\"Who?\"\r\n");
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Message(), "Perfect.");
    EXPECT_EQ(TextAt("O_LAMP", {"object", "title"}), "Lampe \"neuve\"");
    EXPECT_EQ(TextAt("O_LAMP", {"subs", "0", "title"}), "Un|Deux");
    EXPECT_EQ(TextAt("S_HALL", {"doors", "0", "title"}), "Entr\xE9"
                                                         "e");
    // An empty field empties the stored translation.
    EXPECT_EQ(TextAt("S_HALL", {"labels", "0", "text"}), "");
    EXPECT_EQ(TextAt("S_HALL", {"timelines", "0", "titles", "0", "text"}), "Plus tard");
    const char* sentence[] = {"dialog", "sentence", "sentences", "0", "text"};
    EXPECT_EQ(TextAt("D_TALK", {sentence[0], sentence[1], sentence[2], sentence[3], sentence[4]}),
              "Salut.\r\n!MISSING!\r\n\r\nVois.");
    // A sentence whose lines are all empty gets the empty text.
    EXPECT_EQ(TextAt("D_TALK", {"dialog", "sentence", "sentences", "0", "sentences", "0", "text"}),
              "");
    // Other languages are left alone.
    EXPECT_EQ(TextAt("O_LAMP", {"object", "title"}, "en"), "Lamp");
}

TEST_F(CsvImportTest, TextsWithLineBreaksComeBackWithBars) {
    SJsonObj* lamp = project.FindAsset("O_LAMP");
    lamp->GetObj("object")->GetObj("title")->SetString("fr", "Une\r\nlampe");
    lamp->GetObj("object")->GetObj("title")->SetString("en", "A\nlamp");
    ASSERT_TRUE(Import(Export("French")));
    EXPECT_EQ(Message(), "Perfect.");
    EXPECT_EQ(TextAt("O_LAMP", {"object", "title"}), "Une|lampe");
}

TEST_F(CsvImportTest, NamesWithQuotesAndCommasRoundTrip) {
    // The fixture's sub-object `Sign "A", B` and timeline `a,b` are read back by
    // their name and id; an edited text proves the records were matched.
    std::string file = Export("French");
    const std::string from = "\"Un panneau\"";
    ASSERT_NE(file.find(from), std::string::npos);
    file.replace(file.find(from), from.size(), "\"Une enseigne\"");
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Message(), "Perfect.");
    EXPECT_EQ(TextAt("O_LAMP", {"subs", "0", "title"}), "Une enseigne|");
}

TEST_F(CsvImportTest, PaddedSpreadsheetLinesReadTheSame) {
    const std::string plain =
        File("O_BOX\r\n,\"1,0,0\",\"lid\",\"Couvercle\",\"Lid\"\r\n", "", "", "");
    std::string padded = std::string(kBom) +
                         "Name,ID,Sub,\"french\",Reference\r\n,,,,\r\n__OBJECTS__,,,,\r\n,,,,\r\n"
                         "O_BOX,,,,\r\n,\"1,0,0\",\"lid\",\"Couvercle\",\"Lid\"\r\n,,,,\r\n"
                         "__SCENES__,,,,\r\n,,,,\r\n,,,,\r\n__TIMELINES__,,,,\r\n,,,,\r\n,,,,\r\n"
                         "__DIALOGS__,,,,\r\n,,,,\r\n";
    ASSERT_TRUE(Import(plain));
    const std::string md5 = DocumentMd5();
    project.FindAsset("O_BOX")->GetArray("subs")->GetObjAt(0)->GetObj("title")->SetString("fr",
                                                                                          "x");
    ASSERT_TRUE(Import(padded));
    EXPECT_EQ(Message(), "Perfect.");
    EXPECT_EQ(DocumentMd5(), md5);
}

TEST_F(CsvImportTest, EveryErrorIsToldWithItsLineAndChangesNothing) {
    struct CASE {
        std::string file;
        std::string message;
    };
    const std::string lamp = "O_LAMP,\"0,0,0\",,\"Lampe!\",\"Lamp\"\r\n";
    const std::string header = std::string(kBom) + "Name,ID,Sub,\"French\",Reference\r\n\r\n";
    const CASE cases[] = {
        {"Name,ID,Sub,\"French\",Reference\r\n", "Invalid CSV UTF8 file"},
        {std::string(kBom) + "Name,ID,Sub,\"Klingon\",Reference\r\n",
         "Error #1 at Line #0\r\n\r\nName,ID,Sub,\"Klingon\",Reference"},
        {header + "__SCENES__\r\n", "Error #2 at Line #2\r\n\r\n__SCENES__"},
        {header + "__OBJECTS__\r\n\r\n" + lamp + "\r\n", "Error #2 at Line #6\r\n\r\n"},
        {header + "__OBJECTS__\r\nx\r\n", "Error #3 at Line #3\r\n\r\nx"},
        {File(lamp + "S_HALL,\"0,0,0\",,\"x\",\"y\"\r\n", "", "", ""), "Error #4\r\n\r\nS_HALL"},
        {File(lamp + "O_NONE\r\n", "", "", ""), "Error #4\r\n\r\nO_NONE"},
        {File(lamp + "__SCENES__\r\n", "", "", ""), "Error #4\r\n\r\n__SCENES__"},
        {File(",\"0,0,0\",,\"x\",\"y\"\r\n", "", "", ""), "Error #5\r\n\r\nNo data"},
        {File(lamp + ",\"1,0,0\",\"sign \"\"a\"\", b\",\"x\",\"y\"\r\n", "", "", ""),
         "Error #6\r\n\r\nsign \"a\", b not found in O_LAMP"},
        {File(lamp, "S_HALL\r\n,\"2,3,0\",\"front\",\"x\",\"y\"\r\n", "", ""),
         "Error #7\r\n\r\nGroup unknown"},
        {File(lamp, "S_HALL\r\n,\"0,5,0\",\"front\",\"x\",\"y\"\r\n", "", ""),
         "Error #8\r\n\r\nItem 5 not found in S_HALL"},
        {File(lamp, "", "S_HALL\r\n,\"0,9,0\",x\r\n", ""),
         "Error #9\r\n\r\nTimeline 9 not found in S_HALL"},
        {File(lamp, "", "S_HALL\r\n,\"1,10,0\",,\"x\",\"y\"\r\n", ""),
         "Error #10\r\n\r\nTimeline unknown"},
        {File(lamp, "", "S_HALL\r\n,\"0,2,0\",x\r\n,\"1,11,0\",,\"x\",\"y\"\r\n", ""),
         "Error #11\r\n\r\nTimeline title at 11 not found"},
        {File(lamp, "", "", "D_TALK\r\n,\"0,1,0\",P_HERO,\"x\"\r\n,\"0,99,0\",P_HERO,\"x\"\r\n"),
         "Error #12\r\n\r\nSentence 99 not found in D_TALK"},
        {File(",\"1,0,0\",\"lid,\"x\",\"y\"\r\n", "", "", ""),
         "Error #13 at Line #4\r\n\r\n,\"1,0,0\",\"lid,\"x\",\"y\""},
        {File(lamp + ",,|,\"x\",\"y\r\n", "", "", ""), "Error #14 at Line #5\r\n\r\n,,|,\"x\",\"y"},
    };
    const std::string md5 = DocumentMd5();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(Import(c.file));
        EXPECT_EQ(Message().substr(0, c.message.size()), c.message);
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(DocumentMd5(), md5);
    }
}

// A message box shows a few lines: what a message quotes of the file is cut to 200
// characters and an ellipsis, its number and line kept.
TEST_F(CsvImportTest, ALongOffendingLineIsQuotedInPart) {
    struct CASE {
        std::string file;
        std::string message;
    };
    const std::string lamp = "O_LAMP,\"0,0,0\",,\"Lampe!\",\"Lamp\"\r\n";
    const std::string header = std::string(kBom) + "Name,ID,Sub,\"French\",Reference\r\n\r\n";
    const std::string longText(300000, 'x');
    const std::string shown = std::string(200, 'x') + "\x85";
    const CASE cases[] = {
        {header + "__OBJECTS__\r\n" + longText + "\r\n", "Error #3 at Line #3\r\n\r\n" + shown},
        {header + "__OBJECTS__\r\n" + std::string(200, 'x') + "\r\n",
         "Error #3 at Line #3\r\n\r\n" + std::string(200, 'x')},
        {File(lamp + "O_" + longText + "\r\n", "", "", ""),
         "Error #4\r\n\r\nO_" + std::string(198, 'x') + "\x85"},
        {File(lamp + ",\"1,0,0\",\"" + longText + "\",\"x\",\"y\"\r\n", "", "", ""),
         "Error #6\r\n\r\n" + shown + " not found in O_LAMP"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 30));
        host.messages.clear();
        EXPECT_FALSE(Import(c.file));
        EXPECT_EQ(Message(), c.message);
    }
}

TEST_F(CsvImportTest, WhatIsStoredFollowsTheTextFieldsOnly) {
    struct CASE {
        std::string dialogs;
        std::string lamp;
        std::string sentence;
    };
    const CASE cases[] = {
        // Letter case counts; the Reference column is never read.
        {"D_TALK\r\n,\"0,1,0\",P_HERO,\"bonjour.\",\"Changed\"\r\n", "lampe", "bonjour."},
        // A sentence whose records another sentence's split stores each run; the last wins.
        {"D_TALK\r\n,\"0,1,0\",P_HERO,\"a\"\r\n,\"0,2,0\",CHOICE,\"b\"\r\n,\"0,1,0\",P_HERO,"
         "\"c\"\r\n",
         "lampe", "c"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.dialogs);
        ASSERT_TRUE(
            Import(File("O_LAMP,\"0,0,0\",,\"" + c.lamp + "\",\"Other\"\r\n", "", "", c.dialogs)));
        EXPECT_EQ(TextAt("O_LAMP", {"object", "title"}), c.lamp);
        EXPECT_EQ(TextAt("D_TALK", {"dialog", "sentence", "sentences", "0", "text"}), c.sentence);
    }
}

// Every text field passes the conversions, plain ASCII as much as one with a
// letter beyond it.
TEST_F(CsvImportTest, TextFieldsPassTheConversionsWhateverTheirBytes) {
    struct CASE {
        std::string field;
        std::string stored;
    };
    const CASE cases[] = {
        {"a\tb", "a b"},        {"a<b>c", "abc"},
        {"it`s", "it's"},       {"a<b>c\xC3\xA9", "abc\xE9"},
        {"a\x01\x7F b", "a b"}, {"[x]{y|z}", "[x]{y|z}"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(
            Import(File("O_LAMP,\"0,0,0\",,\"" + c.field + "\",\"Other\"\r\n", "", "", "")));
        EXPECT_EQ(TextAt("O_LAMP", {"object", "title"}), c.stored);
    }
}

TEST_F(CsvImportTest, ALineOverTheLimitIsRefusedAsOneThatEndsInsideQuotes) {
    const std::string huge(PCsvImport::kMaxLineLength, 'x');
    const std::string md5 = DocumentMd5();
    EXPECT_FALSE(Import(File("O_LAMP,\"0,0,0\",,\"" + huge + "\",\"Lamp\"\r\n", "", "", "")));
    EXPECT_EQ(Message().substr(0, 20), "Error #13 at Line #4");
    EXPECT_FALSE(
        Import(File("O_LAMP,\"0,0,0\",,\"a\",\"Lamp\"\r\n,,|,\"" + huge + "\",\r\n", "", "", "")));
    EXPECT_EQ(Message().substr(0, 20), "Error #14 at Line #5");
    EXPECT_EQ(DocumentMd5(), md5);
}

TEST_F(CsvImportTest, ALanguageOutsideTheProjectIsStoredUnderItsCode) {
    std::string file = File("O_BOX\r\n,\"1,0,0\",\"lid\",\"Deckel\",\"Lid\"\r\n", "", "", "");
    file.replace(file.find("French"), 6, "german");
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(TextAt("O_BOX", {"subs", "0", "title"}, "de"), "Deckel");
}

TEST_F(CsvImportTest, ImportTextsCsvClosesThePagesAndMarksTheProject) {
    MakeFile("fr.csv", File("", "", "", ""));
    PCsvImport importer(project, host);
    EXPECT_TRUE(importer.ImportTextsCsv(Path("fr.csv").c_str()));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close", "modified", "repaint"}));
    host.calls.clear();
    EXPECT_FALSE(importer.ImportTextsCsv(Path("none.csv").c_str()));
    EXPECT_EQ(host.messages.back(), "Cannot open the CSV file");
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
