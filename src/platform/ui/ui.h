#pragma once
// The screen interface: canvases and groups, rectangles, images, labels, buttons and sprites in
// the world. Data for a front end to draw; no drawing here.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
