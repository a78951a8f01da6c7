#pragma once
#include "gui/core/SGuiBase.h"

// The timeline view of the scene page: the scene's cinematic timelines. It holds
// nothing yet; the page binds it in its place.
class PGuiTimeline : public SGuiBase {};
