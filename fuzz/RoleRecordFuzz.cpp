// Writes the parameter record of any JSON object under any type id against a small
// scenario: the bytes must split exactly into the type's fields, all of them on
// success, and on failure the fields before a puzzle or sequence name that no box
// bears; the node must stay as it was. Input: two bytes of type id (low first),
// then the node's JSON text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "FuzzScenario.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "roles/RoleRecords.h"

namespace {

// Walks the fields over the bytes from position; false when one does not fit. A
// name field that failed is the last one and holds no bytes.
bool SplitFields(std::span<const ROLE_FIELD> fields, const SMem& bytes, int& position,
                 bool& stopped) {
    for (const ROLE_FIELD& field : fields) {
        const int left = bytes.GetSize() - position;
        const bool isId =
            field.form == RoleFieldForm::Puzzle || field.form == RoleFieldForm::Sequence;
        if (left == 0 && isId) {
            stopped = true;
            return true;
        }
        if (isId) {
            if (left < 4) return false;
            position += 4;
        } else if (field.form == RoleFieldForm::Flag) {
            if (left < 1 || bytes.GetBuffer()[position] > 1) return false;
            position += 1;
        } else {
            const void* end = std::memchr(bytes.GetBuffer() + position, 0, size_t(left));
            if (!end) return false;
            position = int(static_cast<const uint8_t*>(end) - bytes.GetBuffer()) + 1;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int type = data[0] | (data[1] << 8);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    SJsonObj node;
    if (!node.Parse(text.c_str(), nullptr)) return 0;
    const SString before = node.ToString(0);

    FuzzScenario scenario;
    FuzzLog host;
    SMem bytes;
    const bool written = CollectRoleBoxStrings(bytes, type, node, scenario.GetBoard(), host);
    FuzzCheck(written == (host.lines == 0), "a failure logs one line, success none");
    FuzzCheck(host.lines <= 1, "a failure logs one line");

    const ROLE_RECORD* record = FindRoleRecord(type);
    int position = 0;
    bool stopped = false;
    if (record) {
        bool fits = SplitFields(record->fields, bytes, position, stopped);
        if (fits && !stopped && record->eventBlock)
            fits = SplitFields(GetEventBlockFields(), bytes, position, stopped);
        FuzzCheck(fits, "the bytes are the type's fields");
    }
    FuzzCheck(position == bytes.GetSize(), "nothing follows the last field");
    FuzzCheck(stopped == !written, "only a failed name stops the record");
    FuzzCheck(node.ToString(0).Equals(before.GetText()), "the node is only read");
    return 0;
}
