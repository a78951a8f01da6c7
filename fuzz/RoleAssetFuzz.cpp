// Opens arbitrary bytes as a role asset on a role page: a refused asset must be
// left exactly as it was; an opened one gets "role" and "graph" objects, its
// board written back must open again, and writing that again changes nothing
// where node and plug ids are distinct (a link stored by a shared id finds the
// first holder of it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzBoardIds.h"
#include "FuzzCheck.h"
#include "GraphMeasureFixed.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "graph/SGraphBoard.h"

namespace {

constexpr const char* kRoleName = "R_FUZZ";

bool IsObjectMember(const SJsonObj& asset, const char* key) {
    return SJsonItem::AsObj(asset.Get(key)) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj asset;
    if (!asset.Parse(text.c_str(), nullptr)) return 0;
    const SString before = asset.ToString(0);
    GraphMeasureFixed measure;
    PGuiRole view;
    view.SetMeasure(&measure);
    PPageRole page;
    page.view = &view;
    page.openName = kRoleName;
    if (!page.Load(&asset)) {
        FuzzCheck(asset.ToString(0).Compare(before) == 0, "a refused role is left as it was");
        return 0;
    }
    FuzzCheck(IsObjectMember(asset, "role") && IsObjectMember(asset, "graph"),
              "an opened role has its role and graph objects");
    if (!page.WriteBoard()) return 0;
    const bool distinct = HasDistinctIds(*view.GetBoard());
    const SString written = asset.ToString(0);
    page.Close();
    page.openName = kRoleName;
    FuzzCheck(page.Load(&asset), "a written board opens again");
    FuzzCheck(page.WriteBoard(), "a board that was written writes again");
    FuzzCheck(!distinct || asset.ToString(0).Compare(written) == 0,
              "writing a reopened board changes nothing");
    page.Close();
    return 0;
}
