#pragma once

// The classes of the dialog page, for headers that only name them.
class DialogMeasure;
class DialogFontMeasure;
class PGuiDialog;
class PPageDialog;
