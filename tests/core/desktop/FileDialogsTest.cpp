#include "core/desktop/FileDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScopedEnvironment.h"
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
    // Each letter of a pattern becomes a class of both its cases, so *.png also matches PIC.PNG,
    // and semicolons become spaces. In "Odd|a|b" the second bar belongs to the pattern. A filter
    // without a bar keeps its description and gets an empty pattern.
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
        // The second filter shows that each one becomes an argument of its own, in the order of
        // the array.
        SStringArray filters = Filters({c.filter, "Last|*.z"});
        EXPECT_EQ(SaveFileDialog(nullptr, nullptr, &filters).GetText(), std::string());
        EXPECT_EQ(Arguments(), "[--file-selection]\n[--save]\n[--confirm-overwrite]\n" +
                                   c.argument + "[--file-filter=Last | *.[zZ]]\n");
    }
    SaveFileDialog(nullptr, nullptr, nullptr);
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--save]\n[--confirm-overwrite]\n");
}

TEST_F(FileDialogsTest, MultipleSelectionGivesEveryFullPathInOrder) {
    Answer("/x/a\n/x/b\n/x/c\n");
    // The additional bit 0x80000 adds no argument. The separator passed to the program is a line
    // break, which is why the expected text breaks inside a bracket.
    SStringArray paths = OpenFileDialog(nullptr, nullptr, nullptr, kOpenMultipleFiles | 0x80000);
    EXPECT_EQ(paths.Join("|").GetText(), std::string("\\x\\a|\\x\\b|\\x\\c"));
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--multiple]\n[--separator=\n]\n");

    Answer("/x/only\n");
    paths = OpenFileDialog(nullptr, nullptr, nullptr, kOpenMultipleFiles);
    EXPECT_EQ(paths.Join("|").GetText(), std::string("\\x\\only"));
}

TEST_F(FileDialogsTest, WithoutMultipleSelectionOnePathAtMost) {
    Answer("/x/a\n");
    SStringArray filters = Filters({"PNG files|*.png"});
    SStringArray paths = OpenFileDialog(nullptr, nullptr, &filters, 0);
    EXPECT_EQ(paths.Join("|").GetText(), std::string("\\x\\a"));
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--file-filter=PNG files | *.[pP][nN][gG]]\n");

    // The program prints a path but reports failure, so the path has to be ignored.
    Answer("/x/a\n", 1);
    EXPECT_EQ(OpenFileDialog(nullptr, nullptr, &filters, 0).GetCount(), 0);
}

TEST_F(FileDialogsTest, EachDialogShowsTheTitleItIsGiven) {
    SStringArray filters = Filters({"CSV files|*.csv"});
    Answer("", 1);
    OpenFileDialog(nullptr, "Import from CSV", &filters, kOpenMultipleFiles);
    EXPECT_EQ(Arguments(),
              "[--file-selection]\n[--multiple]\n[--separator=\n]\n"
              "[--title=Import from CSV]\n[--file-filter=CSV files | *.[cC][sS][vV]]\n");
    SaveFileDialog(nullptr, "Export preview", nullptr);
    EXPECT_EQ(Arguments(),
              "[--file-selection]\n[--save]\n[--confirm-overwrite]\n[--title=Export preview]\n");
}

TEST_F(FileDialogsTest, AChosenFolderEndsWithOneBackslash) {
    struct CASE {
        const char* answer;
        const char* folder;
    };
    // The root is the special case: "/" already becomes a single backslash and must not gain a
    // second one.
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
    // The folder exists as "Games" but is asked for as "games\": the argument carries the spelling
    // on disk and ends in one slash.
    BrowseForFolder(nullptr, "", Path("games\\").c_str());
    EXPECT_EQ(Arguments(),
              "[--file-selection]\n[--directory]\n[--filename=" + Os("Games") + "/]\n");
}

// Without the dialog program each dialog answers as cancelled and the author is told
// once what to install; with a program, or with no display to show one on, nothing is
// told.
TEST_F(FileDialogsTest, AMissingProgramIsToldOnceWhatToInstall) {
    std::vector<std::string> told;
    SetFileDialogNotice([&told](const char* text) { told.emplace_back(text); });
    Answer("/x/a\n");
    EXPECT_EQ(OpenFileDialog(nullptr, nullptr, nullptr, 0).GetCount(), 1);
    platform::SetDialogProgram(Path("missing\\zenity").c_str());
    {
        // With no display the missing program is not reported, and this call does not use up the
        // one notice either: the next failing dialog still gives it.
        ScopedEnvironment noDisplay("DISPLAY", nullptr);
        EXPECT_EQ(OpenFileDialog(nullptr, nullptr, nullptr, 0).GetCount(), 0);
    }
    EXPECT_TRUE(told.empty()) << "no display: no dialog could show";
    EXPECT_EQ(OpenFileDialog(nullptr, nullptr, nullptr, 0).GetCount(), 0);
    EXPECT_EQ(SaveFileDialog(nullptr, nullptr, nullptr).GetText(), std::string());
    EXPECT_EQ(BrowseForFolder(nullptr, "").GetText(), std::string());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              "Files and folders are chosen with the program zenity, which is missing: install "
              "the Debian package zenity, then choose again.");
    platform::SetDialogProgram("no-such-dialog-program");
    // With another program name and the notice set anew, the next failure is told once more.
    SetFileDialogNotice([&told](const char* text) { told.emplace_back(text); });
    EXPECT_EQ(SaveFileDialog(nullptr, nullptr, nullptr).GetText(), std::string());
    EXPECT_EQ(told.size(), 2u) << "a name not found in PATH is missing too";
    // The notice holds a reference to told, so it has to be taken away before told goes out of
    // scope.
    SetFileDialogNotice(nullptr);
}

} // namespace
