// A library package of any bytes (length and CRC fields made right) in a folder
// of the library, listed by the interface library sheet of an offscreen main
// window: each interface row shows its pictures, every picture is selected and
// OK imports them through the project page. The thumbnails are at most the
// package's content files, and the project's image folder receives only the
// interface's own names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "FuzzMem.h"
#include "FuzzProjectFile.h"
#include "common/QuietShell.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/library/PSheetLibInterface.h"
#include "editors/project/PPageProject.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "library/LibraryFile.h"
#include "platform/FileSystem.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr int kMainLayout = 200;
constexpr int kPageStackCell = 1;
constexpr int kSheetStackCell = 27;
constexpr size_t kMaxInput = 1 << 20;
constexpr const char* kProject = R"({"general":{"version":"15"},"project":{"game":{}}})";

// The main window with the project page and the interface sheet in their stacks.
class SheetWindow : public SGui {
public:
    PPageProject* page = nullptr;
    PSheetLibInterface* sheet = nullptr;
    SGuiPage* GetPage(SGuiCell* pagesCell, int pageIndex) override {
        if (pagesCell && pagesCell->id == kPageStackCell && pageIndex == 0) return page;
        if (pagesCell && pagesCell->id == kSheetStackCell &&
            pageIndex == PSheetLibInterface::kSheetIndex)
            return sheet;
        return nullptr;
    }
};

class SheetShell : public QuietShell {
public:
    PProjectModel& GetProject() override { return answering; }
    SGui& GetMainWindow() override { return main; }
    const LIBRARY_INDEX* GetLibraryIndex() override { return index; }
    PPageProject* GetPageProject() const override { return main.page; }

    PProjectHost answeringHost;
    PProjectModel answering{answeringHost};
    SheetWindow main;
    const LIBRARY_INDEX* index = nullptr;
};

struct INTERFACEFUZZ {
    INTERFACEFUZZ() {
        StartFuzzFramework();
        main.page = &page;
        main.sheet = &sheet;
        SMem text("BINARY", kMainLayout);
        SJsonObj layout;
        if (!layout.Read(&text, -1) || !shell.main.CreateFromJson(&layout, nullptr, 0, false))
            std::abort();
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() /
            ("varnok-fuzz-LibraryInterface-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Library" / "Menus");
        library = platform::ToInternalPath((root / "Library").c_str()) + "\\";
        packagePath = (root / "Library" / "Menus" / "P.library").string();
        if (!file.Open(shell.answering, reinterpret_cast<const uint8_t*>(kProject),
                       std::char_traits<char>::length(kProject)))
            std::abort();
        page.OnProjectOpen();
        imageFolder = std::filesystem::path(
                          platform::ToOsPath(shell.answering.GetProjectFolder().GetText())) /
                      "IMAGE";
    }
    SheetShell shell;
    SheetWindow& main = shell.main;
    PPageProject page{shell.answering.GetVocabulary()};
    PSheetLibInterface sheet;
    FuzzProjectFile file{"LibraryInterface"};
    std::string library;
    std::string packagePath;
    std::filesystem::path imageFolder;
};

// Every file of the image folder is one of the interface's pictures.
bool HoldsInterfaceNamesOnly(const std::filesystem::path& folder, const VOCABULARY& vocabulary) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (vocabulary.interfaceImages.Find(entry.path().filename().c_str()) < 0) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static INTERFACEFUZZ* fuzz = new INTERFACEFUZZ;
    if (size > kMaxInput) return 0;
    SMem bytes;
    FillMem(bytes, data, size);
    if (bytes.GetSize() >= kLibraryCrcStart + 4 + 4) {
        bytes.Seek(kLibraryLengthOffset);
        bytes.WriteU32(uint32_t(bytes.GetSize()));
        bytes.Seek(kLibraryCrcOffset);
        bytes.WriteU32(GetCRC32Mem(&bytes, kLibraryCrcStart));
    }
    std::ofstream(fuzz->packagePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
    std::error_code ignored;
    std::filesystem::remove_all(fuzz->imageFolder, ignored);

    LIBRARY_INDEX index;
    index.Load(fuzz->library.c_str());
    fuzz->shell.index = &index;
    PSheetLibInterface& sheet = fuzz->sheet;
    sheet.Reset();
    sheet.ListInterfaces(nullptr, SGuiList::kRoot);
    auto* tree = dynamic_cast<SGuiList*>(fuzz->page.FindControl(PSheetLibInterface::kItemId));
    auto* images =
        dynamic_cast<SGuiThumbnail*>(fuzz->page.FindControl(PSheetLibInterface::kImageId));
    FuzzCheck(tree && images, "the sheet's controls are bound");
    const SArray<ID> rows = tree->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        tree->SelectItem(rows[i], /*show=*/false, /*user=*/true, /*notify=*/true);
        const LIBRARY* record =
            index.libraryInterfaces.empty() ? nullptr : index.libraryInterfaces.front().get();
        FuzzCheck(!record || int(images->items.size()) <= record->contentFiles.GetCount(),
                  "no more pictures than content files");
        sheet.OnNotify(fuzz->page.FindControl(PSheetLibInterface::kSelectId),
                       SGuiButton::kNotifyClicked, 0, 0, nullptr);
        sheet.OnOk(PShell::kSheetOkId);
    }
    FuzzCheck(HoldsInterfaceNamesOnly(fuzz->imageFolder, fuzz->shell.answering.GetVocabulary()),
              "only the interface's pictures are written");
    fuzz->shell.index = nullptr;
    sheet.Reset();
    return 0;
}
