#pragma once

// The classes and records of the project library, for headers that only name them.
class PAssetFiles;
class PAssetProvider;
class PAssetRegistry;
class PLanguageTable;
class PLibraryItems;
class PProjectHost;
class PProjectModel;
class PScenarioScripts;
class PSwitches;
class PVersioning;
struct LANGUAGE;
struct LIBRARY;  // a library item found on disk, handed on to the asset library
struct LIBRARY_INDEX; // the packages of the library folder, for the library sheets
struct SCENARIO_BOX_SCRIPTS;
struct SCRIPT_RENAME;
struct VOCABULARY;
