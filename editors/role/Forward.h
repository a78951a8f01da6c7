#pragma once

// The classes of the role editor, for headers that only name them.
class PGuiRole;
class PPageRole;
class PRoleSheet;
struct ROLE_ROW;
struct ROLE_ROWS;
