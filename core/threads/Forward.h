#pragma once

// Declarations of the library's types, for headers that only name them.
class CRITICAL_LOCK;
class SThread;
class SThreadMap;
class SValue;
struct STHREADREC;
template <class T> class SSafeQueue;
template <class T> class SSafeQueueGC;
