/*
 * Turns the enabled filters of an effect into a record: their count, one block per filter, and a
 * closing counter byte per target. Disabled filters are dropped before anything is counted.
 * GetEffectOutputs sees the filters in list order with one shared set of counters, which is why
 * these are written last. An effect without enabled filters is a single zero byte, with no
 * counters.
 */
#include "builder/compilers/EffectCompiler.h"

#include <cstdint>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PBuilder.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/io/SStream.h"
#include "effects/EffectChain.h"
#include "graphics/SCurve.h"

namespace {
constexpr const char* kCurveFilter = "CURVE";
// The curve tables: luminance and saturation as bytes, hue as 16-bit values.
struct CURVE_TABLE {
    const char* channel;
    int count;
};
// WriteCurves writes the tables in this order with nothing between them, so order and counts are
// part of the format.
constexpr CURVE_TABLE kCurveTables[] = {{"lum", 256}, {"sat", 256}, {"hue", 360}};

bool IsEnabled(const SJsonObj* filter) {
    return filter && filter->GetBool("enabled");
}

// Every member but the name and the curve, as key and value text.
void WriteParameters(SStream& stream, const SJsonObj& filter) {
    // The count precedes the pairs, so the positions are gathered first. The name is left out
    // because BuildEffect has written it already, and the curve because WriteCurves handles it.
    std::vector<int> positions;
    for (int i = 0; i < filter.GetCount(); i++) {
        const SString key = filter.GetKeyAt(i);
        if (!key.Equals("name") && !key.Equals("curve")) positions.push_back(i);
    }
    stream.WriteU8(uint8_t(positions.size()));
    for (int i : positions) {
        stream.WriteStringZ(filter.GetKeyAt(i));
        stream.WriteStringZ(filter.GetItemAt(i)->GetText().GetText());
    }
}

bool WriteCurves(PBuilder& builder, SStream& stream, const SJsonObj& filter) {
    const SJsonObj* curves = ReadObject(&filter, "curve");
    for (const CURVE_TABLE& table : kCurveTables) {
        SCurve curve;
        // A missing curve is handed on as a null array, and a failure at "sat" leaves the finished
        // "lum" table in the stream.
        if (!curve.LoadJson(ReadArray(curves, table.channel)) ||
            !curve.WriteTable(&stream, table.count)) {
            builder.Log((SString("ERROR: the ") + table.channel + " curve is invalid").GetText());
            return false;
        }
    }
    return true;
}
} // namespace

bool BuildEffect(PBuilder& builder, const SJsonObj& asset, SStream& stream) {
    const SJsonArray* filters = ReadArray(ReadObject(&asset, "effect"), "items");
    std::vector<const SJsonObj*> enabled;
    for (int i = 0; filters && i < filters->GetCount(); i++)
        if (const SJsonObj* filter = SJsonItem::AsObj(filters->GetItemAt(i)); IsEnabled(filter))
            enabled.push_back(filter);
    stream.WriteU8(uint8_t(enabled.size()));
    if (enabled.empty()) return true;
    int counters[kEffectTargets] = {};
    for (const SJsonObj* filter : enabled) {
        const SString name = ReadText(filter, "name");
        stream.WriteStringZ(name.GetText());
        WriteParameters(stream, *filter);
        std::vector<uint8_t> bits;
        GetEffectOutputs(counters, &bits, filter);
        stream.Write(bits.data(), int(bits.size()));
        // The name is compared without case, so "curve" and "Curve" get their tables as well; for
        // other filters nothing follows the target bits.
        if (name.Compare(kCurveFilter, /*caseSensitive=*/false) == 0 &&
            !WriteCurves(builder, stream, *filter))
            return false;
    }
    for (int counter : counters)
        stream.WriteU8(uint8_t(counter));
    return true;
}

bool CompileEffect(ITEM_COMPILE& job) {
    return BuildEffect(job.builder, job.asset, job.item);
}
