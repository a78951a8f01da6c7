#pragma once
#include <unordered_set>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "dialog/Forward.h"
#include "dialog/PDialogTreeHost.h"
#include "project/Forward.h"

// The open dialog's tree as its view edits it, without a window: the identifier
// counter, the root, the main box, the selection and the recent speakers, and the
// operations that make, delete, move, copy and paste boxes, set speakers and link
// choices. The document is edited in place. A box is an object of a "sentences"
// array below the root; operations given anything else (null, a box of another
// tree, the root where a box is wanted) change nothing. No operation places a
// box deeper than kMaxBoxLevel or hands out an id past the 32-bit range.
class PDialogTree {
public:
    // Marks a clipboard text as a record of this program's dialog boxes.
    static constexpr const char* kClipboardSignature = "VNKDIALG";

    explicit PDialogTree(const PProjectModel& project);
    PDialogTree(const PDialogTree&) = delete;
    PDialogTree& operator=(const PDialogTree&) = delete;

    // Null gives back the quiet host.
    void SetHost(PDialogTreeHost* host);

    // Life of a dialog. Load takes the asset's "dialog" and its root "sentence"
    // (each made when missing or of another kind), the counter from "nextID" (at
    // least 1, and above every box id of the tree) and prunes the recent speakers;
    // false without an asset. Save writes
    // the counter back. Reset forgets the tree: counter 1, no root, no selection;
    // the recent speakers stay.
    bool Load(SJsonObj* asset);
    void Save();
    void Reset();

    int GetNextId() const { return m_nextId; }
    // The open dialog's asset name; empty without one.
    const SString& GetAssetName() const { return m_assetName; }
    SJsonObj* GetRoot() const { return m_root; }
    SJsonObj* GetMainBox() const { return m_mainBox; }
    // The selected boxes in document order, depth first.
    const std::vector<SJsonObj*>& GetSelection() const { return m_selection; }
    // Most recent first.
    const SStringArray& GetRecentSpeakers() const { return m_recentSpeakers; }

    // Where the box lies; false when it is no box of this tree.
    bool FindPlace(const SJsonObj* box, BOX_PLACE& place) const;
    // The first box of the id in document order; null when none has it.
    SJsonObj* FindBoxById(int id) const;

    // Making and deleting. NewBox appends a box of the next id to the parent's
    // children (the root's for null) and answers it. Deleting a box lifts its
    // children into its place; deleting a branch takes them along. With refresh
    // (always for the plural forms, once) the selection is cleared and the dialog
    // marked modified.
    SJsonObj* NewBox(SJsonObj* parent, bool choice);
    void NewRecentSpeakerBox();
    bool DeleteBox(SJsonObj* box, bool refresh);
    bool DeleteBoxes(const std::vector<SJsonObj*>& boxes);
    bool DeleteBranch(SJsonObj* box, bool refresh);
    bool DeleteBranches(const std::vector<SJsonObj*>& boxes);

    // Moving before the target, or into it as its last child: the box alone (its
    // children lifted into its place) or with its branch.
    bool MoveBox(SJsonObj* box, SJsonObj* target, bool into);
    bool MoveBranch(SJsonObj* box, SJsonObj* target, bool into);

    // The clipboard record of the box, alone or with its branch, as indented text
    // without empty members; empty for null. Paste appends the record's box to the
    // target's children (the root's for null), every box with a fresh id; false, changing
    // nothing, for text that is no record.
    static SString MakeClipboardRecord(const SJsonObj* box, bool branch);
    bool Paste(SJsonObj* target, const char* text);

    // Speakers. SetSpeaker refuses a choice and a name IsSpeakerName refuses; it
    // empties "anim" and puts a name at the front of the recent speakers.
    // PruneRecentSpeakers drops the names of no asset, VOICE-OVER kept.
    bool SetSpeaker(SJsonObj* box, const SString& name, bool refresh);
    void PruneRecentSpeakers();
    // The box's voice file for the page to play, relative to the project folder:
    // the dialog's voice folder, the language's voice name, and ".ogg" when that
    // file exists, else ".mp3". False without a box or dialog: the page stops.
    bool PlaySentence(const SJsonObj* box, const LANGUAGE* language, SString& path) const;

    // Mutual show. The owners of a box are the boxes, from the start (the root for
    // null) down, whose group lists its id; with groups, each owner's other members
    // (null for an id of no box). Without an owner list the search stops at the
    // first. ToggleMutualShow links or unlinks every other selected choice.
    bool FindMutualShowOwners(const SJsonObj* box, std::vector<SJsonObj*>* owners,
                              std::vector<std::vector<SJsonObj*>>* groups, SJsonObj* start) const;
    bool ToggleMutualShow(SJsonObj* box);

    // Selection. SelectBox is the single selection of a click: the box becomes the
    // main box, alone unless it was selected already.
    void ClearSelection();
    void SelectBox(SJsonObj* box);
    void ToggleSelect(SJsonObj* box);
    void SelectRange(SJsonObj* box);
    void SelectAll();
    // The boxes of the tree among those given become the selection, the first the
    // main box.
    void SelectBoxes(const std::vector<SJsonObj*>& boxes);
    bool IsSelected(const SJsonObj* box) const { return m_selected.count(box) != 0; }

private:
    // The box's level, 0 for the root, -1 for what is no box of the tree.
    int GetLevel(const SJsonObj* box) const;
    void AddRecentSpeaker(const SString& name);
    // Without refresh: the plural forms refresh once.
    bool RemoveBox(SJsonObj* box);
    bool RemoveBranch(SJsonObj* box);
    // Tells the host that the boxes go, and drops them from the selection.
    void ForgetBoxes(const std::vector<const SJsonObj*>& boxes);
    // The run of siblings from first to last, or the chain from upper down to lower.
    bool CollectRun(SJsonObj* first, const SJsonObj* last, std::vector<SJsonObj*>& run) const;
    bool CollectChain(SJsonObj* upper, const SJsonObj* lower, std::vector<SJsonObj*>& chain) const;
    // Puts the selection back in document order after the tree or the set changed;
    // the main box, when it left, is the first that stays.
    void SortSelection();
    // The end of an edit that refreshes: the selection cleared, the dialog modified.
    void ClearSelectionAndMarkModified();

    const PProjectModel& m_project;
    PDialogTreeHost m_quietHost;
    PDialogTreeHost* m_host = &m_quietHost;
    SJsonObj* m_dialog = nullptr;
    SString m_assetName;
    int m_nextId = 1;
    SJsonObj* m_root = nullptr;
    SJsonObj* m_mainBox = nullptr;
    std::vector<SJsonObj*> m_selection;
    std::unordered_set<const SJsonObj*> m_selected;
    SStringArray m_recentSpeakers{SStringArray::NoCase};
};
