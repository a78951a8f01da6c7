#pragma once

// The classes and records of the shell library, for headers that only name them.
class PAi;
class PPage;
class PPageAsset;
class PQuestion;
class PSheet;
class PShell;
