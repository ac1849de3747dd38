// The fax cover sheet's logo file: any bytes as the bitmap file, checked and,
// when accepted, drawn on a page at the cover sheet's scale.
//
// Input: the file's bytes.
#include <cstdio>
#include <fstream>

#include "fuzz/support/fuzz_machine.h"
#include "ui/entry/faxcover.h"
#include "win/platctl.h"
#include "win/user32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  static const char16_t kPath[] = u"C:\\logo.bmp";
  char host[4096];
  std::string file(host, PlatMapPath(kPath, host, sizeof host));
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 600;
  bi.bmiHeader.biHeight = 400;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP page = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, page);
  FaxCoverLayout layout{};
  layout.hdc = dc;
  layout.sw[CSW_IMAGE] = 1;
  layout.resolution = 200;
  layout.zoom = 100;
  layout.textScale = 100;
  for (size_t i = 0; i < sizeof kPath / sizeof kPath[0]; ++i) layout.logoPath[i] = kPath[i];
  DrawCoverLogo(&layout);
  SelectObject(dc, old);
  DeleteObject(page);
  DeleteDC(dc);
  std::remove(file.c_str());
  return 0;
}
