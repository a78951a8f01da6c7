/*
 * Matches pictures by digest instead of comparing their bytes. One pass reads each exported file
 * and gathers what is compared, a second sets each picture against the later ones. The first of a
 * group lends its key to the whole group.
 */
#include "builder/data/SharedImages.h"

#include <vector>

#include "builder/PBuilder.h"
#include "builder/compilers/SceneLayers.h"
#include "core/formats/Checksum.h"
#include "core/io/SMem.h"

namespace {
// What makes two pictures the same for the game.
struct LAYER_PICTURE {
    SString key;
    SString md5;
    bool lowQuality = false;
    SString layer;
    bool matched = false;
};

bool AreSamePicture(const LAYER_PICTURE& a, const LAYER_PICTURE& b) {
    // A file that could not be loaded keeps an empty digest and so matches nothing; without this
    // test, two unreadable files would count as the same picture.
    return !a.md5.IsEmpty() && a.md5.Compare(b.md5, false) == 0 && a.lowQuality == b.lowQuality &&
           a.layer.Compare(b.layer, false) == 0;
}
} // namespace

SStringArray DetectSharedImages(PBuilder& builder) {
    PProjectModel& project = builder.GetProject();
    SStringArray paths;
    ExportLayerImages(project, paths);
    std::vector<LAYER_PICTURE> pictures(size_t(paths.GetCount()));
    for (int i = 0; i < paths.GetCount(); i++) {
        const char* path = paths.GetAt(i).GetText();
        LAYER_PICTURE& picture = pictures[size_t(i)];
        SMem file;
        if (file.LoadFile(path)) picture.md5 = GetMD5Stream(&file);
        picture.lowQuality = IsLayerLowQuality(project, path);
        picture.layer = GetSceneLayerOfFile(project, path);
        picture.key = GetSceneImageKey(path);
    }
    SStringArray shared;
    PSharedImages& groups = builder.GetSharedImages();
    for (size_t j = 0; j < pictures.size(); j++) {
        if (pictures[j].matched) continue;
        for (size_t k = j + 1; k < pictures.size(); k++) {
            if (pictures[k].matched || !AreSamePicture(pictures[j], pictures[k])) continue;
            // The first picture joins its group only once a twin turns up, so one without a twin
            // is never listed. With pictures A, B, A, the pass at j = 0 enters 0 and 2 under the
            // key of 0, and B stays out.
            if (!pictures[j].matched) {
                shared.AddSortedUnique(pictures[j].key.GetText());
                groups.AddPicture(pictures[j].key, pictures[j].key);
                pictures[j].matched = true;
            }
            shared.AddSortedUnique(pictures[k].key.GetText());
            groups.AddPicture(pictures[k].key, pictures[j].key);
            pictures[k].matched = true;
        }
    }
    return shared;
}
