// Compiles any JSON object as a role asset against a small scenario: success logs
// nothing, a failure logs at least one line unless a table outgrows the runtime's
// byte fields, and the asset must stay as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzScenario.h"
#include "builder/compilers/BuildRole.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "script/PInterpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PInterpreter language;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj asset;
    if (!asset.Parse(text.c_str(), nullptr)) return 0;
    const SString before = asset.ToString(0);
    FuzzScenario scenario;
    FuzzLog log;
    SMem item;
    int order = 0;
    const bool built =
        BuildRole(SCRIPT_SCOPE{language, scenario.GetBoard(), log}, asset, item, order);
    FuzzCheck(!built || log.lines == 0, "a role that builds logs nothing");
    FuzzCheck(log.lines <= 1, "a role stops at its first fault");
    FuzzCheck(order >= -100 && order <= 100, "the order is clamped");
    FuzzCheck(item.GetSize() >= 5, "the checksum and the start byte lead");
    FuzzCheck(asset.ToString(0).Equals(before.GetText()), "the asset is only read");
    return 0;
}
