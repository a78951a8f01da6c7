#pragma once

// The classes and records of the project library, for headers that only name them.
class PAssetFiles;
class PAssetRegistry;
class PLanguageTable;
class PProjectModel;
class PVersioning;
struct LANGUAGE;
struct SCRIPT_RENAME;
struct VOCABULARY;
