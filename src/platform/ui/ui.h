#pragma once
// The screen interface: canvases and groups, rectangles, images, labels, buttons and sprites in
// the world: data for a front end to draw (no drawing here), and the routing of touches to buttons.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/touch_router.h"
