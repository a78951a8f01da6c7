#pragma once

// The classes and records of the shell library, for headers that only name them.
class PAi;
class PBusy;
class PPage;
class PPageAsset;
class PQuestion;
class PSheet;
class PShell;
struct AI_REQUEST;
// The editor pages, which later libraries build; the shell only names them.
class PPageBuild;
class PPageCinematic;
class PPageDialog;
class PPageEffect;
class PPageHelp;
class PPageObject;
class PPagePlayer;
class PPageProject;
class PPageRole;
class PPageScenario;
class PPageScene;
// A hit of find in code, which the script library makes.
struct FINDCODE_RESULT;
