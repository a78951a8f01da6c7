// Paths from any text: a local or network path made from a path's own full form
// is the same path.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 4096) return 0;
    SString text;
    text.SetN(reinterpret_cast<const char*>(data), int(size));
    for (bool folder : {false, true}) {
        SPath path;
        int kind = folder ? path.SetFolder(text.GetText()) : path.Set(text.GetText());
        SString full = path.GetFullPath();
        path.GetRoot();
        path.GetFolders();
        path.GetFolderPath();
        path.GetFileName();
        path.GetTitle();
        path.GetExtension();
        path.GetFolderName();
        path.GetParentFolder();
        SStringArray parts;
        int count = path.GetFolderList(parts);
        for (int i : {-1, 0, 1, count / 2, count - 1, count}) {
            path.GetFolderAt(i);
            path.JoinFoldersAfter(i);
            path.JoinFoldersFrom(i);
        }
        path.GetRelativePath("C:\\a\\b\\");
        // A scheme path is taken as its text says, up to its first "://": one whose
        // scheme is empty reads back as a local path, as its own text would.
        if (kind != SPath::kLocal && kind != SPath::kNetwork) continue;
        SPath again;
        int againKind = folder ? again.SetFolder(full.GetText()) : again.Set(full.GetText());
        FuzzCheck(againKind == kind, "a full path keeps its kind");
        FuzzCheck(again.GetFullPath().Equals(full.GetText()), "a full path is its own full path");
    }
    return 0;
}
