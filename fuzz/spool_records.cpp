// A stream of command records into the output module, as the spooler hands
// it over: DrvSplStartDoc, every buffer through DrvSplWritePrinter, then the
// end of the document (DrvSplEndDoc, DrvSplClose).
//
// Input: buffers of a size (2 bytes) and their bytes, one write each.
#include <memory>

#include "fuzz/support/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  HANDLE h = nullptr;
  if (!OpenPrinterW(ztfuzz::PrinterName(), &h, nullptr)) return 0;
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"fuzz"), const_cast<LPWSTR>(ztfuzz::JobFile()), nullptr};
  if (StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc))) {
    ztfuzz::Input in(data, size);
    for (int i = 0; i < 256 && !in.empty(); ++i) {
      std::vector<uint8_t> buf = in.Bytes(in.U16());
      std::unique_ptr<uint8_t[]> exact(new uint8_t[buf.size() ? buf.size() : 1]);
      std::copy(buf.begin(), buf.end(), exact.get());
      DWORD written = 0;
      WritePrinter(h, exact.get(), static_cast<DWORD>(buf.size()), &written);
    }
    EndDocPrinter(h);
  }
  ClosePrinter(h);
  ztfuzz::RemoveJobFile();
  return 0;
}
