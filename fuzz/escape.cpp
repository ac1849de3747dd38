// Escapes with any code and sizes on a printer DC of the driver (ExtEscape:
// the document event of the user-interface module, then DrvEscape of the
// graphics module), outside a document or inside one, and then a page.
//
// Input: flags (1 byte: 1 escapes inside the document, 2 print a page), then
// up to 16 escapes of code (4 bytes), input size (2), output size (2) and the
// input bytes. Input and output buffers are exactly as large as their sizes.
#include <memory>

#include "fuzz/support/fuzz_machine.h"

namespace {

void Escapes(HDC dc, ztfuzz::Input& in) {
  for (int i = 0; i < 16 && !in.empty(); ++i) {
    const int code = static_cast<int>(in.U32());
    const uint16_t cjIn = in.U16(), cjOut = in.U16();
    std::vector<uint8_t> bytes = in.Bytes(cjIn);
    std::unique_ptr<uint8_t[]> input(new uint8_t[cjIn ? cjIn : 1]());
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), input.get());
    std::unique_ptr<uint8_t[]> output(new uint8_t[cjOut ? cjOut : 1]());
    ExtEscape(dc, code, cjIn, cjIn ? reinterpret_cast<LPCSTR>(input.get()) : nullptr, cjOut,
              cjOut ? reinterpret_cast<LPSTR>(output.get()) : nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  ztfuzz::Input in(data, size);
  const uint8_t flags = in.U8();
  HDC dc = ztfuzz::CreatePrinterDc(nullptr);
  if (!dc) return 0;
  if (!(flags & 1)) Escapes(dc, in);
  DOCINFOW di{sizeof(DOCINFOW), u"fuzz", ztfuzz::JobFile(), nullptr, 0};
  if (((flags & 1) || (flags & 2)) && StartDocW(dc, &di) > 0) {
    if (flags & 1) Escapes(dc, in);
    if ((flags & 2) && StartPage(dc) > 0) {
      ztfuzz::DrawSample(dc);
      EndPage(dc);
    }
    EndDoc(dc);
  }
  DeleteDC(dc);
  ztfuzz::RemoveJobFile();
  return 0;
}
