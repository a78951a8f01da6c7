// Library packages from any bytes, listed and imported as the editor imports them:
// into a folder that holds links to a folder beside it. Nothing outside the folder
// is written, and nothing is read past the input. The length and CRC fields are
// made right first, so that the bytes reach the import. A table that names one path
// twice, whatever its case, is refused.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzOutside.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "library/LIBRARY.h"
#include "library/LibraryFile.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

void PutU32(SMem& mem, int at, uint32_t value) {
    mem.Seek(at);
    mem.WriteU32(value);
}

struct FOLDERS : FuzzOutside {
    FOLDERS() : FuzzOutside("library") {}
    void MakeTarget() const { MakeTrap("target", "LAYER"); }
    // The outside folder, the package and the target.
    bool OutsideIsUntouched() const { return IsUntouched(3); }

    const std::string package = platform::ToInternalPath((root + "/P.scn.library").c_str());
    const std::string target = platform::ToInternalPath((root + "/target").c_str()) + "\\";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > kMaxInput) return 0;
    static const FOLDERS* folders = new FOLDERS;
    SMem bytes;
    FillMem(bytes, data, size);
    if (bytes.GetSize() >= kLibraryCrcStart + 4 + 4) {
        PutU32(bytes, kLibraryLengthOffset, uint32_t(bytes.GetSize()));
        PutU32(bytes, kLibraryCrcOffset, GetCRC32Mem(&bytes, kLibraryCrcStart));
    }
    FuzzCheck(bytes.SaveFile(folders->package.c_str()), "the package is saved");

    LIBRARY record;
    folders->MakeTarget();
    if (ReadLibraryPackage(folders->package.c_str(), record)) {
        for (const SJsonArray* table : {&record.thumbnailFiles, &record.contentFiles}) {
            std::set<std::string> paths;
            for (int i = 0; i < table->GetCount(); i++) {
                const SJsonObj* entry = SJsonItem::AsObj(table->GetItemAt(i));
                FuzzCheck(entry && int64_t(entry->GetInt("pos")) + entry->GetInt("size") <=
                                       bytes.GetSize(),
                          "every listed file lies in the package");
                FuzzCheck(paths.insert(entry->GetString("path").Lower().GetText()).second,
                          "a table names each path once, whatever its case");
            }
        }
        SJsonObj target;
        record.LoadItemJson(target);
        record.ExtractAll(folders->target.c_str());
        for (int i = 0; i < record.contentFiles.GetCount(); i++) {
            const SString path = record.contentFiles.GetObjAt(i)->GetString("path");
            SMem file;
            if (record.ReadFile(&file, path.GetText()))
                FuzzCheck(file.GetSize() <= bytes.GetSize(), "a packed file reads no more");
            SImage image;
            record.LoadImage(&image, path.GetText());
        }
    }
    FuzzCheck(folders->OutsideIsUntouched(), "nothing outside the folder is written");
    return 0;
}
