// Page scripts: the reader, and a print of every script it accepts (the
// whole road, into a job file that is removed again).
#include <memory>
#include <string>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/pagescript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  std::vector<zt::ScriptCall> calls;
  // More calls and pages only take more time.
  if (!ztfuzz::ReadScript(data, size, 4096, calls) || calls.empty()) return 0;
  HDC dc = ztfuzz::CreatePrinterDc(nullptr);
  if (!dc) return 0;
  DOCINFOW di{sizeof(DOCINFOW), u"fuzz", ztfuzz::JobFile(), nullptr, 0};
  if (StartDocW(dc, &di) > 0) {
    std::unique_ptr<zt::PageDrawer> page;
    int pages = 0;
    std::string error;
    bool ok = true;
    for (size_t i = 0; ok && i < calls.size(); ++i) {
      const bool begins = calls[i].verb == "page";
      if (begins || !page) {
        if (page) {
          page.reset();
          ok = EndPage(dc) > 0;
        }
        if (!ok || ++pages > 8 || StartPage(dc) <= 0) break;
        page = std::make_unique<zt::PageDrawer>(dc);
      }
      if (!begins) page->Draw(calls[i], error);
    }
    if (page) {
      page.reset();
      EndPage(dc);
    }
    EndDoc(dc);
  }
  DeleteDC(dc);
  ztfuzz::RemoveJobFile();
  return 0;
}
