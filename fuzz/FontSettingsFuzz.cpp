// The user font's section "font" of any document: what reads, saves and reads
// again is the same record, and the save leaves exactly three entries in member
// order.

#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "project/FontSettings.h"

namespace {

constexpr const char* kEntryKeys[] = {"name", "active", "size", "stroke", "bold", "offset", "caps"};

void CheckEntries(SJsonObj& font) {
    const SJsonArray* alphabets = SJsonItem::AsArray(font.Get("alphabets"));
    FuzzCheck(alphabets && alphabets->GetCount() == kFontAlphabetCount, "three entries");
    for (int n = 0; n < kFontAlphabetCount; n++) {
        const SJsonObj* entry = SJsonItem::AsObj(alphabets->GetItemAt(n));
        FuzzCheck(entry && entry->GetCount() == int(std::size(kEntryKeys)), "whole entries");
        for (int k = 0; k < entry->GetCount(); k++)
            FuzzCheck(std::strcmp(entry->GetKeyAt(k), kEntryKeys[k]) == 0, "member order");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem mem;
    FillMem(mem, data, size);
    SJsonObj document;
    if (!document.Read(&mem, -1)) return 0;
    SJsonObj* font = document.GetObj("font");
    const FONT_SETTINGS first = ReadFontSettings(font);
    FuzzCheck(first.space >= 1 && first.alphabets[0].included, "space and Latin as read");
    SaveFontSettings(*font, first);
    CheckEntries(*font);
    FuzzCheck(ReadFontSettings(font) == first, "saved settings read back the same");
    return 0;
}
