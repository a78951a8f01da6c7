#pragma once

// Declarations of the standard boxes, for headers that only name them.
class SGuiBox;
