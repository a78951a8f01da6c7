#pragma once

// The classes and records of the asset library, for headers that only name them.
class PAssetHost;
class PAssetPipeline;
class PCompute;
class PComputeEffect;
class PComputeSolidify;
class PComputeThread;
class PPngCommitQueue;
class PSolidifyCache;
class PThreadFixPng;
class PThreadPackTexture;
struct PACK_EXTENT;
struct RECT_PACK;
