#include "platform/FileDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StandInDialog.h"

namespace {

using FileDialogsTest = StandInDialog;

TEST_F(FileDialogsTest, FiltersBecomeFileFilterArgumentsInOrder) {
    struct CASE {
        platform::FileFilter filter;
        std::string argument;
    };
    // Letters become pairs such as [pP] so that a case-sensitive matcher ignores case. Semicolons
    // turn into spaces and empty parts vanish. A space inside a pattern becomes ?, since a space
    // now separates patterns, and a literal [ becomes [[]. The mask *.* shrinks to *, because it
    // must also match names without a dot. The accented letter is converted but gets no pair.
    const CASE cases[] = {
        {{"PNG files", "*.png"}, "[--file-filter=PNG files | *.[pP][nN][gG]]\n"},
        {{"Image", "*.bmp; *.JPG;;"}, "[--file-filter=Image | *.[bB][mM][pP] *.[jJ][pP][gG]]\n"},
        {{"No pattern", ""}, "[--file-filter=No pattern |]\n"},
        {{"All", "*.*"}, "[--file-filter=All | *]\n"},
        {{"Odd", "a[1] b|c"}, "[--file-filter=Odd | [aA][[]1]?[bB]|[cC]]\n"},
        {{"Caf\xE9", "\xE9*"}, "[--file-filter=Caf\xC3\xA9 | \xC3\xA9*]\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.argument);
        // Nothing is chosen here; just the arguments matter.
        Answer("", 1);
        platform::ChooseFilesToOpen(nullptr, {c.filter}, /*multiple=*/false);
        EXPECT_EQ(Arguments(), "[--file-selection]\n" + c.argument);
    }
    platform::ChooseFilesToOpen(nullptr, {{"A", "*.a"}, {"B", "*.b"}}, /*multiple=*/false);
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--file-filter=A | *.[aA]]\n"
                           "[--file-filter=B | *.[bB]]\n");
}

// The title reaches the dialog as one argument, in UTF-8; an empty one none.
TEST_F(FileDialogsTest, OpenAndSaveShowTheirTitle) {
    const platform::FileFilter png{"PNG files", "*.png"};
    const std::string filter = "[--file-filter=PNG files | *.[pP][nN][gG]]\n";
    struct CASE {
        const char* title;
        bool save;
        std::string arguments;
    };
    const CASE cases[] = {
        {"Open project", false, "[--file-selection]\n[--title=Open project]\n" + filter},
        {"Caf\xE9 | \"x\"", false, "[--file-selection]\n[--title=Caf\xC3\xA9 | \"x\"]\n" + filter},
        {"", false, "[--file-selection]\n" + filter},
        {"Export preview", true,
         "[--file-selection]\n[--save]\n[--confirm-overwrite]\n[--title=Export preview]\n" +
             filter},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.title);
        Answer("", 1);
        if (c.save)
            platform::ChooseFileToSave(c.title, {png});
        else
            platform::ChooseFilesToOpen(c.title, {png}, /*multiple=*/false);
        EXPECT_EQ(Arguments(), c.arguments);
    }
}

TEST_F(FileDialogsTest, SeveralChosenFilesComeOneALineAsInternalPaths) {
    Answer("/x/a\n/x/b b\n/x/c\n");
    std::vector<std::string> paths = platform::ChooseFilesToOpen(nullptr, {}, /*multiple=*/true);
    // The separator is itself a line break, so its bracket closes on the next line.
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--multiple]\n[--separator=\n]\n");
    EXPECT_EQ(paths, (std::vector<std::string>{"\\x\\a", "\\x\\b b", "\\x\\c"}));
}

TEST_F(FileDialogsTest, NamesThatCannotBeHeldAreLeftOut) {
    // The unusable names stand before the good one, so this also shows that they do not end the
    // reading.
    Answer("/x/\xE6\x97\xA5.png\n(null)\n/x/caf\xC3\xA9.png\n");
    std::vector<std::string> paths = platform::ChooseFilesToOpen(nullptr, {}, /*multiple=*/true);
    EXPECT_EQ(paths, (std::vector<std::string>{"\\x\\caf\xE9.png"}));
}

TEST_F(FileDialogsTest, ACancelOrAFailureAnswersNothing) {
    // A path is printed although the status is 1: the status must decide, not the text.
    Answer("/x/a\n", 1);
    EXPECT_TRUE(platform::ChooseFilesToOpen(nullptr, {}, /*multiple=*/false).empty());
    EXPECT_EQ(platform::ChooseFileToSave(nullptr, {}), "");
    EXPECT_EQ(platform::ChooseFolder("", ""), "");

    Answer("/x/a\n");
    // The prepared answer is a good one, so an empty result can come just from the program that
    // cannot be started.
    platform::SetDialogProgram(Path("missing.sh").c_str());
    EXPECT_TRUE(platform::ChooseFilesToOpen(nullptr, {}, /*multiple=*/false).empty());
}

TEST_F(FileDialogsTest, WithoutADisplayNothingIsRun) {
    Answer("/x/a\n");
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    EXPECT_TRUE(platform::ChooseFilesToOpen(nullptr, {}, /*multiple=*/false).empty());
    EXPECT_FALSE(OsExists("args.txt"));
    // DISPLAY is still unset here: a Wayland display alone is enough.
    ScopedEnvironment wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(platform::ChooseFilesToOpen(nullptr, {}, /*multiple=*/false).size(), 1u);
}

TEST_F(FileDialogsTest, SaveAsksBeforeOverwriting) {
    Answer("/x/new.png\n");
    EXPECT_EQ(platform::ChooseFileToSave(nullptr, {{"PNG files", "*.png"}}), "\\x\\new.png");
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--save]\n[--confirm-overwrite]\n"
                           "[--file-filter=PNG files | *.[pP][nN][gG]]\n");
}

TEST_F(FileDialogsTest, FolderTakesTitleAndStartFolder) {
    MakeFolder("Start Here");
    Answer("/\n");
    EXPECT_EQ(platform::ChooseFolder("Pick \xE9", Path("start here").c_str()), "\\");
    // The start folder was given in lower case but arrives as spelled on disk, with a slash added
    // at its end.
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--directory]\n[--title=Pick \xC3\xA9]\n"
                           "[--filename=" +
                               Os("Start Here") + "/]\n");

    Answer("/x/y\n");
    // Null leaves out the title and the start folder, as the empty strings do in a cancelled call
    // above.
    EXPECT_EQ(platform::ChooseFolder(nullptr, nullptr), "\\x\\y");
    EXPECT_EQ(Arguments(), "[--file-selection]\n[--directory]\n");
}

} // namespace
