#pragma once

// The classes of the object and player pages, for headers that only name them.
class PPageObject;
class PPagePlayer;
