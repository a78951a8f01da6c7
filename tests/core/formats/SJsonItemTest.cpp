/*
 * Checks the casts from a general item to one kind, and the trip of a document to disk or into a
 * stream and back. The file tests run in a TempTree fixture, which supplies the paths, files and
 * folders they work on. Besides the returned flag they compare the bytes or the tree that remain,
 * since a refused write has to leave its target as it was.
 */
#include "core/formats/SJsonItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"

namespace {

// The items live on the stack and the array only points at them. Each cast is held against
// GetKind() in both directions: an object has to pass AsObj and also to fail AsArray and AsValue.
// A null item gives null.
TEST(SJsonItemKinds, CastsAnswerOnlyTheirKind) {
    SJsonObj obj;
    SJsonArray array;
    SJsonValue value;
    SJsonItem* items[] = {&obj, &array, &value};
    for (SJsonItem* item : items) {
        SCOPED_TRACE(int(item->GetKind()));
        EXPECT_EQ(SJsonItem::AsObj(item) != nullptr, item->GetKind() == SJsonItem::KindObj);
        EXPECT_EQ(SJsonItem::AsArray(item) != nullptr, item->GetKind() == SJsonItem::KindArray);
        EXPECT_EQ(SJsonItem::AsValue(item) != nullptr, item->GetKind() == SJsonItem::KindValue);
    }
    EXPECT_EQ(SJsonItem::AsArray(static_cast<SJsonItem*>(nullptr)), nullptr);
}

class SJsonItemFiles : public TempTree {};

TEST_F(SJsonItemFiles, SaveAndLoadAWholeDocument) {
    SJsonObj obj;
    // The value in memory is A, one backslash, B. JSON escapes the backslash, so the file holds
    // two, which the literal expected below spells as four.
    obj.SetString("name", "A\\B");
    obj.GetArray("list")->AddInt(3);
    obj.SetString("empty", "");
    ASSERT_TRUE(obj.SaveFile(Path("doc.varnok").c_str(), 0, 3));
    // With flags 3 the items stand on lines of their own, ended by CR LF and not indented, and the
    // member holding an empty string is left out. The loaded tree therefore lacks it too.
    EXPECT_EQ(ReadFile("doc.varnok"), "{\r\n\"name\": \"A\\\\B\",\r\n\"list\": [\r\n3\r\n]\r\n}");

    SJsonObj loaded;
    // Loading replaces what the object held before, so this member must be gone from the text
    // compared below.
    loaded.SetInt("stale", 1);
    ASSERT_TRUE(loaded.LoadFile(Path("doc.varnok").c_str()));
    EXPECT_STREQ(loaded.ToString(0).GetText(), "{\"name\":\"A\\\\B\",\"list\":[3]}");

    SFile file(Path("doc.varnok").c_str(), /*write=*/false, /*read=*/true);
    SJsonObj read;
    ASSERT_TRUE(read.Read(&file, -1));
    EXPECT_STREQ(read.ToString(0).GetText(), loaded.ToString(0).GetText());
}

TEST_F(SJsonItemFiles, AFailedSaveKeepsTheOldFile) {
    MakeFile("doc.varnok", "{\"old\":1}");
    MakeFolder("folder");
    SJsonObj obj;
    obj.SetInt("new", 2);
    // The two targets fail for different reasons: the first names a folder, the second lies in a
    // folder that does not exist.
    EXPECT_FALSE(obj.SaveFile(Path("folder").c_str(), 0, 0));
    EXPECT_FALSE(obj.SaveFile(Path("missing\\doc.varnok").c_str(), 0, 0));
    EXPECT_EQ(ReadFile("doc.varnok"), "{\"old\":1}");
}

// A tree nested deeper than the parser reads is never written: its file could
// not be opened again. The old file stays, and nothing recurses so deep that
// the stack runs out.
TEST_F(SJsonItemFiles, TreesDeeperThanTheParserReadsAreNotSaved) {
    auto folders = [](int count) {
        std::string path;
        for (int i = 0; i < count; i++)
            path += "f\\";
        return path + "x.png";
    };
    // Each folder is an object and its array of entries: 255 folders and the
    // file's object under the root array make the deepest tree that is read.
    SJsonArray fits;
    fits.AddTreePath(folders(255).c_str());
    // One root array, 255 times two levels and the file's object: 1 + 510 + 1 = 512 levels.
    EXPECT_EQ(fits.GetDepth(1000), SJsonParser::MaxDepth);
    ASSERT_TRUE(fits.SaveFile(Path("fits.jsn").c_str(), 0, 3));
    SJsonArray loaded;
    EXPECT_TRUE(loaded.LoadFile(Path("fits.jsn").c_str()));

    // 256 folders give 514 levels, just past the limit; 50000 give 100002, where unbounded
    // recursion would be the danger.
    for (int count : {256, 50000}) {
        SCOPED_TRACE(count);
        MakeFile("doc.jsn", "[1]");
        SJsonArray deep;
        deep.AddTreePath(folders(count).c_str());
        for (uint32_t flags : {0u, 3u})
            EXPECT_FALSE(deep.SaveFile(Path("doc.jsn").c_str(), 1, flags));
        EXPECT_TRUE(ReadFile("doc.jsn") == "[1]");
        // No third name may show up: a refused save leaves no partly written file beside the old
        // one.
        EXPECT_EQ(OsNames(""), (std::vector<std::string>{"doc.jsn", "fits.jsn"}));
        SMem mem;
        EXPECT_FALSE(deep.Write(&mem, -1, 0));
        EXPECT_EQ(mem.GetSize(), 0);
        EXPECT_FALSE(deep.WriteBinary(&mem));
        EXPECT_EQ(mem.GetSize(), 0);
        EXPECT_EQ(deep.ToString(0).GetLength(), 0);
        EXPECT_EQ(deep.ToText(0).GetLength(), 0);
    }
}

// What a refused tree began to write is taken back: the bytes a stream or a
// text held before stay as they were, wherever the writing started.
TEST_F(SJsonItemFiles, ATreeTooDeepLeavesWhatWasThereBefore) {
    SJsonArray deep;
    SJsonArray* inner = &deep;
    inner->Add(std::make_unique<SJsonValue>("before the depth"));
    // Add returns the array it took over, so each round goes one level down. With the root this
    // makes MaxDepth + 1 levels, one too many.
    for (int i = 0; i < SJsonParser::MaxDepth; i++)
        inner = inner->Add(std::make_unique<SJsonArray>());
    // Start, middle and end of the three bytes: from 0 and 1 the writing runs over old bytes, from
    // 3 it only appends.
    for (int position : {0, 1, 3}) {
        SCOPED_TRACE(position);
        SMem mem;
        mem.WriteString("abc", 3);
        mem.Seek(position);
        EXPECT_FALSE(deep.Write(&mem, 0, 0));
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize())),
            "abc");
        EXPECT_EQ(mem.Tell(), position);
    }
    SString text("xy");
    deep.WriteCompact(text, 0);
    EXPECT_STREQ(text.GetText(), "xy");
}

TEST_F(SJsonItemFiles, LoadingFailsOnMissingOrBrokenFiles) {
    SJsonObj obj;
    EXPECT_FALSE(obj.LoadFile(Path("missing.varnok").c_str()));
    MakeFile("broken.varnok", "{\"a\":1,\"b\":");
    EXPECT_FALSE(obj.LoadFile(Path("broken.varnok").c_str()));
    EXPECT_EQ(obj.GetInt("a"), 1) << "what was parsed stays";
    MakeFile("array.jsn", "[1]");
    // The root in the file has to be of the kind that loads it: an object refuses the array that
    // loads into an SJsonArray below.
    EXPECT_FALSE(obj.LoadFile(Path("array.jsn").c_str()));
    SJsonArray array;
    EXPECT_TRUE(array.LoadFile(Path("array.jsn").c_str()));
    EXPECT_EQ(array.GetCount(), 1);
}

} // namespace
