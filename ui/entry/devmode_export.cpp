// A private export of the user-interface module for the front end: the
// DEVMODE the driver builds for a printer, with named settings changed
// through the settings object and written back by the DEVMODE writer.
#include <cstdio>
#include <cstring>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "ui/entry/entry.h"
#include "ui/entry/settings_export.h"
#include "ui/entry/uictx_services.h"
#include "ui/rules/setcheck.h"
#include "win/windef.h"

namespace {

void Fail(char* err, int errSize, const char* format, const char* a, const char* b = "") {
  if (err && errSize > 0) std::snprintf(err, static_cast<size_t>(errSize), format, a, b);
}

}  // namespace

// The user-defined paper of the DEVMODE itself (code 256) must have a size
// within the custom-size limits of its paper source; any other paper passes.
bool UserPaperSizeFits(const DriverDevmode& dm, char* err, int errSize) {
  if (dm.pub.dmPaperSize != DMPAPER_USER) return true;
  const CustomSizeLimitRow* r = GetCustomSizeLimits(dm.ext.defaultSourceCopy, dm.ext.lpSourceUnit);
  const LONG w = dm.pub.dmPaperWidth, l = dm.pub.dmPaperLength;  // 0.1 mm
  if (w >= r->minWidth * 10 && w <= r->maxWidth * 10 && l >= r->minLength * 10 && l <= r->maxLength * 10)
    return true;
  if (err && errSize > 0)
    std::snprintf(err, static_cast<size_t>(errSize),
                  "lpMediaSize=256 is a user-defined paper of %ld x %ld (0.1 mm); give it a size with "
                  "UDPaperWidth=%d..%d and UDPaperLength=%d..%d (0.1 mm)",
                  static_cast<long>(w), static_cast<long>(l), r->minWidth * 10, r->maxWidth * 10, r->minLength * 10,
                  r->maxLength * 10);
  return false;
}

// Builds the printer's DEVMODE as DrvDocumentProperties does, loads it into
// a settings object, sets count settings (UTF-8 names and value texts),
// writes the object back and completes the geometry into `out` (2615 bytes).
// 1 on success; 0 with a message in `err` otherwise.
ZT_DLLEXPORT int ZtSettingsDevmode(HANDLE printer, int count, const char* const* names, const char* const* values,
                                   void* out, char* err, int errSize) {
  if (!printer || !out || count < 0 || (count > 0 && (!names || !values))) {
    Fail(err, errSize, "bad arguments%s%s", "");
    return 0;
  }
  InstallUiContextServices();
  StrDllHandle h = StrDllOpen();
  if (!h) {
    Fail(err, errSize, "out of memory%s%s", "");
    return 0;
  }
  // The DEVMODE an application gets from DocumentProperties for the printer.
  DriverDevmode dm{};
  if (DrvDocumentProperties(nullptr, printer, nullptr, &dm.pub, nullptr, DM_COPY) != 1) {
    StrDllClose(h);
    Fail(err, errSize, "the driver cannot build the printer's DEVMODE%s%s", "");
    return 0;
  }

  UiContext* ctx = nullptr;
  if (!UiContextCreate(h, &ctx, &dm, 0, printer)) {
    StrDllClose(h);
    Fail(err, errSize, "the settings object cannot be made (out of memory)%s%s", "");
    return 0;
  }
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    switch (ParamSetByName(ctx, names[i], values[i])) {
      case PARAMSET_OK: break;
      case PARAMSET_UNKNOWN_NAME: Fail(err, errSize, "unknown setting '%s'%s", names[i]); ok = 0; break;
      case PARAMSET_NOT_SETTABLE: Fail(err, errSize, "%s takes no single value%s", names[i]); ok = 0; break;
      case PARAMSET_BAD_VALUE: Fail(err, errSize, "%s: '%s' is not a whole number", names[i], values[i]); ok = 0; break;
      case PARAMSET_REFUSED:
        Fail(err, errSize, "%s: the value '%s' is not allowed for this setting", names[i], values[i]);
        ok = 0;
        break;
    }
  }
  // The settings rules refuse a value that the other settings forbid.
  for (int i = 0; i < count && ok; ++i)
    if (!CheckSettingAllowed(ctx, FindParamByName(names[i]), err, errSize)) ok = 0;
  if (ok) UiContextToDevmode(ctx, &dm, h);
  if (ok && count > 0 && !UserPaperSizeFits(dm, err, errSize)) ok = 0;
  if (ok) {
    CalcPageGeometry(h, &dm, printer);
    std::memcpy(out, &dm, sizeof dm);
  }
  UiContextDestroy(&ctx);
  StrDllClose(h);
  return ok;
}
