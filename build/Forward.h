#pragma once

struct BUILD_PARAMS;
struct ITEM_COMPILE;
struct ITEM_STREAMS;
class PBuildHost;
class PBuilder;
class PPageBuild;
class PThreadBuild;
