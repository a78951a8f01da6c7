/*
 * Writes one scene object into the game stream: its placement and look from the scene item, facts
 * about its animations from the object asset, then paths, grids of cells and depth scales.
 * Optional parts are announced by a byte or a flag bit, so what is announced and what follows must
 * agree. The cells hold the links, whose animations are checked against the object asset. A cell's
 * flag word and link byte are patched once its links are known, so the stream must be seekable and
 * the cell must be the last thing in it.
 */
#include "builder/compilers/SceneObjects.h"

#include <algorithm>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/compilers/PBuildLog.h"
#include "builder/compilers/SCENE_BUILD.h"
#include "builder/compilers/SceneFields.h"
#include "core/io/SStream.h"
#include "core/text/SStringParser.h"
#include "project/DocumentReads.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"
#include "roles/ScenarioBoxIds.h"

namespace {
constexpr int kPathCount = 8;
constexpr int kGridCount = 8;
constexpr int kMaxParallax = 400;
constexpr int kDefaultLayer = 7;
constexpr int kHiddenVisible = 2;
constexpr uint8_t kVisibilityUnset = 255;
// Added to the document's spline value, so 0 there means a spline of 2 and a negative value
// disables the path.
constexpr int kSplineBase = 2;
constexpr int kNoZoom = 100;
constexpr int kCellLimit = 1024;
// Columns and rows from 0 to 255 fit the one-byte form of a cell.
constexpr int kByteRange = 256;
constexpr int kFullFactor = 100;
constexpr int kMaxFactor = 65535;
constexpr int kMaxScale = 400;
constexpr int kSceneLinkCount = 8;

// Cell flags.
constexpr uint16_t kCellSmall = 0x1;
constexpr uint16_t kCellEvent = 0x2;
constexpr uint16_t kCellMagnet = 0x4;
constexpr uint16_t kCellBlocked = 0x8;
// This bit and the next four announce data after the position, which WriteCell writes in the order
// of the bits.
constexpr uint16_t kCellName = 0x10;
constexpr uint16_t kCellFlag = 0x20;
constexpr uint16_t kCellFactors = 0x40;
constexpr uint16_t kCellBridge = 0x80;
constexpr uint16_t kCellWalkAnim = 0x100;
// Not known when the flag word is first written; WriteCell adds it afterwards if the cell has a
// link.
constexpr uint16_t kCellLinked = 0x8000;

// The walk directions, in the order of the direction string.
constexpr const char* kWalkDirections[kDirectionCount] = {"LEFT", "RIGHT", "FRONT", "BACK",
                                                          "FL",   "FR",    "BL",    "BR"};

// The object asset's animations: random frames and profiles.
void WriteAnimationFacts(SStream& game, const SJsonObj* object) {
    const SJsonArray* anims = ReadArray(object, "anims");
    bool random = false;
    bool profile = false;
    int largest = 0;
    for (int i = 0; i < CountOf(anims); i++) {
        const SJsonObj* anim = ReadObjAt(anims, i);
        random = random || !ReadText(anim, "random").IsEmpty();
        profile = profile || !ReadText(anim, "profile").IsEmpty();
        const SJsonArray* dirs = ReadArray(anim, "dirs");
        // The maximum runs over the directions of all animations, random or not: a random one of
        // 12 frames beside a plain one of 30 gives 30.
        for (int d = 0; d < CountOf(dirs); d++)
            largest = std::max(largest, ReadInt(ReadObjAt(dirs, d), "count"));
    }
    game.WriteU8(random ? uint8_t(largest) : 0);
    game.WriteU8(profile ? 1 : 0);
}

bool HasAnimation(const SJsonObj* object, const SString& name) {
    const SJsonArray* anims = ReadArray(object, "anims");
    for (int i = 0; i < CountOf(anims); i++)
        if (ReadText(ReadObjAt(anims, i), "name").Compare(name, /*caseSensitive=*/false) == 0)
            return true;
    return false;
}

// A path with fewer than two spots or a negative spline is reduced to a zero count, with nothing
// after it. Otherwise the count, spline, loop and spots follow.
void WritePath(SStream& game, const SJsonObj* path) {
    const SJsonArray* spots = ReadArray(path, "spots");
    const int count = CountOf(spots);
    const int spline = ReadInt(path, "spline") + kSplineBase;
    if (count < 2 || spline < 2) {
        game.WriteU16(0);
        return;
    }
    game.WriteU16(uint16_t(count));
    // The spline cannot exceed the number of spots: a document value of 3 becomes 5, and with four
    // spots 4 is written.
    game.WriteU8(uint8_t(std::min(spline, count)));
    // Accepts the member as a number or as a boolean; true becomes 1.
    game.WriteU8(uint8_t(ReadInt(path, "loop") | (ReadBool(path, "loop") ? 1 : 0)));
    int speed = std::max(ReadInt(path, "speed"), 0);
    int zoom = kNoZoom;
    const bool zooms = ReadBool(path, "zoom");
    for (int i = 0; i < count; i++) {
        const SJsonObj* spot = ReadObjAt(spots, i);
        // Speed and zoom carry over from spot to spot until a positive value replaces them: a path
        // speed of 5 with spot speeds 0, 8, 0 writes 5, 8, 8. Zoom starts at 100, and is written
        // as 0 throughout when the path does not zoom.
        if (ReadInt(spot, "speed") > 0) speed = ReadInt(spot, "speed");
        if (zooms && ReadInt(spot, "zoom") > 0) zoom = ReadInt(spot, "zoom");
        game.WriteStringZ(ReadText(spot, "name").GetText());
        game.WriteU16(uint16_t(ReadInt(spot, "x")));
        game.WriteU16(uint16_t(ReadInt(spot, "y")));
        game.WriteU16(uint16_t(speed));
        game.WriteU16(uint16_t(ReadInt(spot, "pause")));
        game.WriteU16(zooms ? uint16_t(zoom) : 0);
    }
}

// A factor outside 1 to 65535 falls back to 100 and is not clamped, so 0 and 70000 both mean no
// change.
int ReadFactor(const SJsonObj* cell, const char* key) {
    const int factor = ReadInt(cell, key);
    return factor < 1 || factor > kMaxFactor ? kFullFactor : factor;
}

// The parts of a comma list, double quotes grouping.
SStringArray SplitCommas(const SString& text) {
    SStringParser parser(text);
    parser.Split(",", SStringParser::Quotes | SStringParser::Unquote);
    return SStringArray().Assign(parser.GetTokens());
}

void WriteBridges(SStream& game, const SJsonObj* cell) {
    const SStringArray bridges = SplitCommas(ReadText(cell, "bridge"));
    const SStringArray directions = SplitCommas(ReadText(cell, "dirBridge"));
    game.WriteU8(uint8_t(bridges.GetCount()));
    // Bridges and directions pair by position, a bridge without a direction getting 0: bridges
    // "12,15,20" with directions "1,3" give 12 with 1, 15 with 3 and 20 with 0. Surplus directions
    // are dropped.
    for (int i = 0; i < bridges.GetCount(); i++) {
        game.WriteU32(uint32_t(ReadDecimal(bridges.GetAt(i))));
        game.WriteU8(uint8_t(i < directions.GetCount() ? ReadDecimal(directions.GetAt(i)) : 0));
    }
}

// "walkAnimDirs" names directions by whole words: FRONT does not mark FR.
void WriteWalkAnimation(SStream& game, const SJsonObj* cell) {
    game.WriteStringZ(ReadText(cell, "walkAnim").GetText());
    const SString names = ReadText(cell, "walkAnimDirs");
    // The single zero byte reads the same as an empty string, so the reader finds a terminated
    // text in both cases.
    if (names.IsEmpty()) {
        game.WriteU8(0);
        return;
    }
    SStringParser parser(names);
    parser.Split(", ;|\t");
    // One digit per direction plus the terminator, in the order of kWalkDirections: "FRONT;fl"
    // marks places 2 and 4 and gives "00101000". Unknown words are ignored. A new direction needs
    // one more digit here.
    char marks[kDirectionCount + 1] = "00000000";
    for (int i = 0; i < parser.GetCount(); i++)
        for (int d = 0; d < kDirectionCount; d++)
            if (parser.GetToken(i).Compare(kWalkDirections[d], /*caseSensitive=*/false) == 0)
                marks[d] = '1';
    game.WriteStringZ(marks);
}

// The state a cell's links need.
struct LINK_WRITE {
    // Holds references, so it must not outlive the WriteSceneObject call that makes it. object is
    // the project's asset with the animations, not the scene item.
    SCENE_BUILD& scene;
    const SJsonObj* object;
    const SString& uid;
};

// An empty animation name is valid and written as such; a named one must exist in the object
// asset, or the scene fails before the name is written.
bool WriteLinkAnimation(const LINK_WRITE& link, const SJsonObj* data) {
    const SString anim = ReadText(data, "anim");
    if (!anim.IsEmpty() && !HasAnimation(link.object, anim))
        return link.scene.Fail("ERROR: missing " + anim + " animation for " + link.uid);
    link.scene.game.WriteStringZ(anim.GetText());
    link.scene.game.WriteU8(uint8_t(GetDirectionOfName(ReadText(data, "dir").GetText())));
    return true;
}

// Puzzle, tolerance and, without tolerance, the animation.
bool WriteLinkTail(const LINK_WRITE& link, const SJsonObj* data) {
    SStream& game = link.scene.game;
    PBuildLog log(link.scene.builder);
    if (!ResolvePuzzleId(game, ReadText(data, "puzzle").GetText(),
                         link.scene.builder.GetScenarioBoard(), log))
        return false;
    // The narrowed byte decides, since it is the one the game reads: a nonzero tolerance means no
    // animation follows, and 256 narrows to 0, so there one does.
    const uint8_t tolerance = uint8_t(ReadInt(data, "tolerance"));
    game.WriteU8(tolerance);
    return tolerance != 0 || WriteLinkAnimation(link, data);
}

bool WriteEnterLink(const LINK_WRITE& link, const SJsonObj* data) {
    SStream& game = link.scene.game;
    const SString pos = ReadText(data, "pos");
    // Clearing bit 0x20 makes an ASCII letter upper case, so "front" and "Front" both give 'F'. F
    // sets the byte below, and T makes an animation follow the scene names.
    const char first = char(pos.GetFirstChar() & ~0x20);
    game.WriteU8(first == 'F' ? 1 : 0);
    SStringArray scenes;
    // Gaps close up: with scene1 and scene4 filled, two names are written in that order.
    for (int i = 1; i <= kSceneLinkCount; i++) {
        const SString name = ReadText(data, ("scene" + SString().Format("%d", i)).GetText());
        if (!name.IsEmpty()) scenes.Add(name.GetText());
    }
    // Without a scene, one empty name is written, so the count is at least 1.
    if (scenes.GetCount() == 0) scenes.Add("");
    game.WriteU8(uint8_t(scenes.GetCount()));
    for (int i = 0; i < scenes.GetCount(); i++)
        game.WriteStringZ(scenes.GetAt(i).GetText());
    return first != 'T' || WriteLinkAnimation(link, data);
}

// The links in bit order; bits gets those written.
bool WriteLinks(const LINK_WRITE& link, const SJsonObj* cell, uint8_t& bits) {
    SStream& game = link.scene.game;
    // A bit is set after its link is written in full, and links go out from the lowest bit to the
    // highest, which is how a reader knows what follows. An enter link and a detach link together
    // give 0x41.
    bits = 0;
    const SJsonObj* enter = ReadObj(cell, "linkEnter");
    if (!ReadText(enter, "pos").IsEmpty()) {
        if (!WriteEnterLink(link, enter)) return false;
        bits |= 0x1;
    }
    // Selection links: their one named target, then the tail.
    struct SELECT_LINK {
        const char* member;
        const char* key;
        uint8_t bit;
    };
    for (const SELECT_LINK& kind :
         {SELECT_LINK{"linkSelObj", "obj", 0x2}, SELECT_LINK{"linkSelLabel", "label", 0x4},
          SELECT_LINK{"linkSelDoor", "door", 0x8}}) {
        const SJsonObj* data = ReadObj(cell, kind.member);
        const SString target = ReadText(data, kind.key);
        if (target.IsEmpty()) continue;
        game.WriteStringZ(target.GetText());
        if (!WriteLinkTail(link, data)) return false;
        bits |= kind.bit;
    }
    // Use links: two named targets.
    struct USE_LINK {
        const char* member;
        const char* first;
        const char* second;
        uint8_t bit;
    };
    for (const USE_LINK& kind : {USE_LINK{"linkUse", "objA", "objB", 0x10},
                                 USE_LINK{"linkUseLabel", "obj", "label", 0x20}}) {
        const SJsonObj* data = ReadObj(cell, kind.member);
        const SString first = ReadText(data, kind.first);
        const SString second = ReadText(data, kind.second);
        // A use link needs both targets; with one missing it is skipped and its bit stays clear.
        if (first.IsEmpty() || second.IsEmpty()) continue;
        game.WriteStringZ(first.GetText());
        game.WriteStringZ(second.GetText());
        if (!WriteLinkTail(link, data)) return false;
        bits |= kind.bit;
    }
    const SJsonObj* detach = ReadObj(cell, "linkDetach");
    const SString detached = ReadText(detach, "obj");
    if (!detached.IsEmpty()) {
        game.WriteStringZ(detached.GetText());
        if (!WriteLinkTail(link, detach)) return false;
        bits |= 0x40;
    }
    return true;
}

bool WriteCell(const LINK_WRITE& link, const SJsonObj* cell) {
    SStream& game = link.scene.game;
    const int col = ReadInt(cell, "col");
    const int row = ReadInt(cell, "row");
    const bool small = col >= 0 && col < kByteRange && row >= 0 && row < kByteRange;
    const SString name = ReadText(cell, "name");
    const SString flag = ReadText(cell, "flag");
    const int factors[] = {ReadFactor(cell, "speedFactorX"), ReadFactor(cell, "speedFactorY"),
                           ReadFactor(cell, "scaleFactor")};
    const bool scaled = std::any_of(std::begin(factors), std::end(factors),
                                    [](int factor) { return factor != kFullFactor; });
    const bool bridged = !ReadText(cell, "bridge").IsEmpty();
    const bool walks =
        !ReadText(cell, "walkAnim").IsEmpty() || !ReadText(cell, "walkAnimDirs").IsEmpty();
    // Describes the layout of the rest of the cell: a named event cell at column 3, row 7 gets 0x1
    // | 0x2 | 0x10 = 0x13, or 0x8013 once a link is found. The conditions below must match these
    // bits, or the reader loses its place.
    uint16_t flags = (small ? kCellSmall : 0) | (ReadBool(cell, "event") ? kCellEvent : 0) |
                     (ReadBool(cell, "magnet") ? kCellMagnet : 0) |
                     (ReadBool(cell, "notWalkable") ? kCellBlocked : 0) |
                     (name.IsEmpty() ? 0 : kCellName) | (flag.IsEmpty() ? 0 : kCellFlag) |
                     (scaled ? kCellFactors : 0) | (bridged ? kCellBridge : 0) |
                     (walks ? kCellWalkAnim : 0);
    const int flagsAt = game.Tell();
    game.WriteU16(flags);
    if (small) {
        game.WriteU8(uint8_t(col));
        game.WriteU8(uint8_t(row));
    } else {
        // Positions outside one byte, negative ones included, take two; -1 is stored as 65535.
        game.WriteU16(uint16_t(col));
        game.WriteU16(uint16_t(row));
    }
    if (!name.IsEmpty()) game.WriteStringZ(name.GetText());
    if (!flag.IsEmpty()) game.WriteU8(uint8_t(ReadDecimal(flag)));
    if (scaled)
        for (int factor : factors)
            game.WriteU16(uint16_t(factor));
    if (bridged) WriteBridges(game, cell);
    if (walks) WriteWalkAnimation(game, cell);
    // The link byte stands before the link data, but its value is known after that data is
    // written, so a zero holds its place.
    const int bitsAt = game.Tell();
    game.WriteU8(0);
    uint8_t bits = 0;
    if (!WriteLinks(link, cell, bits)) return false;
    if (bits) {
        // Rewrites the word in place with the same size, so nothing after it moves.
        game.Seek(flagsAt);
        game.WriteU16(flags | kCellLinked);
    }
    game.Seek(bitsAt);
    game.WriteU8(bits);
    // Back to the end, or the next cell would overwrite this one's links.
    game.SeekEnd();
    return true;
}

bool WriteGrid(const LINK_WRITE& link, const SJsonObj* grid, int index) {
    SStream& game = link.scene.game;
    const SJsonArray* cells = ReadArray(grid, "cells");
    // An empty grid is one zero byte; it still has to be written, since the grids are told apart
    // by their position.
    if (CountOf(cells) == 0) {
        game.WriteU8(0);
        return true;
    }
    int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
    for (int i = 0; i < CountOf(cells); i++) {
        const SJsonObj* cell = ReadObjAt(cells, i);
        const int col = ReadInt(cell, "col");
        const int row = ReadInt(cell, "row");
        // The first cell sets the bounds, so a grid with columns 5 to 9 gets a minimum of 5 and
        // not 0.
        minCol = i ? std::min(minCol, col) : col;
        maxCol = i ? std::max(maxCol, col) : col;
        minRow = i ? std::min(minRow, row) : row;
        maxRow = i ? std::max(maxRow, row) : row;
        // Far-off cells are logged but do not fail the build; they are written and widen the
        // bounds like the rest.
        if (col < -kCellLimit || col > kCellLimit || row < -kCellLimit || row > kCellLimit)
            link.scene.builder.Log(("WARNING: wrong cell position in grid " +
                                    SString().Format("%d", index) + " of " + link.uid + " (" +
                                    link.scene.uid + ")")
                                       .GetText());
    }
    game.WriteU8(1);
    for (int bound : {minCol, maxCol, minRow, maxRow})
        game.WriteU16(uint16_t(bound));
    game.WriteU32(uint32_t(CountOf(cells)));
    for (int i = 0; i < CountOf(cells); i++)
        if (!WriteCell(link, ReadObjAt(cells, i))) return false;
    return true;
}

// Whether any of the eight members has a non-empty array under key.
bool AnyFilled(const SJsonArray* list, int count, const char* key) {
    for (int i = 0; i < count; i++)
        if (CountOf(ReadArray(ReadObjAt(list, i), key)) > 0) return true;
    return false;
}

void WriteScaleList(SStream& game, const std::vector<std::pair<int, int>>& list) {
    // A list in which all scales are 100 changes nothing, so it is written as a zero count, like
    // an empty one.
    const bool plain = !list.empty() && std::all_of(list.begin(), list.end(), [](const auto& pair) {
        return pair.second == kFullFactor;
    });
    if (plain || list.empty()) {
        game.WriteU8(0);
        return;
    }
    game.WriteU8(uint8_t(list.size()));
    for (const auto& [y, scale] : list) {
        game.WriteU16(uint16_t(y));
        game.WriteU16(uint16_t(scale));
    }
}

void WriteDepthScales(SStream& game, const SJsonArray* depths) {
    std::vector<std::pair<int, int>> listA;
    std::vector<std::pair<int, int>> listB;
    const int count = CountOf(depths);
    for (int i = 0; i < count; i++) {
        const SJsonObj* point = ReadObjAt(depths, i);
        // The first and last points go into both lists even if marked "na" or "nb"; inner points
        // can opt out of either. With points at y 100, 200 and 300 and "na" on the middle one,
        // list A holds 100 and 300, list B all three.
        const bool inner = i > 0 && i < count - 1;
        const int y = ReadInt(point, "y");
        if (!inner || !ReadBool(point, "na"))
            listA.emplace_back(y, std::clamp(ReadInt(point, "a"), 0, kMaxScale));
        // B cannot go below 100, while A may go down to 0. If b is at most 100 at its points, the
        // list is plain and shrinks to a zero byte.
        if (!inner || !ReadBool(point, "nb"))
            listB.emplace_back(y, std::clamp(ReadInt(point, "b"), kFullFactor, kMaxScale));
    }
    WriteScaleList(game, listA);
    WriteScaleList(game, listB);
}
} // namespace

bool WriteSceneObject(SCENE_BUILD& scene, const SJsonObj* item) {
    SStream& game = scene.game;
    const SString uid = ReadText(item, "uid");
    const SJsonObj* object = scene.builder.GetProject().FindObject(uid.GetText());
    if (!object) return scene.Fail("ERROR: cannot find " + uid);
    game.WriteStringZ(uid.GetText());
    // The uid is already in the stream when an id of 0 fails the scene.
    const int id = ReadInt(item, "id");
    if (id == 0) return scene.Fail("ERROR: the project needs to be fixed");
    game.WriteU16(uint16_t(id));
    WriteTags(game, ReadArray(item, "tags"));
    const int visible = ReadInt(item, "visible");
    // Three states: 1 becomes 1, 2 becomes 0, and any other value becomes 255 for unset.
    game.WriteU8(visible == 1 ? 1 : visible == kHiddenVisible ? 0 : kVisibilityUnset);
    // Narrowed to 16 bits, so a negative value is stored as its two's complement: x = -20 becomes
    // 65516.
    for (const char* key : {"x", "y", "angle", "speedX", "speedY", "elevator"})
        game.WriteU16(uint16_t(ReadInt(item, key)));
    game.WriteU8(ReadBool(item, "elevatorSca") ? 1 : 0);
    game.WriteU8(ReadBool(item, "elevatorRot") ? 1 : 0);
    game.WriteU16(uint16_t(ReadClamped(item, "parallax", 0, kMaxParallax)));
    game.WriteU8(ReadBlend(item, "blend", /*soft=*/true));
    game.WriteU8(ReadBool(item, "hud") ? 1 : 0);
    game.WriteU8(uint8_t(GetLayerOfName(ReadText(item, "placement").GetText(), kDefaultLayer)));
    game.WriteU8(uint8_t(ReadText(item, "drag").GetFirstChar()));
    game.WriteU8(ReadBool(item, "noCheat") ? 0 : 1);
    const bool light = ReadBool(item, "light");
    game.WriteU8(light ? 1 : 0);
    // The light values follow only a 1, which saves their space for unlit objects.
    if (light) {
        game.WriteU8(uint8_t(ReadInt(item, "lightAmbient")));
        game.WriteU32(uint32_t(ReadInt(item, "lightDiffuse")));
        for (const char* key : {"lightAngle", "lightDir", "lightDist", "lightAttn"})
            game.WriteU16(uint16_t(ReadInt(item, key)));
    }
    WriteAnimationFacts(game, object);
    const SJsonArray* paths = ReadArray(item, "paths");
    // One filled path makes all eight slots go out, empty ones as a zero count, so a path keeps
    // its number; without any, the 0 byte stands alone. The grids below work the same way.
    const bool hasPaths = AnyFilled(paths, kPathCount, "spots");
    game.WriteU8(hasPaths ? 1 : 0);
    for (int i = 0; hasPaths && i < kPathCount; i++)
        WritePath(game, ReadObjAt(paths, i));
    const SJsonArray* grids = ReadArray(item, "grids");
    const bool hasGrids = AnyFilled(grids, kGridCount, "cells");
    game.WriteU8(hasGrids ? 1 : 0);
    // Built here because the links need the object asset found above as well as the scene.
    const LINK_WRITE link{scene, object, uid};
    for (int i = 0; hasGrids && i < kGridCount; i++)
        if (!WriteGrid(link, ReadObjAt(grids, i), i)) return false;
    WriteDepthScales(game, ReadArray(item, "depths"));
    return true;
}
