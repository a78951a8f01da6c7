/*
 * Holds the state of one scene item, which is an object, a still or, for any other kind, a label,
 * and moves it between memory and JSON. Load and Save branch by kind; an object also carries cells
 * in grids, spots on paths and a depth curve. Cells stay sorted by row, then column, and the
 * lookups rely on this with binary searches, so a cell enters a grid through InsertCell and
 * changes place through MoveCell. The picture is a GPU surface made from the icon, a still's file
 * or, during real-time play, the current animation frame, with animFrame at -1 meaning that
 * nothing plays.
 */
#include "scene/PSceneModelItem.h"

#include <algorithm>

#include "assets/AtlasPages.h"
#include "assets/FrameFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "project/DocumentReads.h"
#include "project/LanguageTexts.h"
#include "project/NameConverters.h"
#include "project/ObjectQueries.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelSpot.h"
#include "scene/SceneReads.h"

namespace {
// What a new item carries before its first load or save.
constexpr int kNewParallax = 100;
constexpr int kNewSize = 100;
constexpr int kNewLightAmbient = 255;
constexpr int kNewLightDiffuse = 0xFFFFFF;
constexpr int kNewLightAngle = 30;
constexpr int kNewLightDistance = -1;
constexpr const char* kPictureExtension = ".png";

// The directions whose frames are the right-facing ones mirrored.
bool IsLeftFacing(int direction) {
    constexpr int kLeft = 0;
    constexpr int kFrontLeft = 4;
    constexpr int kBackLeft = 6;
    return direction == kLeft || direction == kFrontLeft || direction == kBackLeft;
}

// Grids keep their cells in order of row, then column.
bool IsCellBefore(const PSceneModel::_PCell* cell, int col, int row) {
    // Row decides before column, so (5,1) comes before (0,2). The test is strict: a cell at the
    // very place is not before it, which lets lower_bound stop at the first cell there.
    return cell->row != row ? cell->row < row : cell->col < col;
}

// The counterpart for upper_bound, with the searched place on the left. It must describe the same
// order as IsCellBefore, or insertion and lookup would disagree.
bool IsCellAfter(int col, int row, const PSceneModel::_PCell* cell) {
    return row != cell->row ? row < cell->row : col < cell->col;
}

void ReadTags(SJsonObj* object, std::array<SString, 4>& tags) {
    object->GetTags(tags[0], tags[1], tags[2], tags[3]);
}

} // namespace

// Starts the item in the middle of the scene with default values; the JSON's values arrive with
// Load. Only objects get the arrays for grids, paths and their companions, so code that indexes
// these must check the kind first.
PSceneModel::_PItem::_PItem(PSceneModel* view, const char* name, SJsonObj* json, int kind)
    : view(view), json(json), kind(kind), name(name), x(view->sceneWidth / 2),
      y(view->sceneHeight / 2), parallax(kNewParallax), width(kNewSize), height(kNewSize),
      lightAmbient(kNewLightAmbient), lightDiffuse(kNewLightDiffuse), lightAngle(kNewLightAngle),
      lightDist(kNewLightDistance), depthCurve(view, json ? json->GetArray("depths") : nullptr) {
    const PProjectModel* project = view->GetHost().GetProject();
    if (project) clone = GetObjectClone(project->FindObject(name));
    if (kind != kKindObject) return;
    grids.MakeArrays();
    paths.MakeArrays();
    pathInfo.MakeArrays();
    linedPlaces.MakeArrays();
}

// The item owns its cells, spots, surface and shader. The GPU resources are handed back through
// the host's SGpu, and that step is left out when the host has none.
PSceneModel::_PItem::~_PItem() {
    for (SArray<_PCell*>& cells : grids)
        cells.DeleteAll();
    for (SArray<_PSpot*>& spots : paths)
        spots.DeleteAll();
    SGpu* gpu = view->GetHost().GetGpu();
    if (!gpu) return;
    if (surface) gpu->ReleaseSurface(surface);
    if (effect) gpu->ReleaseShader(effect);
}

// Meant to run once per item: LoadPaths and LoadGrid append to the lists without emptying them, so
// a second call would double the spots and cells. An item without JSON keeps the constructor's
// values.
void PSceneModel::_PItem::Load() {
    if (!json) return;
    if (kind == kKindObject)
        LoadObject();
    else if (kind == kKindStill)
        LoadStill();
    else
        LoadLabel();
}

void PSceneModel::_PItem::LoadObject() {
    id = json->GetInt("id");
    ReadTags(json, tags);
    visible = json->GetInt("visible");
    parent = json->GetString("parent");
    x = json->GetInt("x");
    y = json->GetInt("y");
    elevator = json->GetInt("elevator");
    elevatorScale = json->GetBool("elevatorSca");
    elevatorRotation = json->GetBool("elevatorRot");
    parallax = json->GetInt("parallax");
    blend = json->GetString("blend");
    placement = json->GetString("placement");
    hud = json->GetBool("hud");
    angle = json->GetInt("angle");
    speedX = json->GetInt("speedX");
    speedY = json->GetInt("speedY");
    drag = json->GetString("drag");
    // The document stores the opposite of the member, here and for ideVisible below. SaveObject
    // negates both again, so a change on one side has to be matched on the other.
    cheatAllowed = !json->GetBool("noCheat");
    ideLocked = json->GetBool("ideLocked");
    ideVisible = !json->GetBool("ideHidden");
    light = json->GetBool("light");
    lightAmbient = json->GetInt("lightAmbient");
    lightDiffuse = json->GetInt("lightDiffuse");
    lightAngle = json->GetInt("lightAngle");
    lightDir = json->GetInt("lightDir");
    lightDist = json->GetInt("lightDist");
    lightAttn = json->GetInt("lightAttn");
    PProjectModel* project = view->GetHost().GetProject();
    SJsonObj* asset = project ? project->FindObject(name.GetText()) : nullptr;
    int origin[2] = {};
    // The origin comes from the project's asset, not from the scene's JSON, which is why
    // SaveObject does not write it. It keeps its former value if the asset yields no position.
    if (GetObjectPosition(asset, origin)) {
        originX = origin[0];
        originY = origin[1];
    }
    SImage icon;
    if (asset) LoadObjectIconFrame(*project, asset, icon, /*apply=*/false, &frameTrim);
    // Called even when no asset was found: the icon then has no pixels, and SetSurface leaves the
    // item without a surface.
    SetSurface(&icon);
    LoadPaths();
    for (int grid = 0; grid < kGridCount; grid++)
        LoadGrid(grid);
    depthCurve.Load();
}

void PSceneModel::_PItem::LoadLabel() {
    id = json->GetInt("id");
    ReadTags(json, tags);
    parent = json->GetString("parent");
    x = json->GetInt("x");
    y = json->GetInt("y");
    x2 = json->GetInt("x2");
    y2 = json->GetInt("y2");
    width = json->GetInt("width");
    height = json->GetInt("height");
    // The texts are read per language of the project, so without a project title and text keep
    // what they had.
    if (const PProjectModel* project = view->GetHost().GetProject()) {
        ReadLanguageTexts(*project, title, json, "title");
        ReadLanguageTexts(*project, text, json, "text");
    }
    placement = json->GetString("placement");
    hud = json->GetBool("hud");
    size = json->GetInt("size");
    color = json->GetString("color");
    align = json->GetString("align");
    hidden = json->GetBool("hidden");
    disabled = json->GetBool("disabled");
    drag = json->GetString("drag");
    cheatAllowed = !json->GetBool("noCheat");
    ideLocked = json->GetBool("ideLocked");
    ideVisible = !json->GetBool("ideHidden");
}

void PSceneModel::_PItem::LoadStill() {
    id = json->GetInt("id");
    ReadTags(json, tags);
    hidden = json->GetBool("hidden");
    x = json->GetInt("x");
    y = json->GetInt("y");
    width = json->GetInt("width");
    height = json->GetInt("height");
    elevator = json->GetInt("elevator");
    // Has to follow the reading of id, because the still's picture file is named after it.
    LoadImages();
}

void PSceneModel::_PItem::LoadPaths() {
    SJsonArray* list = json->GetArray("paths");
    for (int p = 0; p < kPathCount; p++) {
        SJsonObj* path = list->GetObjAt(p);
        // In memory zoom is an int of 0 or 1, in the document a bool; SaveChildren converts it
        // back.
        pathInfo[p] = {path->GetInt("spline"), path->GetInt("speed"), path->GetBool("zoom") ? 1 : 0,
                       path->GetInt("loop")};
        SJsonArray* spots = path->GetArray("spots");
        for (int i = 0; i < spots->GetCount(); i++) {
            auto* spot = new _PSpot(this, spots->GetObjAt(i), 0, 0);
            paths[p].Add(spot);
            spot->Load();
        }
    }
}

void PSceneModel::_PItem::LoadGrid(int grid) {
    SJsonArray* cells = json->GetArray("grids")->GetObjAt(grid)->GetArray("cells");
    for (int i = 0; i < cells->GetCount(); i++) {
        auto* cell = new _PCell(this, cells->GetObjAt(i), 0, 0);
        // The cell is made at 0, 0 and learns its real place from Load. It must be loaded before
        // InsertCell, which sorts by that place; a spot needs no such order, as its position in
        // the list is that of the document.
        cell->Load();
        InsertCell(cell, grid);
    }
    // Waits until the whole grid is loaded, since a bridge may name a cell that comes later in the
    // document. Resolved one cell at a time, such a bridge would be taken for broken and dropped.
    ResolveBridges(grid);
}

// A token that names no cell of the grid, or is no number, is dropped, and the
// cell's bridges written back: left in the document, a token to an empty place
// would come back to life once a cell is added there.
void PSceneModel::_PItem::ResolveBridges(int grid) {
    for (int i = 0; i < grids[grid].GetCount(); i++) {
        _PCell* cell = grids[grid][i];
        bool dropped = false;
        for (const BRIDGE_TOKEN& token : cell->bridgeKeys) {
            _PCell* linked = token.valid ? FindCell(grid, token.col, token.row) : nullptr;
            if (!linked) {
                dropped = true;
                continue;
            }
            cell->AddBridge(linked, token.oneWay);
        }
        // By now the cell holds just the bridges that were found, so writing them back removes the
        // dropped tokens. Cells whose tokens all resolved are not written.
        if (dropped && cell->json) cell->SaveBridges(cell->json);
        // The tokens have served their purpose. Assigning a new vector gives back the storage too,
        // while clear would keep its capacity for every cell.
        cell->bridgeKeys = std::vector<BRIDGE_TOKEN>();
    }
}

// With a null target the item writes into its own JSON. A target is another object that receives a
// copy, so it also needs the type and the name, which the item's own JSON is not given again.
void PSceneModel::_PItem::Save(bool withChildren, SJsonObj* target) const {
    SJsonObj* object = target ? target : json;
    if (!object) return;
    if (target) {
        target->SetInt("type", kind);
        target->SetString(kind == kKindObject ? "uid" : "name", name);
    }
    if (kind == kKindObject)
        SaveObject(object);
    else if (kind == kKindStill)
        SaveStill(object);
    else
        SaveLabel(object);
    // Passes target rather than object: null is how SaveChildren knows that cells and spots have
    // JSON entries of their own to write to.
    if (withChildren && kind == kKindObject) SaveChildren(target);
}

// Writes the keys that LoadObject reads, so a new property has to be added to both. Cells, paths
// and depth keys are not included; they are written by SaveChildren.
void PSceneModel::_PItem::SaveObject(SJsonObj* object) const {
    object->SetInt("id", id);
    object->SetTags(tags[0], tags[1], tags[2], tags[3]);
    object->SetInt("visible", visible);
    object->SetString("parent", parent);
    object->SetInt("x", x);
    object->SetInt("y", y);
    object->SetInt("elevator", elevator);
    object->SetBool("elevatorSca", elevatorScale);
    object->SetBool("elevatorRot", elevatorRotation);
    object->SetInt("parallax", parallax);
    object->SetString("blend", blend);
    object->SetString("placement", placement);
    object->SetBool("hud", hud);
    object->SetInt("angle", angle);
    object->SetInt("speedX", speedX);
    object->SetInt("speedY", speedY);
    object->SetString("drag", drag);
    object->SetBool("noCheat", !cheatAllowed);
    object->SetBool("ideLocked", ideLocked);
    object->SetBool("ideHidden", !ideVisible);
    object->SetBool("light", light);
    object->SetInt("lightAmbient", lightAmbient);
    object->SetInt("lightDiffuse", lightDiffuse);
    object->SetInt("lightAngle", lightAngle);
    object->SetInt("lightDir", lightDir);
    object->SetInt("lightDist", lightDist);
    object->SetInt("lightAttn", lightAttn);
}

// The counterpart of LoadLabel. The texts need the project's languages; without a project they are
// skipped, and the ones already in the object stay there.
void PSceneModel::_PItem::SaveLabel(SJsonObj* object) const {
    object->SetInt("id", id);
    object->SetTags(tags[0], tags[1], tags[2], tags[3]);
    object->SetString("parent", parent);
    object->SetInt("x", x);
    object->SetInt("y", y);
    object->SetInt("x2", x2);
    object->SetInt("y2", y2);
    object->SetInt("width", width);
    object->SetInt("height", height);
    if (const PProjectModel* project = view->GetHost().GetProject()) {
        WriteLanguageTexts(*project, title, object, "title");
        WriteLanguageTexts(*project, text, object, "text");
    }
    object->SetString("placement", placement);
    object->SetBool("hud", hud);
    object->SetInt("size", size);
    object->SetString("color", color);
    object->SetString("align", align);
    object->SetBool("hidden", hidden);
    object->SetBool("disabled", disabled);
    object->SetString("drag", drag);
    object->SetBool("noCheat", !cheatAllowed);
    object->SetBool("ideLocked", ideLocked);
    object->SetBool("ideHidden", !ideVisible);
}

// Only the values go into the JSON. The picture stays in its own file, which LoadImages finds
// through the id.
void PSceneModel::_PItem::SaveStill(SJsonObj* object) const {
    object->SetInt("id", id);
    object->SetTags(tags[0], tags[1], tags[2], tags[3]);
    object->SetBool("hidden", hidden);
    object->SetInt("x", x);
    object->SetInt("y", y);
    object->SetInt("width", width);
    object->SetInt("height", height);
    object->SetInt("elevator", elevator);
}

// A copy gets fresh objects for its cells and spots; in place, each cell and spot
// writes into its own object.
void PSceneModel::_PItem::SaveChildren(SJsonObj* target) const {
    SJsonObj* object = target ? target : json;
    // With a target, entries are appended for cells and spots, so its lists have to be empty
    // beforehand or the copy would end up behind what is already there.
    SJsonArray* gridList = object->GetArray("grids");
    for (int g = 0; g < kGridCount; g++) {
        SJsonObj* grid = gridList->GetObjAt(g);
        for (int i = 0; i < grids[g].GetCount(); i++) {
            if (target)
                grids[g][i]->Save(/*alsoBridged=*/false, grid->GetArray("cells")->AddObj(-1));
            else
                grids[g][i]->Save(/*alsoBridged=*/true, nullptr);
        }
    }
    SJsonArray* pathList = object->GetArray("paths");
    for (int p = 0; p < kPathCount; p++) {
        SJsonObj* path = pathList->GetObjAt(p);
        path->SetInt("spline", pathInfo[p].spline);
        path->SetInt("speed", pathInfo[p].speed);
        path->SetBool("zoom", pathInfo[p].zoom != 0);
        path->SetInt("loop", pathInfo[p].loop);
        for (int i = 0; i < paths[p].GetCount(); i++)
            paths[p][i]->Save(target ? path->GetArray("spots")->AddObj(-1) : nullptr);
    }
    // Null makes the curve store into the array it was constructed with; a copy names the target's
    // array instead.
    depthCurve.Store(target ? target->GetArray("depths") : nullptr);
}

// A still's file name is its id with the extension, so id 12 is read from 12.png. The folder is
// joined to it as it is, without adding a separator. Labels have no picture and return without
// touching the surface.
void PSceneModel::_PItem::LoadImages() {
    if (kind == kKindStill) {
        SImage image;
        PProjectModel* project = view->GetHost().GetProject();
        if (project) {
            const SString folder = project->GetAssetStillFolder(view->GetSceneName().GetText(),
                                                                /*create=*/false);
            if (!folder.IsEmpty())
                LoadPictureFile((folder + SString(int(id)) + kPictureExtension).GetText(), image);
        }
        // Runs whether or not a file was read, so that a missing picture clears the old surface
        // instead of leaving it on show.
        SetSurface(&image);
        return;
    }
    if (kind != kKindObject) return;
    SImage image;
    LoadObjectPicture(image);
    SetSurface(&image);
}

// An animation or direction removed from the object while it plays shows the icon.
void PSceneModel::_PItem::LoadObjectPicture(SImage& image) {
    PProjectModel* project = view->GetHost().GetProject();
    if (!project) return;
    // A frame is wanted only while an animation is set and the host runs in real time; otherwise
    // the icon below is used. A true result means the direction exists, not that pixels were read,
    // so image may remain empty after this return, as it does when no source is found.
    if (animFrame != -1 && view->GetHost().IsRealTime()) {
        SJsonObj* source = project->FindCloneSource(name.GetText());
        if (!source || LoadAnimationFrame(*project, source, image)) return;
    }
    SJsonObj* asset = project->FindObject(name.GetText());
    if (asset) LoadObjectIconFrame(*project, asset, image, /*apply=*/false, &frameTrim);
}

// False when the animation or its direction is gone; the frame itself may still
// not load.
bool PSceneModel::_PItem::LoadAnimationFrame(PProjectModel& project, SJsonObj* source,
                                             SImage& image) {
    SJsonArray* anims = ReadArray(source, "anims");
    SJsonObj* anim = anims ? anims->FindObj("name", animName.GetText()) : nullptr;
    SJsonArray* dirs = ReadArray(anim, "dirs");
    const SString dirName = GetDirectionName(animDir, animFlip);
    SJsonObj* dir = dirs ? dirs->FindObj("name", dirName.GetText()) : nullptr;
    if (!dir) return false;
    // Works on a copy, so that a frame that fails to load leaves the trim of the last good picture
    // in place.
    REC2 trim = frameTrim;
    if (!LoadObjectFrame(project, source, dir, animFrame, image, nullptr, /*apply=*/false, &trim))
        return true;
    frameTrim = trim;
    if (animFlip) {
        image.MirrorHorizontal();
        // Mirroring turns the right margin into the left one, so the trim has to move along. In an
        // image 100 wide, a trim at x 10 with width 30 has 60 free on its right and therefore
        // lands at x 60.
        frameTrim.x = image.width - frameTrim.w - frameTrim.x;
    }
    return true;
}

// Replaces the old surface in every case, with none if there is no device or the image has no
// pixels. Callers pass an SImage that lives on their stack, so the surface must not depend on it
// after the call.
void PSceneModel::_PItem::SetSurface(SImage* image) {
    SGpu* gpu = view->GetHost().GetGpu();
    if (surface && gpu) gpu->ReleaseSurface(surface);
    surface = nullptr;
    if (gpu && gpu->HasDeviceResources() && image && image->pixels)
        surface = gpu->CreateSurfaceCopy(image);
}

// Stops the current animation first, then sets the new fields only once both the animation and its
// direction are found. An unknown name or direction therefore leaves the item showing its icon,
// not a half-set animation.
void PSceneModel::_PItem::PlayAnimation(const char* animation, int direction) {
    ReleaseImages();
    PProjectModel* project = view->GetHost().GetProject();
    if (!project || kind != kKindObject) return;
    // A clone has its animations looked up in the object it was cloned from, named by the clone
    // field.
    SJsonObj* asset = project->FindObject(clone.IsEmpty() ? name.GetText() : clone.GetText());
    SJsonArray* anims = ReadArray(asset, "anims");
    SJsonObj* anim = anims ? anims->FindObj("name", animation) : nullptr;
    if (!anim) return;
    // Mirrored frames are used only if the animation asks for it and the direction faces left.
    // Direction 4 with "flip" set plays the frames of its right-facing partner; without "flip" it
    // needs frames of its own.
    const bool flip = anim->GetBool("flip") && IsLeftFacing(direction);
    SJsonArray* dirs = ReadArray(anim, "dirs");
    const SString dirName = GetDirectionName(direction, flip);
    SJsonObj* dir = dirs && !dirName.IsEmpty() ? dirs->FindObj("name", dirName.GetText()) : nullptr;
    if (!dir) return;
    animName = animation;
    animFps = anim->GetInt("fps");
    animDir = direction;
    // Keeps the name of the direction asked for, even when the frames come from the mirrored one.
    // LoadAnimationFrame works out the frames' name again from animDir and animFlip.
    animDirName = GetDirectionName(direction, /*mirrored=*/false);
    animFlip = flip;
    animFrameCount = dir->GetInt("count");
    animFrame = 0;
    animTime = 0;
    // Real time is started last, after the frame, speed and direction are all set, so that
    // playback does not begin on the values of the previous animation.
    if (!view->GetHost().IsRealTime()) view->GetHost().StartRealTime();
}

void PSceneModel::_PItem::ReleaseImages() {
    // Noted before the reset, because animFrame must already be -1 when LoadImages runs: that
    // value makes it load the icon again. An item that was not playing keeps its surface and is
    // spared the reload.
    const bool playing = animFrame != -1;
    animFrame = -1;
    animTime = 0;
    animName = "";
    animDirName = "";
    animFps = 0;
    animDir = 0;
    animFrameCount = 0;
    animFlip = false;
    if (playing) LoadImages();
}

// Puts the cell at its sorted place, with an invalid grid number standing for the current grid.
// With cells at (0,0), (2,0) and (1,1), a new one at (1,0) goes to index 1. A cell at a place
// already taken goes behind those there, so FindCell goes on returning the earlier one.
void PSceneModel::_PItem::InsertCell(_PCell* cell, int grid) {
    if (grid < 0 || grid >= kGridCount) grid = currentGrid;
    SArray<_PCell*>& cells = grids[grid];
    _PCell** begin = cells.GetItemPtr(0);
    _PCell** place = std::upper_bound(
        begin, begin + cells.GetCount(), cell,
        [](const _PCell* a, const _PCell* b) { return IsCellAfter(a->col, a->row, b); });
    cells.Insert(cell, int(place - begin));
    MarkCellsChanged(grid);
}

// Returns the places of cells with lines, each once, rebuilt only if MarkCellsChanged has flagged
// the grid since the last call. The reference points into the cache, whose content is replaced at
// the next rebuild.
const std::vector<VEC2>& PSceneModel::_PItem::GetLinedPlaces(int grid) {
    std::vector<VEC2>& places = linedPlaces[size_t(grid)];
    if (!linedStale[size_t(grid)]) return places;
    linedStale[size_t(grid)] = false;
    places.clear();
    const SArray<_PCell*>& cells = grids[size_t(grid)];
    for (int i = 0; i < cells.GetCount(); i++) {
        const VEC2 place{cells[i]->col, cells[i]->row};
        // Cells of the same place are neighbours in the sorted grid, so comparing with the last
        // place added is enough to avoid duplicates.
        if (cells[i]->HasLines() && (places.empty() || !(places.back() == place)))
            places.push_back(place);
    }
    return places;
}

// A grid number out of range, such as -1, marks all grids as stale. The lists are not rebuilt here
// but on the next GetLinedPlaces.
void PSceneModel::_PItem::MarkCellsChanged(int grid) {
    if (grid >= 0 && grid < kGridCount)
        linedStale[size_t(grid)] = true;
    else
        linedStale.fill(true);
}

// Finds the cells of the rows first to last, both included, as the indices from begin up to but
// not including end. With cells in rows 0, 0, 1 and 3, asking for 1 to 2 gives begin 2 and end 3;
// equal values mean no cell. first must not be above last, and the grid number is not checked. The
// 64-bit limits may lie beyond what a cell's row can hold.
void PSceneModel::_PItem::FindRowRange(int grid, int64_t first, int64_t last, int& begin,
                                       int& end) const {
    const SArray<_PCell*>& cells = grids[size_t(grid)];
    _PCell* const* start = cells.GetItemPtr(0);
    _PCell* const* stop = start + cells.GetCount();
    begin = int(std::lower_bound(start, stop, first,
                                 [](const _PCell* cell, int64_t row) { return cell->row < row; }) -
                start);
    end = int(std::upper_bound(start, stop, last,
                               [](int64_t row, const _PCell* cell) { return row < cell->row; }) -
              start);
}

// lower_bound gives the first cell not before the place, which may be the end or a cell further
// on, so the place is compared once more. The callers check the grid number.
int PSceneModel::_PItem::FindFirstCellIndex(int grid, int col, int row) const {
    const SArray<_PCell*>& cells = grids[grid];
    _PCell* const* begin = cells.GetItemPtr(0);
    _PCell* const* end = begin + cells.GetCount();
    _PCell* const* first = std::lower_bound(
        begin, end, col, [row](const _PCell* cell, int c) { return IsCellBefore(cell, c, row); });
    if (first == end || (*first)->col != col || (*first)->row != row) return -1;
    return int(first - begin);
}

PSceneModel::_PCell* PSceneModel::_PItem::FindCell(int grid, int col, int row) const {
    if (grid < 0 || grid >= kGridCount) return nullptr;
    const int index = FindFirstCellIndex(grid, col, row);
    return index < 0 ? nullptr : grids[grid][index];
}

int PSceneModel::_PItem::FindCellIndex(const _PCell* cell, int grid) const {
    if (!cell || grid < 0 || grid >= kGridCount) return -1;
    const SArray<_PCell*>& cells = grids[grid];
    const int first = FindFirstCellIndex(grid, cell->col, cell->row);
    // Several cells can share a place, so the search walks from the first of them until the
    // pointer matches or the place changes. This works only while the cell still has the column
    // and row under which it was inserted.
    for (int i = std::max(first, 0); first >= 0 && i < cells.GetCount(); i++) {
        if (cells[i] == cell) return i;
        if (cells[i]->col != cell->col || cells[i]->row != cell->row) break;
    }
    return -1;
}

// Moves a cell within the current grid, in memory only; saving is up to the caller. It must leave
// the list before its column and row change, since the search needs the old place and a changed
// cell left in position would break the order. Whether the new place is taken or in range is not
// checked.
void PSceneModel::_PItem::MoveCell(_PCell* cell, int col, int row) {
    const int index = FindCellIndex(cell, currentGrid);
    if (index < 0) return;
    grids[currentGrid].RemoveAt(index);
    cell->col = col;
    cell->row = row;
    InsertCell(cell, currentGrid);
}

// Spots keep the order they are given, so the caller chooses the index. As in InsertCell, an
// invalid path number means the current path.
void PSceneModel::_PItem::InsertSpot(_PSpot* spot, int path, int index) {
    if (path < 0 || path >= kPathCount) path = currentPath;
    paths[path].Insert(spot, index);
}

PSceneModel::_PCell* PSceneModel::_PItem::GetCell(int i) const {
    // GetCellCount is 0 when the current grid number is out of range, so the test of i also keeps
    // grids from being indexed with it. GetSpot relies on GetSpotCount in the same way.
    return i >= 0 && i < GetCellCount() ? grids[size_t(currentGrid)][i] : nullptr;
}

int PSceneModel::_PItem::GetCellCount() const {
    return currentGrid >= 0 && currentGrid < kGridCount ? grids[size_t(currentGrid)].GetCount() : 0;
}

PSceneModel::_PSpot* PSceneModel::_PItem::GetSpot(int i) const {
    return i >= 0 && i < GetSpotCount() ? paths[size_t(currentPath)][i] : nullptr;
}

int PSceneModel::_PItem::GetSpotCount() const {
    return currentPath >= 0 && currentPath < kPathCount ? paths[size_t(currentPath)].GetCount() : 0;
}

// Spots are not sorted by place, so this compares pointers one by one. It looks in the current
// path alone, whose number has to be valid.
int PSceneModel::_PItem::FindSpotIndex(const _PSpot* spot) const {
    const SArray<_PSpot*>& spots = paths[currentPath];
    for (int i = 0; i < spots.GetCount(); i++)
        if (spots[i] == spot) return i;
    return -1;
}

// Takes away the bridges that other cells of the grid hold to this one and saves those cells. The
// bridges the cell holds itself are left to RemoveBridges. An incoming count of 0 spares the walk
// through the grid, and true means that at least one other cell changed.
bool PSceneModel::_PItem::RemoveBridgesTo(_PCell* cell, int grid) {
    if (cell->incoming == 0 || grid < 0 || grid >= kGridCount) return false;
    bool removed = false;
    SArray<_PCell*>& cells = grids[grid];
    for (int i = 0; i < cells.GetCount(); i++) {
        _PCell* other = cells[i];
        if (other == cell) continue;
        bool lost = false;
        // Runs backwards because removing an entry shifts the later ones down; going forwards, the
        // entry after a removed one would be skipped.
        for (int b = other->bridges.GetCount() - 1; b >= 0; b--) {
            if (other->bridges[b] != cell) continue;
            other->RemoveBridgeAt(b);
            lost = true;
        }
        if (!lost) continue;
        other->Save(/*alsoBridged=*/true, nullptr);
        removed = true;
    }
    cell->incoming = 0;
    return removed;
}
