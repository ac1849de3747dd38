// The previews for the front end: the job's settings object is made from the
// DEVMODE as a document sheet makes it, and the picture's control is painted
// on a window of its own and taken as a picture.
#include "ui/entry/preview_export.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/devmode.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/entry/uictx_services.h"
#include "ui/library/preview.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace {

constexpr WCHAR kHostClass[] = u"ZT735PreviewHost";

void Fail(char* err, int errSize, const char* text) {
  if (err && errSize > 0) std::snprintf(err, static_cast<size_t>(errSize), "%s", text);
}

struct Host {
  UiContext* ctx;
  int kind;
};

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DRAWITEM) {
    auto* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!host || !item) return FALSE;
    if (host->kind == ZT_PREVIEW_MACHINE)
      PreviewDrawMachine(window, item, host->ctx);
    else
      PreviewDrawLayout(window, item, host->ctx);
    return TRUE;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

bool RegisterHost() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = kHostClass;
    return RegisterClassW(&wc) != 0;
  }();
  return registered;
}

}  // namespace

int ZtPreview(HANDLE printer, const void* devmode, int size, int kind, int scale, const char* png, char* err,
              int errSize) {
  if (!devmode || size != static_cast<int>(sizeof(DriverDevmode))) {
    Fail(err, errSize, "the settings are not a DEVMODE of this driver");
    return 0;
  }
  if (kind != ZT_PREVIEW_LAYOUT && kind != ZT_PREVIEW_MACHINE) {
    Fail(err, errSize, "unknown picture");
    return 0;
  }
  if (scale < 1 || scale > 8 || !png) {
    Fail(err, errSize, "the scale must be 1 to 8");
    return 0;
  }
  InstallUiContextServices();
  StrDllLoad();
  PaperLoadNames();
  StrDllHandle h = StrDllOpen();
  DriverDevmode dm{};
  std::memcpy(&dm, devmode, sizeof dm);
  UiContext* ctx = nullptr;
  int ok = 0;
  if (!h || !UiContextCreate(h, &ctx, &dm, 0, printer)) {
    Fail(err, errSize, "the settings object cannot be made");
  } else if (!RegisterHost()) {
    Fail(err, errSize, "the picture's window cannot be made");
  } else {
    const bool machine = kind == ZT_PREVIEW_MACHINE;
    const int w = machine ? kMachinePreviewWidth : kLayoutPreviewWidth;
    const int ht = machine ? kMachinePreviewHeight : kLayoutPreviewHeight;
    Host host{ctx, kind};
    HWND window = CreateWindowExW(0, kHostClass, u"", WS_POPUP, 0, 0, w, ht, nullptr, nullptr, nullptr, nullptr);
    HWND control = window ? CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, w, ht, window,
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(
                                                machine ? kIdcMachinePreview : kIdcLayoutPreview)),
                                            nullptr, nullptr)
                          : nullptr;
    if (!control) {
      Fail(err, errSize, "the picture's window cannot be made");
    } else {
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
      // The pages' dialog font: 9 points of a Japanese face.
      LOGFONTW lf{};
      lf.lfHeight = -12;
      lf.lfCharSet = SHIFTJIS_CHARSET;
      std::memcpy(lf.lfFaceName, u"ＭＳ Ｐゴシック", sizeof(u"ＭＳ Ｐゴシック"));
      HFONT font = CreateFontIndirectW(&lf);
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      ok = PlatUiSnapshotScaled(control, png, scale) ? 1 : 0;
      if (font) DeleteObject(font);
      if (!ok) Fail(err, errSize, ("the picture cannot be written: " + std::string(PlatOutputFileError())).c_str());
    }
    if (window) DestroyWindow(window);
  }
  UiContextDestroy(&ctx);
  if (h) StrDllClose(h);
  StrDllUnload();
  return ok;
}
