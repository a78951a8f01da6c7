/*
 * Creates assets, each a JSON entry in the document, a registry entry and a set of folders and
 * files, and takes them back when a step fails. NewAsset asks the user for a name and
 * CreateDefaultAssets fills an empty project; both go through CreateAsset. It saves the id
 * counter, makes the folder, adds the JSON and then the files, passing one PAssetFiles along for
 * the undo. The uid must be in the JSON before the files are made, because MakeAssetFiles derives
 * the kind and the folders from it.
 */
#include "project/PProjectModel.h"

#include <mutex>
#include <vector>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/ObjectAnims.h"
#include "project/PAssetFiles.h"
#include "project/PAssetProvider.h"
#include "project/PLibraryItems.h"
#include "project/PProjectHost.h"

namespace {

constexpr int kRoleGraphResource = 160;
constexpr int kPlayerIconResource = 302;
constexpr int kCinematicVideoResource = 150;
constexpr int kCinematicSoundResource = 151;

constexpr const char* kSceneArrays[] = {"objects", "labels", "doors", "shots", "walls", "stills"};
constexpr const char* kSceneLayers[] = {"MA", "MB", "MC", "MD", "FA", "FB", "FC", "FD"};
constexpr const char* kLayerSettings[] = {"speedX",     "speedY",     "parallax",
                                          "opacityMin", "opacityMax", "opacitySpeed"};
constexpr int kFullPercent = 100;
constexpr int kPlayerSmoothing = 50;

// The anims of a new object; only the first shows a frame.
constexpr const char* kObjectAnims[] = {"STOP", "WALK", "TALK"};
// CreateAsset looks for the placeholder frame under this direction; a frame written under another
// one would make the creation fail.
constexpr const char* kPlaceholderDirection = "RIGHT";

// The blank background of a new scene, R, G, B.
constexpr uint8_t kBlankBackground[] = {54, 58, 64};
constexpr uint8_t kOpaque = 255;

// The default assets of a project that has none; the starter scenario names them.
constexpr const char* kHomeScene = "S_HOME";
constexpr const char* kHomeRole = "R_HOME";
constexpr const char* kHero = "O_HERO";
constexpr const char* kHeroPlayer = "P_HERO";
constexpr int kHeroX = 910;
constexpr int kHeroY = 512;
constexpr int kHeroLightAmbient = 255;
constexpr int kHeroLightDiffuse = 0xFFFFFF;
constexpr int kHeroLightAngle = 30;

// The uid is the asset's name; MakeAssetFiles and RemoveAssetObject get the name back from the
// JSON through GetAssetUid.
void SetIdentity(SJsonObj& asset, int sid, const char* name) {
    asset.SetInt("sid", sid);
    asset.SetString("uid", name);
}

void AddRoleContent(SJsonObj& asset) {
    asset.GetObj("role");
    SMem graph("BINARY", kRoleGraphResource);
    asset.GetObj("graph")->Read(&graph, -1);
}

// GetObj and GetArray make what is missing, so on a fresh asset these calls lay out the structure.
// The eight layers get six settings each, 48 values of 100.
void AddSceneContent(SJsonObj& asset) {
    SJsonObj* scene = asset.GetObj("scene");
    scene->SetInt("lightAmbient", -1);
    scene->SetInt("lightBlur", -1);
    scene->SetInt("backOpacityMin", kFullPercent);
    scene->SetInt("backOpacityMax", kFullPercent);
    scene->SetInt("backOpacitySpeed", kFullPercent);
    SJsonObj* layers = scene->GetObj("layers");
    for (const char* code : kSceneLayers) {
        SJsonObj* layer = layers->GetObj(code);
        for (const char* setting : kLayerSettings)
            layer->SetInt(setting, kFullPercent);
    }
    // The returned arrays are not used here; the calls leave an empty array under each name.
    for (const char* array : kSceneArrays)
        asset.GetArray(array);
}

// The anims come after the identity, which tells where their frames lie.
void AddObjectContent(const SString& projectFolder, SJsonObj& asset, int sid, const char* name,
                      bool newAsset) {
    asset.GetObj("object")->SetTrue("bbox");
    SJsonArray* anims = asset.GetArray("anims");
    SetIdentity(asset, sid, name);
    for (int i = 0; i < std::ssize(kObjectAnims); i++) {
        // The first anim, STOP, is the one whose frame CreateAsset checks for; WALK and TALK are
        // added without one.
        bool placeholder = newAsset && i == 0;
        if (SJsonObj* anim =
                AddObjectAnim(projectFolder, &asset, anims, kObjectAnims[i], !placeholder))
            anim->SetInt("loopCount", -1);
    }
}

void AddPlayerContent(SJsonObj& asset) {
    SJsonObj* player = asset.GetObj("player");
    player->SetInt("scrollSmooth", kPlayerSmoothing);
    player->SetInt("zoomSmooth", kPlayerSmoothing);
    player->SetInt("pathColor", -1);
}

// The file names must match those MakeAssetFiles writes to the media folder. The "srt" object
// stays empty, and no such file is made.
void AddCinematicContent(SJsonObj& asset) {
    SJsonObj* cinematic = asset.GetObj("cinematic");
    cinematic->GetObj("ogg")->SetString("English", "ENGLISH.ogg");
    cinematic->GetObj("srt");
    cinematic->GetObj("mp4")->SetString("English", "ENGLISH.mp4");
    cinematic->GetObj("properties")->SetTrue("skip");
}

// A blank opaque picture of that size in the blank background's colour.
bool MakeBlankPicture(SImage& picture, int width, int height) {
    if (!picture.Create(width, height, SImage::kKindOpaque)) return false;
    uint8_t* pixel = picture.pixels.get();
    // Pixels are four bytes apart: the three colour bytes go to 0 to 2, the alpha to 3.
    for (int i = 0; i < picture.pixelCount; i++, pixel += 4) {
        std::copy(std::begin(kBlankBackground), std::end(kBlankBackground), pixel);
        pixel[3] = kOpaque;
    }
    return true;
}

// The blank background of the last size asked, encoded: each new scene of the
// game's size gets the same bytes, and encoding them again costs more than the
// rest of the scene's making. New scenes may be made on a worker too.
struct BLANK_PNG {
    // Held through all of MakeBlankPng, encoding included, so a second thread that asks for the
    // same size waits and then reuses the bytes.
    std::mutex lock;
    int width = 0;
    int height = 0;
    // Empty means nothing is cached, whatever width and height say.
    std::vector<uint8_t> bytes;
};

bool MakeBlankPng(int width, int height, SMem& png) {
    static BLANK_PNG blank;
    std::lock_guard guard(blank.lock);
    if (blank.bytes.empty() || blank.width != width || blank.height != height) {
        SImage picture;
        SMem encoded;
        // Cleared before the new try, so that a failure leaves no stale match. If 800 x 600 fails
        // after 1920 x 1080 was cached, the old size stays in the fields, but the empty bytes
        // force a new encoding next time.
        blank.bytes.clear();
        if (!MakeBlankPicture(picture, width, height) ||
            !picture.SavePng(&encoded, nullptr, /*grey=*/false))
            return false;
        blank.bytes.assign(encoded.GetBuffer(), encoded.GetBuffer() + encoded.GetSize());
        blank.width = width;
        blank.height = height;
    }
    // A short write counts as a failure.
    return png.WriteData(blank.bytes.data(), int(blank.bytes.size())) == int(blank.bytes.size());
}

// A null or empty path, an unreadable or empty file and bytes that do not decode all give false,
// which MakeAssetFiles answers with the blank background.
bool LoadPicture(SImage& picture, const char* path) {
    SMem bytes;
    return path && *path && bytes.LoadFile(path) && bytes.GetSize() > 0 &&
           picture.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize());
}

} // namespace

// Gives null when the name may be used, otherwise a literal to show to the user. The empty test
// comes first, so the later checks get a real string.
const char* PProjectModel::CheckAssetName(const char* name) const {
    if (!name || !*name) return "The name is empty";
    if (GetAssetKindOfName(name) == -1) return "The name is not valid";
    if (IsNameTaken(name)) return "The name already exists";
    return nullptr;
}

// Returns the new name, or an empty string when nothing has been created yet: the user cancelled,
// the creation failed, or the choice goes on in a library sheet.
SString PProjectModel::NewAsset(int kind, bool fromLibrary) {
    if (kind == kAssetScene || (kind == kAssetObject && fromLibrary)) {
        int sheet = kind == kAssetScene ? kSheetLibScene : kSheetLibObject;
        // Stale libraries are loaded by a busy task first; it is handed the sheet's number instead
        // of the sheet being shown here.
        if (m_host.AreLibrariesStale())
            m_host.RunBusyTask(kTaskLoadLibraries, uint32_t(sheet), nullptr);
        else
            m_host.ShowSheet(sheet);
        return SString();
    }
    SString kindWord = GetAssetKindName(kind, /*upper=*/true, /*plural=*/false);
    if (kindWord.IsEmpty()) return SString();
    // The input box starts with the first letter of the kind word and edits this string in place.
    SString name(kindWord.GetFirstChar());
    if (!m_host.ShowInputBox(("New " + kindWord).GetText(), name, -1,
                             kInputNameChars | kInputUpperCase))
        return SString();
    name.MakeUpper();
    // No message is needed here: with quiet off, CreateAsset reports refused names and failed
    // files itself.
    if (!CreateAsset(name.GetText(), /*quiet=*/false, nullptr, nullptr)) return SString();
    m_host.OpenAsset(name.GetText());
    SaveProjectOrTell();
    m_host.Invalidate();
    return name;
}

// Makes one asset or leaves the project as it was. An item fills it from a library; sourcePicture
// matters just for a scene without an item. With quiet set, neither a refused name nor failed
// files bring up a message.
bool PProjectModel::CreateAsset(const char* name, bool quiet, const LIBRARY* item,
                                const char* sourcePicture) {
    if (const char* refusal = CheckAssetName(name)) {
        if (!quiet) m_host.ShowMessage(refusal);
        return false;
    }
    if (!IsProjectOpen()) return false;
    // Done before the counter is saved, so whatever the pages write to "meta" is part of the copy
    // that a failure restores.
    m_host.WritePagesIntoDocument();
    int kind = GetAssetKindOfName(name);
    // Must come before NextAssetId, which changes the counter.
    std::unique_ptr<SJsonItem> counter = SaveAssetCounter();
    PAssetFiles files;
    bool made = files.MakeFolder(GetAssetFolder(name));
    // A new object's placeholder frame is written with its JSON: its folder is made first.
    SString frame;
    if (made && kind == kAssetObject && !item) {
        SString stop = GetAssetAnimFolder(name) + kObjectAnims[0] + "\\";
        frame = GetProjectFolder() +
                MakeFrameFile(MakeAnimDirFolder(name, kObjectAnims[0], kPlaceholderDirection), 0);
        made = files.MakeFolder(stop);
        // The frame is written while the JSON is built, not through files, so files has to be told
        // of it beforehand.
        files.Expect(frame);
    }
    SJsonObj* asset = nullptr;
    if (made) {
        asset = AddAssetJson(NextAssetId(), name, /*newAsset=*/!item, item);
        m_registry.Add(name, asset, kind == kAssetScene);
        // For anything but a new object the frame path is empty and this check passes at once.
        made = (frame.IsEmpty() || files.HasFile(frame)) &&
               MakeAssetFiles(asset, item, sourcePicture, files);
    }
    // Also reached when the first folder could not be made; the list is then empty, but the
    // counter and the files are still taken back.
    if (!made) {
        std::vector<SJsonObj*> added;
        if (asset) added.push_back(asset);
        TakeBackAssets(added, std::move(counter), files, quiet ? nullptr : name);
        return false;
    }
    m_host.OnAssetAdded(kind);
    SetModified(true);
    return true;
}

// Stops at the first failure and returns false without cleaning up; CreateAsset does that through
// TakeBackAssets.
bool PProjectModel::MakeAssetFiles(SJsonObj* asset, const LIBRARY* item, const char* sourcePicture,
                                   PAssetFiles& files) {
    SString name = GetAssetUid(asset);
    SString folder = GetAssetFolder(name.GetText());
    switch (GetAssetKindOfName(name.GetText())) {
    case kAssetScene: {
        SString layers = GetAssetLayerFolder(name.GetText());
        // The still folder is asked for with create off, so that files makes it and can take it
        // back.
        if (!files.MakeFolder(layers) ||
            !files.MakeFolder(GetAssetStillFolder(name.GetText(), /*create=*/false)))
            return false;
        if (item) return GetLibraryItems().ExtractLibraryItem(item, folder.GetText());
        SImage picture;
        SMem png;
        int size = 0;
        // A source picture that loads is encoded again as PNG, whatever its format, because it is
        // stored as BACK.png. If that encoding fails, the asset fails; the blank background stands
        // in just for a picture that cannot be loaded.
        if (LoadPicture(picture, sourcePicture)) {
            if (!picture.SavePng(&png, &size, /*grey=*/false)) return false;
        } else if (!MakeBlankPng(GetGameWidth(), GetGameHeight(), png)) {
            return false;
        }
        return files.WriteFile(layers + "BACK.png", png);
    }
    case kAssetDialog:
        return files.MakeFolder(GetAssetVoiceFolder(name.GetText()));
    case kAssetObject: {
        SString anims = GetAssetAnimFolder(name.GetText());
        // Once one step fails, the short-circuit skips the rest. For a new object the STOP folder
        // exists already from CreateAsset, so MakeFolder has to accept an existing folder.
        bool made = files.MakeFolder(anims);
        for (const char* anim : kObjectAnims)
            made = made && files.MakeFolder(anims + anim + "\\");
        made = made && files.MakeFolder(GetAssetIconFolder(name.GetText())) &&
               files.MakeFolder(GetAssetPackFolder(name.GetText(), /*create=*/false)) &&
               (!item || GetLibraryItems().ExtractLibraryItem(item, folder.GetText()));
        // Runs after the folders and any library files are in place.
        if (made) GetAssetProvider().UpdateObject(asset, /*force=*/true, /*silent=*/true);
        return made;
    }
    case kAssetPlayer: {
        SString icons = GetAssetIconFolder(name.GetText());
        return files.MakeFolder(icons) &&
               files.WriteResource(icons + "0.png", "PNG", kPlayerIconResource);
    }
    case kAssetCinematic: {
        SString media = GetAssetMediaFolder(name.GetText());
        return files.MakeFolder(media) &&
               files.WriteResource(media + "ENGLISH.mp4", "BINARY", kCinematicVideoResource) &&
               files.WriteResource(media + "ENGLISH.ogg", "BINARY", kCinematicSoundResource);
    }
    // Roles and effects need nothing beyond the asset folder that CreateAsset made.
    default:
        return true;
    }
}

// Gives null for a name of no kind or a closed project. The kind is tested here because
// GetAssetsJson uses it as an index.
SJsonObj* PProjectModel::AddAssetJson(int sid, const char* name, bool newAsset,
                                      const LIBRARY* item) {
    int kind = GetAssetKindOfName(name);
    SJsonArray* assets = kind == -1 ? nullptr : GetAssetsJson(kind);
    if (!assets) return nullptr;
    SJsonObj* asset = assets->AddObj(-1);
    if (item && (kind == kAssetScene || kind == kAssetObject)) {
        GetLibraryItems().LoadLibraryItemJson(item, *asset);
        // Set after loading, so that a sid or uid that came with the library item is replaced.
        SetIdentity(*asset, sid, name);
        return asset;
    }
    switch (kind) {
    case kAssetScene:
        AddSceneContent(*asset);
        SetIdentity(*asset, sid, name);
        break;
    case kAssetObject:
        // AddObjectContent sets the identity itself, between creating the array and adding the
        // anims.
        AddObjectContent(GetProjectFolder(), *asset, sid, name, newAsset);
        break;
    default:
        SetIdentity(*asset, sid, name);
        if (kind == kAssetRole) AddRoleContent(*asset);
        if (kind == kAssetDialog) asset->GetObj("dialog")->GetObj("sentence");
        if (kind == kAssetPlayer) AddPlayerContent(*asset);
        if (kind == kAssetCinematic) AddCinematicContent(*asset);
        if (kind == kAssetEffect) asset->GetObj("effect");
        break;
    }
    return asset;
}

// Undoes a failed creation: the JSON entries first, then the counter, then the disk. A null
// failedName means no message.
void PProjectModel::TakeBackAssets(const std::vector<SJsonObj*>& added,
                                   std::unique_ptr<SJsonItem> counter, PAssetFiles& files,
                                   const char* failedName) {
    for (SJsonObj* asset : added)
        RemoveAssetObject(asset);
    RestoreAssetCounter(std::move(counter));
    files.TakeBack();
    if (failedName)
        m_host.ShowMessage((SString("Cannot create the files of ") + failedName).GetText());
}

void PProjectModel::RemoveAssetObject(SJsonObj* asset) {
    SString name = GetAssetUid(asset);
    // The entry is dropped only if it points to this very asset, so another asset registered under
    // the same name stays. It goes before the JSON is removed, so the registry does not point to a
    // removed object.
    if (m_registry.Find(name.GetText()) == asset) m_registry.Remove(name);
    if (SJsonArray* assets = GetAssetsJson(GetAssetKindOfName(name.GetText())))
        assets->Remove(asset);
}

// Clones the whole "meta" object, not just the id. Null means that the document has none yet.
std::unique_ptr<SJsonItem> PProjectModel::SaveAssetCounter() const {
    const SJsonItem* meta = m_document.Get("meta");
    return meta ? meta->Clone() : nullptr;
}

// With a saved copy, a counter that went from 7 to 8 goes back to 7, and the next asset gets 7.
// Null means "meta" did not exist before, so the one NextAssetId made is removed.
void PProjectModel::RestoreAssetCounter(std::unique_ptr<SJsonItem> saved) {
    if (saved)
        m_document.Replace("meta", std::move(saved));
    else
        m_document.RemoveAt(m_document.FindKey("meta"));
}

// Does nothing once any asset is registered. A default that fails is reported by CreateAsset, and
// the others are still tried.
void PProjectModel::CreateDefaultAssets() {
    if (m_registry.GetCount() != 0) return;
    for (const char* name : {kHomeScene, kHomeRole, kHero, kHeroPlayer})
        CreateAsset(name, /*quiet=*/false, nullptr, nullptr);
    // The hero can be placed only if the scene was made.
    if (SJsonObj* home = FindAsset(kHomeScene)) {
        SJsonObj* hero = home->GetArray("objects")->AddObj(-1);
        SJsonObj* scene = home->GetObj("scene");
        // The hero takes id 1 below, so the next free id in the scene is 2.
        scene->SetInt("nextID", 2);
        scene->SetString("role", kHomeRole);
        hero->SetString("uid", kHero);
        hero->SetInt("id", 1);
        hero->SetInt("x", kHeroX);
        hero->SetInt("y", kHeroY);
        hero->SetInt("parallax", kFullPercent);
        hero->SetInt("lightAmbient", kHeroLightAmbient);
        hero->SetInt("lightDiffuse", kHeroLightDiffuse);
        hero->SetInt("lightAngle", kHeroLightAngle);
        hero->SetInt("lightDist", -1);
    }
    SaveProjectOrTell();
}
