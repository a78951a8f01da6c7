/*
 * Lists the font families that can be offered by name, and adds or removes fonts for this process
 * alone. GetFontFamilies feeds each enumerated name through EnumFontFamilyProc, then drops those
 * that the font lookup does not know.
 */
#include "core/desktop/FontFamilies.h"

#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "platform/Fonts.h"

int GetFontFamilies(SStringArray& families) {
    families.DeleteAll();
    platform::EnumerateFontFamilies([&](const char* utf8) {
        SString family(utf8);
        family.FromUtf8();
        // A name that does not survive the conversion there and back is skipped; true keeps the
        // enumeration going.
        if (!family.GetUtf8().Equals(utf8)) return true;
        return EnumFontFamilyProc(family.GetText(), &families) != 0;
    });
    for (int i = 0; i < families.GetCount();) {
        if (platform::HasFontFamily(families.GetAt(i).GetUtf8().GetText()))
            ++i;
        else
            families.DeleteItem(i);
    }
    return families.GetCount();
}

int EnumFontFamilyProc(const char* family, SStringArray* families) {
    if (!family || !*family || !families) return 0;
    // FindSorted relies on the order that AddSorted keeps.
    if (families->FindSorted(family) < 0) families->AddSorted(family);
    return 1;
}

bool AddPrivateFont(const char* path) {
    SPath font(path);
    return font.GetKind() != SPath::kInvalid &&
           platform::AddPrivateFont(font.GetFullPath().GetText());
}

void RemovePrivateFonts(SStringArray& fonts) {
    for (int i = 0; i < fonts.GetCount(); ++i) {
        // The path is made full just as AddPrivateFont does it, so that both name the same file.
        SPath font(fonts.GetAt(i).GetText());
        if (font.GetKind() != SPath::kInvalid)
            platform::RemovePrivateFont(font.GetFullPath().GetText());
    }
    fonts.DeleteAll();
}
