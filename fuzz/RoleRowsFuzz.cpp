// Opens a project file of arbitrary bytes and builds the role property sheet of
// one node of each type, alone and in pairs, with the nodes naming the project's
// first scene, object and dialog; then refreshes the choice rows. The project
// document must stay as it was.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "FuzzProjectFile.h"
#include "core/formats/SJsonObj.h"
#include "editors/role/PRoleSheet.h"
#include "gui/list/SGuiList.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"
#include "roles/RoleParams.h"
#include "roles/RoleTypes.h"
#include "roles/ScenarioTypes.h"

namespace {

// The scenario's boxes as the application lists them.
class BoxHost : public PProjectHost {
public:
    void ListScenarioBoxNames(SStringArray& list, int type) const override {
        if (type == kBoxPuzzle) list.AddSortedUnique("#Attic");
        if (type == kBoxSequenceStart) list.AddSortedUnique("#Intro");
    }
};

struct FuzzSetup {
    FuzzFramework& framework = StartFuzzFramework();
    FuzzProjectFile file{"RoleRows"};
    BoxHost host;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

SString FirstAsset(const PProjectModel& project, const char* letter) {
    SStringArray names;
    project.ListAssets(names, letter, /*unique=*/true);
    return names.GetFirst();
}

// A node of the type whose context parameters name the project's things.
std::unique_ptr<PRoleBox> MakeNode(int type, const SString& scene, const SString& object,
                                   const SString& dialog) {
    std::unique_ptr<PRoleBox> node = PRoleBox::Create(type);
    if (!node) return nullptr;
    node->name = type % 2 ? "odd" : "even";
    const RoleParams keys(type);
    for (int i = 0; i < keys.GetCount(); i++) {
        const SString key = keys.GetKey(i);
        if (key.Find("scene") == 0) node->SetParam(key.GetText(), scene);
        if (key.Find("obj") == 0) node->SetParam(key.GetText(), object);
        if (key.Equals("dialog")) node->SetParam(key.GetText(), dialog);
        if (key.Find("sentence") == 0 || key.Equals("choice")) node->SetParam(key.GetText(), "2");
    }
    return node;
}

void FillSheet(PRoleSheet& sheet, std::vector<PRoleBox*> selection) {
    sheet.SetSelection(selection);
    sheet.FillSelection(nullptr);
}

// The refresh the edit of a context parameter runs, for every filler with one.
void RefreshRows(PRoleSheet& sheet, const SString& scene, const SString& object,
                 const SString& dialog) {
    const char* s = scene.GetText();
    const char* o = object.GetText();
    sheet.SetMergeFlag(0);
    sheet.AddAnimRow(o, "IDLE", 0);
    sheet.AddCellRow(s, o, "CELL", true, 0);
    sheet.SetMergeFlag(1);
    sheet.AddSpotRow(s, o, "$spot", 0);
    sheet.AddDoorRow(s, "door", 0);
    sheet.AddLabelRow(s, "label", 0);
    sheet.AddObjectRow(s, o, 0x1e);
    sheet.AddSentenceRow(dialog.GetText(), "99999999999", true, nullptr, nullptr, 0x08);
    sheet.AddShotRow(s, "-1", 0);
    sheet.AddStillRow(s, "", 0x08);
    sheet.AddSubObjectRow(o, "ANY", 0);
    sheet.AddTimelineRow(s, "$t", 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetup& setup = GetSetup();
    PProjectModel project(setup.host);
    if (!setup.file.Open(project, data, size)) return 0;
    const SString before = project.GetProjectDocument().ToString(0);

    SGuiList grid;
    FuzzCheck(grid.Create(SGuiList::kStyleMultiProperty), "a grid is created");
    grid.AddCol("Value", -1, 0, SGuiList::kLast);
    PRoleSheet sheet(grid, project);
    const SString scene = FirstAsset(project, "S");
    const SString object = FirstAsset(project, "O");
    const SString dialog = FirstAsset(project, "D");
    std::vector<std::unique_ptr<PRoleBox>> nodes;
    for (const ROLE_TYPE& type : GetRoleTypes())
        if (auto node = MakeNode(type.id, scene, object, dialog)) nodes.push_back(std::move(node));
    for (size_t i = 0; i < nodes.size(); i++) {
        PRoleBox* node = nodes[i].get();
        FillSheet(sheet, {node});
        RefreshRows(sheet, scene, object, dialog);
        FillSheet(sheet, {node, nodes[(i + 1) % nodes.size()].get()});
        FillSheet(sheet, {node, node});
    }
    FillSheet(sheet, {});
    FuzzCheck(project.GetProjectDocument().ToString(0).Compare(before) == 0,
              "the sheet leaves the project document as it was");
    project.CloseProject();
    return 0;
}
