#pragma once

// The classes and records of the dialog library, for headers that only name them.
class PDialogTree;
class PDialogTreeHost;
struct BOX_PLACE;
