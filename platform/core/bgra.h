// The header of a top-down 32-bit BGRA picture, the form in which the window
// system reads its drawings back (GetDIBits) and hands them on.
#pragma once
#include "win/wingdi.h"

namespace plat {

inline BITMAPINFO TopDownBgra(LONG width, LONG height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace plat
