// Paths from any text: a path made from a path's own full form is the same path.

#include <cstdint>

#include "common/FuzzCheck.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
        for (int i = -1; i <= count; i++) {
            path.GetFolderAt(i);
            path.JoinFoldersAfter(i);
            path.JoinFoldersFrom(i);
        }
        path.GetRelativePath("C:\\a\\b\\");
        if (kind == SPath::kInvalid) continue;
        SPath again;
        int againKind = folder ? again.SetFolder(full.GetText()) : again.Set(full.GetText());
        FuzzCheck(againKind == kind, "a full path keeps its kind");
        FuzzCheck(again.GetFullPath().Equals(full.GetText()), "a full path is its own full path");
    }
    return 0;
}
