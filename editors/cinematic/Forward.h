#pragma once

// The classes of the cinematic page, for headers that only name them.
class PPageCinematic;
