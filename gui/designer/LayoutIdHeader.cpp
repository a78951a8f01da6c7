/*
 * Builds a layout's block of id constants and swaps it into the bytes of a shared header. Both
 * functions form their markers through one helper, line end included, so a block that was written
 * can be found again under the same title.
 */
#include "gui/designer/LayoutIdHeader.h"

#include <string_view>

#include "core/io/SMem.h"
#include "gui/designer/DesignerValues.h"

namespace {

// A define line is this long before its id.
constexpr int kIdColumn = 80;
constexpr const char* kLineEnd = "\r\n";

SString MakeMarker(const char* kind, const SString& title) {
    SString marker = kind;
    marker.Append(title.GetText());
    marker.Append(kLineEnd);
    return marker;
}

} // namespace

SString MakeIdBlock(const SString& title, const SStringArray& names, const SArray<uint32_t>& ids) {
    SString block = MakeMarker("//<", title);
    // Only the constants carry the title in upper case; the markers keep its own spelling.
    const SString prefix = title.Upper();
    // Names and ids belong together by index, and the shorter list ends the block.
    for (int i = 0; i < names.GetCount() && i < ids.GetCount(); i++) {
        if (!IsIdentifier(names.GetAt(i).GetText())) continue;
        SString line = "#define GUI_";
        line.Append(prefix.GetText());
        line.Append("_");
        line.Append(names.GetAt(i).GetText());
        // The blank is added before the length is tested, so a name that already reaches past the
        // column is still parted from its id.
        do
            line.Append(" ");
        while (line.GetLength() < kIdColumn);
        SString id;
        id.Format("%u", ids[i]);
        line.Append(id.GetText());
        line.Append(kLineEnd);
        block.Append(line.GetText());
    }
    block.Append(MakeMarker("//>", title).GetText());
    return block;
}

void ReplaceIdBlock(SMem& header, const SString& title, const SString& block) {
    const SString start = MakeMarker("//<", title);
    const SString end = MakeMarker("//>", title);
    // The view looks straight into the header's buffer. It is searched before any byte is deleted,
    // and only its positions are used after that.
    const std::string_view data(reinterpret_cast<const char*>(header.GetBuffer()),
                                size_t(header.GetSize()));
    const std::string_view startMarker(start.GetText(), size_t(start.GetLength()));
    const std::string_view endMarker(end.GetText(), size_t(end.GetLength()));
    size_t from = data.find(startMarker);
    const size_t to = from == data.npos ? data.npos : data.find(endMarker, from);
    // A start marker without an end marker after it deletes nothing; the new block is then simply
    // appended.
    if (to != data.npos) {
        // The block is the last start marker before its end marker.
        for (size_t later = data.find(startMarker, from + 1); later < to;
             later = data.find(startMarker, later + 1))
            from = later;
        header.Seek(int(from));
        header.DeleteBytes(int(to + endMarker.size() - from));
    }
    header.Seek(header.GetSize());
    header.WriteData(block.GetText(), block.GetLength());
}
