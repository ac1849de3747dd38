// Page scripts: the reader, and a print of what it accepts (the whole road,
// into a job file that is removed again), as `zt735 print` streams them.
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/pagescript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!in) return 0;
  zt::ScriptReader reader(in);
  zt::ScriptCall call;
  int got = reader.Next(call);
  HDC dc = got == 1 ? ztfuzz::CreatePrinterDc(nullptr) : nullptr;
  DOCINFOW di{sizeof(DOCINFOW), u"fuzz", ztfuzz::JobFile(), nullptr, 0};
  if (dc && StartDocW(dc, &di) > 0) {
    std::unique_ptr<zt::PageDrawer> page;
    int pages = 0;
    bool ok = true;
    auto endPage = [&]() {
      if (!page) return true;
      page.reset();
      ++pages;
      return EndPage(dc) > 0;
    };
    auto startPage = [&]() {
      if (StartPage(dc) <= 0) return false;
      page = std::make_unique<zt::PageDrawer>(dc);
      return true;
    };
    // More than a few pages only take more time.
    for (std::string error; ok && got == 1 && pages < 8; got = reader.Next(call)) {
      if (call.verb == "page") ok = endPage() && startPage();
      else ok = (page || startPage()) && page->Draw(call, error);
    }
    if (endPage()) EndDoc(dc);
    else AbortDoc(dc);
  }
  if (dc) DeleteDC(dc);
  std::fclose(in);
  ztfuzz::RemoveJobFile();
  return 0;
}
