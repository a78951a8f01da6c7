// Text-AI replies of arbitrary bytes applied to a small dialog: the input as a
// conversation below the main box, then cut in three as the proposals of three
// boxes, then its tail as the value of every row of the box sheet. No sentence
// is made past the lines given or below the deepest level, and the dialog saves
// and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzDialog.h"
#include "core/formats/SJsonObj.h"
#include "dialog/AiText.h"
#include "dialog/BoxProperties.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTree.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"

namespace {

constexpr const char* kDialog =
    R"({"uid":"D_TALK","dialog":{"nextID":4,"sentence":{"sentences":[)"
    R"({"id":1,"text":{"en":"one"},"sentences":[{"id":2,"choice":true,"text":{"en":"two"}}]},)"
    R"({"id":3,"text":{"en":"three"}}]}}})";
constexpr int kParts = 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 17) return 0;
    static const PProjectModel project;
    const std::string input(reinterpret_cast<const char*>(data), size);
    SJsonObj asset;
    FuzzCheck(asset.Parse(kDialog, nullptr), "the dialog parses");
    PDialogTree tree(project);
    FuzzCheck(tree.Load(&asset), "the dialog loads");
    tree.SelectBox(tree.FindBoxById(1));

    AI_REPLIES conversation;
    conversation.bits = kAiMakeSentences;
    conversation.key = "en";
    conversation.replies.Add(input.c_str());
    conversation.speaker1 = "O_KEY";
    conversation.speaker2 = "P_HERO";
    std::vector<SJsonObj*> made;
    ApplyAiReplies(tree, conversation, made);
    SStringArray lines;
    conversation.replies.GetAt(0).SplitLines(&lines, /*skipEmpty=*/true);
    FuzzCheck(int(made.size()) <= lines.GetCount(), "no more sentences than lines");
    FuzzCheck(DeepestBoxLevel(tree) <= kMaxBoxLevel, "no sentence below the deepest level");

    AI_REPLIES proposals;
    proposals.bits = kAiPerBox | kAiOkMeansNoChange;
    proposals.key = "en";
    for (int id = 1; id <= kParts; id++)
        proposals.boxes.push_back(tree.FindBoxById(id));
    const size_t part = size / kParts;
    for (int i = 0; i < kParts; i++)
        proposals.replies.Add(input.substr(part * size_t(i), part).c_str());
    ApplyAiReplies(tree, proposals, made);

    const SString tail(input.c_str() + size / 2);
    for (int id = 1; id <= kParts; id++) {
        SJsonObj* box = tree.FindBoxById(id);
        for (const BOX_ROW& row : GetBoxRows())
            ApplyBoxRow(*box, row.key, tail);
        for (const char* key : {"tags:0", "tags:3", "tags:9", "TAGS:-1"})
            ApplyBoxRow(*box, key, tail);
        FuzzCheck(ReadArray(box, "tags") && ReadArray(box, "tags")->GetCount() == 4,
                  "tags are four strings");
    }
    CheckSavesAndReloads(tree, asset, project);
    return 0;
}
