#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/SMem.h"
#include "core/net/SNetwork.h"
#include "editors/help/TUTORIAL.h"

namespace {

constexpr const char* kWatchPrefix = "https://video.example.test/watch?v=";

struct ENTRY {
    const char* id;
    const char* title;
    const char* thumbnail; // null: no media group
    const char* description;
};

std::string MakeFeed(const std::vector<ENTRY>& entries) {
    std::string feed = "<?xml version=\"1.0\"?>\n<feed><title>Channel</title>\n";
    for (const ENTRY& entry : entries) {
        feed += std::string("<entry><yt:videoId>") + entry.id + "</yt:videoId><title>" +
                entry.title + "</title>";
        if (entry.thumbnail)
            feed += std::string("<media:group><media:thumbnail url=\"") + entry.thumbnail +
                    "\"/><media:description>" + entry.description +
                    "</media:description></media:group>";
        feed += "</entry>\n";
    }
    return feed + "</feed>\n";
}

std::vector<std::string> ReadTitles(const std::string& feed) {
    SMem stream;
    stream.Write(feed.data(), int(feed.size()));
    stream.Rewind();
    TUTORIAL_MAP tutorials;
    ReadTutorialFeed(&stream, kWatchPrefix, tutorials);
    std::vector<std::string> titles;
    tutorials.ForEach([&titles](const SString& title, const TUTORIAL& record) {
        EXPECT_STREQ(record.kind.GetText(), "short");
        EXPECT_EQ(std::string(record.pageAddress.GetText()),
                  std::string(kWatchPrefix) + record.videoId.GetText());
        titles.push_back(title.GetText());
        return true;
    });
    return titles;
}

} // namespace

TEST(TutorialFeed, KeepsOnlySafeShortsInTitleOrder) {
    const std::string https = "https://i.example.test/vi/hq.jpg";
    const std::string longId(65, 'a');
    const std::vector<ENTRY> entries = {
        {"zeta1", "Zeta", https.c_str(), "Walk ~short"},
        {"alpha-1_A", "Alpha", https.c_str(), "~short and more"},
        {"long", "Long video", https.c_str(), "no mark"},
        {"upper", "Short mark in capitals", https.c_str(), "~SHORT"},
        {"nogroup", "No group", nullptr, ""},
        {"../x", "Climbs out", https.c_str(), "~short"},
        {"a b", "Blank in id", https.c_str(), "~short"},
        {longId.c_str(), "Id too long", https.c_str(), "~short"},
        {"plain", "Plain http", "http://i.example.test/vi/hq.jpg", "~short"},
        {"schemeonly", "Scheme only", "https://", "~short"},
        {"nohost", "No host", "https:///etc/passwd", "~short"},
        {"", "No id", https.c_str(), "~short"},
        {"again", "Zeta", https.c_str(), "~short"},
        {"case", "zeta", https.c_str(), "~short"},
    };
    EXPECT_EQ(ReadTitles(MakeFeed(entries)), (std::vector<std::string>{"Alpha", "Zeta", "zeta"}));
}

// A title is a text: a zero byte ends it, and the record is kept under that text.
TEST(TutorialFeed, ATitleEndsAtAZeroByte) {
    const std::string feed =
        MakeFeed({{"cut", "Cut", "https://i.example.test/hq.jpg", "~short"}});
    for (const std::string& title : {std::string(1, '\0'), std::string("Ab\0cd", 5)}) {
        SCOPED_TRACE(title.size());
        std::string withZero = feed;
        withZero.replace(withZero.find("<title>Cut</title>") + 7, 3, title);
        SMem stream;
        stream.Write(withZero.data(), int(withZero.size()));
        stream.Rewind();
        TUTORIAL_MAP tutorials;
        ReadTutorialFeed(&stream, kWatchPrefix, tutorials);
        int kept = 0;
        tutorials.ForEach([&](const SString& key, const TUTORIAL& record) {
            EXPECT_TRUE(record.title.Equals(key.GetText()));
            EXPECT_EQ(record.title.GetLength(), int(std::string(title.c_str()).size()));
            kept++;
            return true;
        });
        EXPECT_EQ(kept, 1);
    }
}

TEST(TutorialFeed, BadBytesGiveNoTutorials) {
    for (const char* feed : {"", "not xml", "<feed><entry>", "\xff\xfe<\x00"}) {
        SCOPED_TRACE(feed);
        EXPECT_TRUE(ReadTitles(feed).empty());
    }
}

TEST(TutorialFeed, AThumbnailAddressNeedsAHost) {
    struct CASE {
        const char* address;
        bool secure;
    } cases[] = {
        {"https://i.example.test/vi/hq.jpg", true},
        {"https://127.0.0.1:8443/hq.jpg", true},
        {"https://user@host/hq.jpg", true},
        {"https://host", true},
        {"https:///etc/passwd", false},
        {"https://", false},
        {"https://:443/hq.jpg", false},
        {"https://user@/hq.jpg", false},
        {"https://?x", false},
        {"https://#x", false},
        {"https://\\etc\\passwd", false},
        {"http://host/hq.jpg", false},
        {"HTTPS://host/hq.jpg", false},
        {"file:///etc/passwd", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsSecureAddress(c.address), c.secure);
    }
}
