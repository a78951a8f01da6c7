/*
 * Writes one edited property row back into the selected records. ApplyItemProperty picks the
 * targets by editMode and passes the row to ApplyToItem, ApplyToCell or ApplyToPath, which compare
 * its key with the names they know and save what they changed. A result of false means that the
 * text was refused, while a key that matches nothing still counts as success. The row is also an
 * output: names and factors are corrected in its text, so the list can show what was stored.
 */
#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiSceneProperties.h"
#include "editors/scene/PPageScene.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "shell/PShell.h"

namespace {

// The three states of an object's visibility. Other kinds keep a plain hidden flag instead.
constexpr int kVisibilityUndefined = 0;
constexpr int kVisibilityShow = 1;
constexpr int kVisibilityHide = 2;
constexpr int kTagCount = 4;
constexpr int kMaxSpeed = 10000;
constexpr int kMinLoop = -1;
constexpr int kMaxLoop = 254;
// A factor outside this range is replaced by the default, not moved to the nearest limit.
constexpr int kMinFactor = 1;
constexpr int kMaxFactor = 65535;
constexpr int kDefaultFactor = 100;
// Indexed by item kind, so the order must follow the kind numbers. Objects are filtered out before
// the lookup.
constexpr const char* kDefaultNames[] = {"", "LABEL", "DOOR", "SHOT", "WALL", "BOKEH", "STILL"};
// Indexed by link number together with the two key tables below. All three need the same order and
// an entry for each link up to kLinkCount.
constexpr const char* kEventStems[] = {"SELOBJ", "SELLABEL", "SELDOOR",
                                       "USE",    "USELABEL", "DETACH"};
// The link rows of each event: first target, second target (or none).
constexpr const char* kFirstTargetKeys[] = {"SELOBJ Object", "SELLABEL Label",  "SELDOOR Door",
                                            "USE Object A",  "USELABEL Object", "DETACH Object"};
// A null entry marks an event without a second target, and must be tested before the key is
// compared.
constexpr const char* kSecondTargetKeys[] = {nullptr,        nullptr,          nullptr,
                                             "USE Object B", "USELABEL Label", nullptr};

int IntOf(const SString& text) {
    return ParseIntegerText(text.GetText());
}

bool FlagOf(const SString& text) {
    return ParseFlagText(text.GetText());
}

} // namespace

// A null row counts as success. Records are changed and saved one by one, so a refusal halfway
// would leave the earlier ones changed; that is why names are checked before the loops.
bool PGuiScene::ApplyItemProperty(SGuiListSub* cell) {
    if (!cell) return true;
    const SString key = cell->key;
    SString prefix, suffix;
    // Rows that come in sets carry the member in the suffix, such as the tag number or the
    // language, while single rows are matched by the whole key.
    SplitPropertyKey(key, prefix, suffix);
    // A name that is no identifier is refused before any record changes.
    if (IsPropertyKey(key, "name") && !cell->text.IsEmpty() && !cell->text.IsIdentifier())
        return false;
    switch (editMode) {
    case kModeScene:
    case kModeStill:
        for (int i = 0; i < selection.GetCount(); i++) {
            _PItem& item = *selection[i];
            if (!ApplyToItem(item, key, prefix, suffix, *cell)) return false;
            item.Save(/*withChildren=*/false, nullptr);
        }
        return true;
    case kModeGrid:
        // Without a grid item the loop body is never entered and the edit is accepted with no
        // effect.
        for (int i = 0; gridItem && i < gridItem->GetCellCount(); i++) {
            _PCell& target = *gridItem->GetCell(i);
            if (!target.selected) continue;
            if (!ApplyToCell(target, key, *cell)) return false;
            target.Save(/*alsoBridged=*/false, nullptr);
        }
        return true;
    case kModePath:
        return ApplyToPath(key, *cell);
    default:
        return true;
    }
}

// An empty text becomes the default, and the result is stored in upper case: door1 becomes DOOR1.
// The row's text is changed too, so the next selected record receives the same finished name. On
// refusal the name keeps its old value.
bool PGuiScene::ApplyName(SString& name, SGuiListSub& cell, const char* defaultName) const {
    if (cell.text.IsEmpty()) cell.text = defaultName;
    if (!cell.text.IsIdentifier()) return false;
    cell.text.MakeUpper();
    name = cell.text;
    return true;
}

// Carries a new name to the item's JSON and to its row in the page's list. The list part is
// skipped when the host is no PPageScene, the kind lies outside label to bokeh, or the list or row
// is absent.
void PGuiScene::RenameItemRow(const _PItem& item) {
    if (item.json) item.json->SetString("name", item.name);
    auto* page = dynamic_cast<PPageScene*>(&GetHost());
    if (!page || item.kind < kKindLabel || item.kind > kKindBokeh) return;
    SGuiList* list = page->itemLists[size_t(item.kind)];
    if (!list) return;
    // The row is found by the item's address, so the lookup still works after the name has
    // changed.
    const ID row = list->FindItemByPtr(&item, SGuiList::kFirst, SGuiList::kRoot);
    if (row != SGuiList::kNone) list->SetSubText(row, item.name.GetText(), SGuiList::kFirst);
}

bool PGuiScene::ApplyToItem(_PItem& item, const SString& key, const SString& prefix,
                            const SString& suffix, SGuiListSub& cell) {
    // This is a reference, so once ApplyName has corrected the row, the tests below see the
    // corrected text.
    const SString& text = cell.text;
    const int k = item.kind;
    if (IsPropertyKey(key, "x")) item.x = IntOf(text);
    if (IsPropertyKey(key, "y")) item.y = IntOf(text);
    if (IsPropertyKey(key, "ideLocked")) item.ideLocked = FlagOf(text);
    if (IsPropertyKey(key, "ideVisible")) item.ideVisible = FlagOf(text);

    if (IsPropertyKey(key, "name") && k != kKindObject && k < kKindCount) {
        // Kept because cells refer to labels and doors by name, and those references must be moved
        // from the old name to the new one.
        const SString oldName = item.name;
        if (!ApplyName(item.name, cell, kDefaultNames[k])) return false;
        RenameItemRow(item);
        if (k == kKindLabel) RenameLabelInCells(oldName, item.name);
        if (k == kKindDoor) RenameDoorInCells(oldName, item.name);
    }
    const bool tagged = k == kKindObject || k == kKindLabel || k == kKindDoor || k == kKindStill;
    if (tagged && IsPropertyKey(prefix, "tags")) {
        // Only 0 to 3 are slots; another number leaves the tags alone.
        const int index = IntOf(suffix);
        if (index >= 0 && index < kTagCount) item.tags[size_t(index)] = text;
    }
    const bool hasParent = k == kKindObject || k == kKindLabel || k == kKindBokeh;
    if (hasParent && IsPropertyKey(key, "parent")) item.parent = text;
    const bool placed = k == kKindObject || k == kKindLabel || k == kKindBokeh;
    if (placed && IsPropertyKey(key, "placement")) item.placement = text;
    if (placed && IsPropertyKey(key, "hud")) item.hud = FlagOf(text);
    const bool cheats = k == kKindObject || k == kKindLabel || k == kKindDoor;
    if (cheats && IsPropertyKey(key, "cheat")) item.cheatAllowed = FlagOf(text);
    if ((k == kKindObject || k == kKindLabel) && IsPropertyKey(key, "drag")) item.drag = text;
    if ((k == kKindObject || k == kKindStill) && IsPropertyKey(key, "elevator"))
        item.elevator = IntOf(text);
    // The row says visible but the record stores hidden, hence the negation. Objects are left out
    // because theirs has three states and is handled in the switch.
    if (k != kKindObject && IsPropertyKey(key, "visible") &&
        (k == kKindLabel || k == kKindDoor || k == kKindBokeh || k == kKindStill))
        item.hidden = !FlagOf(text);
    // Shots take a width here but no height.
    const bool sized = k == kKindLabel || k == kKindDoor || k == kKindShot;
    if (sized && IsPropertyKey(key, "width")) item.width = IntOf(text);
    if ((k == kKindLabel || k == kKindDoor) && IsPropertyKey(key, "height"))
        item.height = IntOf(text);

    // The suffix names the language whose slot is set. It is looked up in the project, so without
    // one titles and texts stay as they are.
    PProjectModel* project = GetHost().GetProject();
    const bool titled = k == kKindLabel || k == kKindDoor;
    if (titled && project && IsPropertyKey(prefix, "title"))
        SetLanguageSlot(item.title, project->FindLanguage(suffix.GetText()), text);
    if (k == kKindLabel && project && IsPropertyKey(prefix, "text"))
        SetLanguageSlot(item.text, project->FindLanguage(suffix.GetText()), text);

    switch (k) {
    case kKindObject:
        // Text other than Show or Hide falls back to undefined, so a cleared row resets the state.
        if (IsPropertyKey(key, "visible"))
            item.visible = IsPropertyKey(text, "Show")   ? kVisibilityShow
                           : IsPropertyKey(text, "Hide") ? kVisibilityHide
                                                         : kVisibilityUndefined;
        if (IsPropertyKey(key, "elevatorScaling")) item.elevatorScale = FlagOf(text);
        if (IsPropertyKey(key, "elevatorRotation")) item.elevatorRotation = FlagOf(text);
        if (IsPropertyKey(key, "parallax")) item.parallax = IntOf(text);
        if (IsPropertyKey(key, "angle")) item.angle = IntOf(text);
        if (IsPropertyKey(key, "speedX")) item.speedX = IntOf(text);
        if (IsPropertyKey(key, "speedY")) item.speedY = IntOf(text);
        // The one object row here that also refreshes the scene previews.
        if (IsPropertyKey(key, "blend")) {
            item.blend = text;
            if (HasApp()) GetApp().RefreshScenePreviews();
        }
        if (IsPropertyKey(key, "light")) item.light = FlagOf(text);
        if (IsPropertyKey(key, "lightAmbient")) item.lightAmbient = IntOf(text);
        // The row holds hex RGBA text, the record the converted colour as a signed 32-bit number.
        if (IsPropertyKey(key, "lightDiffuse"))
            item.lightDiffuse = int32_t(HexRGBAToColor(text.GetText()));
        if (IsPropertyKey(key, "lightAngle")) item.lightAngle = IntOf(text);
        if (IsPropertyKey(key, "lightDir")) item.lightDir = IntOf(text);
        if (IsPropertyKey(key, "lightDist")) item.lightDist = IntOf(text);
        if (IsPropertyKey(key, "lightAttn")) item.lightAttn = IntOf(text);
        break;
    case kKindLabel:
        // Stored inverted, like the hidden flag above.
        if (IsPropertyKey(key, "enabled")) item.disabled = !FlagOf(text);
        if (IsPropertyKey(key, "size")) item.size = IntOf(text);
        if (IsPropertyKey(key, "color")) item.color = text;
        if (IsPropertyKey(key, "align")) item.align = text;
        break;
    case kKindWall:
        if (IsPropertyKey(key, "x2")) item.x2 = IntOf(text);
        if (IsPropertyKey(key, "y2")) item.y2 = IntOf(text);
        break;
    default:
        break;
    }
    return true;
}

bool PGuiScene::ApplyToCell(_PCell& cell, const SString& key, SGuiListSub& edited) {
    const SString& text = edited.text;
    if (IsPropertyKey(key, "name") && !ApplyName(cell.name, edited, "CELL")) return false;
    if (IsPropertyKey(key, "event")) cell.event = FlagOf(text);
    if (IsPropertyKey(key, "magnet")) cell.magnet = FlagOf(text);
    if (IsPropertyKey(key, "walkable")) cell.walkable = FlagOf(text);
    if (IsPropertyKey(key, "flag")) cell.flag = text;
    if (IsPropertyKey(key, "walkAnim")) cell.walkAnim = text;
    if (IsPropertyKey(key, "walkDir")) cell.walkAnimDirs = text;
    // One loop gives the three factors the same range rule. 0 and 70000 both become 100, while
    // 65535 is kept. The number is written back to the row, so text that was out of range does not
    // stay on show.
    for (int32_t* factor : {&cell.speedFactorX, &cell.speedFactorY, &cell.scaleFactor}) {
        const char* name = factor == &cell.speedFactorX   ? "speedFactorX"
                           : factor == &cell.speedFactorY ? "speedFactorY"
                                                          : "scaleFactor";
        if (!IsPropertyKey(key, name)) continue;
        const int value = IntOf(text);
        *factor = value < kMinFactor || value > kMaxFactor ? kDefaultFactor : value;
        edited.text = FormatIntegerText(*factor);
    }
    if (IsPropertyKey(key, "ENTER Pos")) {
        cell.enterPos = text;
        // With FROM the entry animation and direction rows are disabled. Their stored values are
        // not cleared, so they are still there when another position is chosen.
        const bool from = IsPropertyKey(text, "FROM");
        EnablePropertyRow("ENTER Anim", !from);
        EnablePropertyRow("ENTER Dir", !from);
    }
    // The events are made only when one of them is edited.
    for (int n = 0; n < _PCell::kEnterSceneCount; n++)
        if (IsPropertyKey(key, (SString("ENTER Scene") + SString(n + 1)).GetText()))
            cell.EditEvents().enterScenes[size_t(n)] = text;
    if (IsPropertyKey(key, "ENTER Anim")) cell.EditEvents().enterAnim = text;
    if (IsPropertyKey(key, "ENTER Dir")) cell.EditEvents().enterDir = text;
    for (int e = 0; e < _PCell::kLinkCount; e++) {
        // Called only inside a matching test. A reference taken here directly would create events
        // for a cell whatever row was edited.
        const auto link = [&cell, e]() -> CELL_LINK& { return cell.EditEvents().links[size_t(e)]; };
        // Row keys are built from the stem, so USE yields USE Puzzle, USE Anim, USE Dir and USE
        // Tolerance.
        const SString stem(kEventStems[e]);
        if (IsPropertyKey(key, kFirstTargetKeys[e])) link().target = text;
        if (kSecondTargetKeys[e] && IsPropertyKey(key, kSecondTargetKeys[e]))
            link().secondTarget = text;
        if (IsPropertyKey(key, (stem + " Puzzle").GetText())) link().puzzle = text;
        if (IsPropertyKey(key, (stem + " Anim").GetText())) link().anim = text;
        if (IsPropertyKey(key, (stem + " Dir").GetText())) link().dir = text;
        if (IsPropertyKey(key, (stem + " Tolerance").GetText())) {
            link().tolerance = IntOf(text);
            // The animation and direction rows can be edited only while the tolerance is 0. The
            // values already stored in the link are kept.
            EnablePropertyRow((stem + " Anim").GetText(), link().tolerance == 0);
            EnablePropertyRow((stem + " Dir").GetText(), link().tolerance == 0);
        }
    }
    return true;
}

// Path rows change the current path as a whole, the others its selected spots. With no path item
// the edit is accepted and nothing happens.
bool PGuiScene::ApplyToPath(const SString& key, SGuiListSub& cell) {
    if (!pathItem) return true;
    const SString& text = cell.text;
    _PATHINFO& path = pathItem->pathInfo[size_t(pathItem->currentPath)];
    // Starts true and is cleared by the last branch, so a new path row needs only its own branch
    // to be rebuilt and saved. Speeds are held to 0 to 10000 and loops to -1 to 254: 12000 becomes
    // 10000 and 300 becomes 254.
    bool pathChanged = true;
    if (IsPropertyKey(key, "pathSpline"))
        path.spline = IntOf(text);
    else if (IsPropertyKey(key, "pathSpeed"))
        path.speed = std::clamp(IntOf(text), 0, kMaxSpeed);
    else if (IsPropertyKey(key, "pathZoom"))
        path.zoom = FlagOf(text) ? 1 : 0;
    else if (IsPropertyKey(key, "pathLoop"))
        path.loop = std::clamp(IntOf(text), kMinLoop, kMaxLoop);
    else
        pathChanged = false;
    if (pathChanged) {
        // The rebuild comes first, so that the save with children writes the path in its rebuilt
        // state.
        pathItem->RebuildPath();
        pathItem->Save(/*withChildren=*/true, nullptr);
    }
    for (int i = 0; i < pathItem->GetSpotCount(); i++) {
        _PSpot& spot = *pathItem->GetSpot(i);
        if (!spot.selected) continue;
        if (IsPropertyKey(key, "name") && !ApplyName(spot.name, cell, "SPOT")) return false;
        // Position and speed need the path rebuilt. Name, pause and zoom are just saved.
        bool rebuild = false;
        // The conditional yields a reference to x or y, so one assignment serves both rows.
        if (IsPropertyKey(key, "x") || IsPropertyKey(key, "y")) {
            (IsPropertyKey(key, "x") ? spot.x : spot.y) = IntOf(text);
            rebuild = true;
        }
        if (IsPropertyKey(key, "speed")) {
            spot.speed = std::clamp(IntOf(text), 0, kMaxSpeed);
            rebuild = true;
        }
        if (IsPropertyKey(key, "pause")) spot.pause = IntOf(text);
        if (IsPropertyKey(key, "zoom")) spot.zoom = IntOf(text);
        // Runs before the spot is saved and once per changed spot, so a group edit rebuilds the
        // path several times.
        if (rebuild) pathItem->RebuildPath();
        spot.Save(nullptr);
    }
    return true;
}
