#pragma once

// Declarations of the library's types, for headers that only name them.
class SFile;
class SMem;
class SResourceModule;
class SStream;
