#include "editors/help/TUTORIAL.h"

#include <string_view>

#include "core/formats/XML_DOCUMENT.h"
#include "core/io/SStream.h"
#include "core/net/SNetwork.h"

namespace {

constexpr int kMaxVideoIdLength = 64;
constexpr const char* kShortMark = "~short";
constexpr const char* kShortKind = "short";

bool IsVideoIdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

SString ReadChildText(const SXmlItem* item, const char* name) {
    const SXmlItem* child = item ? item->FindChild(name) : nullptr;
    return child ? child->GetText() : SString();
}

// The record of one feed entry; false for an entry that is no safe short tutorial.
bool ReadEntry(const SXmlItem& entry, const char* watchPrefix, TUTORIAL& record) {
    record.videoId = ReadChildText(&entry, "yt:videoId");
    if (!IsSafeVideoId(record.videoId)) return false;
    // A title is a text: it ends at a zero byte, as the map's keys and the view read it.
    record.title = ReadChildText(&entry, "title").GetText();
    record.title.FromUtf8();
    const SXmlItem* group = entry.FindChild("media:group");
    if (!group) return false;
    const SXmlItem* thumbnail = group->FindChild("media:thumbnail");
    record.thumbnailAddress = thumbnail ? thumbnail->GetUrl() : SString();
    if (ReadChildText(group, "media:description").Find(kShortMark) < 0) return false;
    if (!IsSecureAddress(record.thumbnailAddress)) return false;
    record.kind = kShortKind;
    record.pageAddress = SString(watchPrefix) + record.videoId;
    return true;
}

} // namespace

bool IsSafeVideoId(const SString& id) {
    if (id.IsEmpty() || id.GetLength() > kMaxVideoIdLength) return false;
    for (int i = 0; i < id.GetLength(); i++)
        if (!IsVideoIdChar(id.GetText()[i])) return false;
    return true;
}

bool ReadTutorialFeed(SStream* feed, const char* watchPrefix, TUTORIAL_MAP& tutorials) {
    if (!feed) return false;
    XML_DOCUMENT document;
    document.Reset("xml");
    if (!document.Parse(feed)) return false;
    for (const SXmlItem* entry = document.root.FindChild("entry"); entry;
         entry = entry->GetNextSibling()) {
        TUTORIAL record;
        if (ReadEntry(*entry, watchPrefix, record) && !tutorials.Find(record.title))
            tutorials.Add(record.title, record);
    }
    return true;
}
