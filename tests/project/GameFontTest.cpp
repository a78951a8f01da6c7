/*
 * Checks LoadGameFont, which takes the project folder and a font name and appends the font's
 * streams to a list: the description first, then the pages. The fixture opens a project in the
 * folder Demo, the tests write packages as TEXT/FONT.zip below it, and FontFiles receives what is
 * loaded so that names and contents can be compared. Built-in names load without a project, while
 * "User" and file names need an open one. Where loading must fail, a stream put into the list
 * beforehand shows that the list is left as it was.
 */
#include "project/GameFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "common/ZipBuilder.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

using Names = std::vector<std::string>;

// The appended streams, freed with the test.
class FontFiles {
public:
    // The array holds raw pointers, so this also frees the streams a test adds itself with new
    // SMem, even when an ASSERT leaves the test early.
    ~FontFiles() { files.DeleteItems(); }
    Names GetNames() const {
        Names names;
        for (int i = 0; i < files.GetCount(); i++)
            names.emplace_back(files[i]->GetName().GetText());
        return names;
    }
    // Copies by size rather than up to a zero byte, because PNG pages contain zeros. The index is
    // not checked, so a test has to assert that loading succeeded before it asks for a stream.
    std::string GetText(int index) const {
        const SMem* file = files[index];
        return std::string(reinterpret_cast<const char*>(file->GetBuffer()),
                           size_t(file->GetSize()));
    }

    SArray<SMem*> files;
};

class GameFont : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        ASSERT_TRUE(OpenFixture("Minimal.varnok"));
        // Paths given to the fixture start one level above the project: "Demo/TEXT/FONT.zip" is a
        // project file, while "x.zip" lies outside the project.
        MakeFolder("Demo/TEXT");
    }
    void MakeZip(const std::string& relative, const std::vector<RawZipEntry>& entries) {
        std::vector<uint8_t> zip = BuildZip(entries);
        MakeFile(relative, std::string(zip.begin(), zip.end()));
    }
    // The content names its entry, for example "data of 1.png", so a test can tell that a stream
    // was moved together with its own bytes and not merely renamed.
    static std::vector<RawZipEntry> Package(const Names& names) {
        std::vector<RawZipEntry> entries;
        for (const std::string& name : names)
            entries.push_back(RawZipEntry(name, "data of " + name).Deflated());
        return entries;
    }
};

TEST_F(GameFont, BuiltInFontsHaveTheirDescriptionFirst) {
    for (const char* name :
         {"Adventure", "Cartoon", "", "Comic", "Courier", "Pixel", "Roman", "Standard"}) {
        SCOPED_TRACE(name);
        FontFiles font;
        ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), name, font.files));
        SJsonObj description;
        // The std::string supplies the terminating zero that Parse needs and that the stream's
        // bytes need not have.
        ASSERT_TRUE(description.Parse(font.GetText(0).c_str(), nullptr));
        SJsonObj* general = description.GetObj("general");
        EXPECT_EQ(general->GetInt("version"), 1);
        EXPECT_EQ(general->GetInt("texSize"), 512);
        // The description states how many pages follow. With a texCount of 2 the expected streams
        // are desc.jsn, 0.png and 1.png.
        const int pageCount = general->GetInt("texCount");
        ASSERT_GE(pageCount, 1);
        Names names{"desc.jsn"};
        for (int k = 0; k < pageCount; k++)
            names.push_back(std::to_string(k) + ".png");
        EXPECT_EQ(font.GetNames(), names);
        // Stream 0 is the description, so page k - 1 is stream k. The eight bytes compared are the
        // PNG signature.
        for (int k = 1; k <= pageCount; k++)
            EXPECT_EQ(font.GetText(k).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    }
    // A null name stands for Cartoon; equal first pages show that both calls load the same font.
    FontFiles cartoon, unnamed;
    ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), "Cartoon", cartoon.files));
    ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), nullptr, unnamed.files));
    EXPECT_EQ(cartoon.GetText(1), unnamed.GetText(1));
}

TEST_F(GameFont, UserFontAndPackagesInsideTheProject) {
    FontFiles none;
    // The failure comes before the package exists and the same name has to succeed right after it
    // is written, so a failed lookup must not be remembered.
    EXPECT_FALSE(LoadGameFont(project.GetProjectFolder(), "User", none.files)) << "no FONT.zip yet";
    MakeZip("Demo/TEXT/FONT.zip", Package({"1.png", "desc.jsn", "0.png"}));
    // Five ways to the same file: the reserved name, a relative path, the path in another case, a
    // detour through ".." that ends inside the project again, and the absolute path.
    for (const std::string& name :
         Names{"User", "TEXT\\FONT.zip", "text/font.ZIP", "TEXT\\..\\TEXT\\FONT.zip",
               Path("Demo\\TEXT\\FONT.zip")}) {
        SCOPED_TRACE(name);
        FontFiles font;
        ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), name.c_str(), font.files));
        // The package stores 1.png, desc.jsn, 0.png in that order, so the loader has to sort.
        // Index 2 must then hold the bytes of the entry that was stored first.
        EXPECT_EQ(font.GetNames(), (Names{"desc.jsn", "0.png", "1.png"}));
        EXPECT_EQ(font.GetText(2), "data of 1.png");
    }
}

// A shared project names any file it likes: only its own files are read.
TEST_F(GameFont, NamesLeadingOutOfTheProjectAreRefused) {
    // Both packages are well formed, so a refusal below can only come from the name or the place
    // it leads to, not from the contents.
    MakeZip("x.zip", Package({"desc.jsn", "0.png"}));
    MakeZip("Demo/TEXT/FONT.zip", Package({"desc.jsn", "0.png"}));
    MakeFolder("Demo/TEXT/fonts");
    // The link's own path is inside the project and only its target is outside. Comparing the text
    // of the path would accept it; the link has to be resolved first.
    std::filesystem::create_symlink(Os("x.zip"), Os("Demo/TEXT/link.zip"));
    // Built-in names are matched with their exact case: "Courier" loads above, but "courier" and
    // "COURIER" do not.
    for (const std::string& name :
         Names{"courier", "COURIER", "Courier.zip", Path("x.zip"), "..\\x.zip", "..\\..\\x.zip",
               "TEXT\\link.zip", "TEXT\\fonts", "TEXT\\", "C:\\x.zip", "TEXT\\FONT.zip\\"}) {
        SCOPED_TRACE(name);
        FontFiles font;
        font.files.Add(new SMem);
        EXPECT_FALSE(LoadGameFont(project.GetProjectFolder(), name.c_str(), font.files));
        EXPECT_EQ(font.files.GetCount(), 1) << "nothing appended";
    }
    // TEXT/FONT.zip is still on disk, but after closing there is no project folder for a name to
    // be resolved against.
    project.CloseProject();
    for (const char* name : {"User", "TEXT\\FONT.zip", "x.zip"}) {
        SCOPED_TRACE(name);
        FontFiles font;
        EXPECT_FALSE(LoadGameFont(project.GetProjectFolder(), name, font.files)) << "no project";
    }
    FontFiles builtIn;
    EXPECT_TRUE(LoadGameFont(project.GetProjectFolder(), "Pixel", builtIn.files))
        << "built-in fonts need no project";
}

TEST_F(GameFont, PagesComeInTheOrderOfTheirNumbers) {
    // Numbered pages sort by value, so 2.png comes before 10.png, which plain text order would
    // reverse, and 02.png follows 1.png. Other entries come after the pages in byte order, where
    // the capital of "Readme" precedes "notes.txt"; "sub/3.png" is one of these, not page 3. A
    // package without a description or without pages still loads.
    struct CASE {
        Names stored;
        Names loaded;
    } cases[] = {
        {{"10.png", "2.png", "desc.jsn", "11.png", "0.png", "1.png", "3.png", "4.png", "5.png",
          "6.png", "7.png", "8.png", "9.png"},
         {"desc.jsn", "0.png", "1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png",
          "8.png", "9.png", "10.png", "11.png"}},
        {{"notes.txt", "1.png", "Readme", "desc.jsn", "0.png", "02.png", "sub/3.png"},
         {"desc.jsn", "0.png", "1.png", "02.png", "Readme", "notes.txt", "sub/3.png"}},
        {{"0.png"}, {"0.png"}},
        {{"desc.jsn"}, {"desc.jsn"}},
        {{"b.png", "a.png"}, {"a.png", "b.png"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored.front());
        MakeZip("Demo/TEXT/FONT.zip", Package(c.stored));
        FontFiles font;
        // A stream already in the list must stay in front, so sorting may only touch the streams
        // appended by this call.
        font.files.Add(new SMem);
        font.files[0]->SetName("kept");
        ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), "User", font.files));
        Names expected = c.loaded;
        expected.insert(expected.begin(), "kept");
        EXPECT_EQ(font.GetNames(), expected);
    }
}

TEST_F(GameFont, TwoEntriesOfOneNameKeepTheFirst) {
    MakeZip("Demo/TEXT/FONT.zip", {RawZipEntry("0.png", "first"), RawZipEntry("desc.jsn", "{}"),
                                   RawZipEntry("0.png", "second").Deflated()});
    FontFiles font;
    ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), "User", font.files));
    // A repeated name yields one stream. Index 1 is 0.png because the description moves to the
    // front although it was stored second.
    EXPECT_EQ(font.GetNames(), (Names{"desc.jsn", "0.png"}));
    EXPECT_EQ(font.GetText(1), "first");
}

TEST_F(GameFont, DamagedOrHugePackagesAppendNothing) {
    // 33 MiB, or 34603008 bytes. Two such pages make 66 MiB and pass the limit of 64 MiB, one
    // stays below it. Zeros deflate to very little, so it is the unpacked size that must be
    // counted, not the size of the zip.
    const std::string zeros(uint32_t(33) << 20, '\0');
    struct CASE {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a zip", "desc.jsn and some pages"},
        {"empty file", ""},
        {"damaged entry",
         [] {
             // The description is intact and only the page has a wrong checksum, yet the
             // description must not be appended either: a package loads as a whole or not at all.
             std::vector<uint8_t> zip =
                 BuildZip({RawZipEntry("desc.jsn", "{}"), RawZipEntry("0.png", "page").CrcXor(1)});
             return std::string(zip.begin(), zip.end());
         }()},
        {"cut short",
         [] {
             // A zip keeps its directory at the end, so the first half still begins like an
             // archive but has lost the list of its entries.
             std::vector<uint8_t> zip = BuildZip(Package({"desc.jsn", "0.png"}));
             return std::string(zip.begin(), zip.begin() + long(zip.size() / 2));
         }()},
        {"more than 64 MiB in all",
         [&] {
             std::vector<uint8_t> zip =
                 BuildZip({RawZipEntry("desc.jsn", "{}"), RawZipEntry("0.png", zeros).Deflated(),
                           RawZipEntry("1.png", zeros).Deflated()});
             return std::string(zip.begin(), zip.end());
         }()},
        {"a size past the data",
         [] {
             // Three bytes of content are declared as 4294967295, a size that would also turn
             // negative in an int.
             std::vector<uint8_t> zip =
                 BuildZip({RawZipEntry("0.png", "abc").Deflated().UncompressedSize(0xFFFFFFFF)});
             return std::string(zip.begin(), zip.end());
         }()},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Demo/TEXT/FONT.zip", c.bytes);
        FontFiles font;
        font.files.Add(new SMem);
        EXPECT_FALSE(LoadGameFont(project.GetProjectFolder(), "User", font.files));
        EXPECT_EQ(font.files.GetCount(), 1);
    }
    // One page of the same size stays below the limit.
    MakeZip("Demo/TEXT/FONT.zip",
            {RawZipEntry("desc.jsn", "{}"), RawZipEntry("0.png", zeros).Deflated()});
    FontFiles font;
    ASSERT_TRUE(LoadGameFont(project.GetProjectFolder(), "User", font.files));
    EXPECT_EQ(font.files[1]->GetSize(), int(zeros.size()));
}

} // namespace
