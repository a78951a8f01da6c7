// An object's JSON from the input, over two frame files, packed into pages: on
// success every frame is listed once, on a page that exists, its pixels inside it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzProjectState.h"
#include "assets/AtlasPages.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

namespace {

constexpr size_t kLargestInput = 16384;
// Inputs that ask for more frames than this pack slowly and find nothing new.
constexpr int64_t kMostFrames = 400;
// The same uid is spelled out in the project text that FuzzSetup writes. FindAsset looks the
// object up by it, so the two must change together.
constexpr const char* kObject = "O_FUZZ";

// Saves a picture whose bytes run through a pattern that wraps at 256: byte 36 is 253 and byte 37
// is 260 - 256 = 4. The path goes through ToInternalPath because SaveFile takes the program's own
// form of path, not the system's.
void WriteFrame(const std::filesystem::path& path, int width, int height) {
    SImage image;
    image.Create(width, height, SImage::kKindAlpha);
    for (int i = 0; i < image.byteSize; i++)
        image.pixels[size_t(i)] = uint8_t(i * 7 + 1);
    SMem png;
    image.SavePng(&png, nullptr, false);
    png.SaveFile(platform::ToInternalPath(path.c_str()).c_str());
}

// A project of one object with two frames of WALK facing right, open.
struct FuzzSetup {
    // The order matters: the folders come before the frames saved in them, and the project file
    // before OpenProject reads it.
    FuzzSetup() {
        SetUpCoreRecords();
        std::filesystem::path object = state.GetFolder() / "ASSET" / "OBJECT" / kObject;
        std::filesystem::create_directories(object / "ANIM" / "WALK");
        std::filesystem::create_directories(object / "PACK");
        WriteFrame(object / "ANIM" / "WALK" / "RIGHT_000.png", 40, 30);
        WriteFrame(object / "ANIM" / "WALK" / "RIGHT_001.png", 20, 50);
        std::filesystem::path file = state.GetFolder() / "Fuzz.varnok";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is whole when OpenProject reads it.
        std::ofstream(file)
            << R"({"general":{"version":"15"},"objects":[{"uid":"O_FUZZ","sid":1}]})";
        project.LoadBuiltInLanguages();
        project.OpenProject(platform::ToInternalPath(file.c_str()).c_str(), false);
        packFolder = project.GetAssetPackFolder(kObject, false).GetText();
    }

    // Members are built in the order of declaration. The pipeline is handed the project, the host
    // and the switches, so it must stay below them, and the constructor's body needs the folder of
    // state.
    FuzzProjectState state{"atlas"};
    PProjectModel project;
    PSwitches switches;
    PAssetHost host;
    PAssetPipeline pipeline{project, host, switches};
    std::string packFolder;
};

// Built at the first input and kept for the whole run without being deleted. The project and its
// asset therefore carry over from one input to the next.
FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

// At least as many frames as the packer will make.
int64_t CountFrames(SJsonObj& asset) {
    int64_t frames = 0;
    SJsonArray* anims = SJsonItem::AsArray(asset.Get("anims"));
    // A missing member or one of another type comes back as null and ends the loop at once, so
    // malformed JSON counts as no frames instead of failing.
    for (int i = 0; anims && i < anims->GetCount(); i++) {
        const SJsonObj* anim = SJsonItem::AsObj(anims->GetItemAt(i));
        const SJsonArray* dirs = anim ? SJsonItem::AsArray(anim->Get("dirs")) : nullptr;
        for (int d = 0; dirs && d < dirs->GetCount(); d++) {
            const SJsonObj* dir = SJsonItem::AsObj(dirs->GetItemAt(d));
            const SJsonValue* count = dir ? SJsonItem::AsValue(dir->Get("count")) : nullptr;
            // Each count is capped at 401, one more than the limit: a single huge count is still
            // enough to refuse the input, while the sum cannot overflow. Two counts of 2^62 add up
            // to 802.
            if (count && count->GetType() == SJsonValue::TypeInt && count->GetInt64() > 0)
                frames += std::min<int64_t>(count->GetInt64(), kMostFrames + 1);
        }
    }
    return frames;
}

// Call it only after a successful PackTextures: packset, frames and packs are used without a null
// check.
void CheckPackset(FuzzSetup& setup, SJsonObj& asset) {
    SJsonObj* packset = asset.GetObj("packset");
    SJsonArray* frames = packset->GetArray("frames");
    SJsonArray* packs = packset->GetArray("packs");
    std::set<int> listed;
    for (int i = 0; i < frames->GetCount(); i++) {
        SJsonObj* frame = frames->GetObjAt(i);
        // insert gives false in second when the index is already in the set, so a duplicate fails
        // here. The full set is needed again by the last loop.
        FuzzCheck(listed.insert(frame->GetInt("index")).second, "a frame is listed once");
        int pack = frame->GetInt("pack");
        FuzzCheck(pack >= 0 && pack < packs->GetCount(), "a frame names a listed page");
        // An index2 other than -1 names another frame whose pixels this one shares, so it has no
        // page area of its own to check.
        if (frame->GetInt("index2") != -1) continue;
        SMem page;
        int side = 0;
        int height = 0;
        // The page is read back from the pack folder on disk, so the check covers the files
        // written and not just the JSON.
        FuzzCheck(page.LoadFile((setup.packFolder + GetPageFileName(pack).GetText()).c_str()) &&
                      ProbeImageSize(&page, &side, &height),
                  "a frame's page exists");
        int x = frame->GetInt("x"), y = frame->GetInt("y");
        // An area that touches the edge still counts as inside: x 10 with w 40 fits a page 50
        // wide, but not one 49 wide.
        FuzzCheck(x >= 0 && y >= 0 && frame->GetInt("w") >= 0 && frame->GetInt("h") >= 0 &&
                      x + frame->GetInt("w") <= side && y + frame->GetInt("h") <= side,
                  "a frame's pixels lie inside its page");
    }
    // A separate pass, because a frame may share one that stands later in the list; listed is
    // complete only after the first loop.
    for (int i = 0; i < frames->GetCount(); i++) {
        int shared = frames->GetObjAt(i)->GetInt("index2");
        FuzzCheck(shared == -1 || listed.count(shared), "a shared frame is listed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    SJsonObj* asset = setup.project.FindAsset(kObject);
    FuzzCheck(asset != nullptr, "the project holds the object");
    // The input has no terminating zero, which Parse needs to find the end, hence the copy into a
    // string.
    std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj input;
    // Both refusals come before the asset is touched, so a rejected input leaves it as the
    // previous one did.
    if (!input.Parse(text.c_str(), nullptr) || CountFrames(input) > kMostFrames) return 0;
    // The asset still holds what the last input and its packing left there. Each member is removed
    // before the new one is copied, so that a result depends on this input alone.
    for (const char* key : {"object", "anims", "packset"}) {
        asset->RemoveAt(asset->FindKey(key));
        input.CopyMemberTo(key, asset);
    }
    // The second argument is taken from the size, so the same input gives the same call each time:
    // 250 bytes give 10. A refusal to pack is a valid outcome and is not checked further.
    if (setup.pipeline.PackTextures(asset, int(size % 120), /*quiet=*/true))
        CheckPackset(setup, *asset);
    return 0;
}
