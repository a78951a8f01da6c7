/*
 * Checks how a path text is classified as local, network, scheme or invalid, how it is resolved,
 * and how it is then cut into root, folders and file name. Most tests set one text and query the
 * parts, and the later ones change, compare or copy paths. A failed set empties the parts, so the
 * queries after it must give empty results. The separator flag affects how folder paths are
 * written out. One group works on real folders, because the verdict on some characters depends on
 * what exists on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ReservedCharacters.h"
#include "common/StringText.h"
#include "common/TempTree.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "platform/FileSystem.h"

namespace {

// Starts from a fresh array because GetFolderList appends, and copies the parts into standard
// strings so that a whole list can be compared at once.
std::vector<std::string> PartsOf(const SPath& path) {
    SStringArray parts;
    path.GetFolderList(parts);
    std::vector<std::string> texts;
    for (int i = 0; i < parts.GetCount(); i++)
        texts.push_back(parts.GetAt(i).GetText());
    return texts;
}

TEST(SPathLocal, FileParts) {
    SPath path("\\Games\\Demo\\Demo.varnok");
    EXPECT_EQ(path.GetKind(), SPath::kLocal);
    EXPECT_EQ(Text(path.GetFullPath()), "\\Games\\Demo\\Demo.varnok");
    EXPECT_EQ(Text(path.GetRoot()), "\\");
    EXPECT_EQ(Text(path.GetFolders()), "Games\\Demo\\");
    EXPECT_EQ(Text(path.GetFolderPath()), "\\Games\\Demo\\");
    EXPECT_EQ(Text(path.GetFileName()), "Demo.varnok");
    EXPECT_EQ(Text(path.GetTitle()), "Demo");
    EXPECT_EQ(Text(path.GetExtension()), "varnok");
    EXPECT_EQ(Text(path.GetFolderName()), "Demo");
    // Root and folders keep their separator, so the parts put end to end give the full path again.
    EXPECT_EQ(PartsOf(path), (std::vector<std::string>{"\\", "Games\\", "Demo\\", "Demo.varnok"}));
    // The count takes in root and file name, 1 + 2 + 1 = 4, while the depth covers just the two
    // folders between them.
    EXPECT_EQ(path.GetFolderCount(), 4);
    EXPECT_EQ(path.GetDepth(), 2);
    // Index 0 is the first folder after the root, and the name comes without its separator. An
    // index outside 0 to 1 gives an empty text here.
    EXPECT_EQ(Text(path.GetFolderAt(0)), "Games");
    EXPECT_EQ(Text(path.GetFolderAt(1)), "Demo");
    EXPECT_EQ(Text(path.GetFolderAt(2)), "");
    EXPECT_EQ(Text(path.GetFolderAt(-1)), "");
    EXPECT_EQ(Text(path.GetParentFolder()), "\\Games\\Demo\\");
    EXPECT_TRUE(path.IsFile());
    EXPECT_FALSE(path.IsFolder());
}

// JoinFoldersFrom counts the root as part 0 and runs to the file name, so 3 gives "Demo.varnok"
// and 4 is past the end. JoinFoldersAfter begins one part later and leaves the file name out, so 1
// gives "Demo\" and 2 has nothing left.
TEST(SPathLocal, JoinFolders) {
    SPath path("\\Games\\Demo\\Demo.varnok");
    EXPECT_EQ(Text(path.JoinFoldersFrom(0)), "\\Games\\Demo\\Demo.varnok");
    EXPECT_EQ(Text(path.JoinFoldersFrom(1)), "Games\\Demo\\Demo.varnok");
    EXPECT_EQ(Text(path.JoinFoldersFrom(3)), "Demo.varnok");
    EXPECT_EQ(Text(path.JoinFoldersFrom(4)), "");
    EXPECT_EQ(Text(path.JoinFoldersFrom(-1)), "");
    EXPECT_EQ(Text(path.JoinFoldersAfter(0)), "Games\\Demo\\");
    EXPECT_EQ(Text(path.JoinFoldersAfter(1)), "Demo\\");
    EXPECT_EQ(Text(path.JoinFoldersAfter(2)), "");
    EXPECT_EQ(Text(path.JoinFoldersAfter(-1)), "");
}

TEST(SPathLocal, FolderAndRoot) {
    SPath folder;
    // SetFolder marks the last name as a folder by adding the separator. Without it "Games" would
    // be read as a file name.
    EXPECT_EQ(folder.SetFolder("\\Games"), SPath::kLocal);
    EXPECT_EQ(Text(folder.GetFullPath()), "\\Games\\");
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_FALSE(folder.IsFile());
    EXPECT_EQ(Text(folder.GetFolders()), "Games\\");
    // For a folder the parent is one level up, whereas for a file it is the folder that holds it.
    EXPECT_EQ(Text(folder.GetParentFolder()), "\\");
    // The empty last part stands where a file name would be, so a folder one level deep still has
    // three parts.
    EXPECT_EQ(PartsOf(folder), (std::vector<std::string>{"\\", "Games\\", ""}));

    SPath root("\\");
    EXPECT_EQ(root.GetKind(), SPath::kLocal);
    EXPECT_EQ(Text(root.GetParentFolder()), "");
    EXPECT_FALSE(root.IsFile());
    // The bare root is neither a file nor a folder, so a caller can't take one answer as the
    // opposite of the other.
    EXPECT_FALSE(root.IsFolder());
    EXPECT_EQ(root.GetDepth(), 0);
    EXPECT_EQ(Text(root.GetFolderName()), "");
}

// With the flag off, the closing separator is missing from the full path, the folder path and the
// parent. The path still counts as a folder, and the part list still writes "Demo\" with its
// separator and ends with the empty file name.
TEST(SPathLocal, WithoutTrailingSeparator) {
    SPath path;
    path.SetKeepSeparator(false);
    path.SetFolder("\\Games\\Demo\\");
    EXPECT_EQ(Text(path.GetFullPath()), "\\Games\\Demo");
    EXPECT_EQ(Text(path.GetFolders()), "Games\\Demo");
    EXPECT_EQ(Text(path.GetFolderPath()), "\\Games\\Demo");
    // The separator stays on this name, unlike in the same query with the flag on, which gives
    // plain "Games".
    EXPECT_EQ(Text(path.GetFolderAt(0)), "Games\\");
    EXPECT_EQ(Text(path.GetFolderName()), "Demo");
    EXPECT_EQ(Text(path.GetParentFolder()), "\\Games");
    EXPECT_EQ(PartsOf(path), (std::vector<std::string>{"\\", "Games\\", "Demo\\", ""}));
    EXPECT_TRUE(path.IsFolder());

    SPath file;
    file.SetKeepSeparator(false);
    file.Set("\\Games\\a.txt");
    EXPECT_EQ(Text(file.GetFullPath()), "\\Games\\a.txt");
    EXPECT_EQ(Text(file.GetParentFolder()), "\\Games");
}

// Forward slashes turn into backslashes, doubled ones shrink to one, and dots are worked out from
// the text. A ".." at the root stays there, so "\..\a.txt" becomes "\a.txt". A closing separator
// survives if it was given: "\Games\x\.." ends as "\Games", but "\Games\x\..\" as "\Games\". Two
// leading forward slashes don't make a network path.
TEST(SPathLocal, ResolvesSeparatorsAndDots) {
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"/Games/a.txt", "\\Games\\a.txt"},
        {"\\Games\\.\\x\\..\\a.txt", "\\Games\\a.txt"},
        {"\\Games\\\\a.txt", "\\Games\\a.txt"},
        {"\\..\\a.txt", "\\a.txt"},
        {"\\Games\\x\\..", "\\Games"},
        {"\\Games\\x\\..\\", "\\Games\\"},
        {"//server/share/f.txt", "\\server\\share\\f.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SPath path(c.text);
        EXPECT_EQ(path.GetKind(), SPath::kLocal);
        EXPECT_EQ(Text(path.GetFullPath()), c.path);
    }
}

TEST(SPathLocal, RelativeTextsAreTakenFromTheCurrentFolder) {
    std::string current = platform::GetCurrentFolder();
    // The search below starts at size() - 2, which would wrap around for a shorter text, and a
    // bare root has no parent to expect.
    ASSERT_GE(current.size(), 2u);
    // The current folder ends with a separator, so the search starts just before it. For
    // "\home\me\" with 9 characters it starts at 7, finds the separator at 5 and keeps 6
    // characters, "\home\".
    std::string parent = current.substr(0, current.rfind('\\', current.size() - 2) + 1);
    const struct {
        const char* text;
        std::string path;
    } cases[] = {
        {".", current},
        {"..", parent},
        {"x\\y.txt", current + "x\\y.txt"},
        {".\\x\\..\\y\\", current + "y\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SPath path(c.text);
        EXPECT_EQ(path.GetKind(), SPath::kLocal);
        EXPECT_EQ(Text(path.GetFullPath()), c.path);
        // The given text stays as it was passed in, even though the full path has been resolved.
        EXPECT_EQ(Text(path.GetGivenText()), c.text);
    }
    EXPECT_TRUE(SPath(".").IsFolder());
}

TEST(SPathLocal, TooLongPathFails) {
    // One separator and 1022 letters make 1023 characters, the longest text accepted here. One
    // more letter gives 1024 and is refused.
    std::string fits = "\\" + std::string(1022, 'a');
    EXPECT_EQ(SPath(fits.c_str()).GetKind(), SPath::kLocal);
    std::string tooLong = fits + "a";
    // The path starts out valid so that the empty result below shows the old value was dropped.
    SPath path("\\old.txt");
    EXPECT_EQ(path.Set(tooLong.c_str()), SPath::kInvalid);
    EXPECT_EQ(Text(path.GetFullPath()), "");
}

// Wildcards, quotes, angle brackets and control characters up to 0x1F make a path invalid, and a
// scheme path is held to the same rule for "?". The bar, the colon and the bytes 0x7F and 0xE9
// pass. SetFolder must reach the same verdict as Set.
TEST(SPathSet, RefusedCharacters) {
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"\\a?.txt", SPath::kInvalid},        {"\\a*.txt", SPath::kInvalid},
        {"\\a\".txt", SPath::kInvalid},       {"\\a<.txt", SPath::kInvalid},
        {"\\a>.txt", SPath::kInvalid},        {"\\a\t.txt", SPath::kInvalid},
        {"\\a\x1F.txt", SPath::kInvalid},     {"\\a|.txt", SPath::kLocal},
        {"\\a:b\xE9\x7F.txt", SPath::kLocal}, {"scheme://h/a?b", SPath::kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SPath path;
        EXPECT_EQ(path.Set(c.text), c.kind);
        EXPECT_EQ(path.SetFolder(c.text), c.kind);
        EXPECT_EQ(path.GetKind(), c.kind);
    }
}

// The characters no Windows name holds pass in the names of folders that exist, as
// a person named them, and nowhere else: not in a name still to be made, nor in a
// file's name.
class SPathTree : public TempTree {};

TEST_F(SPathTree, ReservedCharactersPassInTheNamesOfExistingFolders) {
    for (const RESERVED_CHARACTER& reserved : kReservedCharacters) {
        SCOPED_TRACE(reserved.name);
        const char c = reserved.character;
        const std::string odd = FolderNamedWith(c);
        MakeFolder(odd + "/Demo");
        // This file exists with the reserved character in its name, yet its path is refused below,
        // since the exception covers folders alone.
        MakeFile(odd + "/Demo/x" + c + ".txt", "x");
        // A refused value of 0 means that the text is accepted. The fourth case passes although
        // "new" doesn't exist, because the name itself holds nothing reserved. In the fifth, "New"
        // plus the character is still to be made, so it is refused inside the same existing
        // folder.
        const struct {
            std::string text;
            char refused;
        } cases[] = {
            {Path(odd + "\\Demo\\Demo.varnok"), 0},
            {Path(odd + "/Demo/"), 0},
            {Path(odd), 0},
            {Path(odd + "\\Demo\\..\\Demo\\new\\a.txt"), 0},
            {Path(odd + "\\New" + c + "\\a.txt"), c},
            {Path(odd + "\\Demo\\x" + c + ".txt"), c},
            {Path(odd + "\\Demo\\*.png"), '*'},
            {Path("Missing" + std::string(1, c) + "\\a.txt"), c},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.text);
            // The place of the refused character: the last one, in a name not there.
            const int expected = k.refused ? int(k.text.rfind(k.refused)) : -1;
            // The first occurrence may sit in the existing folder's name, where it is allowed, so
            // the expected index is searched from the end. Without a refused character the answer
            // is -1.
            EXPECT_EQ(SPath::FindRefusedCharacter(k.text.c_str()), expected);
            SPath path;
            EXPECT_EQ(path.Set(k.text.c_str()), k.refused ? SPath::kInvalid : SPath::kLocal);
        }
        SPath file((Path(odd + "\\Demo\\a.txt")).c_str());
        EXPECT_EQ(Text(file.GetFolderName()), "Demo");
        // The reserved character in the folder part must not block a new file name, while the same
        // character in the new name itself must.
        EXPECT_TRUE(file.SetFileName("b.txt"));
        EXPECT_EQ(Text(file.GetFullPath()), Path(odd + "\\Demo\\b.txt"));
        EXPECT_FALSE(file.SetFileName((std::string("b") + c + ".txt").c_str()));
    }
    // A control character is refused in any name.
    MakeFolder("tab\tname");
    // The tab comes right after "tab", so its index equals the length of the path up to there.
    EXPECT_EQ(SPath::FindRefusedCharacter(Path("tab\tname\\a.txt").c_str()),
              int(Path("tab").size()));
}

TEST(SPathSet, FailureLeavesNothingToQuery) {
    SPath path("\\Games\\a.txt");
    EXPECT_EQ(path.Set("\\Games\\b?.txt"), SPath::kInvalid);
    // The given text still holds the last accepted input, although the parts were emptied. It
    // therefore can't tell whether the latest Set succeeded; the kind does.
    EXPECT_EQ(Text(path.GetGivenText()), "\\Games\\a.txt");
    EXPECT_EQ(Text(path.GetFullPath()), "");
    EXPECT_EQ(Text(path.GetRoot()), "");
    EXPECT_EQ(Text(path.GetFileName()), "");
    EXPECT_EQ(Text(path.GetParentFolder()), "");
    EXPECT_EQ(path.GetFolderCount(), 0);
    EXPECT_EQ(path.GetDepth(), 0);
    EXPECT_FALSE(path.IsFile());
    // The setters have no folder to build on after a failure, so they refuse names that would
    // otherwise be valid.
    EXPECT_FALSE(path.SetFileName("b.txt"));
    EXPECT_FALSE(path.SetExtension("png"));
    SStringArray parts;
    parts.Add("kept");
    // An invalid path adds nothing, and what the list already held stays.
    EXPECT_EQ(path.GetFolderList(parts), 0);
    EXPECT_EQ(parts.GetCount(), 1);

    // Null and empty input clear the given text too, unlike a refused character. The cast is
    // needed because the elements of a braced list in a range loop must have one type.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        SPath other("\\Games\\a.txt");
        EXPECT_EQ(other.Set(empty), SPath::kInvalid);
        EXPECT_EQ(Text(other.GetGivenText()), "");
    }
}

// Both kinds of slash are accepted after the scheme and written as forward slashes. The root takes
// in the host, so the folders begin after it.
TEST(SPathScheme, Parts) {
    for (const char* text : {"scheme://host/a/b.png", "scheme://host\\a\\b.png"}) {
        SCOPED_TRACE(text);
        SPath path(text);
        EXPECT_EQ(path.GetKind(), SPath::kScheme);
        EXPECT_EQ(Text(path.GetFullPath()), "scheme://host/a/b.png");
        EXPECT_EQ(Text(path.GetRoot()), "scheme://host/");
        EXPECT_EQ(Text(path.GetFolders()), "a/");
        EXPECT_EQ(Text(path.GetFileName()), "b.png");
        // Joined parts use backslashes even for a scheme path, so this text is not a piece of the
        // full path.
        EXPECT_EQ(Text(path.JoinFoldersFrom(1)), "a\\b.png");
        EXPECT_EQ(Text(path.GetParentFolder()), "scheme://host/a/");
    }
}

TEST(SPathScheme, HostAlone) {
    SPath path("scheme://host");
    EXPECT_EQ(path.GetKind(), SPath::kScheme);
    EXPECT_EQ(Text(path.GetRoot()), "scheme://host/");
    EXPECT_EQ(Text(path.GetFolders()), "");
    // With nothing after the host, the same word serves as root and as file name, and the path
    // counts as a file. The root gains a slash that the input didn't have.
    EXPECT_EQ(Text(path.GetFileName()), "host");
    EXPECT_TRUE(path.IsFile());

    SPath folder;
    EXPECT_EQ(folder.SetFolder("scheme://host/a"), SPath::kScheme);
    EXPECT_EQ(Text(folder.GetFullPath()), "scheme://host/a/");
}

TEST(SPathScheme, Recognition) {
    EXPECT_TRUE(SPath::IsUrl("a://b"));
    EXPECT_FALSE(SPath::IsUrl("://x"));
    EXPECT_FALSE(SPath::IsUrl("a:/b"));
    EXPECT_FALSE(SPath::IsUrl(nullptr));
    EXPECT_EQ(SPath("a:b://c").GetKind(), SPath::kInvalid);
    EXPECT_EQ(SPath("://x").GetKind(), SPath::kLocal);
    EXPECT_TRUE(SPath::IsNetworkPath("\\\\s"));
    EXPECT_FALSE(SPath::IsNetworkPath("//s"));
    EXPECT_FALSE(SPath::IsNetworkPath("\\"));
}

TEST(SPathNetwork, Parts) {
    SPath path("\\\\server\\share/f.txt");
    EXPECT_EQ(path.GetKind(), SPath::kNetwork);
    EXPECT_EQ(Text(path.GetFullPath()), "\\\\server\\share\\f.txt");
    EXPECT_EQ(Text(path.GetRoot()), "\\\\server\\");
    // The share counts as the first folder, not as part of the root.
    EXPECT_EQ(Text(path.GetFolders()), "share\\");
    EXPECT_EQ(Text(path.GetFileName()), "f.txt");
    EXPECT_EQ(PartsOf(path), (std::vector<std::string>{"\\\\server\\", "share\\", "f.txt"}));

    SPath server("\\\\server");
    EXPECT_EQ(Text(server.GetRoot()), "\\\\server\\");
    EXPECT_EQ(Text(server.GetFileName()), "server");

    // Network paths are not normalised, so an empty folder stays a part.
    SPath doubled("\\\\server\\\\f.txt");
    EXPECT_EQ(PartsOf(doubled), (std::vector<std::string>{"\\\\server\\", "\\", "f.txt"}));
    // The empty folder keeps its index: the part is a lone separator, and its name without the
    // separator is empty.
    EXPECT_EQ(Text(doubled.GetFolderAt(0)), "");
}

// The last dot divides the name, so "a.tar.GZ" gives "a.tar" and "gz", and ".hidden" has an empty
// title. The extension comes back in small letters, including the byte 0xC9, which becomes 0xE9;
// the title is not changed.
TEST(SPathNames, TitleAndExtension) {
    const struct {
        const char* name;
        const char* title;
        const char* extension;
    } cases[] = {
        {"a.tar.GZ", "a.tar", "gz"},       {".hidden", "", "hidden"}, {"README", "README", ""},
        {"x.\xC9T\xC9", "x", "\xE9t\xE9"}, {"dot.", "dot", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPath path(("\\f\\" + std::string(c.name)).c_str());
        EXPECT_EQ(Text(path.GetTitle()), c.title);
        EXPECT_EQ(Text(path.GetExtension()), c.extension);
    }
}

// The leading dot is optional. An empty extension or a lone dot removes the old one together with
// its dot. Null and a text with a slash are refused, and the path then stays as it was.
TEST(SPathCompose, SetExtension) {
    const struct {
        const char* extension;
        bool done;
        const char* path;
    } cases[] = {
        {".png", true, "\\a\\b.png"}, {"png", true, "\\a\\b.png"},  {"", true, "\\a\\b"},
        {".", true, "\\a\\b"},        {"p/g", false, "\\a\\b.jpg"}, {nullptr, false, "\\a\\b.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension ? c.extension : "null");
        SPath path("\\a\\b.jpg");
        EXPECT_EQ(path.SetExtension(c.extension), c.done);
        EXPECT_EQ(Text(path.GetFullPath()), c.path);
    }
    SPath twoDots("\\a\\b.tar.gz");
    // Just the text after the last dot is replaced, so "tar" stays.
    EXPECT_TRUE(twoDots.SetExtension("zip"));
    EXPECT_EQ(Text(twoDots.GetFullPath()), "\\a\\b.tar.zip");
}

// A file name is judged more strictly than a path: a colon passes in Set but is refused here, as
// is a separator, which would move the file to another folder. After a refusal the old name stays.
TEST(SPathCompose, SetFileName) {
    const struct {
        const char* name;
        bool done;
        const char* path;
    } cases[] = {
        {"gui.h", true, "\\a\\gui.h"},
        {"a:b", false, "\\a\\b.jpg"},
        {"x\\y", false, "\\a\\b.jpg"},
        {"x?", false, "\\a\\b.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPath path("\\a\\b.jpg");
        EXPECT_EQ(path.SetFileName(c.name), c.done);
        EXPECT_EQ(Text(path.GetFullPath()), c.path);
    }
}

// The stored folder text has no closing separator, so one must go in before the name, or the
// result would be "\a\bc.txt". The flag must still be off afterwards.
TEST(SPathCompose, SetFileNameOnAFolderPathWithoutSeparator) {
    SPath path;
    path.SetKeepSeparator(false);
    path.SetFolder("\\a\\b");
    EXPECT_TRUE(path.SetFileName("c.txt"));
    EXPECT_FALSE(path.GetKeepSeparator());
    EXPECT_EQ(Text(path.GetFullPath()), "\\a\\b\\c.txt");
}

// The base is read as a folder with or without its closing separator. The third case shows that
// its names need not match: "\p" has one folder, so one folder, "\q", is dropped and "r\x.png"
// remains. An invalid base gives an empty text.
TEST(SPathCompose, RelativePath) {
    const struct {
        const char* path;
        const char* base;
        const char* relative;
    } cases[] = {
        {"\\p\\ASSET\\x.png", "\\p", "ASSET\\x.png"},
        {"\\p\\ASSET\\x.png", "\\p\\ASSET\\", "x.png"},
        {"\\q\\r\\x.png", "\\p", "r\\x.png"},
        {"\\p\\ASSET\\ROLE\\", "\\p", "ASSET\\ROLE\\"},
        {"\\p\\x.png", "\\p\\a?", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " against " << c.base);
        EXPECT_EQ(Text(SPath(c.path).GetRelativePath(c.base)), c.relative);
    }
}

// The parent obeys the separator flag, except at the root, which is "\" either way because its
// separator is its whole text.
TEST(SPathCompose, ParentFolders) {
    const struct {
        const char* folder;
        bool keepSeparator;
        const char* parent;
    } cases[] = {
        {"\\a\\b\\c\\", true, "\\a\\b\\"},
        {"\\a\\b\\c\\", false, "\\a\\b"},
        {"\\a\\", true, "\\"},
        {"\\a\\", false, "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folder << " keep " << c.keepSeparator);
        SPath path;
        path.SetKeepSeparator(c.keepSeparator);
        path.SetFolder(c.folder);
        EXPECT_EQ(Text(path.GetParentFolder()), c.parent);
    }
}

TEST(SPathCopy, TakesThePathButNotTheGivenTextOrFlag) {
    SPath source;
    source.SetKeepSeparator(false);
    source.SetFolder("\\a\\b");
    SPath copy;
    copy = source;
    EXPECT_TRUE(copy.GetKeepSeparator());
    EXPECT_EQ(copy.GetKind(), SPath::kLocal);
    EXPECT_EQ(Text(copy.GetGivenText()), "");
    // The source would write "\a\b". The copy has its own flag, still on, so it writes the same
    // folder with a separator.
    EXPECT_EQ(Text(copy.GetFullPath()), "\\a\\b\\");
    EXPECT_TRUE(copy.IsFolder());

    SPath invalid("\\x?");
    // Assigning an invalid path replaces the valid one, and a copy built from that result has no
    // full path either.
    copy = invalid;
    EXPECT_EQ(copy.GetKind(), SPath::kInvalid);
    EXPECT_EQ(Text(SPath(copy).GetFullPath()), "");
}

TEST(SPathList, GetFolderListAppends) {
    SStringArray parts;
    parts.Add("x");
    // The answer is the number of parts added, 3, not the new size of the list, 4.
    EXPECT_EQ(SPath("\\a\\b.txt").GetFolderList(parts), 3);
    EXPECT_EQ(parts.GetCount(), 4);
    EXPECT_STREQ(parts.GetAt(0).GetText(), "x");
    EXPECT_STREQ(parts.GetAt(1).GetText(), "\\");
}

// One match anywhere in the list is enough, and the case of the extension doesn't matter. A bare
// "varnok" has no dot and so no extension, and "\x?.varnok" fails because the path is invalid.
TEST(SPathList, HasProjectFile) {
    SStringArray project;
    project.Add("notes.txt");
    project.Add("\\Games\\Demo\\Demo.VARNOK");
    EXPECT_TRUE(HasProjectFile(project));

    SStringArray others;
    others.Add("notes.txt");
    others.Add("varnok");
    others.Add("\\x?.varnok");
    EXPECT_FALSE(HasProjectFile(others));
    EXPECT_FALSE(HasProjectFile(SStringArray()));
}

} // namespace
