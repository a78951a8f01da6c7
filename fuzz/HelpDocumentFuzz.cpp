// The help document's readers over any text: the bullet reader and the token rule
// over the text of a "Functions" entry, and the whole reading of the functions'
// help over the input read as a document.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "script/HELP_BULLET.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "script/ScriptHelp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 18) return 0;
    SString text;
    text.SetN(reinterpret_cast<const char*>(data), int(size));

    // Built once: what a run writes is only help lines and signature texts.
    static PInterpreter interpreter;
    for (const HELP_BULLET& bullet : ReadHelpBullets(text)) {
        FuzzCheck(bullet.syntax.GetText()[0] != ' ' || bullet.name.IsEmpty(),
                  "a name starts where the syntax does");
        int index = interpreter.FindFunction(bullet.name.GetText());
        if (index < 0) continue;
        PFunctionInfo& function = interpreter.GetFunction(index);
        if (ApplyFunctionSyntax(function, bullet)) function.GetRichText();
    }

    SJsonObj entries;
    SJsonObj* entry = entries.GetObj("root")->GetArray("items")->AddObj(-1);
    entry->SetString("name", "Functions");
    entry->SetString("text", text);
    ReadFunctionHelp(interpreter, entries);

    SJsonObj document;
    SMem stream;
    FillMem(stream, data, size);
    document.Read(&stream, -1);
    ReadFunctionHelp(interpreter, document);
    FindHelpEntry(document, "Terminal");
    return 0;
}
