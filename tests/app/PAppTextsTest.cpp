#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/PApp.h"
#include "common/WritesFail.h"
#include "core/formats/SJsonObj.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "gui/core/GUIWM.h"
#include "platform/Shell.h"
#include "tests/app/AppTest.h"

namespace {

// The real application with the boxes that would wait for a person answered: the
// file chosen, Yes, and messages written down.
class TextsApp : public TestApp {
public:
    SStringArray AskFiles(const char*, const char*) override {
        SStringArray files;
        if (!chosen.empty()) files.Add(chosen.c_str());
        return files;
    }
    bool AskYesNo(const char*) override { return true; }
    void ShowMessage(const char* text) override { messages.emplace_back(text); }

    std::string chosen;
    std::vector<std::string> messages;
};

class AppTextsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_texts = UseApp<TextsApp>();
        ASSERT_TRUE(Build());
        platform::SetOpenerProgram("true");
        MakeFolder("Games/Texts/TEXT");
        MakeFolder("Games/Texts/SCENARIO");
        MakeFile("Games/Texts/Texts.varnok", ReadData(TestDataPath("texts/Texts.varnok")));
        ASSERT_TRUE(Project().OpenProject(Path("Games\\Texts\\Texts.varnok").c_str(), false));
        Project().SetModified(false);
    }
    void TearDown() override {
        platform::SetOpenerProgram(nullptr);
        AppTest::TearDown();
    }
    PProjectModel& Project() { return m_app->GetProject(); }
    std::string Md5() { return Project().GetProjectDocument().GetMD5().GetText(); }

    TextsApp* m_texts = nullptr;
};

TEST_F(AppTextsTest, ExportToCsvWritesEachLanguageAsTheGoldenFile) {
    EXPECT_EQ(m_app->RunCommand(PApp::kCommandExportCsv, nullptr), 0);
    for (const char* name : {"DIALOGS_ENGLISH.csv", "DIALOGS_FRENCH.csv"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(std::string("Games/Texts/TEXT/") + name),
                  ReadData(TestDataPath(std::string("texts/") + name)));
    }
    EXPECT_TRUE(m_texts->messages.empty());
    EXPECT_FALSE(Project().IsModified());
}

TEST_F(AppTextsTest, ExportToHtmlWritesEachLanguageAsTheGoldenPage) {
    m_app->RunCommand(PApp::kCommandExportHtml, nullptr);
    for (const char* name : {"DIALOGS_ENGLISH.htm", "DIALOGS_FRENCH.htm"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(std::string("Games/Texts/TEXT/") + name),
                  ReadData(TestDataPath(std::string("texts/") + name)));
    }
}

TEST_F(AppTextsTest, ADroppedOrChosenTranslationIsStoredPerfectly) {
    m_app->RunCommand(PApp::kCommandExportCsv, nullptr);
    std::string french = ReadFile("Games/Texts/TEXT/DIALOGS_FRENCH.csv");
    french.replace(french.find("\"Lampe\""), 7, "\"Lanterne\"");
    MakeFile("fr.csv", french);
    m_texts->chosen = Path("fr.csv");
    m_app->RunCommand(PApp::kCommandImportCsv, nullptr);
    EXPECT_EQ(m_texts->messages, std::vector<std::string>{"Perfect."});
    EXPECT_TRUE(Project().IsModified());
    const SJsonObj* title = Project().FindAsset("O_LAMP")->GetObj("object")->GetObj("title");
    EXPECT_STREQ(title->GetString("fr").GetText(), "Lanterne");
    // A dropped file goes the same way.
    m_texts->messages.clear();
    SStringArray dropped;
    dropped.Add(Path("fr.csv").c_str());
    m_app->OnMessage(kGuiFilesDropped, reinterpret_cast<WPARAM>(&dropped), 0, nullptr);
    EXPECT_EQ(m_texts->messages, std::vector<std::string>{"Perfect."});
}

TEST_F(AppTextsTest, AnUnknownSentenceIsToldAndChangesNothing) {
    MakeFile("bad.csv", "\xEF\xBB\xBFName,ID,Sub,\"French\",Reference\r\n\r\n__OBJECTS__\r\n\r\n"
                        "O_LAMP,\"0,0,0\",,\"Autre\",\"Lamp\"\r\n\r\n__SCENES__\r\n\r\n\r\n"
                        "__TIMELINES__\r\n\r\n\r\n__DIALOGS__\r\n\r\nD_TALK\r\n"
                        ",\"0,42,0\",P_HERO,\"Non\",\"No\"\r\n");
    const std::string md5 = Md5();
    m_texts->chosen = Path("bad.csv");
    m_app->RunCommand(PApp::kCommandImportCsv, nullptr);
    EXPECT_EQ(m_texts->messages,
              std::vector<std::string>{"Error #12\r\n\r\nSentence 42 not found in D_TALK"});
    EXPECT_FALSE(Project().IsModified());
    EXPECT_EQ(Md5(), md5);
}

TEST_F(AppTextsTest, PurgeRemovesTheTextsOfLanguagesNotInUse) {
    Project().FindAsset("O_LAMP")->GetObj("object")->GetObj("title")->SetString("de", "Lampe");
    m_app->RunCommand(PApp::kCommandPurgeLanguages, nullptr);
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(Project().FindAsset("O_LAMP")->GetObj("object")->GetObj("title")->FindKey("de"), -1);
    Project().SetModified(false);
    m_app->RunCommand(PApp::kCommandPurgeLanguages, nullptr);
    EXPECT_FALSE(Project().IsModified()) << "nothing left to purge";
}

TEST_F(AppTextsTest, ExportScenarioWritesTheDesignDocumentOfTheScenarioPage) {
    ASSERT_NE(m_app->GetPageScenario(), nullptr);
    EXPECT_EQ(m_app->RunCommand(PApp::kCommandExportScenario, nullptr), 0);
    EXPECT_TRUE(OsExists("Games/Texts/SCENARIO/GDD.png"));
    const std::string page = ReadFile("Games/Texts/SCENARIO/GDD.htm");
    EXPECT_EQ(page.substr(0, 8), "<html>\r\n");
    EXPECT_NE(page.find("Texts &lt;b&gt;Game&lt;/b&gt;"), std::string::npos);
}

// A document that cannot be written is told with its file; the one written
// before stays whole.
TEST_F(AppTextsTest, AnExportThatCannotBeWrittenIsToldAndTheOldFileStays) {
    m_app->Show(true);
    MakeFile("Games/Texts/TEXT/DIALOGS_ENGLISH.csv", "the old texts");
    MakeFile("Games/Texts/SCENARIO/GDD.png", "the old picture");
    struct CASE {
        uint32_t command;
        const char* file;
        const char* old;
        const char* told;
    } cases[] = {
        {PApp::kCommandExportCsv, "TEXT/DIALOGS_ENGLISH.csv", "the old texts",
         "Cannot generate document: "},
        {PApp::kCommandExportScenario, "SCENARIO/GDD.png", "the old picture",
         "Cannot export the scenario: "},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        m_texts->messages.clear();
        {
            WritesFail full;
            ChooseMenu(c.command);
        }
        const std::string file = std::string("Games/Texts/") + c.file;
        EXPECT_EQ(m_texts->messages,
                  std::vector<std::string>{c.told + Os(file) + PApp::kNotWrittenText});
        EXPECT_EQ(ReadFile(file), c.old);
    }
}

// A sample fresh from git has no empty folder: TEXT\ and SCENARIO\ are made as
// the exports write into them.
TEST_F(AppTextsTest, AFreshSampleExportsItsDocumentsIntoFoldersItLacks) {
    m_app->GetProject().CloseProject();
    m_app->Show(true);
    std::filesystem::copy(TestDataPath("../../samples/Demo/Gadabout"), Os("Games/Gadabout"),
                          std::filesystem::copy_options::recursive);
    ASSERT_FALSE(OsExists("Games/Gadabout/TEXT"));
    ASSERT_FALSE(OsExists("Games/Gadabout/SCENARIO"));
    ASSERT_TRUE(Project().OpenProject(Path("Games\\Gadabout\\Gadabout.varnok").c_str(), false));
    for (uint32_t command :
         {PApp::kCommandExportCsv, PApp::kCommandExportHtml, PApp::kCommandExportScenario})
        ChooseMenu(command);
    EXPECT_EQ(m_texts->messages, std::vector<std::string>{});
    for (const char* file : {"TEXT/DIALOGS_ENGLISH.csv", "TEXT/DIALOGS_ENGLISH.htm",
                             "SCENARIO/GDD.png", "SCENARIO/GDD.htm"})
        EXPECT_TRUE(OsExists(std::string("Games/Gadabout/") + file)) << file;
}

TEST_F(AppTextsTest, TheTextCommandsAreAvailable) {
    for (uint32_t command :
         {PApp::kCommandExportScenario, PApp::kCommandExportHtml, PApp::kCommandExportCsv,
          PApp::kCommandImportCsv, PApp::kCommandPurgeLanguages})
        EXPECT_TRUE(m_app->IsCommandAvailable(command)) << command;
}

} // namespace
