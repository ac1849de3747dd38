// A caller's DEVMODE into the user-interface entry points that take one:
// DrvDocumentProperties, DrvDocumentPropertySheets without a sheet,
// DrvConvertDevMode and DrvDeviceCapabilities, with any mode and any size of
// the caller's output buffer. Never with a prompt: no window opens.
//
// Input: entry (1 byte), flags (1), a number (2: cbOut, fMode or the
// capability), then the DEVMODE (its buffer is exactly dmSize + dmDriverExtra).
#include <memory>

#include "fuzz/support/fuzz_machine.h"
#include "win/winddiui.h"

namespace {

using DocPropFn = LONG (*)(HWND, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD);
using SheetsFn = LONG (*)(PPROPSHEETUI_INFO, LPARAM);
using ConvertFn = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
using CapsFn = DWORD (*)(HANDLE, LPWSTR, WORD, PVOID, DEVMODEW*);

// A buffer of exactly n bytes, so that a write past it is seen.
std::unique_ptr<uint8_t[]> Exact(size_t n) { return std::unique_ptr<uint8_t[]>(new uint8_t[n ? n : 1]()); }

// Bytes per item of a capability's list.
size_t CapItemSize(WORD cap) {
  switch (cap) {
    case DC_PAPERS: case DC_BINS: return 2;
    case DC_PAPERSIZE: case DC_ENUMRESOLUTIONS: return 8;
    case DC_BINNAMES: return 48;
    case DC_PERSONALITY: return 64;
    case DC_PAPERNAMES: case DC_MEDIAREADY: case DC_FILEDEPENDENCIES: return 128;
    case DC_NUP: return 4;
    default: return 0;  // a single value, in the answer
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  ztfuzz::Input in(data, size);
  const uint8_t entry = in.U8() % 4, flags = in.U8();
  const uint16_t number = in.U16();
  std::vector<uint8_t> dmBytes = ztfuzz::CallerDevmode(in.data(), in.size());
  DEVMODEW* dm = (flags & 0x80) ? nullptr : reinterpret_cast<DEVMODEW*>(dmBytes.data());
  const DWORD mode = flags & (DM_UPDATE | DM_COPY | DM_MODIFY);  // never DM_PROMPT

  switch (entry) {
    case 0: {
      auto fn = ztfuzz::Export<DocPropFn>(u"ZT735UI1.DLL", "DrvDocumentProperties");
      auto out = Exact(ztfuzz::kDevmodeSize);
      fn(nullptr, ztfuzz::Printer(), ztfuzz::PrinterName(),
         (flags & 0x40) ? nullptr : reinterpret_cast<DEVMODEW*>(out.get()), dm, mode);
      break;
    }
    case 1: {
      auto fn = ztfuzz::Export<SheetsFn>(u"ZT735UI1.DLL", "DrvDocumentPropertySheets");
      auto out = Exact(number);
      DOCUMENTPROPERTYHEADER header{};
      header.cbSize = sizeof header;
      header.hPrinter = ztfuzz::Printer();
      header.pszPrinterName = ztfuzz::PrinterName();
      header.pdmIn = dm;
      header.pdmOut = (flags & 0x40) ? nullptr : reinterpret_cast<DEVMODEW*>(out.get());
      header.cbOut = number;
      header.fMode = mode;
      fn(nullptr, reinterpret_cast<LPARAM>(&header));
      break;
    }
    case 2: {
      auto fn = ztfuzz::Export<ConvertFn>(u"ZT735UI1.DLL", "DrvConvertDevMode");
      auto out = Exact(number);
      LONG cb = number;
      fn(ztfuzz::PrinterName(), dm, (flags & 0x40) ? nullptr : reinterpret_cast<DEVMODEW*>(out.get()), &cb,
         flags & (CDM_CONVERT | CDM_CONVERT351 | CDM_DRIVER_DEFAULT | 0x08));
      break;
    }
    default: {
      auto fn = ztfuzz::Export<CapsFn>(u"ZT735UI1.DLL", "DrvDeviceCapabilities");
      const WORD cap = number;
      const DWORD count = fn(ztfuzz::Printer(), ztfuzz::PrinterName(), cap, nullptr, dm);
      const size_t item = CapItemSize(cap);
      if (item && count != GDI_ERROR && count <= 4096) {
        auto out = Exact(count * item);
        fn(ztfuzz::Printer(), ztfuzz::PrinterName(), cap, out.get(), dm);
      }
      break;
    }
  }
  return 0;
}
