#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "scene/BRIDGE_TOKEN.h"
#include "scene/CELL_LINK.h"
#include "scene/PSceneModel.h"

// A cell of an object's walk grid: 16 x 16 scene pixels at its column and row,
// bound to its object in the grid's "cells". Bridges lead to other cells of the
// same grid, one way when their direction flag is set.
class PSceneModel::_PCell {
public:
    static constexpr int kEnterSceneCount = 8;
    // The links of a cell, in the document's order.
    static constexpr int kSelectObject = 0;
    static constexpr int kSelectLabel = 1;
    static constexpr int kSelectDoor = 2;
    static constexpr int kUse = 3;
    static constexpr int kUseLabel = 4;
    static constexpr int kDetach = 5;
    static constexpr int kLinkCount = 6;

    // The enter link but its position, and the links: few cells have any, so
    // a cell holds them apart, made on the first edit.
    struct EVENTS {
        std::array<SString, kEnterSceneCount> enterScenes;
        SString enterAnim;
        SString enterDir;
        std::array<CELL_LINK, kLinkCount> links;
    };

    // Construction. A copy refers to the same bridged cells, uncounted there,
    // and has no object.
    _PCell(_PItem* item, SJsonObj* json, int col, int row);
    _PCell(const _PCell& other);
    void CopyFrom(const _PCell& other);
    // Every setting back to its default; the place and the selection stay.
    void Clear();

    // The document. Load keeps the bridge tokens for the item to resolve. Save
    // writes into the target, or into the cell's own object when the target is
    // null, and with alsoBridged each bridged cell into its own object.
    void Load();
    void Save(bool alsoBridged, SJsonObj* target) const;
    // "bridge" and "dirBridge" alone, as the resolved bridges stand.
    void SaveBridges(SJsonObj* target) const;

    // Bridges to cells of the same grid, counted at their target so that a cell
    // removed scans its grid only when something may still bridge to it.
    void AddBridge(_PCell* to, bool oneWay);
    void RemoveBridgeAt(int index);
    void RemoveBridges();

    // Tests. A plain cell has nothing but its flag and bridges set.
    bool IsPlain() const;
    bool HasNoEnterLink() const;
    // The events; a cell without any answers empty ones.
    const EVENTS& GetEvents() const;
    EVENTS& EditEvents();

    // A link the view draws as a line to the item it names.
    bool HasDrawnLink() const;
    // Bridge or drawn link lines start here.
    bool HasLines() const;

    _PItem* item = nullptr;
    SJsonObj* json = nullptr; // not owned
    int32_t col = 0;
    int32_t row = 0;
    bool event = false;
    bool magnet = false;
    bool walkable = true;
    SString flag;
    int32_t speedFactorX = 0;
    int32_t speedFactorY = 0;
    int32_t scaleFactor = 0;
    std::vector<BRIDGE_TOKEN> bridgeKeys; // until the grid resolves them
    SArray<_PCell*> bridges;              // not owned
    SArray<bool> bridgeDirs;              // one per bridge: one way
    int32_t incoming = 0;                 // bridges that may lead here; never fewer than there are
    SString walkAnim;
    SString walkAnimDirs;
    SString name;
    SString enterPos;
    bool selected = false;

private:
    // Owns the events and copies them whole.
    class _EventsHeld {
    public:
        _EventsHeld() = default;
        _EventsHeld(const _EventsHeld& other) { *this = other; }
        _EventsHeld& operator=(const _EventsHeld& other) {
            if (&other != this)
                events = other.events ? std::make_unique<EVENTS>(*other.events) : nullptr;
            return *this;
        }
        std::unique_ptr<EVENTS> events;
    };

    // The link members and the enter link's, read whole when one holds anything.
    void LoadEvents(const SJsonItem* enterMember, std::span<const SJsonItem* const> linkMembers);

    _EventsHeld held;

    // Every member, the object too; CopyFrom then drops the object and keeps
    // its own incoming count.
    _PCell& operator=(const _PCell&) = default;
};
