#pragma once

// The classes of the role page, for headers that only name them.
class PGuiRole;
class PPageRole;
