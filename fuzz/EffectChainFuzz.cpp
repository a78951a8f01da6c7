// Effect items of a damaged project, as JSON text, rendered over a small
// picture: the chain takes what it can, the picture keeps its size and the
// items' output bits stay four bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCoreRecords.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "effects/EffectChain.h"
#include "effects/PShader.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kWidth = 9;
constexpr int kHeight = 5;

struct FuzzSetup {
    SGpuApp device;
    VOCABULARY vocabulary;
    SImage picture;

    FuzzSetup() {
        SetUpCoreRecords();
        device.CreateDevice();
        FillVocabulary(vocabulary);
        picture.Create(kWidth, kHeight, SImage::kKindAlpha);
        for (int i = 0; i < picture.byteSize; i++)
            picture.pixels[size_t(i)] = uint8_t(i * 37);
    }
};

FuzzSetup& GetSetup() {
    static FuzzSetup setup;
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    FuzzSetup& setup = GetSetup();
    std::string text(reinterpret_cast<const char*>(data), size);
    SJsonArray items;
    if (!items.Parse(text.c_str(), nullptr)) return 0;
    PShader shader(setup.vocabulary);
    if (!shader.SetSource(&setup.picture)) __builtin_trap();
    shader.items = &items;
    shader.Render(1.0f, true);
    SImage result;
    if (!shader.GetImage(&result, true) || result.width != kWidth || result.height != kHeight)
        __builtin_trap();
    for (int i = 0; i < items.GetCount(); i++) {
        std::vector<uint8_t> bits;
        int counters[kEffectTargets] = {};
        GetEffectOutputs(counters, &bits, items.GetObjAt(i));
        if (bits.size() != 4) __builtin_trap();
    }
    return 0;
}
