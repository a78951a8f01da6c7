// A dialog asset of arbitrary bytes loaded into the dialog tree, then edited as
// the view edits it: everything selected, the selected choices linked to the
// main box, a branch and a box moved, two boxes deleted, a box made. The
// selection stays within the tree, no edit places a box below the deepest level,
// and the dialog saves and reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzDialog.h"
#include "FuzzMem.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTree.h"
#include "project/PProjectModel.h"

namespace {

// Boxes and flags picked by the input's bytes, taken in turn.
class Picker {
public:
    Picker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    SJsonObj* Box(const std::vector<SJsonObj*>& boxes) {
        return boxes.empty() ? nullptr : boxes[Next() % boxes.size()];
    }
    bool Flag() { return Next() & 1; }

private:
    uint8_t Next() { return m_size ? m_data[m_turn++ % m_size] : 0; }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_turn = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 16) return 0;
    static const PProjectModel project;
    SMem mem;
    FillMem(mem, data, size);
    SJsonObj asset;
    if (!asset.Read(&mem, -1)) return 0;
    PDialogTree tree(project);
    FuzzCheck(tree.Load(&asset), "an asset loads");
    CheckIdsBelowCounter(tree);
    // Loaded boxes may lie deeper than edits may place them.
    const int deepest = std::max(DeepestBoxLevel(tree), kMaxBoxLevel);
    tree.SelectAll();
    CheckSelection(tree);
    const std::vector<SJsonObj*> boxes = tree.GetSelection();
    FuzzCheck(boxes.empty() || tree.GetMainBox() == boxes.front(), "the first box is the main box");
    Picker pick(data, size);
    tree.ToggleMutualShow(tree.GetMainBox());
    tree.MoveBranch(pick.Box(boxes), pick.Box(boxes), pick.Flag());
    CheckSelection(tree);
    tree.MoveBox(pick.Box(boxes), pick.Box(boxes), pick.Flag());
    CheckSelection(tree);
    FuzzCheck(DeepestBoxLevel(tree) <= deepest, "no move places a box below the deepest level");
    tree.DeleteBoxes({pick.Box(boxes), pick.Box(boxes)});
    CheckSelection(tree);
    tree.SelectAll();
    tree.NewBox(pick.Box(tree.GetSelection()), pick.Flag());
    CheckSelection(tree);
    FuzzCheck(DeepestBoxLevel(tree) <= deepest, "no new box lies below the deepest level");
    CheckIdsBelowCounter(tree);
    CheckSavesAndReloads(tree, asset, project);
    return 0;
}
