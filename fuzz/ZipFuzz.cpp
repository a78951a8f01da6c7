// Zip archives from any bytes, unpacked into memory and into a folder that holds
// links to a folder beside it: no more than the limit is unpacked into memory,
// and nothing outside the folder is ever written.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzOutside.h"
#include "core/containers/SArray.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"

namespace {

constexpr int64_t kLimit = 16 << 20;

// A folder to unpack into, made anew for each input, beside a folder that must
// stay as it is.
struct FOLDERS : FuzzOutside {
    FOLDERS() : FuzzOutside("zip") {}
    void MakeTarget() const { MakeTrap("target", "sub"); }
    // The outside folder and the target.
    bool OutsideIsUntouched() const { return IsUntouched(2); }

    const std::string target = platform::ToInternalPath((root + "/target").c_str());
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    static const FOLDERS* folders = new FOLDERS;
    SMem zip;
    FillMem(zip, data, size);

    SArray<SMem*> streams;
    if (UnzipToArray(zip, &streams, kLimit)) {
        int64_t total = 0;
        for (int i = 0; i < streams.GetCount(); i++)
            total += streams[i]->GetSize();
        FuzzCheck(total <= kLimit, "no more than the limit is unpacked into memory");
    }
    streams.DeleteItems();

    folders->MakeTarget();
    UnzipToFolder(zip, folders->target.c_str());
    FuzzCheck(folders->OutsideIsUntouched(), "nothing outside the folder is written");
    return 0;
}
