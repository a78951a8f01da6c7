#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "gui/controls/Forward.h"
#include "gui/list/Forward.h"
#include "gui/text/Forward.h"
#include "library/Forward.h"
#include "shell/PSheet.h"

// The object and scene library sheets (7 and 8): the library folders as a tree,
// the packages of the chosen folder as thumbnails and, for the chosen one, its
// pictures; OK makes an asset of the typed name from it. One class serves both
// kinds; the object sheet adds the animation list and the frames, the scene
// sheet the strip of the package's pictures.
class PSheetLibAsset : public PSheet {
public:
    // What tells the two sheets apart; an id of 0 is a control the kind lacks.
    struct LIBSHEET {
        int sheetIndex;
        int libraryKind; // LIBRARY::kKindScene or kKindObject
        char letter;
        const char* title;
        uint32_t nameId;
        uint32_t folderId;
        uint32_t assetId;
        uint32_t pictureId;
        uint32_t animationId;
        uint32_t frameId;
        uint32_t stripId;
    };
    static const LIBSHEET kObjectSheet;
    static const LIBSHEET kSceneSheet;
    // The strip's pictures are scaled to this width.
    static constexpr int kStripWidth = 300;

    explicit PSheetLibAsset(const LIBSHEET& kind);
    ~PSheetLibAsset() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override;
    void OnShow(WPARAM, LPARAM, XPARAM*) override;
    bool OnOk(uint32_t) override;

    // Fills the tree and the folder index below the parent from the nodes; null
    // nodes start over from the library tree unless the index is already built.
    // Answers the number of packages of the kind found.
    int ListItems(const SJsonArray* nodes, ID parent);
    // Forgets the tree, the index and every picture; the next showing lists again.
    void Reset();
    void LoadPreview();
    void ShowObjectInfo();
    void LoadAnimPreview();
    void MakePreview();
    // The record of a package thumbnail; null without one.
    const LIBRARY* GetSelectedLibrary(ID item) const;
    void ResetNameField();
    const SString& GetName() const { return m_name; }

private:
    template <class T> T* FindControl(uint32_t id) const;
    // The folder row chosen, or the root.
    ID GetFolderRow() const;
    void RemovePictures();

    const LIBSHEET& m_kind;
    SGuiText* m_nameField = nullptr;
    SGuiList* m_folders = nullptr;
    SGuiThumbnail* m_assets = nullptr;
    SGuiBase* m_picture = nullptr;
    SGuiList* m_animations = nullptr;
    SGuiThumbnail* m_frames = nullptr;
    SGuiThumbnail* m_strip = nullptr;
    SArray<SSurface*> m_folderImages;
    // A folder row (the root for packages directly in the library folder) to the
    // records of the kind lying in it; the records belong to the library index.
    std::unordered_map<ID, std::vector<const LIBRARY*>> m_folderIndex;
    SString m_name;
};
