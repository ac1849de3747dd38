// The user-interface module's build of the settings model behind a few C
// entry points. The graphics module's tests load it next to their own build
// to compare the two in one process; its copy of the settings code is hidden
// and bound to itself, so the two builds never meet.
#include "settings/devmode_default.h"
#include "settings/geometry.h"

namespace {

struct Strings {
  StrDllHandle h = StrDllOpen();
  ~Strings() { StrDllClose(h); }
};

}  // namespace

ZT_DLLEXPORT int UmBuildDefault(DriverDevmode* out, const char16_t* name, HANDLE printer) {
  Strings s;
  return DevmodeBuildDefault(s.h, out, name, printer);
}

ZT_DLLEXPORT void UmMergePublicDevmodeFields(const DEVMODEW* src, DriverDevmode* dst) {
  Strings s;
  MergePublicDevmodeFields(s.h, src, dst);
}

ZT_DLLEXPORT int UmCalcPageGeometry(DriverDevmode* dm, HANDLE printer) {
  Strings s;
  return CalcPageGeometry(s.h, dm, printer);
}
