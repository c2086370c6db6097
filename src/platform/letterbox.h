// Where the game's picture lies in a window of another shape: scaled to fit, centred, black bars around.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace trevox {

// The game is laid out for a 4:3 screen.
constexpr uint32_t kPictureAspectWidth = 4, kPictureAspectHeight = 3;

// The largest rectangle of the picture's shape inside width x height, centred (never stretched).
Rect FitPicture(uint32_t width, uint32_t height, uint32_t pictureWidth, uint32_t pictureHeight);
// The largest 4:3 size inside width x height: the back buffer of a window or a mode of that size.
void FourByThreeInside(uint32_t width, uint32_t height, uint32_t* outWidth, uint32_t* outHeight);

// A window position in the pixels of a picture of pictureWidth x pictureHeight shown at `shown`; positions on
// the bars fall outside 0 ... size.
void WindowToPicture(const Rect& shown, uint32_t pictureWidth, uint32_t pictureHeight, int x, int y, int* px,
                     int* py);
// The window position of the centre of a picture pixel.
void PictureToWindow(const Rect& shown, uint32_t pictureWidth, uint32_t pictureHeight, int px, int py, int* x,
                     int* y);

}  // namespace trevox
