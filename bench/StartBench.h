#pragma once

// The editor's start, timed in processes of their own from the process start: the
// bench program starts itself as "<program> --start-page" (the start page shown)
// or "<program> --start-page sample" (a copy of a sample opened from the command
// line), which prints the processor time used when the main window is first
// painted, the window's size and the time since the process started; "<program> --bare-window
// <width> <height>", the reference, opens an SDL window of that size and paints it once with cairo
// and pango before anything else runs. "<program> --scene-repaint" opens the sample's scene and
// prints the median processor time of a repaint of the main window and of one cairo paint of the
// scene's background at the view's size.
constexpr const char* StartPageOption = "--start-page";
constexpr const char* BareWindowOption = "--bare-window";
constexpr const char* SceneRepaintOption = "--scene-repaint";

int MeasureStart(bool sample);
int PaintBareWindow(int width, int height);
int MeasureSceneRepaint();
