#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/formats/Forward.h"
#include "core/text/SStringArray.h"
#include "gui/list/Forward.h"
#include "shell/PSheet.h"

// The library exporter (sheet 9): bundles of the project's interfaces, scenes and
// objects, kept in the document's "libraryExporter", each exported as packages
// named with its file-name prefix.
class PSheetLibExporter : public PSheet {
public:
    static constexpr int kSheetIndex = 9;
    static constexpr uint32_t kBundlesId = 380;
    static constexpr uint32_t kNewId = 521;
    static constexpr uint32_t kExportId = 522;
    static constexpr uint32_t kRemoveId = 523;
    static constexpr uint32_t kPropertiesId = 318;
    static constexpr uint32_t kInterfacesId = 533;
    static constexpr uint32_t kOpenFolderId = 534;
    static constexpr uint32_t kScenesId = 319;
    static constexpr uint32_t kObjectsId = 379;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override;
    void OnShow(WPARAM, LPARAM, XPARAM*) override;

    void FillBundleList();
    void FillSourceLists();
    void SelectBundle();
    void ShowBundleProperties();
    void ApplyBundleProperty(const SGuiListSub& value);
    void SetBundleItems();
    void AddBundle();
    void DeleteBundle();
    // Asks for the folder and starts the export; false without a bundle or a folder.
    bool ChooseDestination();

    // The bundle of the selected row, or null.
    SJsonObj* GetSelectedBundle() const;

protected:
    // The folder dialog; empty when cancelled.
    virtual SString AskDestination();

private:
    SGuiList* FindList(uint32_t id) const;
    void EnableBundleButtons(bool on);

    SGuiList* m_bundles = nullptr;
    SGuiList* m_properties = nullptr;
    SGuiList* m_interfaces = nullptr;
    SGuiList* m_scenes = nullptr;
    SGuiList* m_objects = nullptr;
    SStringArray m_interfaceNames;
    SStringArray m_sceneNames;
    SStringArray m_objectNames;
    SJsonObj* m_exporter = nullptr;
    std::unordered_map<uint32_t, SJsonObj*> m_rows;
};
