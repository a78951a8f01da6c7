#include "project/CinematicDocument.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "project/LANGUAGE.h"

namespace {

constexpr int kExtensionLength = 3;
constexpr const char* kMediaKeys[kMediaKinds] = {"mp4", "ogg", "srt"};
constexpr char kKindSeparator = '-';

// The names of the folder's files of one extension, upper-cased, as the folder lists them.
SStringArray ListUpperNames(const SString& mediaFolder, const char* extension) {
    SStringArray names;
    SDisk disk;
    disk.ListFiles(nullptr, (mediaFolder + "*." + extension).GetText(), SDisk::kListFiles, nullptr,
                   nullptr, &names, mediaFolder.GetLength(), /*sorted=*/true);
    SStringArray shown;
    for (int i = 0; i < names.GetCount(); i++)
        if (IsMediaName(names.GetAt(i))) shown.Add(names.GetAt(i).Upper().GetText());
    return shown;
}

} // namespace

uint8_t GetSkipMode(const SString& skip) {
    if (skip.Compare("None", /*caseSensitive=*/false) == 0) return kSkipNone;
    if (skip.Compare("Click", /*caseSensitive=*/false) == 0) return kSkipClick;
    return kSkipDelay;
}

bool IsMediaName(const SString& file) {
    return file.FindChar('\\') < 0 && file.FindChar('/') < 0 && file.Find("..") < 0;
}

SString GetMediaNormalName(const SString& file, const char* extension) {
    const SString upper = file.Upper();
    const int kept =
        upper.GetLength() > kExtensionLength ? upper.GetLength() - kExtensionLength : 0;
    return upper.Left(kept) + extension;
}

const char* GetMediaExtension(int kind) {
    return kind >= 0 && kind < kMediaKinds ? kMediaKeys[kind] : "";
}

void ListCinematicMedia(const SString& mediaFolder, CINEMATIC_MEDIA& media) {
    media = CINEMATIC_MEDIA();
    for (int kind = 0; kind < kMediaKinds; kind++) {
        const SStringArray names = ListUpperNames(mediaFolder, kMediaKeys[kind]);
        if (kind == kMediaVideo) media.videos = names;
        for (int i = 0; i < names.GetCount(); i++)
            media.files[kind].AddSorted(
                GetMediaNormalName(names.GetAt(i), kMediaKeys[kind]).GetText());
    }
}

SJsonObj* GetCinematicObject(SJsonObj& asset, int kind) {
    return asset.GetObj("cinematic")->GetObj(GetMediaExtension(kind));
}

SJsonObj* GetCinematicProperties(SJsonObj& asset) {
    return asset.GetObj("cinematic")->GetObj("properties");
}

SString GetCinematicEntry(SJsonObj& asset, const LANGUAGE& language, int kind) {
    const SString entry = GetCinematicObject(asset, kind)->GetString(language.id.GetText());
    return entry.IsEmpty() ? entry : GetMediaNormalName(entry, kMediaKeys[kind]);
}

bool RepairCinematicLanguage(SJsonObj& asset, const LANGUAGE& language,
                             const CINEMATIC_MEDIA& media, const SString& mediaFolder) {
    bool repaired = false;
    for (int kind = 0; kind < kMediaKinds; kind++) {
        const SStringArray& files = media.files[kind];
        const SString entry = GetCinematicEntry(asset, language, kind);
        if (files.GetCount() == 0 || files.Find(entry.GetText()) >= 0) continue;
        const SString named = language.key + "." + kMediaKeys[kind];
        SDisk disk;
        const SString repair =
            IsMediaName(named) && disk.FileExists((mediaFolder + named).GetText())
                ? language.keyUpper + "." + kMediaKeys[kind]
                : files.GetFirst();
        GetCinematicObject(asset, kind)->SetString(language.id.GetText(), repair);
        repaired = true;
    }
    return repaired;
}

bool ApplyCinematicProperty(SJsonObj& asset, const SArray<LANGUAGE*>& languages, const SString& key,
                            const SString& value) {
    if (key.Compare("skip", /*caseSensitive=*/false) == 0 ||
        key.Compare("effect", /*caseSensitive=*/false) == 0) {
        GetCinematicProperties(asset)->SetString(key.Lower().GetText(), value);
        return true;
    }
    const int hyphen = key.FindChar(kKindSeparator);
    if (hyphen < 0) return false;
    const SString name = key.Left(hyphen);
    const SString kind = key.Mid(hyphen + 1);
    const int media = kind.Equals(kMediaKeys[kMediaVideo])   ? kMediaVideo
                      : kind.Equals(kMediaKeys[kMediaAudio]) ? kMediaAudio
                                                             : kMediaSubtitle;
    bool written = false;
    for (int i = 0; i < languages.GetCount(); i++) {
        if (languages[i]->key.Compare(name, /*caseSensitive=*/false) != 0) continue;
        GetCinematicObject(asset, media)->SetString(languages[i]->id.GetText(), value);
        written = true;
    }
    return written;
}
