#pragma once

// The classes of the script editors, for headers that only name them.
class PGuiCode;
