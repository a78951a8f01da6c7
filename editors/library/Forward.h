#pragma once

// The classes of the library's editor sheets, for headers that only name them.
class PSheetLibExporter;
class PSheetLibStore;
