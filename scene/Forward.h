#pragma once

// The classes and records of the scene library, for headers that only name them.
class PSceneHost;
class PSceneModel;
class PTimelineHost;
class PTimelineModel;
struct CELL_LINK;
struct DEPTH_KEY;
