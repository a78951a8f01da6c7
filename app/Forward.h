#pragma once

// The classes of the program's own library, for headers that only name them.
class PApp;
class PDlgSplash;
class PEffectSceneRenderer;
class PSheetTerminal;
class PStartup;
