// A cinematic asset of any JSON over a fixture media folder: the page's repairs
// on load, then an edit of every row key. After the repairs every media entry of a
// language names a file of the folder of its kind, or is as it was when the folder
// holds none of that kind; the edits write only the member their key names.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzProjectState.h"
#include "core/formats/SJsonObj.h"
#include "platform/FileSystem.h"
#include "project/CinematicDocument.h"
#include "project/LANGUAGE.h"

namespace {

constexpr size_t kLargestInput = 1 << 16;

// The fixture shared by all inputs: the media files, their listing and two languages. The inputs
// change only their own asset, so it is built once.
struct FuzzSetup {
    FuzzSetup() : state("cinematic") {
        const std::filesystem::path media = state.GetFolder() / "MEDIA";
        std::filesystem::create_directories(media);
        // The names mix upper and lower case in both stem and extension. The content is a single
        // letter, as only the names matter to the checks below.
        for (const char* name : {"English.mp4", "INTRO.MP4", "b.ogg", "A.srt"})
            std::ofstream(media / name) << "x";
        folder = (platform::ToInternalPath(media.c_str()) + "\\").c_str();
        // The folder is listed once, after it is filled; files added later would be missing from
        // media_.
        ListCinematicMedia(folder, media_);
        for (const auto& [id, key] : {std::pair{"en", "English"}, std::pair{"fr", "French"}}) {
            auto language = std::make_unique<LANGUAGE>();
            language->id = id;
            language->key = key;
            language->keyUpper = SString(key).Upper();
            // languages holds plain pointers while owned keeps the objects alive. The pointer must
            // be taken before the move empties language, and it stays valid when owned grows,
            // since the objects lie on the heap.
            languages.Add(language.get());
            owned.push_back(std::move(language));
        }
    }
    FuzzProjectState state;
    SString folder;
    CINEMATIC_MEDIA media_;
    std::vector<std::unique_ptr<LANGUAGE>> owned;
    SArray<LANGUAGE*> languages;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    SJsonObj asset;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!asset.Parse(text.c_str(), nullptr)) return 0;
    for (int i = 0; i < setup.languages.GetCount(); i++) {
        const LANGUAGE& language = *setup.languages[i];
        // Taken anew for each language just before its repair, as the stored text is what a kind
        // without files must still hold afterwards.
        SString before[kMediaKinds];
        for (int kind = 0; kind < kMediaKinds; kind++)
            before[kind] = GetCinematicObject(asset, kind)->GetString(language.id.GetText());
        RepairCinematicLanguage(asset, language, setup.media_, setup.folder);
        for (int kind = 0; kind < kMediaKinds; kind++) {
            const SString entry = GetCinematicEntry(asset, language, kind);
            const SStringArray& files = setup.media_.files[kind];
            // With files in the folder, the entry must be one of the listed names. Without any,
            // there is nothing to repair to, so the raw member under the language's id is compared
            // with the copy taken before.
            if (files.GetCount() > 0)
                FuzzCheck(files.Find(entry.GetText()) >= 0, "a repaired entry names a file");
            else
                FuzzCheck(GetCinematicObject(asset, kind)
                              ->GetString(language.id.GetText())
                              .Equals(before[kind].GetText()),
                          "an entry of a kind without files is as it was");
        }
    }
    // The edits come after the repair checks because V.mp4 is not in the folder and would fail
    // them.
    for (const char* key :
         {"skip", "effect", "English-mp4", "English-ogg", "French-srt", "german-mp4", "nohyphen"}) {
        const bool written = ApplyCinematicProperty(asset, setup.languages, key, "V.mp4");
        // Without a hyphen only skip and effect name a member, so nohyphen must be refused. With
        // one, the part before it must be the key of a fixture language: French-srt is written,
        // german-mp4 is not.
        FuzzCheck(written == (SString(key).FindChar('-') < 0
                                  ? SString(key).Equals("skip") || SString(key).Equals("effect")
                                  : !SString(key).Equals("german-mp4")),
                  "a row key writes exactly when it names a member");
    }
    // The row key uses the language's key, French, but the member is stored under its id, fr.
    FuzzCheck(GetCinematicObject(asset, kMediaSubtitle)->GetString("fr").Equals("V.mp4"),
              "the French subtitles took the edit");
    // The loop above wrote V.mp4 as the skip text too, which matches no mode.
    FuzzCheck(GetSkipMode(GetCinematicProperties(asset)->GetString("skip")) == kSkipDelay,
              "an unknown skip text delays");
    return 0;
}
