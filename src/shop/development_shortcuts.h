#pragma once
// Keyboard shortcuts for trying a level out (a customer on A, the front customer sent away on B,
// a cash bill on H) exist only in development builds: configure with
// -DTHREADWORKS_DEV_SHORTCUTS=ON. A shipped build never hands out money or customers for a key.

#ifndef THREADWORKS_DEV_SHORTCUTS
#define THREADWORKS_DEV_SHORTCUTS 0
#endif

namespace Shop {
inline constexpr bool kDevelopmentShortcuts = THREADWORKS_DEV_SHORTCUTS != 0;
}  // namespace Shop
