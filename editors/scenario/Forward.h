#pragma once

// The classes of the scenario editor, for headers that only name them.
class PGuiScenario;
class PPageScenario;
class ScenarioScripts;
class PDlgRenameBox;
class PSheetSection;
