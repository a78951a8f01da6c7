#include "library/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/LoopbackServer.h"
#include "common/ServerThread.h"
#include "core/containers/SArray.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/net/SNetwork.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "library/LibraryFile.h"
#include "library/StoreCatalog.h"
#include "tests/library/LibraryFixture.h"

// Named apart: the test files of a program are compiled together.
namespace store_test {
namespace {

constexpr int kCoverWidth = 320;
constexpr int kCoverHeight = 180;
constexpr uint32_t kCoverColor = 0xFF402010;
constexpr uint32_t kFreeColor = 0xFF00FF00;
constexpr uint32_t kTickColor = 0xFFFFFFFF;

std::string BytesOf(const SMem& mem) {
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

void Put(SMem& mem, const std::string& bytes) {
    mem.WriteData(bytes.data(), int(bytes.size()));
    mem.Rewind();
}

// A picture of one colour (0xAABBGGRR).
void Fill(SImage& image, int w, int h, uint32_t color) {
    ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
    for (int i = 0; i < image.pixelCount; i++)
        for (int c = 0; c < 4; c++)
            image.pixels.get()[size_t(i) * 4 + size_t(c)] = uint8_t(color >> (8 * c));
}

uint32_t PixelAt(const SImage& image, int x, int y) {
    const uint8_t* p = image.pixels.get() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string PngOf(int w, int h, uint32_t color) {
    SImage image;
    Fill(image, w, h, color);
    SMem png;
    EXPECT_TRUE(image.SavePng(&png, nullptr, false));
    return BytesOf(png);
}

// A zip of the named entries.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    SStringArray names;
    SArray<SMem*> sources;
    std::vector<std::unique_ptr<SMem>> owned;
    for (const auto& [name, bytes] : entries) {
        names.Add(name.c_str());
        owned.push_back(std::make_unique<SMem>());
        Put(*owned.back(), bytes);
        sources.Add(owned.back().get());
    }
    SMem zip;
    EXPECT_GT(WriteZip(zip, nullptr, &names, nullptr, &sources, /*storeOnly=*/true), 0);
    return BytesOf(zip);
}

// The server of the tests' folder, counting the requests it answers.
class CountingServer : public SHttpServer {
public:
    explicit CountingServer(std::atomic<int>& count) : m_count(count) {}
    bool OnRequest(const SString&, SString&) override {
        m_count++;
        return true;
    }

private:
    std::atomic<int>& m_count;
};

// A network client that keeps the percentages it would show.
class RecordingNetwork : public SNetwork {
public:
    int32_t OnProgress(int64_t total, int64_t done, int, const uint8_t*, SStream*,
                       uint64_t userValue) override {
        if (userValue == PStore::kProgressOn) percents.push_back(GetDownloadPercent(total, done));
        return 0;
    }
    std::vector<int> percents;
};

} // namespace

// Addresses, ids and names that outside text may give: only safe ones pass.
TEST(StoreRules, IdsNamesAndAddressesThatPass) {
    struct CASE {
        const char* text;
        bool id;
        bool name;
        bool address;
    } cases[] = {
        {"forest_1-B", true, true, false},
        {"Old Forest", false, true, false},
        {" Forest", false, false, false},
        {"", false, false, false},
        {"a/b", false, false, false},
        {"..", false, false, false},
        {"a\\b", false, false, false},
        {"Ch\xE2teau", false, true, false},
        {"x\xD7y", false, false, false},
        {"https://store.example", false, false, true},
        {"https://:443/x", false, false, false},
        {"http://store.example", false, false, false},
        {"http://127.0.0.1", false, false, true},
        {"http://127.0.0.1:8080/library", false, false, true},
        {"http://127.0.0.1.evil.example", false, false, false},
        {"http://127.0.0.1@evil.example", false, false, false},
        {"http://127.0.0.1:80@evil.example/", false, false, false},
        {"file:///etc/passwd", false, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsStoreId(c.text), c.id);
        EXPECT_EQ(IsStoreName(c.text), c.name);
        EXPECT_EQ(IsStoreAddress(c.text), c.address);
    }
    EXPECT_TRUE(IsStoreId(SString('a') + std::string(63, 'b').c_str()));
    EXPECT_FALSE(IsStoreId(std::string(65, 'b').c_str()));
    EXPECT_FALSE(IsStoreName(std::string(65, 'b').c_str()));
}

// The percentage divides by the announced length less one; below 2 there is none.
TEST(StoreRules, DownloadPercentages) {
    struct CASE {
        int64_t total;
        int64_t done;
        int percent;
    } cases[] = {{0, 0, -1},    {1, 0, -1}, {2, 0, 0},        {2, 1, 100},
                 {101, 50, 50}, {3, 1, 50}, {1000, 999, 100}, {300, 1, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(GetDownloadPercent(c.total, c.done), c.percent) << c.done;
    }
}

// A store under a fresh documents folder, with a site served over the loopback.
class StoreTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        MakeFolder("site/library/download");
        MakeFolder("cache");
        MakeFolder("store");
        m_server = std::make_unique<ServerThread>(
            Os("site"), [this] { return std::make_unique<CountingServer>(requests); });
        ASSERT_NE(m_server->GetPort(), 0);
        m_site = "http://127.0.0.1:" + std::to_string(m_server->GetPort()) + "/";
        store = std::make_unique<PStore>(Path("cache\\").c_str(), Path("store\\").c_str());
        addresses = {(m_site + "version.jsn").c_str(), (m_site + "catalog.zip").c_str(),
                     m_site.substr(0, m_site.size() - 1).c_str()};
        store->SetAddresses(addresses);
        SImage free;
        SImage tick;
        Fill(free, 48, 48, kFreeColor);
        Fill(tick, 32, 32, kTickColor);
        store->SetBadges(&free, &tick);
        AddAsset("S_GARDEN");
        WriteBytes(AssetPath("S_GARDEN", "LAYER\\BACK.png"), PngOf(8, 8, kCoverColor));
    }
    void TearDown() override {
        m_server.reset();
        LibraryFixture::TearDown();
    }
    // Publishes a catalogue with the maker: catalog.jsn and a cover per id.
    void Publish(const std::string& catalog, const std::vector<std::string>& covers) {
        MakeFolder("publish/covers");
        MakeFile("publish/catalog.jsn", catalog);
        for (const std::string& id : covers)
            MakeFile("publish/covers/" + id + ".jpg",
                     PngOf(kCoverWidth, kCoverHeight, kCoverColor));
        ASSERT_TRUE(MakeLibraryCatalog(Path("publish\\").c_str(), Path("site\\version.jsn").c_str(),
                                       Path("site\\catalog.zip").c_str()));
    }
    std::string Package() {
        SMem out;
        EXPECT_TRUE(WriteLibraryFile(out, project, "S_GARDEN", "scene"));
        return BytesOf(out);
    }
    void Serve(const std::string& id, const std::string& bytes) {
        MakeFile("site/library/download/" + id, bytes);
    }
    static std::vector<std::string> IdsOf(const STORE_RESULT& result, int tab) {
        std::vector<std::string> ids;
        for (const STORE_ITEM& item : result.items)
            if (item.tab == tab) ids.push_back(item.id.GetText());
        return ids;
    }
    const STORE_ITEM* Find(const STORE_RESULT& result, const char* id) {
        for (const STORE_ITEM& item : result.items)
            if (item.id.Compare(id) == 0) return &item;
        return nullptr;
    }

    static constexpr const char* kCatalog =
        R"({"libs": [
            {"id": "forest", "name": "Forest", "type": "scene", "free": true},
            {"id": "nocover", "name": "No Cover", "type": "scene"},
            {"id": "hero", "name": "Hero", "type": "object", "free": "yes"},
            {"id": "panel", "name": "Panel", "type": "interface", "free": false},
            {"id": "odd", "name": "Odd", "type": "font"},
            {"id": "climb", "name": "../up", "type": "scene"},
            {"id": "bad/id", "name": "Bad", "type": "scene"},
            {"id": 7, "name": "Seven", "type": "scene"}]})";

    std::atomic<int> requests{0};
    STORE_ADDRESSES addresses;
    std::unique_ptr<PStore> store;
    RecordingNetwork network;

private:
    std::unique_ptr<ServerThread> m_server;
    std::string m_site;
};

// Only packages with a cover, a safe id and name and one of the three types are
// listed, each on its tab in catalogue order; "free": true draws the badge.
TEST_F(StoreTest, ListsPackagesWithCoverSafeNamesAndKnownTypes) {
    Publish(kCatalog, {"forest", "hero", "panel", "odd", "climb", "bad", "7"});
    STORE_RESULT result;
    store->LoadCatalog(network, result);
    ASSERT_TRUE(result.read);
    EXPECT_EQ(IdsOf(result, PStore::kTabScenes), std::vector<std::string>{"forest"});
    EXPECT_EQ(IdsOf(result, PStore::kTabObjects), std::vector<std::string>{"hero"});
    EXPECT_EQ(IdsOf(result, PStore::kTabInterfaces), std::vector<std::string>{"panel"});
    const STORE_ITEM* forest = Find(result, "forest");
    ASSERT_TRUE(forest && forest->cover);
    EXPECT_EQ(forest->name.Compare("Forest"), 0);
    // The badge's top-right corner, 2 pixels in; nothing at the left.
    EXPECT_EQ(PixelAt(*forest->cover, kCoverWidth - 3, 2), kFreeColor);
    EXPECT_EQ(PixelAt(*forest->cover, kCoverWidth - 1, 2), kCoverColor);
    EXPECT_EQ(PixelAt(*forest->cover, kCoverWidth - 51, 2), kCoverColor);
    EXPECT_EQ(PixelAt(*Find(result, "hero")->cover, kCoverWidth - 3, 2), kCoverColor);
    EXPECT_EQ(PixelAt(*forest->cover, kCoverWidth - 3, kCoverHeight - 3), kCoverColor);
    EXPECT_TRUE(network.percents.empty());
}

// A fresh catalogue is cached as the zip held it; the next run with equal digests
// reads the cache without fetching the zip; offline the cache is read, and with
// no cache nothing is.
TEST_F(StoreTest, CachesTheCatalogueAndFetchesItOnlyWhenItChanged) {
    const STORE_ADDRESSES online = addresses;
    store->SetAddresses({});
    STORE_RESULT offline;
    store->LoadCatalog(network, offline);
    EXPECT_FALSE(offline.read);
    EXPECT_TRUE(offline.items.empty());
    EXPECT_EQ(requests, 0);

    Publish(kCatalog, {"forest"});
    store->SetAddresses(online);
    STORE_RESULT fresh;
    store->LoadCatalog(network, fresh);
    EXPECT_TRUE(fresh.read);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(ReadFile("cache/catalog.zip"), ReadFile("site/catalog.zip"));
    EXPECT_EQ(ReadFile("cache/catalog.jsn"), kCatalog);

    // The cached catalog.jsn is not written again when the cache is read.
    std::filesystem::last_write_time(Os("cache/catalog.jsn"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));
    const auto written = std::filesystem::last_write_time(Os("cache/catalog.jsn"));
    STORE_RESULT same;
    store->LoadCatalog(network, same);
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(IdsOf(same, PStore::kTabScenes), std::vector<std::string>{"forest"});
    EXPECT_EQ(std::filesystem::last_write_time(Os("cache/catalog.jsn")), written);

    // A version file that is no JSON, or larger than 64 KiB, counts as none.
    for (const std::string& version :
         {std::string("not json"), "{\"jsn\": \"" + std::string(70000, 'a') + "\"}"}) {
        MakeFile("site/version.jsn", version);
        STORE_RESULT cached;
        store->LoadCatalog(network, cached);
        EXPECT_TRUE(cached.read);
        EXPECT_EQ(IdsOf(cached, PStore::kTabScenes), std::vector<std::string>{"forest"});
    }
    store->SetAddresses({});
    STORE_RESULT cached;
    store->LoadCatalog(network, cached);
    EXPECT_EQ(IdsOf(cached, PStore::kTabScenes), std::vector<std::string>{"forest"});
}

// A catalogue zip that does not open reads nothing; one without catalog.jsn, or
// with one of any other shape, lists nothing.
TEST_F(StoreTest, ReadsNothingFromZipsOfOtherShapes) {
    const std::string cover = PngOf(kCoverWidth, kCoverHeight, kCoverColor);
    struct CASE {
        const char* what;
        std::string zip;
        bool read;
    } cases[] = {
        {"no zip", "PK\x03\x04 broken", false},
        {"empty", "", false},
        {"no catalogue", ZipOf({{"forest.jpg", cover}}), true},
        {"libs no array",
         ZipOf({{"catalog.jsn", R"({"libs": {"id": "forest"}})"}, {"forest.jpg", cover}}), true},
        {"array root", ZipOf({{"catalog.jsn", R"([{"id": "forest"}])"}, {"forest.jpg", cover}}),
         true},
        {"cover no picture",
         ZipOf({{"catalog.jsn", R"({"libs": [{"id": "forest", "name": "F", "type": "scene"}]})"},
                {"forest.jpg", "text"}}),
         true},
    };
    for (CASE& c : cases) {
        SCOPED_TRACE(c.what);
        SMem zip;
        Put(zip, c.zip);
        STORE_RESULT result;
        EXPECT_EQ(store->ReadCatalog(zip, /*fresh=*/false, result), c.read);
        EXPECT_TRUE(result.items.empty());
    }
}

// An entry is ticked when the library holds a folder of its name, whatever its
// letter case, or a link to one; a file of that name does not count.
TEST_F(StoreTest, TicksEntriesWhoseFolderIsInTheLibrary) {
    Publish(kCatalog, {"forest", "hero"});
    MakeFolder("elsewhere");
    struct CASE {
        const char* entry;
        bool folder;
        bool link;
        bool ticked;
    };
    const CASE cases[] = {{"Forest", true, false, true},
                          {"FOREST", true, false, true},
                          {"forest", true, true, true},
                          {"Forest", false, false, false},
                          {"Forests", true, false, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.entry);
        std::filesystem::remove_all(Os("store"));
        MakeFolder("store");
        const std::string entry = std::string("store/") + c.entry;
        if (c.link)
            std::filesystem::create_directory_symlink(Os("elsewhere"), Os(entry));
        else if (c.folder)
            MakeFolder(entry);
        else
            MakeFile(entry, "not a folder");
        STORE_RESULT result;
        store->LoadCatalog(network, result);
        const STORE_ITEM* forest = Find(result, "forest");
        ASSERT_TRUE(forest && forest->cover);
        EXPECT_EQ(PixelAt(*forest->cover, kCoverWidth - 3, kCoverHeight - 3),
                  c.ticked ? kTickColor : kCoverColor);
        EXPECT_EQ(PixelAt(*Find(result, "hero")->cover, kCoverWidth - 3, kCoverHeight - 3),
                  kCoverColor);
    }
}

// A package unpacks into <library>\<name>\ and the catalogue read again ticks it;
// downloading again unpacks over the folder, keeping files the new one lacks and
// replacing a link rather than writing through it.
TEST_F(StoreTest, DownloadsAPackageIntoItsFolderAndTicksIt) {
    Publish(kCatalog, {"forest", "hero"});
    STORE_RESULT loaded;
    store->LoadCatalog(network, loaded);
    const std::string package = Package();
    Serve("forest", ZipOf({{"S_GARDEN.scn.library", package}, {"docs/readme.txt", "hello"}}));
    MakeFolder("store/Forest");
    MakeFile("store/Forest/kept.txt", "kept");
    MakeFile("store/Forest/S_GARDEN.scn.library", "old package");
    MakeFile("outside.txt", "outside");
    MakeFolder("store/Forest/docs");
    std::filesystem::create_symlink(Os("outside.txt"), Os("store/Forest/docs/readme.txt"));
    STORE_RESULT result;
    ASSERT_TRUE(store->DownloadLibrary(network, "forest", "Forest", result));
    EXPECT_TRUE(result.downloaded);
    EXPECT_TRUE(result.message.IsEmpty());
    EXPECT_EQ(ReadFile("store/Forest/S_GARDEN.scn.library"), package);
    EXPECT_EQ(ReadFile("store/Forest/docs/readme.txt"), "hello");
    EXPECT_EQ(ReadFile("store/Forest/kept.txt"), "kept");
    EXPECT_FALSE(std::filesystem::is_symlink(Os("store/Forest/docs/readme.txt")));
    EXPECT_EQ(ReadFile("outside.txt"), "outside");
    EXPECT_EQ(OsNames("store"), std::vector<std::string>{"Forest"});
    ASSERT_TRUE(result.read);
    const STORE_ITEM* forest = Find(result, "forest");
    ASSERT_TRUE(forest);
    EXPECT_EQ(PixelAt(*forest->cover, kCoverWidth - 3, kCoverHeight - 3), kTickColor);
    EXPECT_EQ(PixelAt(*Find(result, "hero")->cover, kCoverWidth - 3, kCoverHeight - 3),
              kCoverColor);
    ASSERT_FALSE(network.percents.empty());
    EXPECT_EQ(network.percents.front(), 0);
    EXPECT_LE(network.percents.back(), 100);
}

// Refusals and failures: the server's "msg" as it stands (1,000 bytes at most),
// nothing for an empty one, "Connection failed" for no answer or an unreadable one.
TEST_F(StoreTest, TellsRefusalsAndFailures) {
    struct CASE {
        const char* id;
        std::string reply; // nothing served when empty
        std::string message;
    } cases[] = {
        {"refused", R"({"msg": "Sign in first"})", "Sign in first"},
        {"quiet", R"({"msg": ""})", ""},
        {"nomsg", R"({"error": 1})", ""},
        {"long", "{\"msg\": \"" + std::string(1500, 'x') + "\"}", std::string(1000, 'x')},
        {"garbage", "<html>busy</html>", "Connection failed"},
        {"missing", "", "Connection failed"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.id);
        if (!c.reply.empty()) Serve(c.id, c.reply);
        STORE_RESULT result;
        EXPECT_FALSE(store->DownloadLibrary(network, c.id, "Name", result));
        EXPECT_EQ(result.message.GetText(), c.message);
        EXPECT_FALSE(result.read);
    }
    EXPECT_EQ(OsNames("store"), std::vector<std::string>{});
    store->SetAddresses({});
    STORE_RESULT result;
    EXPECT_FALSE(store->DownloadLibrary(network, "refused", "Name", result));
    EXPECT_STREQ(result.message.GetText(), "Connection failed");
}

// A climbing entry, a damaged package, one declaring too much or too many
// entries, one that is no zip: nothing is shown and the old folder stays as it was, byte for byte.
TEST_F(StoreTest, UnsoundPackagesLeaveTheOldFolderAsItWas) {
    const std::string package = Package();
    std::string damaged = package;
    damaged[damaged.size() - 1] ^= 0x5A;
    std::string oversized = ZipOf({{"a.txt", "a"}, {"b.txt", "b"}});
    // The second entry's central record declares 1 GiB unpacked.
    const size_t central = oversized.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    for (int i = 0; i < 4; i++)
        oversized[central + 24 + size_t(i)] = char((uint32_t(1) << 30) >> (8 * i));
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i <= PStore::kMaxPackageEntries; i++)
        many.emplace_back("f" + std::to_string(i), "");
    const std::string unsound =
        "Download of Forest refused: it is damaged, too large or names a file outside its "
        "folder; tell the store";
    const std::string damagedFile =
        "Download of Forest refused: a .library file in it is damaged; download it again";
    struct CASE {
        const char* what;
        std::string zip;
        std::string message;
    } cases[] = {
        {"too many entries", ZipOf(many), unsound},
        {"climbing", ZipOf({{"S_GARDEN.scn.library", package}, {"../../escaped.txt", "out"}}),
         unsound},
        {"damaged", ZipOf({{"S_GARDEN.scn.library", damaged}}), damagedFile},
        {"not listed", ZipOf({{"X.scn.library", "VARNOK.LIBRARY"}}), damagedFile},
        {"oversized", oversized, unsound},
        {"broken zip", "PK\x03\x04 and nothing else", unsound},
        {"wildcard", ZipOf({{"S_GARDEN.scn.library", package}, {"docs/*.txt", "pattern"}}),
         unsound},
    };
    MakeFolder("store/Forest");
    MakeFile("store/Forest/S_GARDEN.scn.library", "old package");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        Serve("forest", c.zip);
        STORE_RESULT result;
        EXPECT_FALSE(store->DownloadLibrary(network, "forest", "Forest", result));
        EXPECT_EQ(result.message.GetText(), c.message);
        EXPECT_FALSE(result.read);
        EXPECT_EQ(OsNames("store"), std::vector<std::string>{"Forest"});
        EXPECT_EQ(OsNames("store/Forest"), std::vector<std::string>{"S_GARDEN.scn.library"});
        EXPECT_EQ(ReadFile("store/Forest/S_GARDEN.scn.library"), "old package");
        EXPECT_FALSE(std::filesystem::exists(Os("escaped.txt")));
        EXPECT_FALSE(std::filesystem::exists(Os("store/escaped.txt")));
    }
    // Ids and names that are not safe are never asked for.
    const int asked = requests;
    for (const auto& [id, name] : {std::pair{"../x", "Forest"}, std::pair{"forest", "../x"}}) {
        STORE_RESULT result;
        EXPECT_FALSE(store->DownloadLibrary(network, id, name, result));
    }
    EXPECT_EQ(requests, asked);
}

// Every request keeps to the store's addresses hop by hop: a redirect from the
// loopback to another host is not followed, and no request reaches it.
TEST_F(StoreTest, RedirectsKeepToTheStoreAddresses) {
    Publish(kCatalog, {"forest"});
    const std::string site = addresses.store.GetText();
    const std::string elsewhere = "http://localhost" + site.substr(site.rfind(':'));
    for (const std::string& target :
         {elsewhere + "/version.jsn", std::string("file:///etc/hostname")}) {
        SCOPED_TRACE(target);
        LoopbackServer moved([&](LoopbackServer& server) {
            server.Send("HTTP/1.1 302 Found\r\nLocation: " + target +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        });
        store->SetAddresses(
            {moved.Url("/version.jsn").c_str(), addresses.catalog, addresses.store});
        STORE_RESULT result;
        store->LoadCatalog(network, result);
        EXPECT_FALSE(result.read);
        EXPECT_EQ(requests, 0);
        EXPECT_EQ(moved.GetRequestCount(), 1);
    }
    // The same hop within the loopback is followed.
    LoopbackServer moved([&](LoopbackServer& server) {
        server.Send("HTTP/1.1 302 Found\r\nLocation: " + site +
                    "/version.jsn\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    store->SetAddresses({moved.Url("/version.jsn").c_str(), addresses.catalog, addresses.store});
    STORE_RESULT result;
    store->LoadCatalog(network, result);
    EXPECT_TRUE(result.read);
}

// A server that trickles its answer ends at the request's total time; with no
// address set the result says which preferences to set.
TEST_F(StoreTest, RequestsEndAtTheirTotalTimeAndNoStoreIsTold) {
    LoopbackServer trickle([&](LoopbackServer& server) {
        if (!server.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        while (server.Pause(100) && server.Send(" ")) {
        }
    });
    constexpr int kLimit = 500;
    store->SetTimeLimits({kLimit, kLimit, kLimit});
    struct CASE {
        const char* what;
        STORE_ADDRESSES addresses;
    } cases[] = {
        {"version", {trickle.Url("/v").c_str(), addresses.catalog, addresses.store}},
        {"package", {addresses.version, addresses.catalog, trickle.Url("").c_str()}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        store->SetAddresses(c.addresses);
        STORE_RESULT result;
        const auto start = std::chrono::steady_clock::now();
        if (c.addresses.version.Compare(addresses.version) != 0)
            store->LoadCatalog(network, result);
        else
            EXPECT_FALSE(store->DownloadLibrary(network, "forest", "Forest", result));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(kLimit));
        EXPECT_LT(took, std::chrono::seconds(5));
        EXPECT_FALSE(result.read);
    }
    store->SetAddresses({});
    STORE_RESULT result;
    store->LoadCatalog(network, result);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(std::string(result.message.GetText()), std::string(PStore::kNoStore) +
                                                         " in the preferences file " +
                                                         Os("config/VarnokStudio/registry"));
}

// The old package's folder may hold links: a package reaching through one, or
// replacing a folder with a file, is refused before any file moves.
TEST_F(StoreTest, NoFileGoesThroughALinkOfTheOldFolder) {
    MakeFolder("outside");
    MakeFolder("store/Forest/LAYER");
    MakeFile("store/Forest/LAYER/BACK.png", "old layer");
    std::filesystem::create_directory_symlink(Os("outside"), Os("store/Forest/OUT"));
    for (const char* entry : {"OUT/x.txt", "LAYER"}) {
        SCOPED_TRACE(entry);
        SMem reply;
        Put(reply, ZipOf({{"a.txt", "first"}, {entry, "through"}}));
        SString failure;
        EXPECT_FALSE(store->InstallPackage(reply, "Forest", &failure));
        EXPECT_STREQ(failure.GetText(),
                     "Download of Forest refused: its folder in the library cannot take it; "
                     "remove that folder and download again");
        EXPECT_EQ(OsNames("store/Forest"), (std::vector<std::string>{"LAYER", "OUT"}));
        EXPECT_EQ(ReadFile("store/Forest/LAYER/BACK.png"), "old layer");
        EXPECT_EQ(OsNames("outside"), std::vector<std::string>{});
        EXPECT_EQ(OsNames("store"), std::vector<std::string>{"Forest"});
    }
    // A new package's folder is made only once its files are sound.
    SMem damaged;
    Put(damaged, ZipOf({{"X.scn.library", "VARNOK.LIBRARY"}}));
    EXPECT_FALSE(store->InstallPackage(damaged, "Fresh"));
    EXPECT_EQ(OsNames("store"), std::vector<std::string>{"Forest"});
}

} // namespace store_test
