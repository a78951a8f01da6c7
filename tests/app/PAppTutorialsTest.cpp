#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ImagePixels.h"
#include "common/LoopbackServer.h"
#include "common/ScopedEnvironment.h"
#include "common/ServerThread.h"
#include "core/io/SFile.h"
#include "editors/help/PPageHelp.h"
#include "editors/help/TutorialPicture.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "project/Preferences.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kWatchPrefix = "https://video.example.test/watch?v=";
// An https address nothing answers on: a picture that must come from the cache.
constexpr const char* kNoServer = "https://127.0.0.1:1/hq.jpg";
constexpr uint32_t kCachedColour = 0xFF3366CC;

// The help page of a built editor, with a loopback server for the feed and a
// cache folder in the test's home.
class TutorialsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        MakeFolder("site");
        m_server = std::make_unique<ServerThread>(Path("site\\"));
        ASSERT_NE(m_server->GetPort(), 0);
        ASSERT_TRUE(Build());
        m_page = m_app->GetPageHelp();
        m_view = dynamic_cast<SGuiThumbnail*>(Control(PPageHelp::kTutorialViewId));
        ASSERT_NE(m_page, nullptr);
        ASSERT_NE(m_view, nullptr);
        SetSetting(PPageHelp::kWatchSetting, kWatchPrefix, /*compressed=*/false);
    }
    void TearDown() override {
        m_server.reset();
        AppTest::TearDown();
    }
    void ServeFeed(const std::string& feed) {
        MakeFile("site/feed.xml", feed);
        const std::string address =
            "http://127.0.0.1:" + std::to_string(m_server->GetPort()) + "/feed.xml";
        SetSetting(PPageHelp::kFeedSetting, address.c_str(), /*compressed=*/false);
    }
    static std::string Entry(const char* id, const char* title, const char* thumbnail,
                             const char* description) {
        return std::string("<entry><yt:videoId>") + id + "</yt:videoId><title>" + title +
               "</title><media:group><media:thumbnail url=\"" + thumbnail +
               "\"/><media:description>" + description + "</media:description></media:group>" +
               "</entry>\n";
    }
    static std::string Feed(const std::string& entries) {
        return "<?xml version=\"1.0\"?>\n<feed><title>Channel</title>\n" + entries + "</feed>\n";
    }
    void CachePicture(const std::string& id) {
        MakeFolder("home/VarnokStudio/Tutorial");
        SImage image;
        ASSERT_TRUE(
            image.Create(kTutorialPictureWidth, kTutorialPictureHeight, SImage::kKindAlpha));
        for (int y = 0; y < kTutorialPictureHeight; y++)
            for (int x = 0; x < kTutorialPictureWidth; x++)
                image.PlotPixel(x, y, kCachedColour, 0, 0);
        SFile file;
        ASSERT_TRUE(file.CreateWithoutFollowing(
            Path("home\\VarnokStudio\\Tutorial\\" + id + ".png").c_str()));
        ASSERT_TRUE(image.SavePng(&file, nullptr, /*grey=*/false));
    }
    // Shows the tutorials tab and lets the workers' records and items reach the view.
    void ShowTutorials() {
        m_app->ShowHelpTab(PPageHelp::kTutorialTab);
        FinishFeed();
        m_page->WaitForThumbnails();
        DispatchWaiting();
    }
    // Lets the feed worker end and its records reach the page.
    void FinishFeed() {
        m_page->WaitForFeed();
        DispatchWaiting();
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& item : m_view->items)
            titles.push_back(item->title.GetText());
        return titles;
    }

    ScopedEnvironment m_noProxy{"no_proxy", "*"}; // the server is local
    std::unique_ptr<ServerThread> m_server;
    PPageHelp* m_page = nullptr;
    SGuiThumbnail* m_view = nullptr;
};

} // namespace

TEST_F(TutorialsTest, WithoutAFeedAddressNothingIsRead) {
    SetSetting(PPageHelp::kFeedSetting, "", /*compressed=*/false);
    EXPECT_FALSE(m_page->DownloadTutorials());
    EXPECT_FALSE(m_page->tutorialsLoaded);
    EXPECT_TRUE(m_view->items.empty());
}

TEST_F(TutorialsTest, TheViewListsSafeShortsInTitleOrderWithTheirCachedPictures) {
    CachePicture("bravo1");
    ServeFeed(Feed(Entry("bravo1", "Bravo", kNoServer, "~short") +
                   Entry("long1", "Long", kNoServer, "a long video") +
                   Entry("plain1", "Plain", "http://127.0.0.1:1/hq.jpg", "~short") +
                   Entry("..", "Dots", kNoServer, "~short") +
                   Entry("alpha-1", "Alpha", kNoServer, "~short")));
    ShowTutorials();
    EXPECT_TRUE(m_page->tutorialsLoaded);
    ASSERT_EQ(Titles(), (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_STREQ(m_view->items[0]->dataText.GetText(), "alpha-1");
    EXPECT_EQ(m_view->items[0]->surface, nullptr) << "no picture: the title alone";
    EXPECT_NE(m_view->items[1]->surface, nullptr);

    const TUTORIAL* record = m_page->GetTutorial(m_view->items[0]->id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->pageAddress.GetText()), std::string(kWatchPrefix) + "alpha-1");
    EXPECT_EQ(m_page->GetTutorial(ID(5)), nullptr);
    EXPECT_EQ(m_page->GetTutorial(ID(9999)), nullptr);

    m_app->SelectPage(PPage::kHelpPage);
    m_app->ShowHelpTab(PPageHelp::kTutorialTab);
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "editor-help-tutorials");

    // Read once for the run: a later visit changes nothing.
    ServeFeed(Feed(Entry("charlie", "Charlie", kNoServer, "~short")));
    EXPECT_FALSE(m_page->DownloadTutorials());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alpha", "Bravo"}));
}

TEST_F(TutorialsTest, AFeedThatGaveNothingIsReadAgainAtTheNextVisit) {
    for (const char* feed : {"not xml", "<feed></feed>", "\xff\xfe<\x01"}) {
        SCOPED_TRACE(feed);
        ServeFeed(feed);
        EXPECT_TRUE(m_page->DownloadTutorials());
        FinishFeed();
        EXPECT_FALSE(m_page->IsReadingFeed());
        EXPECT_FALSE(m_page->tutorialsLoaded);
        EXPECT_TRUE(m_view->items.empty());
    }
    ServeFeed(Feed(Entry("delta", "Delta", kNoServer, "~short")));
    ShowTutorials();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Delta"}));
}

// The feed is held to the same addresses hop by hop: a redirect from the
// loopback to another host, or a feed that names a local file, reads nothing.
TEST_F(TutorialsTest, TheFeedKeepsToSecureAddressesHopByHop) {
    ServeFeed(Feed(Entry("foxtrot", "Foxtrot", kNoServer, "~short")));
    const std::string elsewhere =
        "http://localhost:" + std::to_string(m_server->GetPort()) + "/feed.xml";
    LoopbackServer moved([&](LoopbackServer& server) {
        server.Send("HTTP/1.1 302 Found\r\nLocation: " + elsewhere +
                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    for (const std::string& address : {moved.Url("/feed.xml"), Path("site\\feed.xml")}) {
        SCOPED_TRACE(address);
        SetSetting(PPageHelp::kFeedSetting, address.c_str(), /*compressed=*/false);
        ShowTutorials();
        EXPECT_TRUE(Titles().empty());
        EXPECT_FALSE(m_page->tutorialsLoaded);
    }
    EXPECT_EQ(moved.GetRequestCount(), 1);
}

// The feed comes from outside: it is read on a worker, within 4 MB and 10 s in
// all, while the window goes on answering; an endless, a huge or a trickling
// answer gives no tutorials, and the next visit reads again.
TEST_F(TutorialsTest, TheFeedIsReadOnAWorkerWithinItsBounds) {
    // Far past the read's own 10 s: a read still going then has no end.
    constexpr auto kLongestWait = std::chrono::seconds(30);
    constexpr auto kTurnPause = std::chrono::milliseconds(20);
    constexpr int kLeastTurnsMeanwhile = 10;
    const std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    LoopbackServer endless([&](LoopbackServer& server) {
        if (!server.Send(header + "\r\n<feed>")) return;
        const std::string block(64 << 10, ' ');
        while (server.Send(block)) {
        }
    });
    LoopbackServer huge([&](LoopbackServer& server) {
        server.Send(header + "Content-Length: 314572800\r\n\r\n<feed>");
        server.Pause(20000);
    });
    LoopbackServer trickle([&](LoopbackServer& server) {
        if (!server.Send(header + "\r\n")) return;
        while (server.Pause(2000) && server.Send(" ")) {
        }
    });
    struct CASE {
        const char* name;
        const LoopbackServer& server;
        bool lastsTheTimeOut;
    } cases[] = {{"endless", endless, false}, {"huge", huge, false}, {"trickling", trickle, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(PPageHelp::kFeedSetting, c.server.Url("/feed.xml").c_str(),
                   /*compressed=*/false);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(m_page->DownloadTutorials());
        // A read on the window's thread would have ended before this second call.
        EXPECT_FALSE(m_page->DownloadTutorials()) << "one read at a time";
        int turns = 0;
        while (m_page->IsReadingFeed() && std::chrono::steady_clock::now() - start < kLongestWait) {
            DispatchWaiting();
            m_app->Paint();
            std::this_thread::sleep_for(kTurnPause);
            turns++;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(m_page->IsReadingFeed()) << "no end to the read";
        EXPECT_FALSE(m_page->tutorialsLoaded);
        if (c.lastsTheTimeOut) {
            EXPECT_GE(took, std::chrono::milliseconds(9500));
            // Turns are counted, not timed: a loaded machine stretches each one.
            EXPECT_GE(turns, kLeastTurnsMeanwhile) << "the window kept answering";
        }
        EXPECT_EQ(c.server.GetRequestCount(), 1);
    }
    // The next visit reads again.
    ServeFeed(Feed(Entry("echo", "Echo", kNoServer, "~short")));
    ShowTutorials();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Echo"}));
}
