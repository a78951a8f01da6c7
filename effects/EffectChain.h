#pragma once
#include <cstdint>
#include <vector>

#include "core/formats/Forward.h"
#include "effects/EffectDocument.h"
#include "graphics/Forward.h"
#include "project/Forward.h"

// Effect items of an effect asset or a colour adjustment as the members of an
// effect chain, with every parameter turned into its effect's property.

// Appends an effect per enabled item of a known kind to the chain, made on the
// chain's context, which owns it. aspect is the filtered picture's height over
// its width, time the animation's seconds; depth, when null, is the built-in
// depth map. target null leaves the effects' target bits empty, -1 gives each
// its item's outputs, k >= 0 the one bit k.
void BuildEffectChain(SShader* chain, SJsonArray* items, float aspect, float time, SSurface* depth,
                      const int* target, const VOCABULARY& vocabulary);
// Moves a built chain's animated members to the time as a build at that time
// would set them: fire's and rain's time, and a new grain offset.
void AdvanceEffectChain(SShader* chain, float time);
// The effect asset's items as BuildEffectChain appends them, each effect with
// its item's outputs; nothing for an asset that is no effect. Makes a missing
// "effect" and "items". The chain is not cleared first.
void BuildEffectFromAsset(SShader* chain, SJsonObj* asset, float aspect, float time,
                          SSurface* depth, const VOCABULARY& vocabulary);
// The item's output targets, each ordered group keeping its first: adds one to
// counters[k] and sets bit k of bits (made 4 bytes long) for each. Nothing when
// both are null. Makes the item's missing "output" objects.
void GetEffectOutputs(int* counters, std::vector<uint8_t>* bits, SJsonObj* item);
// The same reading missing or mistyped members as false, so that the build's
// workers never change the document.
void GetEffectOutputs(int* counters, std::vector<uint8_t>* bits, const SJsonObj* item);

// A Flame effect of the context with its properties and the built-in noise as
// its second input; null when the context cannot make it.
SShader* CreateFlameEffect(SGpu* gpu, float speed, float scale, float gameWidth, float gameHeight);
