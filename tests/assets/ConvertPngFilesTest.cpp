/*
 * Runs the project's PNG repair on real files and checks which pictures it takes, what it rewrites
 * and what its cache remembers. WriteMargined makes pictures whose transparent corner is black,
 * and IsSolidified sees whether the repair gave that corner its neighbour's colour. Convert runs
 * one pass, after which FileLines gives the log of that pass and CacheEntries the stored paths and
 * digests. Many tests run several passes, because the cache left by one decides what the next has
 * to do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/PipelineFixture.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/text/SStringArray.h"
#include "project/ProjectPaths.h"

namespace {

// Pixels are 0xAABBGGRR, so this is opaque red, and masking off the top byte gives the same red
// with alpha 0.
constexpr uint32_t kRed = 0xFF0000FFu;

// The project's PNG repair, its files written through the file system.
class ConvertPngFixture : public PipelineFixture {
protected:
    // Keeps the folder paths that the tests build on and starts with no PNG in the project, so
    // that log lines and cache entries come only from files a test made itself.
    void SetUp() override {
        PipelineFixture::SetUp();
        imageFolder = GetProjectImageFolder(project).GetText();
        textFolder = project.GetProjectTextFolder().GetText();
        // The new project's own object.
        ASSERT_NE(project.FindAsset("O_HERO"), nullptr);
        // The new project's own pictures are left out.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 platform::ToOsPath(project.GetProjectFolder().GetText())))
            if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());
        objectFolder = project.GetAssetAnimFolder("O_HERO").GetText();
        iconFolder = project.GetAssetIconFolder("P_HERO").GetText();
    }
    // A 4 x 4 picture, transparent black but for one opaque red pixel at (1, 1).
    static void WriteMargined(const std::string& internalPath) {
        SImage image;
        ASSERT_TRUE(image.Create(4, 4, SImage::kKindAlpha));
        SetPixel(image, 1, 1, kRed);
        // The parent folders are made here because the tests write into subfolders, such as an
        // animation's, that may not exist yet.
        std::filesystem::create_directories(
            std::filesystem::path(platform::ToOsPath(internalPath.c_str())).parent_path());
        SavePicture(image, internalPath);
    }
    static std::string Bytes(const std::string& internalPath) {
        SMem file;
        // A file that cannot be read gives an empty string, the same as an empty file.
        if (!file.LoadFile(internalPath.c_str())) return std::string();
        return std::string(reinterpret_cast<const char*>(file.GetBuffer()), size_t(file.GetSize()));
    }
    // Whether the transparent corner took the red of its neighbour.
    static bool IsSolidified(const std::string& internalPath) {
        // Pixel (0, 0) touches the red one at (1, 1) by its corner. Repaired, it reads 0x000000FF:
        // red, but still with alpha 0. A file that is missing or cannot be decoded also gives
        // false.
        SImage image;
        SMem file;
        return file.LoadFile(internalPath.c_str()) && image.Load(&file, -1) &&
               PixelAt(image, 0, 0) == (kRed & 0xFFFFFFu);
    }
    // Without names the pass takes the whole project; with names, only the files of those assets.
    // The log is cleared first, so FileLines afterwards speaks of this pass alone.
    void Convert(const std::vector<std::string>& names = {}) {
        SStringArray list;
        for (const std::string& name : names)
            list.Add(name.c_str());
        host.lines.clear();
        pipeline.ConvertPngFiles(list);
    }
    std::string CacheText() const { return Bytes(pipeline.GetSolidifyCacheFile().GetText()); }
    // The cache's keys and digests, in its order.
    std::vector<std::pair<std::string, std::string>> CacheEntries() {
        SJsonObj document;
        EXPECT_TRUE(document.LoadFile(pipeline.GetSolidifyCacheFile().GetText()));
        std::vector<std::pair<std::string, std::string>> entries;
        // If "assets" is absent or not an array, the list is simply empty. The entries are not
        // sorted here, so comparisons with them also check the order in the file.
        SJsonArray* assets = document.GetArray("assets");
        for (int i = 0; assets && i < assets->GetCount(); i++) {
            SJsonObj* entry = assets->GetObjAt(i);
            entries.emplace_back(entry->GetString("path").GetText(),
                                 entry->GetString("md5").GetText());
        }
        return entries;
    }
    std::vector<std::string> CacheKeys() {
        std::vector<std::string> keys;
        for (const auto& entry : CacheEntries())
            keys.push_back(entry.first);
        return keys;
    }
    std::string Digest(const std::string& internalPath) {
        SMem file;
        file.LoadFile(internalPath.c_str());
        return GetMD5Mem(&file).GetText();
    }
    // The files' lines, sorted.
    std::vector<std::string> FileLines() const {
        // Sorted so that the tests do not depend on the order in which files are finished. Only
        // lines with the bullet prefix are about files; the rest of the log is skipped.
        std::vector<std::string> lines;
        for (const std::string& line : host.lines)
            if (line.rfind(" \x95 ", 0) == 0) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The key the cache normally uses: the path below the project folder, in lower case, with its
    // backslashes. Back.png in the picture folder becomes image\back.png. The character goes
    // through unsigned char because tolower is undefined for negative values.
    std::string Key(const std::string& internalPath) const {
        std::string key = internalPath.substr(project.GetProjectFolder().GetLength());
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return key;
    }

    std::string imageFolder, textFolder, objectFolder, iconFolder;
};

} // namespace

TEST_F(ConvertPngFixture, AWholePassTakesThePicturesFontsAndDigitFrames) {
    // The picture folder is taken with its subfolders and whatever the names. The text folder
    // gives only its font picture, and an object's folder only frames named by digits, which is
    // why sky.png is taken in one place and left in another.
    const std::string taken[] = {imageFolder + "Back.png", imageFolder + "sub\\sky.png",
                                 textFolder + "FONT1.png", objectFolder + "WALK\\000.png",
                                 objectFolder + "1.png"};
    const std::string left[] = {textFolder + "other.png", objectFolder + "WALK\\sky.png"};
    for (const std::string& path : taken)
        WriteMargined(path);
    for (const std::string& path : left)
        WriteMargined(path);
    Convert();
    std::vector<std::string> keys, lines;
    for (const std::string& path : taken) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(IsSolidified(path));
        keys.push_back(Key(path));
        lines.push_back(" \x95 " + Slashed(path.substr(project.GetProjectFolder().GetLength())) +
                        " modified");
    }
    for (const std::string& path : left) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(IsSolidified(path));
    }
    // The cache is written in key order, so the expected keys must be sorted before they are
    // compared.
    std::sort(keys.begin(), keys.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(CacheKeys(), keys);
    EXPECT_EQ(FileLines(), lines);
    for (const auto& [key, digest] : CacheEntries())
        EXPECT_EQ(digest.size(), 32u);
    std::string text = CacheText();
    // The cache file is text with Windows line ends and tab indents, and has no blank lines.
    EXPECT_NE(text.find("\r\n\t"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);

    // A second pass rewrites nothing.
    std::string before = Bytes(taken[0]);
    Convert();
    EXPECT_EQ(Bytes(taken[0]), before);
    // Unchanged files are still logged, one line each, but without the word "modified".
    EXPECT_EQ(FileLines().size(), std::size(taken));
    for (const std::string& line : FileLines())
        EXPECT_EQ(line.find(" modified"), std::string::npos) << line;
    EXPECT_EQ(CacheText(), text);
}

// Without the cache (a fresh copy of a project), a picture that solidifying leaves
// byte for byte as it is counts as unchanged: it is neither logged as modified nor
// written again, and the cache takes its digest.
TEST_F(ConvertPngFixture, APictureAlreadySolidIsNotWrittenAgain) {
    const std::string paths[] = {imageFolder + "Back.png", objectFolder + "WALK\\000.png"};
    for (const std::string& path : paths)
        WriteMargined(path);
    Convert();
    // The files are dated a day back, so that any write, even one of identical bytes, would show
    // in the time stamp.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& path : paths)
        std::filesystem::last_write_time(platform::ToOsPath(path.c_str()), longAgo);
    // Without the cache the pass cannot skip by digest. It has to solidify the pictures again and
    // notice that the result equals the file.
    std::filesystem::remove(platform::ToOsPath(pipeline.GetSolidifyCacheFile().GetText()));
    const std::string before = Bytes(paths[0]);
    Convert();
    EXPECT_EQ(FileLines().size(), std::size(paths));
    for (const std::string& line : FileLines())
        EXPECT_EQ(line.find(" modified"), std::string::npos) << line;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(std::filesystem::last_write_time(platform::ToOsPath(path.c_str())), longAgo);
        EXPECT_TRUE(IsSolidified(path));
    }
    EXPECT_EQ(Bytes(paths[0]), before);
    // The object's frame comes first because its key sorts before the picture folder's.
    EXPECT_EQ(CacheEntries(),
              (std::vector<std::pair<std::string, std::string>>{
                  {Key(paths[1]), Digest(paths[1])}, {Key(paths[0]), Digest(paths[0])}}));
}

TEST_F(ConvertPngFixture, ChangedFilesAreSolidifiedAgainAndDeletedOnesLeave) {
    std::string frame = objectFolder + "WALK\\000.png";
    std::string gone = objectFolder + "WALK\\001.png";
    WriteMargined(frame);
    WriteMargined(gone);
    Convert();
    // Writing the picture anew brings back the black corner, so its digest no longer matches the
    // one in the cache and the next pass must repair it. The deleted file has to lose both its log
    // line and its entry.
    WriteMargined(frame);
    std::filesystem::remove(platform::ToOsPath(gone.c_str()));
    Convert();
    EXPECT_EQ(FileLines(),
              std::vector<std::string>{
                  " \x95 " + Slashed(frame.substr(project.GetProjectFolder().GetLength())) +
                  " modified"});
    EXPECT_TRUE(IsSolidified(frame));
    EXPECT_EQ(CacheEntries(),
              (std::vector<std::pair<std::string, std::string>>{{Key(frame), Digest(frame)}}));
}

TEST_F(ConvertPngFixture, RenamesByCaseKeepTheirEntriesAndCasePairsKeyExactly) {
    WriteMargined(imageFolder + "Back.png");
    Convert();
    // The internal paths find a name whatever its case: the names are made below them.
    std::filesystem::path folder = platform::ToOsPath(imageFolder.c_str());
    // Only the case of the name changes. The key is in lower case, so the entry still matches and
    // the file is not repaired again.
    std::filesystem::rename(folder / "Back.png", folder / "back.png");
    Convert();
    ASSERT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(FileLines()[0].find(" modified"), std::string::npos);

    // Now two names differ only by case and would share one lower-case key. Both are then keyed by
    // their exact names, and BACK sorts before back because capitals come first. This needs a file
    // system that tells the two names apart.
    std::filesystem::copy_file(folder / "back.png", folder / "BACK.png");
    Convert();
    EXPECT_EQ(CacheKeys(), (std::vector<std::string>{"IMAGE\\BACK.png", "IMAGE\\back.png"}));
    // A further pass must find the exact keys again; if it looked for the lower-case one, it would
    // miss both entries.
    Convert();
    for (const std::string& line : FileLines())
        EXPECT_EQ(line.find(" modified"), std::string::npos) << line;
}

TEST_F(ConvertPngFixture, NamedAssetsAloneAreTaken) {
    WriteMargined(imageFolder + "Back.png");
    WriteMargined(objectFolder + "WALK\\000.png");
    WriteMargined(iconFolder + "0.png");
    // Only the object's frame may enter the cache. The background and the other asset's icon were
    // written to show that they are passed over.
    Convert({"O_HERO"});
    EXPECT_EQ(CacheKeys(), std::vector<std::string>{Key(objectFolder + "WALK\\000.png")});
    EXPECT_FALSE(IsSolidified(imageFolder + "Back.png"));
}

TEST_F(ConvertPngFixture, FilesThatCannotBeRepairedStayByteForByte) {
    std::string damaged = imageFolder + "damaged.png";
    std::string readOnly = imageFolder + "locked.png";
    std::string linked = imageFolder + "linked.png";
    // The link's target lies in the text folder under a name that is not a font's, so the pass can
    // reach it only through the link.
    std::string target = textFolder + "target.png";
    WriteMargined(readOnly);
    WriteMargined(target);
    std::string png = Bytes(readOnly);
    // The first half of a valid PNG: it starts like a picture but breaks off.
    MakeFile(ProjectRelative(damaged.substr(project.GetProjectFolder().GetLength())),
             png.substr(0, png.size() / 2));
    std::filesystem::create_symlink(platform::ToOsPath(target.c_str()),
                                    platform::ToOsPath(linked.c_str()));
    ASSERT_TRUE(platform::SetReadOnly(platform::ToOsPath(readOnly.c_str()).c_str(), true));
    std::string damagedBytes = Bytes(damaged);
    std::string targetBytes = Bytes(target);
    Convert();
    EXPECT_EQ(Bytes(readOnly), png);
    EXPECT_EQ(Bytes(damaged), damagedBytes);
    EXPECT_EQ(Bytes(target), targetBytes);
    for (const std::string& line : FileLines())
        EXPECT_EQ(line.find(" modified"), std::string::npos) << line;
    // Files that could not be repaired are entered too, with the digest of the bytes they still
    // have. For the link, that is the digest of the file it leads to.
    EXPECT_EQ(CacheEntries(), (std::vector<std::pair<std::string, std::string>>{
                                  {Key(damaged), Digest(damaged)},
                                  {Key(linked), Digest(target)},
                                  {Key(readOnly), Digest(readOnly)}}));
    platform::SetReadOnly(platform::ToOsPath(readOnly.c_str()).c_str(), false);
}

TEST_F(ConvertPngFixture, AJpegNamedPngBecomesAPng) {
    SImage image;
    MakePicture(image, 16, 16, 3);
    SMem jpeg;
    ASSERT_TRUE(image.SaveJpeg(&jpeg, nullptr));
    std::string path = imageFolder + "photo.png";
    std::filesystem::create_directories(platform::ToOsPath(imageFolder.c_str()));
    ASSERT_TRUE(jpeg.SaveFile(path.c_str()));
    Convert();
    // Bytes 1 to 3 of a PNG's signature spell its name. The picture is decoded by its content and
    // written back in the format its file name promises.
    EXPECT_EQ(Bytes(path).substr(1, 3), "PNG");
}

TEST_F(ConvertPngFixture, AnAbortedPassKeepsTheEntriesItDidNotReach) {
    std::string frame = objectFolder + "WALK\\000.png";
    std::string other = objectFolder + "WALK\\001.png";
    WriteMargined(frame);
    WriteMargined(other);
    Convert();
    std::vector<std::pair<std::string, std::string>> entries = CacheEntries();
    // One file is deleted and the other changed, so a full pass would drop one entry and renew the
    // other. The aborted pass must do neither: nothing is logged or written, and the old entries,
    // even the deleted file's, stay.
    std::filesystem::remove(platform::ToOsPath(other.c_str()));
    WriteMargined(frame);
    std::string before = Bytes(frame);
    host.aborted = true;
    Convert();
    EXPECT_TRUE(FileLines().empty());
    EXPECT_EQ(Bytes(frame), before);
    EXPECT_EQ(CacheEntries(), entries);
}

TEST_F(ConvertPngFixture, ADamagedCacheCountsAsEmpty) {
    WriteMargined(imageFolder + "Back.png");
    std::string cache = pipeline.GetSolidifyCacheFile().GetText();
    std::filesystem::create_directories(
        std::filesystem::path(platform::ToOsPath(cache.c_str())).parent_path());
    // In turn: text that breaks off, a document that is not an object, entries of the wrong types,
    // and an "assets" member that is not an array. Each must lead to a fresh cache with the one
    // real picture.
    const char* texts[] = {"{\"assets\": [{\"path\": 3", "[1, 2]",
                           "{\"assets\": [7, {\"path\": \"..\\\\x\", \"md5\": 1}]}",
                           "{\"assets\": 5, \"keep\": 1}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        MakeFile(ProjectRelative(cache.substr(project.GetProjectFolder().GetLength())), text);
        Convert();
        EXPECT_EQ(CacheKeys(), std::vector<std::string>{"image\\back.png"});
    }
    // Only the last text has this member. When the document itself can be read, just its "assets"
    // are replaced and the other members survive.
    EXPECT_NE(CacheText().find("\"keep\""), std::string::npos);
}

// The cache goes into the project's own TEMP\: a link in the place of the folder
// or of the cache file is replaced, and what it led to stays as it was.
TEST_F(ConvertPngFixture, TheCacheIsNeverWrittenThroughALink) {
    std::string temp = platform::ToOsPath(project.GetProjectTempFolder().GetText());
    temp.pop_back(); // the separator that ends a folder's path
    const std::string cache = temp + "/SOLIDIFY.jsn";
    WriteMargined(imageFolder + "Back.png");
    for (const bool linkedFolder : {true, false}) {
        SCOPED_TRACE(linkedFolder ? "linked folder" : "linked file");
        // On a symbolic link, remove_all deletes the link and not what it leads to, so each round
        // starts from a clean state whatever the pass before left here.
        std::filesystem::remove_all(temp);
        std::filesystem::remove_all(Os("outside"));
        MakeFolder("outside");
        MakeFile("outside/SOLIDIFY.jsn", "theirs");
        if (linkedFolder) {
            std::filesystem::create_directory_symlink(Os("outside"), temp);
        } else {
            std::filesystem::create_directories(temp);
            std::filesystem::create_symlink(Os("outside/SOLIDIFY.jsn"), cache);
        }
        Convert();
        // The listing shows that nothing was added beside the outside file, and the next check
        // that its text was not overwritten.
        EXPECT_EQ(OsNames("outside"), std::vector<std::string>{"SOLIDIFY.jsn"});
        EXPECT_EQ(ReadFile("outside/SOLIDIFY.jsn"), "theirs");
        // Both places must now hold a real folder and a real file, and the cache must be complete,
        // so the pass replaced the link instead of giving up on the cache.
        EXPECT_FALSE(std::filesystem::is_symlink(temp));
        EXPECT_FALSE(std::filesystem::is_symlink(cache));
        EXPECT_EQ(CacheKeys(), std::vector<std::string>{Key(imageFolder + "Back.png")});
    }
}
