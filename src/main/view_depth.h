#pragma once
// The depth buffer of a drawn frame, cleared only where its views can draw, and kept as a whole
// clear would have left it wherever a box opened in the middle of a frame lets drawing land
// elsewhere. The reasons are in view_depth.cpp.

// A frame's drawing begins, its colour already cleared whole.
void beginViewsDepth();
// A view is about to be drawn at the viewport (left, q, width, 3q): its depth is cleared where it
// can draw.
void beforeViewDepth(int left, int q, int width);
// A box is about to open in the middle of the frame's drawing.
void beforeBoxInViews();
// The frame's drawing has ended.
void endViewsDepth();
