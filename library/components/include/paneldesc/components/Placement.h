#pragma once
// Where the main window goes at its first show: centred on the primary screen, kept inside the desktop's
// corner.

struct TScreenPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

// The screen size is the primary screen's full size, the window size its outer (framed) size, the desktop
// corner the virtual desktop's top-left; an offset left of or above that corner is raised to it.
TScreenPoint CentredOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight, int desktopLeft,
                             int desktopTop);
