#pragma once

// The classes and records of the asset library, for headers that only name them.
struct LIBRARY;
struct LIBRARY_INDEX;
