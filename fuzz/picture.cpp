// The PNG file of a page script's image call: decoded as `zt735 print` decodes
// it, and what it accepts drawn through the whole road at its own size,
// stretched and shrunk (into a job file that is removed again).
#include <cstdio>
#include <string>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  zt::Picture picture;
  std::string error;
  if (!zt::DecodePng(data, size, picture, error)) return 0;
  // Larger pictures only take more time.
  if (size_t(picture.width) * size_t(picture.height) > 512 * 512) return 0;
  HDC dc = ztfuzz::CreatePrinterDc(nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"fuzz", ztfuzz::JobFile(), nullptr, 0};
  if (dc && StartDocW(dc, &di) > 0) {
    bool ok = StartPage(dc) > 0;
    ok = ok && zt::DrawPicture(dc, 100, 100, picture.width, picture.height, picture);
    ok = ok && zt::DrawPicture(dc, 200, 300, picture.width * 3 + 1, picture.height * 2 + 1, picture);
    ok = ok && zt::DrawPicture(dc, 50, 60, (picture.width + 2) / 3, (picture.height + 2) / 3, picture);
    if (ok && EndPage(dc) > 0)
      EndDoc(dc);
    else
      AbortDoc(dc);
  }
  if (dc) DeleteDC(dc);
  ztfuzz::RemoveJobFile();
  return 0;
}
