// Box names and typed fields of any bytes: the analysis stays inside each name,
// the preview gives one row per name, and fields left as the analysis wrote them
// rename nothing.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/text/SStringArray.h"
#include "editors/scenario/BoxRenaming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 4096) return 0;
    // Lines: the chapter field, the sequence field, then the names.
    SString text;
    text.SetN(reinterpret_cast<const char*>(data), int(size));
    SStringArray lines;
    text.SplitLines(&lines, /*skipEmpty=*/false);
    SStringArray names;
    for (int i = 2; i < lines.GetCount(); i++)
        names.Add(lines.GetAt(i).GetText());
    const RENAME_FIELDS fields = AnalyseBoxNames(names);
    FuzzCheck(int(fields.prefixLengths.size()) == names.GetCount(), "a prefix per name");
    for (int i = 0; i < names.GetCount(); i++) {
        const int prefix = fields.prefixLengths[size_t(i)];
        FuzzCheck(prefix >= 0 && prefix <= names.GetAt(i).GetLength(), "prefix inside the name");
    }
    const RENAME_PREVIEW same = PreviewBoxNames(names, fields, fields.chapter, fields.sequence,
                                                nullptr);
    FuzzCheck(!same.error, "untouched fields refuse nothing");
    for (int i = 0; i < names.GetCount(); i++)
        FuzzCheck(same.rows[size_t(i)].mark == kRenameMarkNone, "untouched fields mark nothing");
    const RENAME_PREVIEW typed = PreviewBoxNames(names, fields, lines.GetAt(0), lines.GetAt(1),
                                                 [](const char* name) { return *name == 0; });
    FuzzCheck(int(typed.rows.size()) == names.GetCount(), "a row per name");
    const SString cleaned = CleanSequence(lines.GetAt(1));
    for (const char* c = cleaned.GetText(); *c; c++)
        FuzzCheck((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                      (*c >= '0' && *c <= '9') || *c == '_',
                  "a cleaned sequence holds name characters only");
    return 0;
}
