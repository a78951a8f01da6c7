/*
 * Lets headers name the build types by pointer or reference without their definitions.
 */
#pragma once

struct BUILD_PARAMS;
struct GAME_DATA;
struct ITEM_COMPILE;
struct ITEM_STREAMS;
class PBuildHost;
class PBuilder;
class PPageBuild;
class PassGate;
class PThreadBuild;
