#include <gtest/gtest.h>

#include "TextsFixture.h"
#include "common/SavedPicture.h"
#include "graph/SGraphBoard.h"
#include "graphics/SImage.h"
#include "roles/PBox.h"
#include "roles/PScenarioView.h"
#include "roles/ScenarioTypes.h"
#include "texts/PDesignDocument.h"

namespace {

class DesignDocumentTest : public TextsFixture {
protected:
    void SetUp() override {
        TextsFixture::SetUp();
        view.board = view.CreateBoard();
    }
    PBox* Add(const char* name, const char* comment, int x, int y) {
        PBox* box = view.AddNewBox(kBoxPuzzle, name, VEC2{x, y});
        if (box) box->comment = comment;
        return box;
    }
    // The fixture scenario: boxes in board order, comments with breaks and mark-up.
    void AddFixtureBoxes() {
        ASSERT_TRUE(Add("open_door", "Find the key.\r\nOpen <the> door.", 40, 40));
        ASSERT_TRUE(Add("Bridge", "Cross \"it\" & go.\nOn.", 320, 40));
        ASSERT_TRUE(Add("silent", "", 40, 200));
        ASSERT_TRUE(Add("caf\xE9", "   ", 320, 200));
        ASSERT_TRUE(Add("~4E2D", "~4E2D", 600, 120));
    }
    std::string Folder() const { return Path("Texts\\SCENARIO\\"); }

    PScenarioView view;
};

TEST_F(DesignDocumentTest, WritesThePictureAndTheGoldenPage) {
    AddFixtureBoxes();
    PDesignDocument document(project, *view.board);
    ASSERT_TRUE(document.ExportGameDesignDocument(Folder().c_str()));
    ExpectGolden("GDD.htm", ReadFile("Texts/SCENARIO/GDD.htm"));
    const std::string png = ReadFile("Texts/SCENARIO/GDD.png");
    SImage picture;
    ASSERT_TRUE(
        picture.LoadFromMemory(reinterpret_cast<const uint8_t*>(png.data()), int(png.size())));
    SImage board;
    ASSERT_TRUE(view.board->RenderImage(board, 0xFF000000));
    EXPECT_EQ(picture.width, board.width);
    EXPECT_EQ(picture.height, board.height);
    SaveTestPicture(picture, "GDD");
}

// A project that travelled without its empty folders gets the folder made.
TEST_F(DesignDocumentTest, AMissingFolderIsMade) {
    AddFixtureBoxes();
    PDesignDocument document(project, *view.board);
    ASSERT_TRUE(document.ExportGameDesignDocument(Path("Texts\\NEW\\").c_str()));
    EXPECT_TRUE(OsExists("Texts/NEW/GDD.png"));
    EXPECT_TRUE(OsExists("Texts/NEW/GDD.htm"));
    EXPECT_STREQ(document.GetFailedFile().GetText(), "");
}

TEST_F(DesignDocumentTest, APictureThatCannotBeWrittenWritesNoPage) {
    AddFixtureBoxes();
    MakeFile("Texts/NONE", "a file where the folder goes");
    PDesignDocument document(project, *view.board);
    EXPECT_FALSE(document.ExportGameDesignDocument(Path("Texts\\NONE\\").c_str()));
    EXPECT_EQ(ReadFile("Texts/NONE"), "a file where the folder goes");
    EXPECT_STREQ(document.GetFailedFile().GetText(), Path("Texts\\NONE\\GDD.png").c_str());
}

TEST_F(DesignDocumentTest, APageThatCannotBeWrittenLeavesThePictureWritten) {
    AddFixtureBoxes();
    MakeFolder("Texts/SCENARIO/GDD.htm");
    PDesignDocument document(project, *view.board);
    EXPECT_FALSE(document.ExportGameDesignDocument(Folder().c_str()));
    EXPECT_TRUE(OsExists("Texts/SCENARIO/GDD.png"));
    EXPECT_STREQ(document.GetFailedFile().GetText(), (Folder() + "GDD.htm").c_str());
}

TEST_F(DesignDocumentTest, ABoardTooLargeForOnePictureWritesNothing) {
    Add("near", "a", 0, 0);
    Add("far", "b", 40000, 0);
    PDesignDocument document(project, *view.board);
    EXPECT_FALSE(document.ExportGameDesignDocument(Folder().c_str()));
    EXPECT_FALSE(OsExists("Texts/SCENARIO/GDD.png"));
    EXPECT_FALSE(OsExists("Texts/SCENARIO/GDD.htm"));
    EXPECT_STREQ(document.GetFailedFile().GetText(), "") << "nothing was written";
}

TEST_F(DesignDocumentTest, ABoardWithoutCommentsGivesTheHeadAndEnd) {
    Add("silent", "", 0, 0);
    PDesignDocument document(project, *view.board);
    const std::string page = document.MakePage().GetText();
    EXPECT_EQ(
        page.substr(page.find("<center>")),
        "<center><font style=\"font-size: 20pt\"><b>Texts &lt;b&gt;Game&lt;/b&gt;</b></font><br>"
        "<font style=\"font-size: 16pt\"><b>Ann &amp; Bo</b></font></center><br><br><br>\r\n"
        "</body></html>\r\n");
}

TEST_F(DesignDocumentTest, NothingIsWrittenWithoutAProject) {
    Add("a", "b", 0, 0);
    project.CloseProject();
    PDesignDocument document(project, *view.board);
    EXPECT_FALSE(document.ExportGameDesignDocument(Folder().c_str()));
    EXPECT_FALSE(OsExists("Texts/SCENARIO/GDD.png"));
}

} // namespace
