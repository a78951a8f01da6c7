#include "core/desktop/FileDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "common/StandInDialog.h"

namespace {

using FileDialogsTest = StandInDialog;

SStringArray Filters(std::initializer_list<const char*> texts) {
    SStringArray filters;
    for (const char* text : texts)
        filters.Add(text);
    return filters;
}

TEST_F(FileDialogsTest, TheFirstBarSeparatesDescriptionAndPattern) {
    struct CASE {
        const char* filter;
        std::string argument;
    };
    const CASE cases[] = {
        {"PNG files|*.png", "[--file-filter=PNG files | *.[pP][nN][gG]]\n"},
        {"Image|*.bmp;*.png", "[--file-filter=Image | *.[bB][mM][pP] *.[pP][nN][gG]]\n"},
        {"Odd|a|b", "[--file-filter=Odd | [aA]|[bB]]\n"},
        {"No pattern", "[--file-filter=No pattern |]\n"},
        {"|*.txt", "[--file-filter= | *.[tT][xX][tT]]\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.filter);
        Answer("", 1);
        SStringArray filters = Filters({c.filter, "Last|*.z"});
        EXPECT_EQ(SaveFileDialog(nullptr, &filters).GetText(), std::string());
        EXPECT_EQ(Arguments(), "[--file-selection]\n[--save]\n[--confirm-overwrite]\n" +
                                   c.argument + "[--file-filter=Last | *.[zZ]]\n");
    }
    SaveFileDialog(nullptr, nullptr);
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--save]\n[--confirm-overwrite]\n");
}

TEST_F(FileDialogsTest, MultipleSelectionGivesEveryFullPathInOrder) {
    Answer("/x/a\n/x/b\n/x/c\n");
    SStringArray paths = OpenFileDialog(nullptr, nullptr, kOpenMultipleFiles | 0x80000);
    EXPECT_EQ(paths.Join("|").GetText(), std::string("\\x\\a|\\x\\b|\\x\\c"));
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--multiple]\n[--separator=\n]\n");

    Answer("/x/only\n");
    paths = OpenFileDialog(nullptr, nullptr, kOpenMultipleFiles);
    EXPECT_EQ(paths.Join("|").GetText(), std::string("\\x\\only"));
}

TEST_F(FileDialogsTest, WithoutMultipleSelectionOnePathAtMost) {
    Answer("/x/a\n");
    SStringArray filters = Filters({"PNG files|*.png"});
    SStringArray paths = OpenFileDialog(nullptr, &filters, 0);
    EXPECT_EQ(paths.Join("|").GetText(), std::string("\\x\\a"));
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--file-filter=PNG files | *.[pP][nN][gG]]\n");

    Answer("/x/a\n", 1);
    EXPECT_EQ(OpenFileDialog(nullptr, &filters, 0).GetCount(), 0);
}

TEST_F(FileDialogsTest, AChosenFolderEndsWithOneBackslash) {
    struct CASE {
        const char* answer;
        const char* folder;
    };
    const CASE cases[] = {{"/home/author/games\n", "\\home\\author\\games\\"}, {"/\n", "\\"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.answer);
        Answer(c.answer);
        EXPECT_EQ(BrowseForFolder(nullptr, "").GetText(), std::string(c.folder));
        EXPECT_EQ(Arguments(), "[--file-selection]\n[--directory]\n");
    }
    Answer("/x\n", 1);
    EXPECT_EQ(BrowseForFolder(nullptr, "Where?").GetText(), std::string());
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--directory]\n[--title=Where?]\n");
}

TEST_F(FileDialogsTest, AFolderPickerCanStartInAFolder) {
    MakeFolder("Games");
    Answer("/x\n");
    BrowseForFolder(nullptr, "", Path("games\\").c_str());
    EXPECT_EQ(Arguments(),
              "[--file-selection]\n[--directory]\n[--filename=" + Os("Games") + "/]\n");
}

} // namespace
