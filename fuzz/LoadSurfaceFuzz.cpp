// Loads a surface from arbitrary bytes and draws it scaled, turned and through
// an effect.
#include <cstddef>
#include <cstdint>

#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/SGpu.h"
#include "graphics/SGpuApp.h"
#include "graphics/SSurface.h"
#include "platform/Threads.h"

namespace {

// Effects hold four floats a pixel: larger pictures are drawn without one.
constexpr int kMaxEffectPixels = 1 << 20;

// The process state drawing needs, and one context to draw in.
struct FuzzSetup {
    STextState text;
    SThreadMap threads;
    SGpuApp device;
    SGpu gpu;
    SShader* blur = nullptr;

    FuzzSetup() {
        threads.Register(GetCurrentThreadId());
        text.Init();
        device.CreateDevice();
        gpu.InitOffscreen(64, 48);
        blur = gpu.CreateShader(MakeShaderClassId(kEffectBlur));
    }
};

FuzzSetup& GetSetup() {
    static FuzzSetup setup;
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    FuzzSetup& setup = GetSetup();
    SGpu& gpu = setup.gpu;
    SMem stream;
    stream.Write(data, int(size));
    stream.Rewind();
    if (!gpu.BeginDraw()) return 0;
    SSurface* surface = gpu.LoadSurface(&stream);
    if (surface) {
        if (surface->width < 1 || surface->byteSize != surface->width * surface->height * 4)
            __builtin_trap();
        REC2 destination{-3, 5, 70, 30};
        VEC2 pivot{surface->width / 2, surface->height / 2};
        gpu.DrawSurface(surface, &destination, SGpu::kPlaceFill, nullptr, 200, false, 33, &pivot,
                        nullptr, SGpu::kAnyTarget);
        bool small = int64_t(surface->width) * surface->height <= kMaxEffectPixels;
        gpu.DrawSurface(surface, &destination, SGpu::kPlaceStretch, nullptr, 255, true, 0, nullptr,
                        small ? setup.blur : nullptr, SGpu::kAnyTarget);
        if (!gpu.ReleaseSurface(surface)) __builtin_trap();
    }
    gpu.EndDraw();
    return 0;
}
