// A form file as the Form overlay page reads it: any bytes as the file, its
// language told from the first bytes and its size and date texts made for
// the list.
//
// Input: the file's bytes.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fuzz/support/fuzz_machine.h"
#include "ui/pages/form.h"
#include "ui/storage/formfile.h"
#include "win/platctl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  static const char16_t kPath[] = u"C:\\form.qmr";
  char host[4096];
  std::string file(host, PlatMapPath(kPath, host, sizeof host));
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  int language = -1;
  if (ReadFormFilePdl(nullptr, kPath, &language) != language || language < 0 || language > 3) std::abort();
  WCHAR sizeText[kFormSizeTextUnits] = {}, dateText[kFormDateTextUnits] = {};
  if (!FormFileFacts(kPath, sizeText, dateText) || sizeText[kFormSizeTextUnits - 1] || dateText[kFormDateTextUnits - 1])
    std::abort();
  std::remove(file.c_str());
  return 0;
}
