#include <gtest/gtest.h>

#include <string>

#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "library/LIBRARY.h"
#include "library/LibraryFile.h"
#include "tests/library/LibraryFixture.h"

namespace {

uint32_t U32At(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

uint16_t U16At(const std::string& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

std::string TextOf(const SMem& mem) {
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

std::string U32Bytes(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; i++)
        bytes[size_t(i)] = char(value >> (8 * i));
    return bytes;
}

// A table entry as the writer lays it out.
std::string Entry(const std::string& path, uint32_t size, uint32_t offset) {
    return path + '\0' + U32Bytes(size) + U32Bytes(offset);
}

} // namespace

// A scene with a role, a background, one far layer, two stills and a thumbnail.
class ScenePackage : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        SJsonObj* asset = AddAsset("S_GARDEN");
        ASSERT_NE(asset, nullptr);
        SJsonObj* scene = asset->GetObj("scene");
        scene->Clear();
        scene->SetString("role", "R_HOME");
        scene->SetInt("width", 640);
        asset->GetArray("stills")->Clear();
        asset->GetArray("stills")->AddObj(-1)->SetString("name", "A");
        const std::string folder = project.GetAssetFolder("S_GARDEN").GetText();
        WriteBytes(folder + "LAYER\\BACK.png", "back");
        WriteBytes(folder + "LAYER\\FB.png", "fb");
        WriteBytes(folder + "LAYER\\FC.png", "not packed");
        WriteBytes(folder + "STILL\\A.png", "still a");
        WriteBytes(folder + "STILL\\B.png", "still b");
        WritePicture(ProjectPath("TEMP\\S_GARDEN.png"), 4, 2, 0xFF0000FF);
        thumbnail = ReadBytes(ProjectPath("TEMP\\S_GARDEN.png"));
    }

    std::string thumbnail;
};

TEST_F(ScenePackage, IsWrittenByteForByte) {
    SMem out;
    ASSERT_TRUE(WriteLibraryFile(out, project, "S_GARDEN", "scene"));
    const std::string bytes = TextOf(out);

    EXPECT_EQ(bytes.substr(0, 15), std::string("VARNOK.LIBRARY\0", 15));
    EXPECT_EQ(U16At(bytes, 19), 1);
    EXPECT_EQ(U16At(bytes, 21), 1);
    EXPECT_EQ(U32At(bytes, 23), bytes.size());
    EXPECT_EQ(U32At(bytes, 27), 0u);
    EXPECT_EQ(bytes.substr(31, 6), std::string("scene\0", 6));

    const std::string manifest =
        "{\r\n\t\"type\": \"scene\",\r\n\t\"stats\": {\r\n\t\t\"scene\": {\r\n"
        "\t\t\t\"layerCount\": 2,\r\n\t\t\t\"stillCount\": 2\r\n\t\t}\r\n\t},\r\n"
        "\t\"manifestFont\": -1,\r\n\t\"contentFont\": -1\r\n}";
    EXPECT_EQ(U32At(bytes, 45), manifest.size());
    EXPECT_EQ(bytes.substr(49, manifest.size()), manifest);

    const uint32_t thumbnailSize = uint32_t(thumbnail.size());
    const std::string tables =
        U32Bytes(1) + Entry("TEMP\\S_GARDEN.png", thumbnailSize, 0) + U32Bytes(4) +
        Entry("LAYER\\BACK.png", 4, thumbnailSize) + Entry("LAYER\\FB.png", 2, thumbnailSize + 4) +
        Entry("STILL\\A.png", 7, thumbnailSize + 6) + Entry("STILL\\B.png", 7, thumbnailSize + 13);
    const size_t tablesAt = 49 + manifest.size();
    EXPECT_EQ(bytes.substr(tablesAt, tables.size()), tables);

    const uint32_t contentAt = uint32_t(tablesAt + tables.size());
    EXPECT_EQ(U32At(bytes, 41), contentAt);
    const std::string content = "{\r\n\t\"scene\": {\r\n\t\t\"width\": 640\r\n\t},\r\n"
                                "\t\"stills\": [\r\n\t\t{\r\n\t\t\t\"name\": \"A\"\r\n\t\t}\r\n"
                                "\t]\r\n}";
    EXPECT_EQ(U32At(bytes, contentAt), content.size());
    EXPECT_EQ(bytes.substr(contentAt + 4, content.size()), content);

    const uint32_t blobAt = uint32_t(contentAt + 4 + content.size());
    EXPECT_EQ(U32At(bytes, 37), blobAt);
    EXPECT_EQ(bytes.substr(blobAt), thumbnail + "back" + "fb" + "still a" + "still b");
    EXPECT_EQ(U32At(bytes, 15), GetCRC32Mem(&out, 19));
}

TEST_F(ScenePackage, KeepsEveryByteOfFilesLargerThanTheBlobsFirstBuffer) {
    std::string large(300'000, '\0');
    for (size_t i = 0; i < large.size(); i++)
        large[i] = char(i * 7 + i / 251);
    const std::string folder = project.GetAssetFolder("S_GARDEN").GetText();
    WriteBytes(folder + "STILL\\A.png", large);
    WriteBytes(folder + "STILL\\B.png", large.substr(1000, 70'000));
    SMem out;
    ASSERT_TRUE(WriteLibraryFile(out, project, "S_GARDEN", "scene"));
    const std::string bytes = TextOf(out);
    const uint32_t blobAt = U32At(bytes, 37);
    EXPECT_EQ(bytes.substr(blobAt), thumbnail + "back" + "fb" + large + large.substr(1000, 70'000));
    EXPECT_EQ(U32At(bytes, 23), bytes.size());
}

TEST_F(ScenePackage, IsRefusedWhenAListedFileIsEmpty) {
    const std::string folder = project.GetAssetFolder("S_GARDEN").GetText();
    for (const char* file : {"LAYER\\BACK.png", "STILL\\B.png"}) {
        SCOPED_TRACE(file);
        const std::string kept = ReadBytes(folder + file);
        WriteBytes(folder + file, "");
        SMem out;
        EXPECT_FALSE(WriteLibraryFile(out, project, "S_GARDEN", "scene"));
        WriteBytes(folder + file, kept);
        SMem again;
        EXPECT_TRUE(WriteLibraryFile(again, project, "S_GARDEN", "scene"));
    }
}
