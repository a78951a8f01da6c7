#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graphics/Forward.h"

// The model of one node graph: boxes with their plugs and links, section columns,
// the selection and one id counter for boxes and plugs. It belongs to one view,
// which makes its boxes and undo records; subclasses change it through the hooks.
class SGraphBoard {
public:
    explicit SGraphBoard(SGuiGraph* owner);
    virtual ~SGraphBoard();
    SGraphBoard(const SGraphBoard&) = delete;
    SGraphBoard& operator=(const SGraphBoard&) = delete;

    // Virtual slots, in the order subclasses know them.
    virtual void Clear();
    virtual bool Load(const SJsonObj& object, const VEC2* offset);
    virtual bool LoadSections(const SJsonArray* array, const VEC2* offset);
    virtual bool LoadBoxes(const SJsonArray* array, const VEC2* offset, SArray<SGraphBox*>* loaded);
    virtual bool ResolveLinks(int pass);
    virtual bool AfterLoad();
    virtual bool Save(SJsonObj& object);
    virtual bool CanDeleteSelection(const SArray<SGraphBox*>&) { return true; }
    virtual void AfterDelete() {}
    virtual bool CanDelete(SGraphBox*) { return true; }
    virtual void OnDelete(SGraphBox*) {}
    virtual void OnSelect(SGraphBox*) {}
    virtual bool CanConnect(SGraphPlug*, SGraphPlug*) { return true; }
    virtual void OnLinked(SGraphPlug*, SGraphPlug*) {}
    virtual bool CanUnlink(SGraphPlug*, SGraphPlug*) { return true; }
    virtual void OnUnlink(SGraphPlug*, SGraphPlug*) {}
    virtual bool ConnectOnDrop(SGraphPlug*, SGraphBox*) { return false; }
    virtual void Connect(SGraphPlug*, SGraphBox*) {}
    virtual void OnBoxMoved(SArray<SGraphBox*>&) {}
    virtual void OnBoxDropped(SGraphBox*) {}
    virtual void OnBoxResized(SGraphBox*) {}
    virtual void OnSectionsChanged() {}
    virtual void SpareHook() {}
    virtual bool Cut();
    virtual bool Copy();
    virtual bool CanPaste(SGraphBox*) { return true; }
    virtual bool Paste(const VEC2* point, const char* text);
    virtual void AfterPaste(SArray<SGraphBox*>&) {}
    virtual void OnUndoRecorded(SGraphUndo*) {}
    virtual void DrawBackground(SGpu*) {}

    // Access.
    int GetBoxCount() const { return boxes.GetCount(); }
    // Null outside 0..count-1.
    SGraphBox* GetBox(int index) const;
    const SArray<SGraphBox*>& GetBoxArray() const { return boxes; }
    // Ids: the counter hands out the next id and stays above every id loaded.
    // Spent at the top of the range, it hands out 0 and counts the refusal.
    int TakeNextId();
    void RaiseNextId(int loadedId);
    int64_t CountIdsLeft() const;
    int GetRefusedIds() const { return refusedIds; }

    // Boxes. AddBox takes the box and answers it, or null when its record failed.
    SGraphBox* AddBox(std::unique_ptr<SGraphBox> box, bool record);
    bool DeleteBox(SGraphBox* box, bool ask);
    void DeleteSelection();
    SGraphBox* FindBox(int type, const char* name, const char* data, const SGraphBox* skip) const;
    bool FindBoxesByIds(const SArray<int>& ids, SArray<SGraphBox*>& out) const;
    SGraphBox* FindBoxById(int id) const;
    // The first plug of the id in board order (the up-plug before the plugs).
    SGraphPlug* FindPlug(int plugId) const;
    static REC2 GetBoxesBounds(const SArray<SGraphBox*>& list);
    // Unlinks the box from every box, takes it off the board and deletes it.
    void RemoveBox(SGraphBox* box);

    // Selection.
    void ClearSelection(bool record);
    // Empties the selection and tells OnSelect of none even when it is empty
    // already: deleted boxes leave the selection as they go, and whoever shows
    // one of them must still let it go.
    void DropSelection();
    void SelectBox(SGraphBox* box, bool record);
    void SetSelection(const SArray<SGraphBox*>& list, SGraphBox* current, bool record);
    void SelectSide(int x, bool leftSide);
    void GetSelectedIds(SArray<int>& out) const;

    // Undo support.
    std::unique_ptr<SGraphUndo> BeginSelectUndo(bool record);
    // Fills and pushes the record begun (none when not recording) and tells OnSelect.
    void FinishSelectUndo(std::unique_ptr<SGraphUndo> record);
    std::unique_ptr<SGraphUndo> BeginMoveUndo(bool record, const SArray<SGraphBox*>* list);
    bool EndMoveUndo(std::unique_ptr<SGraphUndo> record, const SArray<SGraphBox*>* list);
    // A Link record of the pairs, when recording is on and there are any; true when pushed.
    bool RecordLinks(const SArray<int>& sourceIds, const SArray<int>& targetIds);
    // Whether edits record undo now: asked, option on, and no record applying.
    bool IsRecording(bool asked) const;
    // Pushes a filled record and tells the hook.
    void PushRecord(std::unique_ptr<SGraphUndo> record);

    // Tree mode: lays out the tree of the box (the first root without one); false
    // outside tree mode or without a root.
    bool ArrangeTree(SGraphBox* box, bool record, bool chain);

    // Clipboard text of the selection; false when a box does not save.
    bool WriteClipboardText(SString& text);
    // Section columns keep the boxes below the header band.
    void KeepBoxesBelowHeader();
    // The boxes' bounds, widened to the columns; with sectionsHeight the bottom is
    // the tallest column's.
    REC2 GetBounds(bool sectionsHeight);
    // The tallest column (its boxes, description and diagram) plus the header band.
    int GetSectionsHeight(const REC2& bounds);
    // The column under the board x, or -1.
    int FindSectionAt(int x) const;
    int GetSectionsWidth() const;
    int GetHeaderTop() const;
    // A new column after the section (last without one); the boxes right of it move
    // along with the columns.
    SGraphSection* AddSection(SGraphSection* after);
    // The section trades places and widths with its neighbour; no box moves.
    void MoveSectionRight(SGraphSection* section);
    void MoveSectionLeft(SGraphSection* section);

    // Drawing: the view's normal pass, at the drawing origin.
    void Draw(SGpu* gpu);
    // The fit mode's pass: everything, links straight.
    void DrawOverview(SGpu* gpu);
    // After the overview: the board under the pointer at full scale below the strip.
    void DrawOverviewLens(SGpu* gpu);
    VEC2 GetDrawOrigin() const;
    // The part of the board the view's client area shows.
    REC2 GetVisibleRect() const;
    // The view pixels outside which a link is not drawn: the client area grown by
    // a margin, divided by the zoom outside sections mode.
    REC2 GetLinkCullRect() const;
    // The whole board off screen, in tiles of at most 8192 pixels a side (rows
    // top to bottom, each left to right), or joined into one image. The background
    // 0xFF000000 takes the view's. False, with nothing made, for a picture above
    // 32767 pixels a side or 2^28 pixels.
    bool RenderTiles(std::vector<std::unique_ptr<SImage>>* out, uint32_t background);
    bool RenderImage(SImage& image, uint32_t background);

    // Coordinates between the view and the board.
    VEC2 ScreenToBoard(int x, int y) const;
    VEC2 BoardToScreen(int x, int y) const;
    // Scrolling: the board's own y, or in sections mode the view's vertical bar.
    void SetScrollY(int value);
    void ScrollBy(int amount);
    // The point (the box, the selection or the whole board) to the client's centre.
    void CenterOnPoint(VEC2 point);
    void CenterOnBox(SGraphBox* box);
    // Also zooms so that the selection or the board fits, from 0.1 to 1.
    void CenterView();

    uint32_t GetStructureCrc(const SGuiGraph* graphView) const;

    SGuiGraph* view; // not owned
    int nextId = 1;
    SString data;
    SArray<SGraphSection*> sections; // owned
    SArray<SGraphBox*> boxes;        // owned
    SGraphBox* currentBox = nullptr;
    SArray<SGraphBox*> selection;
    int grid = 0;
    int scrollX = 0;
    int scrollY = 0;
    bool renderMode = false;
    int renderX = 0;
    int renderY = 0;
    // Grows whenever a box lays out or a link is made, so that what boxes keep
    // of their links' places is measured again.
    uint32_t layoutGeneration = 1;

private:
    int refusedIds = 0;
    // While the links resolve, the plugs by id, so that each stored id is found
    // without a walk over the board.
    std::unordered_map<int, SGraphPlug*> plugIndex;
    bool plugsIndexed = false;
    // Measured once per pass while boxes draw: every box and plug asks.
    bool cullsKnown = false;
    REC2 visibleRect;
    REC2 linkCullRect;

public:

private:
    bool IsSectionsMode() const;
    // The view's vertical bar position clamped to its range, the horizontal one re-clamped.
    void SetVerticalPosition(int position);
    void SwapSections(int first, int second);
    // One pass of every section's column; clip null for the view's rectangle.
    void DrawSectionPass(SGpu* gpu, int firstX, bool header, const REC2* clip, bool always);
    void DrawBoxes(SGpu* gpu, bool noCull, bool curved);
    bool GetRenderFrame(VEC2& size, VEC2& origin);
    REC2 MeasureVisibleRect() const;
    REC2 MeasureLinkCullRect() const;
    bool RenderTileGrid(std::vector<std::unique_ptr<SImage>>& out, uint32_t background, VEC2& size);
    void IndexPlugs();
    // Paste's steps.
    bool LoadPastedBoxes(const SJsonObj& clipboard, SArray<SGraphBox*>& pasted);
    VEC2 GetPasteOffset(const VEC2* point, const SArray<SGraphBox*>& group) const;
    void RenumberPasted(const SArray<SGraphBox*>& pasted);
};

// Appends an object per box, each saved with the list as scope; false at the first failure.
bool SaveBoxArray(SJsonArray& array, const SArray<SGraphBox*>& list, bool withSources);
