#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Forward.h"
#include "graphics/GUID.h"

// An effect of a drawing context: the effect of one class, a chain of further
// shaders applied after it, the drawing targets it applies to and the surfaces
// that feed its extra inputs. The context owns it; a chain only refers to the
// context's shaders. The chain-only container (class 0xFF) never has an effect.
class SShader {
public:
    // Property indexes that SetAspect sets.
    static constexpr int kFireScaleX = 4;
    static constexpr int kFireScaleY = 5;
    static constexpr int kFireRatio = 6;
    static constexpr int kRainScaleX = 7;
    static constexpr int kRainScaleY = 8;

    // Flags from the class id, then CreateEffect.
    SShader(SGpu* owner, const GUID& classId);
    virtual ~SShader();
    SShader(const SShader&) = delete;
    SShader& operator=(const SShader&) = delete;

    // Makes the effect: registers the class on first use, and needs the owner's
    // device resources. Nothing for the container or a class that cannot be
    // registered.
    void CreateEffect();
    // Releases the extra input surfaces through the owner and the effect, as the
    // owner drops its device resources.
    void Release();

    // How many of this shader and its chain have an effect and apply to the
    // target; -1 counts every one with an effect.
    int CountInputs(int target) const;
    // Whether the target's bit is set; every shader applies to -1.
    bool AppliesTo(int target) const;

    // Releases every member through the owner; a member the owner does not
    // hold is only taken out.
    void ClearChain();
    // Appends a shader; ignores null, this shader, a container and a member.
    void AddToChain(SShader* shader);

    // A vector property from a colour 0xAABBGGRR: red, green, blue and alpha
    // over 255, alpha 1 for an alpha byte of 0. Nothing without an effect.
    void SetColor(int index, uint32_t color);
    // The drawn size for fire and rain: scales and proportions of the picture.
    void SetAspect(float scaleX, float scaleY, float ratio);

    bool chainOnly = false;
    bool needsBackdrop = false;
    bool sizeDependent = false;
    // Bit t % 8 of byte t / 8: applies when drawing for target t.
    std::vector<uint8_t> targetMask;
    GUID classId;
    SGpu* owner = nullptr;
    std::unique_ptr<IShader> effect;
    std::vector<SShader*> chain;
    // Surfaces of the owner made for the extra inputs; released with the effect.
    std::vector<SSurface*> inputs;
};
