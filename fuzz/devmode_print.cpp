// A DEVMODE into DrvEnablePDEV (a printer DC made with it) and a print of a
// small page with it. Input: the DEVMODE (its buffer is exactly dmSize +
// dmDriverExtra, as a caller hands it over).
#include "fuzz/support/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  std::vector<uint8_t> dm = ztfuzz::CallerDevmode(data, size);
  ztfuzz::PrintSamplePage(reinterpret_cast<const DEVMODEW*>(dm.data()));
  return 0;
}
