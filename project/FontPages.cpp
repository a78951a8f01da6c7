#include "project/FontPages.h"

#include <algorithm>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "core/text/STextState.h"
#include "graphics/SImage.h"
#include "project/FontGlyphs.h"

namespace {
constexpr int kFontVersion = 1;
constexpr int kCjkPageSize = 1024;
constexpr int kSmallPageSize = 512;
constexpr int kLargePageSize = 1024;
// Gap between glyphs and around the page's edge.
constexpr int kGap = 2;
constexpr int kBytesPerPixel = 4;
constexpr int kAlphaByte = 3;
// The frame around an unsolidified glyph: white, alpha 64.
constexpr uint8_t kFrame[kBytesPerPixel] = {0xFF, 0xFF, 0xFF, 0x40};

bool IsOpaque(const SImage& image, int x, int y) {
    return image.pixels[size_t(y) * image.stride + size_t(x) * kBytesPerPixel + kAlphaByte] != 0;
}

void SetFramePixel(SImage& page, int x, int y) {
    if (x < 0 || y < 0 || x >= page.width || y >= page.height) return;
    std::copy(kFrame, kFrame + kBytesPerPixel,
              page.pixels.get() + size_t(y) * page.stride + size_t(x) * kBytesPerPixel);
}

void DrawFrame(SImage& page, int x, int y, int w, int h) {
    for (int c = x - 1; c <= x + w; c++) {
        SetFramePixel(page, c, y - 1);
        SetFramePixel(page, c, y + h);
    }
    for (int r = y; r < y + h; r++) {
        SetFramePixel(page, x - 1, r);
        SetFramePixel(page, x + w, r);
    }
}

// The opaque columns of a cell, over every row; false for an empty cell.
bool FindInkColumns(const SImage& strip, int left, int width, int* first, int* last) {
    *first = -1;
    for (int c = left; c < left + width && c < strip.width; c++)
        for (int r = 0; r < strip.height; r++)
            if (IsOpaque(strip, c, r)) {
                if (*first < 0) *first = c;
                *last = c;
                break;
            }
    return *first >= 0;
}

// The rows holding an opaque pixel anywhere in the strip: the top one and the count.
void FindInkRows(const SImage& strip, int* top, int* height) {
    int first = -1, last = -1;
    for (int r = 0; r < strip.height; r++)
        for (int c = 0; c < strip.width; c++)
            if (IsOpaque(strip, c, r)) {
                if (first < 0) first = r;
                last = r;
                break;
            }
    *top = std::max(first, 0);
    *height = first < 0 ? 0 : last - first + 1;
}

std::unique_ptr<SImage> NewPage(int side) {
    auto page = std::make_unique<SImage>();
    return page->Create(side, side, SImage::kKindAlpha) ? std::move(page) : nullptr;
}

SJsonObj* FindChar(SJsonArray& chars, int code) {
    for (int i = 0; i < chars.GetCount(); i++) {
        SJsonObj* entry = SJsonItem::AsObj(chars.GetItemAt(i));
        if (entry && entry->GetInt("code") == code) return entry;
    }
    return nullptr;
}
} // namespace

int PackFontGlyphs(SJsonObj& description, FontPageList& pages, const SImage& strip, bool solidify,
                   bool large) {
    pages.clear();
    SJsonObj* general = description.GetObj("general");
    SJsonArray* chars = description.GetArray("chars");
    const int charCount = std::min(general->GetInt("charCount"), chars->GetCount());
    const int side = general->GetInt("texSize");
    const int charY = general->GetInt("charY");
    const int rowHeight = std::max(general->GetInt("charHeight"), 0);
    const int spaceWidth = std::max(general->GetInt("spaceWidth"), 0);
    const FONT_CELLS cells = FONT_CELLS::Of(large);
    if (charCount <= 0 || side <= 2 * kGap) return 0;
    int x = kGap, y = kGap;
    pages.push_back(NewPage(side));
    for (int i = 0; i < charCount && pages.back(); i++) {
        int first = 0, last = 0;
        const bool inked = FindInkColumns(strip, i * cells.width, cells.width, &first, &last);
        const int w = inked ? last - first + 1 : spaceWidth;
        if (x + w >= side - kGap) {
            x = kGap;
            y += rowHeight + kGap;
            if (y + rowHeight >= side - kGap) {
                pages.push_back(NewPage(side));
                y = kGap;
            }
        }
        SImage& page = *pages.back();
        if (inked) page.Blit(x, y, &strip, first, charY, w, rowHeight);
        if (!solidify) DrawFrame(page, x, y, w, rowHeight);
        if (SJsonObj* entry = SJsonItem::AsObj(chars->GetItemAt(i))) {
            entry->SetInt("tex", int(pages.size()) - 1);
            entry->SetInt("x", x);
            entry->SetInt("y", y);
            entry->SetInt("w", w);
        }
        x += w + kGap;
    }
    if (!pages.back()) {
        pages.clear();
        return 0;
    }
    general->SetInt("texCount", int(pages.size()));
    return int(pages.size());
}

bool WriteFontDescription(SJsonObj& description, FontPageList& pages, const SImage& strip,
                          const std::vector<char16_t>& characters,
                          const std::vector<char16_t>& substituted, int spaceWidth, int spacing,
                          int lineSpacing, bool cjk, const FontSolidify& solidify, bool large) {
    int charY = 0, charHeight = 0;
    FindInkRows(strip, &charY, &charHeight);
    SJsonObj* general = description.GetObj("general");
    general->SetInt("version", kFontVersion);
    general->SetInt("texSize", cjk ? kCjkPageSize : large ? kLargePageSize : kSmallPageSize);
    general->SetInt("texCount", 0);
    general->SetInt("charY", charY);
    general->SetInt("charHeight", charHeight);
    general->SetInt("charCount", int(characters.size()));
    general->SetInt("spaceWidth", spaceWidth);
    general->SetInt("spacing", spacing);
    general->SetInt("lineSpacing", lineSpacing);
    general->SetBool("cjk", cjk);
    SJsonArray* chars = description.GetArray("chars");
    chars->Clear();
    for (char16_t c : characters)
        chars->AddObj(-1)->SetInt("code", c);
    if (PackFontGlyphs(description, pages, strip, bool(solidify), large) == 0) return false;
    general->SetInt("charCount", int(characters.size() + substituted.size()));
    for (char16_t s : substituted) {
        const char16_t* capital = TextState ? TextState->capitalMap.Find(s) : nullptr;
        const SJsonObj* source = capital ? FindChar(*chars, *capital) : nullptr;
        if (!source) {
            pages.clear();
            return false;
        }
        const int tex = source->GetInt("tex"), x = source->GetInt("x"), y = source->GetInt("y"),
                  w = source->GetInt("w");
        SJsonObj* entry = chars->AddObj(-1);
        entry->SetInt("code", s);
        entry->SetInt("tex", tex);
        entry->SetInt("x", x);
        entry->SetInt("y", y);
        entry->SetInt("w", w);
    }
    if (solidify)
        for (const std::unique_ptr<SImage>& page : pages)
            solidify(*page);
    return true;
}

bool WriteFontPackage(const SJsonObj& description, const FontPageList& pages,
                      SArray<SMem*>& parts) {
    parts.Add(new SMem());
    bool written = description.Write(parts[0], 0, 0);
    for (size_t k = 0; written && k < pages.size(); k++) {
        parts.Add(new SMem());
        written = pages[k] && pages[k]->SavePng(parts[parts.GetCount() - 1], nullptr, false);
    }
    for (int k = 0; k < parts.GetCount(); k++)
        parts[k]->Seek(0);
    return written;
}

bool SaveFontFiles(SStream& out, const SJsonObj* description, const FontPageList& pages) {
    if (!description || pages.empty()) return false;
    SArray<SMem*> parts;
    bool written = WriteFontPackage(*description, pages, parts);
    SStringArray names;
    names.Add("desc.jsn");
    for (int k = 1; k < parts.GetCount(); k++)
        names.Add((SString(k - 1) + ".png").GetText());
    written = written && WriteZip(out, nullptr, &names, nullptr, &parts, false) != 0;
    parts.DeleteItems();
    out.Seek(0);
    return written;
}
