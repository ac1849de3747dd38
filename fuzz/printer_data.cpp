// The printer data the driver stores and reads back ("TAMOR NT", "UDPaper1"
// to "UDPaper10", "SPLUserModePrinterDriver") and the default DEVMODE the
// print system keeps of the printer (which an application sets), with any
// type and bytes; then what reads them: the device capabilities, the
// document defaults and a print, and a DC made without a DEVMODE.
//
// Input: values of a name (1 byte: 0 the default DEVMODE, 1..10 a user
// paper, 11 the output hook, 12 the print system's default DEVMODE), a type
// (1), a size (2) and their bytes.
#include <memory>
#include <string>

#include "fuzz/support/fuzz_machine.h"
#include "win/advapi32.h"
#include "win/winddiui.h"

namespace {

std::u16string ValueName(uint8_t which) {
  if (which == 0) return u"TAMOR NT";
  if (which == 11) return u"SPLUserModePrinterDriver";
  std::u16string name = u"UDPaper";
  for (char c : std::to_string(which)) name.push_back(static_cast<char16_t>(c));
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  ztfuzz::RestorePrinterData();
  ztfuzz::Input in(data, size);
  for (int i = 0; i < 13 && !in.empty(); ++i) {
    const uint8_t which = in.U8() % 13;
    static constexpr DWORD kTypes[] = {REG_BINARY, REG_SZ, REG_DWORD, REG_NONE};
    const DWORD type = kTypes[in.U8() % 4];
    std::vector<uint8_t> bytes = in.Bytes(in.U16());
    if (which == 12) {
      ztfuzz::SetSpoolerDevmodeValue(type, bytes);
      continue;
    }
    std::u16string name = ValueName(which);
    SetPrinterDataW(ztfuzz::Printer(), name.data(), type, bytes.data(), static_cast<DWORD>(bytes.size()));
  }

  using CapsFn = DWORD (*)(HANDLE, LPWSTR, WORD, PVOID, DEVMODEW*);
  auto caps = ztfuzz::Export<CapsFn>(u"ZT735UI1.DLL", "DrvDeviceCapabilities");
  const DWORD papers = caps(ztfuzz::Printer(), ztfuzz::PrinterName(), DC_PAPERNAMES, nullptr, nullptr);
  if (papers != GDI_ERROR && papers <= 4096) {
    std::unique_ptr<WCHAR[]> names(new WCHAR[64 * papers + 1]);
    caps(ztfuzz::Printer(), ztfuzz::PrinterName(), DC_PAPERNAMES, names.get(), nullptr);
  }
  using DocPropFn = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
  auto docProp = ztfuzz::Export<DocPropFn>(u"ZT735UI1.DLL", "DrvDocumentProperties");
  std::vector<uint8_t> dm(ztfuzz::kDevmodeSize);
  // The document defaults the driver makes of what is stored, and a print with them.
  if (docProp(nullptr, ztfuzz::Printer(), ztfuzz::PrinterName(), reinterpret_cast<DEVMODEW*>(dm.data()), nullptr,
              DM_COPY) == 1)
    ztfuzz::PrintSamplePage(reinterpret_cast<const DEVMODEW*>(dm.data()));
  // A DC without a DEVMODE takes the print system's default one.
  if (HDC dc = CreateDCW(u"WINSPOOL", ztfuzz::PrinterName(), nullptr, nullptr)) DeleteDC(dc);
  return 0;
}
