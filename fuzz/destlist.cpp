// The fax destination-list file: any bytes as the list file that a fax
// job's DEVMODE names, read by the user-interface module (a settings object
// made from the DEVMODE) and sent along with a fax print.
//
// Input: the destination count the DEVMODE claims (2 bytes), then the file.
#include <cstring>
#include <fstream>

#include "fuzz/support/fuzz_machine.h"
#include "settings/devmode.h"
#include "win/platctl.h"
#include "win/winddiui.h"

namespace {

constexpr UINT kListId = 0x735;

std::string ListFile() {
  WCHAR dir[MAX_PATH] = {}, name[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, dir);
  CreateDirectoryW(dir, nullptr);
  GetTempFileNameW(dir, u"zpb", kListId, name);  // forms the name only
  char host[4096];
  return std::string(host, PlatMapPath(name, host, sizeof host));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  static const std::string file = ListFile();
  ztfuzz::Input in(data, size);
  const uint16_t count = in.U16();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
  }
  DriverDevmode dm;
  std::memcpy(&dm, ztfuzz::InstalledDefault().data(), sizeof dm);
  dm.ext.lpOutput = 1;  // fax
  dm.ext.destinationCount = count;
  dm.ext.destListId = kListId;

  using DocPropFn = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
  auto docProp = ztfuzz::Export<DocPropFn>(u"ZT735UI1.DLL", "DrvDocumentProperties");
  DriverDevmode out;
  if (docProp(nullptr, ztfuzz::Printer(), ztfuzz::PrinterName(), &out.pub, &dm.pub, DM_COPY | DM_MODIFY) == 1)
    ztfuzz::PrintSamplePage(&out.pub);
  ztfuzz::PrintSamplePage(&dm.pub);
  std::remove(file.c_str());
  return 0;
}
