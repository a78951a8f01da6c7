/*
 * Builds the index in one pass over the sorted listing: each file gets a tree entry, and each
 * readable package a record in the list of its kind. Tree and lists are tied only by the serial,
 * which the lookup turns back into a record.
 */
#include "library/LIBRARY_INDEX.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "library/HeldFolder.h"
#include "library/LIBRARY.h"
#include "library/LibraryFile.h"

// Defined here, where LIBRARY is complete, because the vectors' unique_ptr members must be able to
// delete it.
LIBRARY_INDEX::LIBRARY_INDEX() = default;
LIBRARY_INDEX::~LIBRARY_INDEX() = default;

bool LIBRARY_INDEX::Load(const char* folder) {
    SDisk disk;
    const SString base(folder ? folder : "");
    if (base.IsEmpty() || !disk.CreateFolder(base.GetText())) return false;
    SStringArray full;
    disk.ListFiles(&full, (base + "*.library").GetText(), SDisk::kListFiles | SDisk::kListDescend,
                   nullptr, nullptr, nullptr, 0, /*sorted=*/true);
    HeldFolder folders;
    for (int i = 0; i < full.GetCount(); i++) {
        const SString& file = full.GetAt(i);
        SString path = file.Mid(base.GetLength());
        path.ReplaceChar('/', '\\');
        SJsonObj* entry = libraryTree.AddTreePath(path.GetText());
        auto record = std::make_unique<LIBRARY>();
        // The tree entry already exists here, so a package that cannot be read stays in the tree
        // without "cat" and "lib".
        if (!entry || !ReadLibraryPackage(file.GetText(), *record, &folders.Of(file))) continue;
        entry->SetInt("cat", record->kind);
        entry->SetInt64("lib", int64_t(record->serial));
        // The reader refuses packages of no known kind, so the last branch takes objects only.
        if (record->kind == LIBRARY::kKindInterface)
            libraryInterfaces.push_back(std::move(record));
        else if (record->kind == LIBRARY::kKindScene)
            libraryScenes.push_back(std::move(record));
        else
            libraryObjects.push_back(std::move(record));
    }
    return true;
}

const LIBRARY* LIBRARY_INDEX::FindBySerial(uint64_t serial) const {
    for (const auto* list : {&libraryInterfaces, &libraryScenes, &libraryObjects})
        for (const std::unique_ptr<LIBRARY>& record : *list)
            if (record->serial == serial) return record.get();
    return nullptr;
}
