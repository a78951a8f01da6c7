/*
 * Names the build's types so that headers can refer to them without their definitions.
 */
#pragma once

struct BUILD_PARAMS;
struct GAME_DATA;
struct ITEM_COMPILE;
struct ITEM_STREAMS;
struct LIVE_COMMAND;
struct LIVE_MESSAGE;
class LiveLinkReader;
class PBuildHost;
class PBuilder;
class PPageBuild;
class PassQueue;
class PThreadBuild;
class PUnity;
