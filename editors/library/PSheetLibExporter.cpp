#include "editors/library/PSheetLibExporter.h"

#include "core/desktop/FileDialogs.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "shell/PBusy.h"
#include "shell/PShell.h"

namespace {

constexpr int kLabelColumnWidth = 150;
constexpr uint32_t kFirstItemRow = 31;
constexpr const char* kNewBundleTitle = "Bundle";
constexpr const char* kCannotExport = "Cannot export the bundle";

SJsonArray* GetArrayMember(SJsonObj& object, const char* key) {
    return object.GetArray(key);
}

void CheckRow(SGuiList* list, const SString& text) {
    if (!list || text.IsEmpty()) return;
    const ID row = list->FindItemByText(text.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                        /*recursive=*/false, /*matchCase=*/true);
    if (row != SGuiList::kNone) list->SetSubCheck(row, 1, SGuiList::kRoot);
}

void FillChecks(SGuiList* list, const SStringArray& names) {
    if (!list) return;
    for (int i = 0; i < names.GetCount(); i++)
        list->AddTextItem(names.GetAt(i).GetText(), SGuiList::kRoot, SGuiList::kLast,
                          SGuiList::kRoot);
}

void Empty(SGuiList* list) {
    if (list) list->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
}

} // namespace

SGuiList* PSheetLibExporter::FindList(uint32_t id) const {
    SGuiBase* control = nullptr;
    if (window) window->controlsById.Find(ID{id}, control);
    return dynamic_cast<SGuiList*>(control);
}

void PSheetLibExporter::Init() {
    m_bundles = FindList(kBundlesId);
    m_properties = FindList(kPropertiesId);
    m_interfaces = FindList(kInterfacesId);
    m_scenes = FindList(kScenesId);
    m_objects = FindList(kObjectsId);
    for (SGuiList* list : {m_interfaces, m_scenes, m_objects})
        if (list)
            if (SGuiListCol* column = list->GetCol(SGuiList::kRoot))
                column->flags |= SGuiListCol::kFlagCheckBoxes;
    if (m_properties) {
        if (SGuiListCol* labels = m_properties->GetCol(SGuiList::kRoot))
            labels->width = kLabelColumnWidth;
        m_properties->AddCol("", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    }
}

SString PSheetLibExporter::GetTitle() {
    return "LIBRARY \x95 EXPORTER";
}

void PSheetLibExporter::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ShowCancel(false);
    EnableBundleButtons(false);
    m_exporter =
        HasApp() ? GetApp().GetProject().GetProjectDocument().GetObj("libraryExporter") : nullptr;
    FillBundleList();
    FillSourceLists();
}

void PSheetLibExporter::EnableBundleButtons(bool on) {
    for (uint32_t id : {kExportId, kRemoveId}) {
        SGuiBase* control = nullptr;
        if (window) window->controlsById.Find(ID{id}, control);
        if (control) control->Enable(on);
    }
}

int64_t PSheetLibExporter::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM,
                                    XPARAM*) {
    if (!sender) return 0;
    if (code == SGuiButton::kNotifyClicked) {
        switch (sender->id) {
        case kNewId:
            AddBundle();
            break;
        case kExportId:
            if (!ChooseDestination()) GetApp().ShowMessage(kCannotExport);
            break;
        case kRemoveId:
            if (GetApp().AskYesNo("Are your sure?")) DeleteBundle();
            break;
        case kOpenFolderId: {
            const SString folder = GetProjectLibraryFolder(GetApp().GetProject());
            disk.CreateFolder(folder.GetText());
            disk.OpenFolder(folder.GetText());
            break;
        }
        default:
            break;
        }
    } else if (code == SGuiList::kNotifySelection && sender == m_bundles) {
        SelectBundle();
    } else if (code == SGuiList::kNotifyChecked &&
               (sender == m_interfaces || sender == m_scenes || sender == m_objects)) {
        SetBundleItems();
    } else if (code == SGuiList::kNotifyValueChanged && sender == m_properties && wParam) {
        ApplyBundleProperty(*reinterpret_cast<const SGuiListSub*>(wParam));
    }
    return 0;
}

void PSheetLibExporter::FillBundleList() {
    m_rows.clear();
    Empty(m_bundles);
    if (!m_exporter || !m_bundles) return;
    SJsonArray* bundles = GetArrayMember(*m_exporter, "bundles");
    for (int i = 0; i < bundles->GetCount(); i++) {
        SJsonObj* bundle = bundles->GetObjAt(i);
        const SString title = bundle->GetObj("id")->GetString("title");
        const ID row = m_bundles->AddTextItem(title.GetText(), SGuiList::kRoot, SGuiList::kLast,
                                              SGuiList::kRoot);
        m_rows[row.value] = bundle;
    }
}

void PSheetLibExporter::FillSourceLists() {
    m_interfaceNames.DeleteAll();
    m_sceneNames.DeleteAll();
    m_objectNames.DeleteAll();
    if (HasApp()) {
        const PProjectModel& project = GetApp().GetProject();
        SStringArray folders;
        const SString library = GetProjectLibraryFolder(project);
        disk.ListFiles(&folders, (library + "*").GetText(), SDisk::kListFolders, nullptr, nullptr,
                       nullptr, 0, /*sorted=*/true);
        for (int i = 0; i < folders.GetCount(); i++) {
            SString name = folders.GetAt(i).Mid(library.GetLength());
            if (name.GetLength() > 0 && name.GetText()[name.GetLength() - 1] == '\\')
                name = name.Left(name.GetLength() - 1);
            m_interfaceNames.Add(name.GetText());
        }
        project.ListAssets(m_sceneNames, "S", /*unique=*/true);
        project.ListAssets(m_objectNames, "O", /*unique=*/true);
    }
    for (SGuiList* list : {m_interfaces, m_scenes, m_objects})
        Empty(list);
}

SJsonObj* PSheetLibExporter::GetSelectedBundle() const {
    if (!m_bundles || m_bundles->currentRow.value < kFirstItemRow) return nullptr;
    const auto found = m_rows.find(m_bundles->currentRow.value);
    return found == m_rows.end() ? nullptr : found->second;
}

void PSheetLibExporter::SelectBundle() {
    Empty(m_properties);
    for (SGuiList* list : {m_interfaces, m_scenes, m_objects})
        Empty(list);
    SJsonObj* bundle = GetSelectedBundle();
    EnableBundleButtons(bundle != nullptr);
    if (!bundle) return;
    FillChecks(m_interfaces, m_interfaceNames);
    FillChecks(m_scenes, m_sceneNames);
    FillChecks(m_objects, m_objectNames);
    SJsonArray* items = GetArrayMember(*bundle, "items");
    for (int i = 0; i < items->GetCount(); i++) {
        const SString item = items->GetStringAt(i);
        CheckRow(m_scenes, item);
        CheckRow(m_objects, item);
        if (item.GetFirstChar() == '@') CheckRow(m_interfaces, item.Mid(1));
    }
    ShowBundleProperties();
    for (SGuiList* list : {m_bundles, m_properties, m_interfaces, m_scenes, m_objects})
        if (list) list->Invalidate();
}

void PSheetLibExporter::ShowBundleProperties() {
    SJsonObj* bundle = GetSelectedBundle();
    if (!m_properties || !bundle) return;
    Empty(m_properties);
    SJsonObj* id = bundle->GetObj("id");
    m_properties->AddPropertyTitle("ID");
    m_properties->AddProperty(SGuiListSub::kKindText, "title", "Title",
                              id->GetString("title").GetText(), kNewBundleTitle, nullptr, 0,
                              SGuiList::kRoot, /*expand=*/false);
    m_properties->AddProperty(SGuiListSub::kKindText, "prefix", "Filename prefix",
                              id->GetString("prefix").GetText(), "", nullptr, 0, SGuiList::kRoot,
                              /*expand=*/false);
}

void PSheetLibExporter::ApplyBundleProperty(const SGuiListSub& value) {
    SJsonObj* bundle = GetSelectedBundle();
    if (bundle && value.key.Equals("title")) {
        bundle->GetObj("id")->SetString("title", value.text);
        m_bundles->SetSubText(m_bundles->currentRow, value.text.GetText(), SGuiList::kRoot);
    } else if (bundle && value.key.Equals("prefix")) {
        bundle->GetObj("id")->SetString("prefix", value.text);
    }
    GetApp().SetModified(true);
}

void PSheetLibExporter::SetBundleItems() {
    SJsonObj* bundle = GetSelectedBundle();
    if (!bundle) return;
    SJsonArray* items = GetArrayMember(*bundle, "items");
    items->Clear();
    SStringArray texts;
    if (m_interfaces) m_interfaces->GetCheckedTexts(&texts, SGuiList::kRoot, SGuiList::kRoot);
    for (int i = 0; i < texts.GetCount(); i++)
        texts.SetAt(i, (SString("@") + texts.GetAt(i)).GetText());
    for (SGuiList* list : {m_scenes, m_objects})
        if (list) list->GetCheckedTexts(&texts, SGuiList::kRoot, SGuiList::kRoot);
    // Texts are set by position, which pads the array to four: the padding goes.
    for (int i = 0; i < texts.GetCount(); i++)
        items->SetStringAt(i, texts.GetAt(i).GetText());
    while (items->GetCount() > texts.GetCount())
        items->Remove(items->GetItemAt(items->GetCount() - 1));
    GetApp().SetModified(true);
}

void PSheetLibExporter::AddBundle() {
    if (!m_exporter || !m_bundles) return;
    const ID row =
        m_bundles->AddTextItem(kNewBundleTitle, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    SJsonObj* bundle = GetArrayMember(*m_exporter, "bundles")->AddObj(-1);
    bundle->GetObj("id")->SetString("title", kNewBundleTitle);
    bundle->GetObj("id")->SetString("prefix", "");
    m_rows[row.value] = bundle;
    m_bundles->Invalidate();
    GetApp().SetModified(true);
}

void PSheetLibExporter::DeleteBundle() {
    SJsonObj* bundle = GetSelectedBundle();
    if (!bundle || !m_exporter) return;
    SJsonArray* bundles = GetArrayMember(*m_exporter, "bundles");
    if (bundles->IndexOf(bundle) < 0) return;
    const ID row = m_bundles->currentRow;
    m_rows.erase(row.value);
    bundles->Remove(bundle);
    m_bundles->RemoveItem(row, /*notify=*/false, nullptr);
    SelectBundle();
    GetApp().SetModified(true);
}

SString PSheetLibExporter::AskDestination() {
    return BrowseForFolder(GetApp().GetMainWindow().handle, "Destination folder");
}

bool PSheetLibExporter::ChooseDestination() {
    SJsonObj* bundle = GetSelectedBundle();
    if (!bundle) return false;
    const SString folder = AskDestination();
    if (folder.IsEmpty()) return false;
    // The packers on the worker read thumbnails; they are made here, on the main thread.
    SJsonArray* items = GetArrayMember(*bundle, "items");
    for (int i = 0; i < items->GetCount(); i++) {
        const SString item = items->GetStringAt(i).Upper();
        const int kind = GetAssetKindOfName(item.GetText());
        if (kind == kAssetScene || kind == kAssetObject)
            GetApp().GetAssetThumbnailFile(item.GetText(), nullptr);
    }
    GetApp().RunBusyTask(PBusy::kTaskExportBundle, reinterpret_cast<WPARAM>(folder.GetText()),
                         reinterpret_cast<LPARAM>(bundle), nullptr);
    return true;
}
