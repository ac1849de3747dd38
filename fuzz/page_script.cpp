// Page scripts: the parser, and a print of every script it accepts (the
// whole road, into a job file that is removed again).
#include <string>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/pagescript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  std::vector<zt::ScriptPage> pages;
  std::string error;
  if (!zt::ParsePageScript(std::string(reinterpret_cast<const char*>(data), size), pages, error)) return 0;
  if (pages.size() > 8) pages.resize(8);  // more pages only take more time
  HDC dc = ztfuzz::CreatePrinterDc(nullptr);
  if (!dc) return 0;
  DOCINFOW di{sizeof(DOCINFOW), u"fuzz", ztfuzz::JobFile(), nullptr, 0};
  if (StartDocW(dc, &di) > 0) {
    for (const zt::ScriptPage& page : pages) {
      if (StartPage(dc) <= 0) break;
      zt::DrawScriptPage(dc, page, error);
      if (EndPage(dc) <= 0) break;
    }
    EndDoc(dc);
  }
  DeleteDC(dc);
  ztfuzz::RemoveJobFile();
  return 0;
}
