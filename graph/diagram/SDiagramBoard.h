#pragma once
#include <map>
#include <memory>
#include <utility>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/diagram/DIAGRAMCTRL_LINK.h"
#include "graph/diagram/Forward.h"
#include "graphics/Forward.h"

// A flowchart: boxes joined by undirected links drawn between their nearest
// sides, the selection and the scroll. It belongs to one diagram view, which
// makes its boxes and undo records.
class SDiagramBoard {
public:
    explicit SDiagramBoard(SGuiDiagram* owner);
    virtual ~SDiagramBoard();
    SDiagramBoard(const SDiagramBoard&) = delete;
    SDiagramBoard& operator=(const SDiagramBoard&) = delete;

    // Virtual slots, in the order subclasses know them.
    virtual void Clear();
    virtual bool Load(const SJsonObj& object, const VEC2* offset);
    virtual bool LoadBoxes(const SJsonArray* array, const VEC2* offset,
                           SArray<SDiagramBox*>* loaded);
    virtual bool ResolveLinks(int pass);
    virtual bool AfterLoad();
    virtual bool Save(SJsonObj& object);
    virtual bool CanDeleteSelection(const SArray<SDiagramBox*>&) { return true; }
    virtual void AfterDelete() {}
    virtual bool CanDelete(SDiagramBox*) { return true; }
    virtual void OnDelete(SDiagramBox*) {}
    virtual void OnSelect(SDiagramBox*) {}
    virtual bool CanConnect(SDiagramBox*, SDiagramBox*) { return true; }
    virtual void OnLinked(SDiagramBox*, SDiagramBox*) {}
    virtual bool CanUnlink(SDiagramBox*, SDiagramBox*) { return true; }
    virtual void OnUnlink(SDiagramBox*, SDiagramBox*) {}
    virtual void OnBoxDropped(SDiagramBox*) {}
    virtual void SpareHook() {}
    virtual bool Cut();
    virtual bool Copy();
    virtual bool Paste(const VEC2* point, const char* text);
    virtual void AfterPaste(SArray<SDiagramBox*>&) {}
    virtual void OnUndoRecorded(SDiagramUndo*) {}
    virtual void DrawBackground(SGpu*) {}

    // Ids: the counter stays above every id loaded.
    int TakeNextId();
    void RaiseNextId(int loadedId);

    // Editing.
    SDiagramBox* AddBox(std::unique_ptr<SDiagramBox> box);
    int DeleteBoxes(const SArray<SDiagramBox*>& list);
    void Link(SDiagramBox* a, SDiagramBox* b);
    bool IsLinked(SDiagramBox* a, SDiagramBox* b) const;
    // False, removing nothing, when a link may not be removed.
    bool RemoveBoxLinks(SDiagramBox* box);
    // Removes one link without hooks or records.
    void RemoveLink(SDiagramBox* a, SDiagramBox* b);
    void UpdateLinkSides();
    void MoveBoxes(const SArray<SDiagramBox*>& list, int dx, int dy);
    // Takes the box off the board without hooks or records and deletes it.
    void RemoveBox(SDiagramBox* box);

    // Selection.
    void ClearSelection(bool record);
    // Empties the selection and tells OnSelect of none even when it is empty
    // already: deleted boxes leave the selection as they go, and whoever shows
    // one of them must still let it go.
    void DropSelection();
    void SelectOnly(SDiagramBox* box, bool record);
    void SetSelection(const SArray<SDiagramBox*>& list, SDiagramBox* preferred, bool record);
    void ToggleSelect(SDiagramBox* box);
    void SelectSide(int x, bool leftwards);
    std::unique_ptr<SDiagramUndo> BeginSelectUndo(bool record);
    bool FinishSelectUndo(std::unique_ptr<SDiagramUndo> record);

    // Lookups.
    bool FindBoxesByIds(const SArray<int>& ids, SArray<SDiagramBox*>& out) const;
    SDiagramBox* FindBoxById(int id) const;
    static void AppendIds(const SArray<SDiagramBox*>& list, SArray<int>& ids);
    void AppendSelectedIds(SArray<int>& ids) const { AppendIds(selection, ids); }
    static REC2 GetBoxesBounds(const SArray<SDiagramBox*>& list);
    const SArray<SDiagramBox*>& GetBoxArray() const { return boxes; }
    void CenterView();
    // Every link, straight between its sides, at the scroll; drawn before the boxes.
    void DrawLinks(SGpu* gpu);
    int GetLinkCount() const { return int(links.size()); }

    // Undo support.
    bool IsRecording() const;
    void PushRecord(std::unique_ptr<SDiagramUndo> record);
    // Clipboard text of the selection; false when a box does not save.
    bool WriteClipboardText(SString& text);

    SGuiDiagram* view; // not owned
    int nextId = 1;
    SString data;
    SArray<SDiagramBox*> boxes; // owned
    SDiagramBox* currentBox = nullptr;
    SArray<SDiagramBox*> selection;
    // Keyed by the ids of the first and second box.
    std::map<std::pair<int, int>, DIAGRAMCTRL_LINK> links;
    int gridStep = 1;
    int scrollX = 0;
    int scrollY = 0;

private:
    static std::pair<int, int> KeyOf(const DIAGRAMCTRL_LINK& link);
    // Removes the box's links, recording them as one record of the action; false when refused.
    bool UnlinkBox(SDiagramBox* box, bool grouped, bool& recorded);
    void FinishSelection(std::unique_ptr<SDiagramUndo> record);
    VEC2 GetPasteOffset(const VEC2* point, const SArray<SDiagramBox*>& group) const;
};

// Appends an object per box, each saved with the list as scope; false at the first failure.
bool SaveBoxArray(SJsonArray& array, const SArray<SDiagramBox*>& list, bool flag);
