// Rewrites the block of control ids of a layout in a header of arbitrary bytes:
// the first byte is the title's length, then the title, then the header. The
// new block must end the header, and no byte before the old block may change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/designer/LayoutIdHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t titleLength = std::min<size_t>(data[0], size - 1);
    const std::string title(reinterpret_cast<const char*>(data + 1), titleLength);
    if (title.find('\0') != std::string::npos) return 0;
    const std::string before(reinterpret_cast<const char*>(data + 1 + titleLength),
                             size - 1 - titleLength);
    SStringArray names;
    SArray<uint32_t> ids;
    const std::string longName(90, 'n');
    for (const char* name : {"okButton", "", "a/*", longName.c_str()}) {
        names.Add(name);
        ids.Add(uint32_t(ids.GetCount()) * 0x40000000u + 32);
    }
    const SString titleText(title.c_str());
    const SString block = MakeIdBlock(titleText, names, ids);
    SMem header;
    header.WriteData(before.data(), int(before.size()));
    ReplaceIdBlock(header, titleText, block);
    const std::string_view after(reinterpret_cast<const char*>(header.GetBuffer()),
                                 size_t(header.GetSize()));
    const std::string_view added(block.GetText(), size_t(block.GetLength()));
    if (after.size() < added.size() || after.substr(after.size() - added.size()) != added)
        __builtin_trap();
    // What precedes the first start marker is never touched.
    const size_t first = before.find("//<" + title + "\r\n");
    const size_t kept = first == std::string::npos ? before.size() : first;
    if (after.substr(0, kept) != std::string_view(before).substr(0, kept)) __builtin_trap();
    return 0;
}
