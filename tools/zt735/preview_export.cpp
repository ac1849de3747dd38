// The previews for the front end: the job's settings object is made from the
// DEVMODE as a document sheet makes it, and the picture's control is painted
// on a window of its own and taken as a picture.
#include "tools/zt735/preview_export.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/devmode.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "tools/zt735/settings_export.h"
#include "ui/entry/uictx_services.h"
#include "ui/library/preview.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace zt {

namespace {

constexpr WCHAR kHostClass[] = u"ZT735PreviewHost";

struct Host {
  UiContext* ctx;
  PreviewKind kind;
};

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DRAWITEM) {
    auto* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!host || !item) return FALSE;
    if (host->kind == PreviewKind::Machine)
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

bool DrawPreview(HANDLE printer, const std::vector<unsigned char>& devmode, PreviewKind kind, int scale,
                 const std::string& png, std::string& error) {
  if (devmode.size() != sizeof(DriverDevmode)) {
    error = "the settings are not a DEVMODE of this driver";
    return false;
  }
  if (scale < 1 || scale > 8) {
    error = "the scale must be 1 to 8";
    return false;
  }
  InstallUiContextServices();
  StrDllLoad();
  PaperLoadNames();
  StrDllHandle h = StrDllOpen();
  DriverDevmode dm{};
  std::memcpy(&dm, devmode.data(), sizeof dm);
  UiContext* ctx = nullptr;
  bool ok = false;
  if (!h || !UiContextCreate(h, &ctx, &dm, 0, printer)) {
    error = "the settings object cannot be made";
  } else if (!RegisterHost()) {
    error = "the picture's window cannot be made";
  } else {
    // The output paper as the user chose it ("same as the document"), as the Setup page opens it.
    OpenOutputPaperChoice(ctx);
    const bool machine = kind == PreviewKind::Machine;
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
      error = "the picture's window cannot be made";
    } else {
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
      // The pages' dialog font: 9 points of a Japanese face.
      LOGFONTW lf{};
      lf.lfHeight = -12;
      lf.lfCharSet = SHIFTJIS_CHARSET;
      std::memcpy(lf.lfFaceName, u"ＭＳ Ｐゴシック", sizeof(u"ＭＳ Ｐゴシック"));
      HFONT font = CreateFontIndirectW(&lf);
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      ok = PlatUiSnapshotScaled(control, png.c_str(), scale) != FALSE;
      if (font) DeleteObject(font);
      if (!ok) error = "the picture cannot be written: " + std::string(PlatOutputFileError());
    }
    if (window) DestroyWindow(window);
  }
  UiContextDestroy(&ctx);
  if (h) StrDllClose(h);
  StrDllUnload();
  return ok;
}

}  // namespace zt
