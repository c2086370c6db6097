// Letterbox geometry: fitting the picture into the window and mapping positions between the two.
#include "platform/letterbox.h"

#include <cmath>

namespace trevox {

Rect FitPicture(uint32_t width, uint32_t height, uint32_t pictureWidth, uint32_t pictureHeight) {
  if (width == 0 || height == 0 || pictureWidth == 0 || pictureHeight == 0) {
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
  }
  uint64_t w = width, h = height;
  // Wider than the picture: full height, bars left and right; otherwise full width, bars above and below.
  if (w * pictureHeight > h * pictureWidth) {
    w = (h * pictureWidth * 2 + pictureHeight) / (pictureHeight * 2);  // rounded to the nearest pixel
  } else {
    h = (w * pictureHeight * 2 + pictureWidth) / (pictureWidth * 2);
  }
  int left = static_cast<int>((width - w) / 2), top = static_cast<int>((height - h) / 2);
  return {left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
}

void FourByThreeInside(uint32_t width, uint32_t height, uint32_t* outWidth, uint32_t* outHeight) {
  Rect r = FitPicture(width, height, kPictureAspectWidth, kPictureAspectHeight);
  *outWidth = static_cast<uint32_t>(r.Width());
  *outHeight = static_cast<uint32_t>(r.Height());
}

void WindowToPicture(const Rect& shown, uint32_t pictureWidth, uint32_t pictureHeight, int x, int y, int* px,
                     int* py) {
  if (shown.Width() <= 0 || shown.Height() <= 0) {
    *px = x;
    *py = y;
    return;
  }
  *px = static_cast<int>(std::floor(static_cast<double>(x - shown.left) * pictureWidth / shown.Width()));
  *py = static_cast<int>(std::floor(static_cast<double>(y - shown.top) * pictureHeight / shown.Height()));
}

void PictureToWindow(const Rect& shown, uint32_t pictureWidth, uint32_t pictureHeight, int px, int py, int* x,
                     int* y) {
  if (pictureWidth == 0 || pictureHeight == 0) {
    *x = px;
    *y = py;
    return;
  }
  *x = shown.left + static_cast<int>(std::floor((px + 0.5) * shown.Width() / pictureWidth));
  *y = shown.top + static_cast<int>(std::floor((py + 0.5) * shown.Height() / pictureHeight));
}

}  // namespace trevox
