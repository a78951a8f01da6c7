#include "editors/library/PSheetLibStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/LoopbackServer.h"
#include "common/ServerThread.h"
#include "core/disk/SDisk.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/library/PSheetLibAsset.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "library/StoreCatalog.h"
#include "project/AssetNames.h"
#include "project/Preferences.h"
#include "project/ProjectPaths.h"
#include "shell/PBusy.h"
#include "tests/app/RecordingApp.h"

// Named apart: the test files of a program are compiled together.
namespace store_sheet_test {
namespace {

constexpr auto kTaskLimit = std::chrono::seconds(30);
constexpr int kCoverWidth = 320;
constexpr int kCoverHeight = 180;

std::vector<std::string> Titles(const SGuiThumbnail* list) {
    std::vector<std::string> titles;
    for (const auto& item : list->items)
        titles.push_back(item->title.GetText());
    return titles;
}

// The application with the busy page's progress texts kept, from any thread.
class ProgressApp : public RecordingApp {
public:
    void SetProgressText(const char* text) override {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_texts.push_back(text ? text : "");
        }
        RecordingApp::SetProgressText(text);
    }
    std::vector<std::string> TakeTexts() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return std::move(m_texts);
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_texts;
};

} // namespace

// The real application with a new project, and a store site served over the
// loopback: a catalogue made by the catalogue maker and an object package
// exported from the project.
class PSheetLibStoreTest : public RecordingAppTest {
protected:
    void SetUp() override {
        RecordingAppTest::SetUp();
        m_progress = UseApp<ProgressApp>();
        m_recording = m_progress;
        App().runBusyTasks = true;
        ASSERT_TRUE(Build(/*headless=*/true));
        ASSERT_TRUE(OpenNewProject());
        MakeFolder("site/library/download");
        m_server = std::make_unique<ServerThread>(Os("site"));
        ASSERT_NE(m_server->GetPort(), 0);
        site = "http://127.0.0.1:" + std::to_string(m_server->GetPort());
    }
    void TearDown() override {
        m_server.reset();
        m_app->GetProject().CloseProject();
        RecordingAppTest::TearDown();
    }
    // The catalogue, with a cover for each id, published as the maker does.
    void Publish(const std::string& catalog, const std::vector<std::string>& covers) {
        MakeFolder("publish/covers");
        MakeFile("publish/catalog.jsn", catalog);
        SImage cover;
        ASSERT_TRUE(cover.Create(kCoverWidth, kCoverHeight, SImage::kKindOpaque));
        SMem png;
        ASSERT_TRUE(cover.SavePng(&png, nullptr, false));
        for (const std::string& id : covers)
            ASSERT_TRUE(png.SaveFile(Path("publish\\covers\\" + id + ".jpg").c_str()));
        ASSERT_TRUE(MakeLibraryCatalog(Path("publish\\").c_str(), Path("site\\version.jsn").c_str(),
                                       Path("site\\catalog.zip").c_str()));
        SetSetting(PSheetLibStore::kVersionSetting, (site + "/version.jsn").c_str(), false);
        SetSetting(PSheetLibStore::kCatalogSetting, (site + "/catalog.zip").c_str(), false);
        SetSetting(PSheetLibStore::kStoreSetting, site.c_str(), false);
    }
    // The object exported as a package zip and served under the id.
    void ServeObject(const char* name, const std::string& id) {
        ASSERT_TRUE(m_app->GetProject().CreateAsset(name, true, nullptr, nullptr));
        SStringArray names;
        names.Add(name);
        m_app->MakeExportThumbnails(names);
        ASSERT_TRUE(m_app->ExportLibraryZip(Path("export\\").c_str(), names, /*zip=*/true));
        for (const auto& entry : std::filesystem::directory_iterator(Os("export")))
            if (entry.path().extension() == ".zip")
                std::filesystem::copy_file(entry.path(), Os("site/library/download/" + id));
        ASSERT_TRUE(std::filesystem::exists(Os("site/library/download/" + id)));
    }
    PSheetLibStore& Sheet() {
        return *dynamic_cast<PSheetLibStore*>(m_app->GetSheet(PSheetLibStore::kSheetIndex));
    }
    SGuiThumbnail* List(int tab) { return Sheet().GetList(tab); }
    // The toolbar's Library button, then the busy page until it ends.
    void ClickLibrary() {
        m_app->RunCommand(PApp::kCommandLibrary, m_app->FindToolbarButton(PApp::kCommandLibrary));
        ASSERT_TRUE(WaitForIdleBusy(kTaskLimit));
        DispatchWaiting();
    }
    void SelectTab(int tab) {
        auto* bar = dynamic_cast<SGuiTab*>(Control(PSheetLibStore::kTabId));
        ASSERT_NE(bar, nullptr);
        bar->SelectTab(bar->tabs[size_t(tab)]->id, /*byUser=*/true);
    }
    void Download() {
        Sheet().OnNotify(Control(PSheetLibStore::kDownloadId), SGuiButton::kNotifyClicked, 0, 0,
                         nullptr);
        ASSERT_TRUE(WaitForIdleBusy(kTaskLimit));
        DispatchWaiting();
    }
    bool HasLogged(const std::string& line) const {
        for (const std::string& logged : m_recording->log)
            if (logged == line) return true;
        return false;
    }

    std::string site;
    ProgressApp* m_progress = nullptr;

private:
    std::unique_ptr<ServerThread> m_server;
};

// Offline without a cache: the sheet says which preferences name the store, the
// Download button starts nothing, and the next click tries again.
TEST_F(PSheetLibStoreTest, WithoutAStoreTheTabsStayEmptyAndTheNextClickTriesAgain) {
    ClickLibrary();
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_STREQ(Sheet().GetTitle().GetText(), "LIBRARY \x95 STORE");
    for (int tab = 0; tab < PSheetLibStore::kTabCount; tab++)
        EXPECT_TRUE(List(tab)->items.empty()) << tab;
    EXPECT_FALSE(m_app->IsCatalogLoaded());
    EXPECT_TRUE(HasLogged("message No store is set: give the preferences store_version_url, "
                          "store_catalog_url and store_url the store's addresses in the "
                          "preferences file " +
                          Os("config/VarnokStudio/registry")));
    App().log.clear();
    Download();
    EXPECT_TRUE(App().log.empty());
    m_app->CloseSheet();

    Publish(R"({"libs": [{"id": "yard", "name": "Yard", "type": "scene", "free": true}]})",
            {"yard"});
    ClickLibrary();
    EXPECT_TRUE(m_app->IsCatalogLoaded());
    EXPECT_EQ(Titles(List(0)), std::vector<std::string>{"Yard"});
}

// A catalogue made by the maker shows its covers on their tabs; Download puts the
// package in the store library, the tick is drawn, and after the reload the object
// sheet lists it and OK makes the object from it.
TEST_F(PSheetLibStoreTest, ADownloadedPackageMakesAnObject) {
    Publish(R"({"libs": [
        {"id": "yard", "name": "Yard", "type": "scene", "free": true},
        {"id": "lamp", "name": "Lamps", "type": "object", "free": true},
        {"id": "panel", "name": "Panel", "type": "interface"}]})",
            {"yard", "lamp", "panel"});
    ServeObject("O_LAMP", "lamp");
    ClickLibrary();
    ASSERT_TRUE(m_app->IsCatalogLoaded());
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_EQ(Titles(List(0)), std::vector<std::string>{"Yard"});
    EXPECT_EQ(Titles(List(1)), std::vector<std::string>{"Lamps"});
    EXPECT_EQ(Titles(List(2)), std::vector<std::string>{"Panel"});

    // The scenes tab is the one shown: nothing is chosen there.
    SGuiThumbnail* objects = List(1);
    objects->selectedId = objects->items[0]->id;
    App().log.clear();
    Download();
    EXPECT_TRUE(App().log.empty());
    SelectTab(1);
    SString id;
    SString name;
    ASSERT_TRUE(Sheet().GetSelectedLibrary(id, name));
    EXPECT_STREQ(id.GetText(), "lamp");
    EXPECT_STREQ(name.GetText(), "Lamps");
    m_progress->TakeTexts();
    Download();
    // The percentages of the package's pieces as they arrive, rising, then the wait.
    const std::vector<std::string> texts = m_progress->TakeTexts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "Please wait\x85");
    int last = 0;
    for (size_t i = 0; i + 1 < texts.size(); i++) {
        SCOPED_TRACE(texts[i]);
        ASSERT_EQ(texts[i].substr(texts[i].size() - 2), " %");
        const int percent = std::stoi(texts[i]);
        EXPECT_GT(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
    }
    ASSERT_FALSE(App().log.empty());
    EXPECT_EQ(App().log.front().rfind("busy 8 ", 0), 0u);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    const SString folder = GetStoreLibraryFolder() + "Lamps\\";
    EXPECT_TRUE(SDisk().FileExists((folder + "O_LAMP.obj.library").GetText()));
    EXPECT_EQ(Titles(List(1)), std::vector<std::string>{"Lamps"});
    EXPECT_TRUE(m_app->AreLibrariesStale());
    m_app->CloseSheet();

    // New object from the library: the libraries load again first.
    m_app->GetProject().NewAsset(kAssetObject, /*fromLibrary=*/true);
    ASSERT_TRUE(WaitForIdleBusy(kTaskLimit));
    DispatchWaiting();
    const auto& kind = PSheetLibAsset::kObjectSheet;
    auto& objectSheet = *dynamic_cast<PSheetLibAsset*>(m_app->GetSheet(kind.sheetIndex));
    auto* tree = dynamic_cast<SGuiList*>(Control(kind.folderId));
    ASSERT_NE(tree, nullptr);
    const SArray<ID> rows = tree->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++)
        if (tree->GetItemPath(rows[i], SGuiList::kRoot).Equals("VarnokStudio\\Lamps"))
            tree->currentRow = rows[i];
    objectSheet.OnNotify(Control(kind.folderId), SGuiList::kNotifySelection, 0, 0, nullptr);
    auto* packages = dynamic_cast<SGuiThumbnail*>(Control(kind.assetId));
    ASSERT_EQ(packages->items.size(), 1u);
    packages->selectedId = packages->items[0]->id;
    objectSheet.OnNotify(Control(kind.assetId), SGuiThumbnail::kNotifySelected, 0, 0, nullptr);
    dynamic_cast<SGuiText*>(Control(kind.nameId))->SetText("O_STREETLAMP");
    objectSheet.OnNotify(Control(kind.nameId), SGuiText::kNotifyChanged, 0, 0, nullptr);
    EXPECT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_NE(m_app->GetProject().FindAsset("O_STREETLAMP"), nullptr);
}

// A refusal's "msg" is told as it stands once the task ended; the lists stay.
TEST_F(PSheetLibStoreTest, ARefusalIsToldOnTheMainThread) {
    Publish(R"({"libs": [{"id": "lamp", "name": "Lamps", "type": "object"}]})", {"lamp"});
    MakeFile("site/library/download/lamp", R"({"msg": "Sign in to download"})");
    ClickLibrary();
    SelectTab(1);
    List(1)->selectedId = List(1)->items[0]->id;
    Download();
    EXPECT_TRUE(HasLogged("message Sign in to download"));
    EXPECT_EQ(Titles(List(1)), std::vector<std::string>{"Lamps"});
    EXPECT_FALSE(SDisk().FolderExists((GetStoreLibraryFolder() + "Lamps\\").GetText()));
}

// A package refused once downloaded says why on the sheet, and nothing is kept.
TEST_F(PSheetLibStoreTest, ARefusedPackageSaysWhy) {
    Publish(R"({"libs": [{"id": "lamp", "name": "Lamps", "type": "object"}]})", {"lamp"});
    // A package file whose length and CRC do not check.
    SStringArray names;
    names.Add("O_LAMP.obj.library");
    SMem damaged;
    damaged.WriteData("VARNOK.LIBRARY", 15);
    damaged.Rewind();
    SArray<SMem*> sources;
    sources.Add(&damaged);
    SMem zip;
    ASSERT_GT(WriteZip(zip, nullptr, &names, nullptr, &sources, /*storeOnly=*/true), 0);
    ASSERT_TRUE(zip.SaveFile(Path("site\\library\\download\\lamp").c_str()));
    ClickLibrary();
    SelectTab(1);
    List(1)->selectedId = List(1)->items[0]->id;
    Download();
    EXPECT_TRUE(HasLogged("message Download of Lamps refused: a .library file in it is damaged; "
                          "download it again"));
    EXPECT_FALSE(SDisk().FolderExists((GetStoreLibraryFolder() + "Lamps\\").GetText()));
}

// The busy page's Cancel ends a request that a store keeps trickling at once.
TEST_F(PSheetLibStoreTest, CancelEndsATricklingRequest) {
    constexpr int kTrickleRounds = 100; // 10 s at most
    LoopbackServer trickle([&](LoopbackServer& server) {
        if (!server.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        for (int i = 0; i < kTrickleRounds && server.Pause(100) && server.Send(" "); i++) {
        }
    });
    SetSetting(PSheetLibStore::kVersionSetting, trickle.Url("/version.jsn").c_str(), false);
    SetSetting(PSheetLibStore::kCatalogSetting, (site + "/catalog.zip").c_str(), false);
    SetSetting(PSheetLibStore::kStoreSetting, site.c_str(), false);
    m_app->RunCommand(PApp::kCommandLibrary, m_app->FindToolbarButton(PApp::kCommandLibrary));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainBusy);
    while (trickle.GetRequestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SGuiBase* cancel = Control(PBusy::kCancelId);
    ASSERT_NE(cancel, nullptr);
    const auto start = std::chrono::steady_clock::now();
    cancel->NotifyOwner(SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kIdle);
    DispatchWaiting();
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
}

} // namespace store_sheet_test
