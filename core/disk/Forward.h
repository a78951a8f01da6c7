#pragma once

// Declarations of the library's types, for headers that only name them.
class SDisk;
class SDll;
class SObserver;
