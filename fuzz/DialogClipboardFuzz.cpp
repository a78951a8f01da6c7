// Pastes arbitrary bytes as clipboard text into a dialog, under its root and
// under a box one level above the deepest, then copies the box pasted under the
// root and pastes it again. A refused paste changes nothing, no box goes below
// the deepest level, every pasted box has an id below the counter, and the
// dialog saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzDialog.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTree.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kFirstChainId = 100;

// A dialog of a few boxes, and a chain of boxes down to one level above the deepest.
const std::string& DialogText() {
    static const std::string text = [] {
        std::string chain;
        for (int level = kMaxBoxLevel - 1; level >= 1; level--) {
            const std::string box = R"({"id":)" + std::to_string(kFirstChainId + level - 1);
            chain = chain.empty() ? box + "}" : box + R"(,"sentences":[)" + chain + "]}";
        }
        return R"({"uid":"D_TALK","dialog":{"nextID":1000,"sentence":{"sentences":[)"
               R"({"id":1,"text":{"en":"Hi"},"sentences":[{"id":2,"choice":true,"mutualShow":"3"}]},)"
               R"({"id":3,"choice":true},)" +
               chain + "]}}}";
    }();
    return text;
}

// Pastes the text under the target; a refusal must leave the dialog as it was.
bool PasteOrNothing(PDialogTree& tree, SJsonObj& asset, SJsonObj* target, const char* text) {
    const SString before = asset.ToString(0);
    const int nextId = tree.GetNextId();
    if (tree.Paste(target, text)) return true;
    FuzzCheck(asset.ToString(0).Equals(before.GetText()) && tree.GetNextId() == nextId,
              "a refused paste changes nothing");
    return false;
}

SJsonObj* LastTopBox(const PDialogTree& tree) {
    const SJsonArray* top = ReadBoxChildren(tree.GetRoot());
    return SJsonItem::AsObj(top->GetItemAt(top->GetCount() - 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 16) return 0;
    static const PProjectModel project;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj asset;
    FuzzCheck(asset.Parse(DialogText().c_str(), nullptr), "the dialog parses");
    PDialogTree tree(project);
    FuzzCheck(tree.Load(&asset), "the dialog loads");
    SJsonObj* deep = tree.FindBoxById(kFirstChainId + kMaxBoxLevel - 2);
    FuzzCheck(deep && DeepestBoxLevel(tree) == kMaxBoxLevel - 1,
              "a chain reaches the level above the deepest");
    if (PasteOrNothing(tree, asset, nullptr, text.c_str())) {
        CheckPastedIds(LastTopBox(tree));
        const SString record = PDialogTree::MakeClipboardRecord(LastTopBox(tree), /*branch=*/true);
        FuzzCheck(tree.Paste(nullptr, record.GetText()), "a pasted box copies and pastes again");
    }
    PasteOrNothing(tree, asset, deep, text.c_str());
    FuzzCheck(DeepestBoxLevel(tree) <= kMaxBoxLevel, "no box goes below the deepest level");
    CheckIdsBelowCounter(tree);
    CheckSavesAndReloads(tree, asset, project);
    return 0;
}
