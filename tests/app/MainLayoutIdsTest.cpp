/*
 * Reads the program's main layout as JSON and checks that its control ids and pages cell numbers
 * are unique, and that those the editor pages and sheets name as constants are there. One
 * recursive walk fills two tables of counts, on which the checks then work. First come the
 * duplicates among whatever the layout holds, then the named ids, which must have been counted
 * exactly once.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/cinematic/PPageCinematic.h"
#include "editors/help/PPageHelp.h"
#include "editors/library/PSheetLibStore.h"
#include "editors/object/PSheetImportObject.h"
#include "editors/project/PPageProject.h"

namespace {

// How often each control id and each pages cell's number appear in the layout.
struct LAYOUTCOUNTS {
    // Keyed by id over the whole layout, so an id used on two different pages counts as 2 and
    // fails, just as one used twice on the same page does.
    std::map<int, int> controls;
    std::map<int, int> cells;

    // Goes depth first through objects and arrays; an item that is neither, such as a number or a
    // string, ends its branch.
    void Walk(const SJsonItem* item) {
        if (const SJsonObj* object = SJsonItem::AsObj(item)) {
            // A control is counted from the object that holds it under "ctrl". The loop below
            // enters the control too, but finds its id without counting it again, since the count
            // hangs on the "ctrl" key and not on "id".
            if (const SJsonObj* control = SJsonItem::AsObj(object->Get("ctrl")))
                if (control->FindKey("id") >= 0) controls[control->GetInt("id")]++;
            // The key is looked for first, so that objects without a "page" add no entry to the
            // table.
            if (object->FindKey("page") >= 0) cells[object->GetInt("page")]++;
            for (int i = 0; i < object->GetCount(); i++)
                Walk(object->GetItemAt(i));
        } else if (const SJsonArray* array = SJsonItem::AsArray(item)) {
            for (int i = 0; i < array->GetCount(); i++)
                Walk(array->GetItemAt(i));
        }
    }
};

} // namespace

TEST(MainLayoutIds, EveryControlIdAndPagesCellIsThereOnce) {
    SMem text("BINARY", 200);
    SJsonObj layout;
    // Stops the test here on failure, as a layout left empty would give the two duplicate loops
    // nothing to check and they would pass.
    ASSERT_TRUE(layout.Read(&text, -1));
    LAYOUTCOUNTS counts;
    counts.Walk(&layout);
    // Finds duplicates but not absences: an id the layout lacks has no entry here. The lists of
    // named ids below cover that.
    for (const auto& [id, count] : counts.controls)
        EXPECT_EQ(count, 1) << "control " << id;
    for (const auto& [cell, count] : counts.cells)
        EXPECT_EQ(count, 1) << "cell " << cell;
    // Looking up an id that was never counted adds it with 0, so a missing control fails as 0
    // against 1. These lookups come after the duplicate loops, which therefore see just what the
    // walk found.
    for (uint32_t id : {PPageProject::kSettingId,         PPageProject::kTabId,
                        PPageProject::kCoverId,           PPageProject::kBuildConfigId,
                        PPageProject::kBuildAddId,        PPageProject::kBuildDuplicateId,
                        PPageProject::kBuildRemoveId,     PPageProject::kBuildPropId,
                        PPageProject::kLayoutViewId,      PPageProject::kLayoutItemId,
                        PPageProject::kLayoutPropertyId,  PPageProject::kImageThumbId,
                        PPageProject::kImageReplaceId,    PPageProject::kImageRemoveId,
                        PPageProject::kImageLibraryId,    PPageProject::kImageFolderId,
                        PPageProject::kFontTextureId,     PPageProject::kFontPreviewId,
                        PPageProject::kFontTabId,         PPageProject::kFontListId,
                        PPageProject::kFontLibraryId,     PPageProject::kFontSpaceId,
                        PPageProject::kFontSpacingId,     PPageProject::kFontLineSpacingId,
                        PPageProject::kFontAlphabetId,    PPageProject::kFontFaceId,
                        PPageProject::kFontActiveId,      PPageProject::kFontSizeId,
                        PPageProject::kFontStrokeId,      PPageProject::kFontBoldId,
                        PPageProject::kFontOffsetId,      PPageProject::kFontCapsId,
                        PPageProject::kFontCreateId,      PPageProject::kPaletteId,
                        PPageProject::kAdjustModelsId,    PPageProject::kAdjustPreviewId,
                        PPageProject::kAdjustNamesId,     PPageProject::kAdjustAddId,
                        PPageProject::kAdjustDelId,       PPageProject::kAdjustLumId,
                        PPageProject::kAdjustSatId,       PPageProject::kAdjustHueId,
                        PPageProject::kAdjustResetLumId,  PPageProject::kAdjustResetSatId,
                        PPageProject::kAdjustResetHueId,  PPageProject::kAdjustColorId,
                        PPageProject::kAdjustHistogramId, PPageProject::kCodeId,
                        PPageProject::kVisualId,          PPageProject::kCreditsLangId,
                        PPageProject::kCreditsTextId})
        EXPECT_EQ(counts.controls[int(id)], 1) << "project page control " << id;
    for (uint32_t id :
         {PPageCinematic::kNavInputId, PPageCinematic::kNavigatorId, PPageCinematic::kNavPreviewId,
          PPageCinematic::kLabelFileId, PPageCinematic::kPropertyId, PPageCinematic::kLanguageId,
          PPageCinematic::kSliderId, PPageCinematic::kPreviewId})
        EXPECT_EQ(counts.controls[int(id)], 1) << "cinematic page control " << id;
    for (uint32_t id :
         {PSheetImportObject::kScenesId, PSheetImportObject::kObjectsId,
          PSheetImportObject::kLockedId, PSheetImportObject::kFileNameId,
          PSheetImportObject::kPreviewId, PSheetImportObject::kScenePreviewId,
          PSheetImportObject::kMediaId, PSheetImportObject::kNewId, PSheetImportObject::kNewNameId})
        EXPECT_EQ(counts.controls[int(id)], 1) << "import sheet control " << id;
    for (uint32_t id :
         {PSheetLibStore::kTabId, PSheetLibStore::kDownloadId, PSheetLibStore::kFolderId,
          PSheetLibStore::kScenesId, PSheetLibStore::kObjectsId, PSheetLibStore::kInterfacesId})
        EXPECT_EQ(counts.controls[int(id)], 1) << "store control " << id;
    // These are cell numbers, not control ids, so they are looked up in the other table; the same
    // number may stand in both without a clash.
    for (int cell :
         {PPageProject::kTabPagesCell, PPageProject::kFontPagesCell, PPageProject::kScriptCell,
          PPageHelp::kHelpPagesCell, PSheetLibStore::kPagesCell})
        EXPECT_EQ(counts.cells[cell], 1) << "cell " << cell;
}
