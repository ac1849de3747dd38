/*
 * Provides string handles, public field merging, page geometry and user paper reading for code
 * that runs without a resource module. A handle is one zeroed work cell, which the caller opens,
 * passes to the merge and geometry calls and closes again. Those two calls forward to the shared
 * settings functions. User papers are read one value at a time, each falling back to its factory
 * default.
 */
#include "base/kmsettings.h"

#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/option_engine.h"
#include "settings/oswrap.h"
#include "settings/workmem.h"

StrDllHandle StrDllOpenKernel(void) {
  // The zero-filled cell already holds the empty module handle.
  return static_cast<StrDllHandle>(WorkAlloc(sizeof(HMODULE)));
}

void StrDllCloseKernel(StrDllHandle cell) {
  if (!cell) return;
  *cell = nullptr;
  WorkFree(cell);
}

void MergePublicDevmodeFieldsKernel(StrDllHandle h, DriverDevmode* target, const DEVMODEW* source) {
  // The shared function takes the source before the target, so the two swap places here.
  MergePublicDevmodeFields(h, source, target);
}

int CalcPageGeometryKernel(StrDllHandle h, DriverDevmode* dm, HANDLE printer) {
  return CalcPageGeometry(h, dm, printer);
}

namespace {

// "UDPaper<n>" for n in 1..10.
void ValueName(int n, WCHAR (&name)[12]) {
  const char16_t prefix[] = u"UDPaper";
  size_t i = 0;
  for (; prefix[i]; ++i) name[i] = prefix[i];
  // n = 10 writes '1' and then '0'; "UDPaper10" and its terminator take ten of the twelve places.
  if (n >= 10) name[i++] = static_cast<WCHAR>(u'0' + n / 10);
  name[i++] = static_cast<WCHAR>(u'0' + n % 10);
  name[i] = 0;
}

}  // namespace

int UdPaperReadPrinterDataKernel(UdPaperList* list, HANDLE printer, ULONG /*flags*/) {
  if (!list || !printer) return 0;
  if (!IsListEnabled(kUdPaperListId)) return 1;
  const UdPaperDefault* factory = GetUdPaperDefaults();
  for (int n = 1; n <= kUdPaperCount; ++n) {
    WCHAR name[12];
    ValueName(n, name);
    // Read beside the list, so that a short value never lands in an entry.
    UdPaperEntry stored{};
    DWORD needed = 0;
    UdPaperEntry& e = list->entry[n - 1];
    if (ReadPrinterData(printer, 0, name, reinterpret_cast<LPBYTE>(&stored), sizeof stored, &needed) == 0 &&
        needed == sizeof stored) {
      e = stored;
    } else {
      const UdPaperDefault& d = factory[n - 1];
      e.width = d.width;
      e.length = d.length;
      e.unit = d.unit;
    }
  }
  return 1;
}
