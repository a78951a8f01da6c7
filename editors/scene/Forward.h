#pragma once

// The classes of the scene editor, for headers that only name them.
class PGuiScene;
class PGuiTimeline;
class PPageScene;
