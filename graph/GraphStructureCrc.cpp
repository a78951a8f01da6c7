/*
 * Flattens the ids of a graph document into a byte stream and takes the CRC-32 of that stream.
 * Boxes are visited in document order, so their order counts as well as their ids.
 */
#include "graph/GraphStructureCrc.h"

#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graph/base/GraphJson.h"

uint32_t GetGraphStructureCrc(const SJsonObj* graph) {
    if (!graph) return 0;
    const SJsonObj* board = FindJsonObj(*graph, "board");
    const SJsonArray* boxes = board ? FindJsonArray(*board, "boxes") : nullptr;
    if (!boxes || boxes->GetCount() == 0) return 0;
    SMem bytes;
    for (int i = 0; i < boxes->GetCount(); i++) {
        const SJsonObj& box = ObjectOrEmpty(boxes->GetItemAt(i));
        bytes.WriteU32(uint32_t(box.GetInt("id")));
        const SJsonArray* plugs = FindJsonArray(box, "plugs");
        for (int p = 0; plugs && p < plugs->GetCount(); p++) {
            const SJsonArray* targets = FindJsonArray(ObjectOrEmpty(plugs->GetItemAt(p)), "trgs");
            for (int t = 0; targets && t < targets->GetCount(); t++) {
                // A box 5 whose plugs lead to 8 and 9 adds 5, 8, 9; a box without plugs adds just
                // its own id.
                bytes.WriteU32(uint32_t(ReadJsonInt(targets->GetItemAt(t))));
            }
        }
    }
    return GetCRC32Mem(&bytes, 0);
}
