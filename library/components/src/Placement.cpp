#include "paneldesc/components/Placement.h"

#include <algorithm>

TScreenPoint CentredOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight, int desktopLeft,
                             int desktopTop) {
    // Integer division truncates toward zero, also for a window larger than the screen.
    TScreenPoint place{(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
    place.X = std::max(place.X, desktopLeft);
    place.Y = std::max(place.Y, desktopTop);
    return place;
}
