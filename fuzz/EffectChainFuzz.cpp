// Effect items of a damaged project, as JSON text, rendered over a small
// picture and built from an effect asset holding them: the chain takes what it can, the picture
// keeps its size and the items' output bits stay four bytes.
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
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kWidth = 9;
constexpr int kHeight = 5;
constexpr int kPreviewWidth = 800;
constexpr int kPreviewHeight = 450;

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
    SJsonObj asset;
    asset.SetString("uid", "E_fuzz");
    asset.GetObj("effect")->Replace("items", items.Clone());
    if (SShader* chain = shader.gpu.CreateShader(MakeShaderClassId(kEffectChain))) {
        BuildEffectFromAsset(chain, &asset, 0.5f, 1.0f, nullptr, setup.vocabulary);
        if (chain->chain.size() > size_t(items.GetCount())) __builtin_trap();
        for (SShader* effect : chain->chain)
            if (effect->targetMask.size() != 4) __builtin_trap();
        chain->ClearChain();
        shader.gpu.ReleaseShader(chain);
    }
    // Rendering 800 x 450 would slow every input down a hundredfold; the
    // small picture above runs the same chain.
    if (!shader.SetSource(nullptr) || shader.width != kPreviewWidth ||
        shader.height != kPreviewHeight)
        __builtin_trap();
    for (int i = 0; i < items.GetCount(); i++) {
        std::vector<uint8_t> bits;
        int counters[kEffectTargets] = {};
        GetEffectOutputs(counters, &bits, items.GetObjAt(i));
        if (bits.size() != 4) __builtin_trap();
    }
    return 0;
}
