// The last step of the document-event chain: the font-substitution table at
// the start of a document, the form question before the first page and the
// watermark drawn at the end of every page.
#include <cstdlib>
#include <cstring>

#include "settings/devmode.h"
#include "settings/escapes.h"
#include "settings/option_ids.h"
#include "ui/entry/docevent.h"
#include "ui/library/angle.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

constexpr uint32_t kDefaultFormPromptStyle = MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL;  // 0x1024

int EscValue(HDC hdc, ULONG code) { return ExtEscape(hdc, static_cast<int>(code), 0, nullptr, 0, nullptr); }

// The printer's name from the mirror of the public part at the start of a
// private part.
void PrinterNameOf(const DevmodeBasePart* base, WCHAR* out) {
  ImgGetText(base, offsetof(DevmodeBasePart, mirror.dmDeviceName), CCHDEVICENAME, out, CCHDEVICENAME + 1);
}

struct Rect4 {
  int32_t left, top, right, bottom;
};
Rect4 AreaOf(const LeI32 (&area)[4]) { return {area[0], area[1], area[2], area[3]}; }

}  // namespace

// ---- Lists read at print time -----------------------------------------------------

void FormatFormPromptText(const DevmodeBasePart* base, FormPromptRecord* out) {
  *out = FormPromptRecord{};
  base->formFilePath.Get(out->path, 260);
  int mode = base->lpOverlay;
  WCHAR printer[CCHDEVICENAME + 1];
  PrinterNameOf(base, printer);
  out->style = kDefaultFormPromptStyle;
  WCHAR format[kFormTextUnits + 1] = {};
  SchemaSlice slice{};
  FormListSchemaCreate(&slice);
  FormListTable* t = FormListCreate();
  if (t && t->texts && FormListRegRead(t, &slice, printer) && (mode == 2 || mode == 3)) {
    const FormText& ft = t->texts[mode == 3 ? 1 : 2];
    out->style = ft.Style;
    std::memcpy(format, ft.Message, sizeof ft.Message);
    format[kFormTextUnits] = 0;
  }
  FormListFree(&t);
  FormListSchemaFree(&slice.rows);
  LPCWSTR file = out->path;
  for (LPCWSTR p = out->path; *p; ++p)
    if (*p == u'\\') file = p + 1;
  WCHAR text[1100] = {};
  wsprintfW(text, format, file);
  lstrcpynW(out->text, text, 278);
}

void GetSelectedWatermark(const DevmodeBasePart* base, PrintWatermarkRec* out) {
  *out = PrintWatermarkRec{};
  unsigned index = base->watermarkIndex;
  WCHAR printer[CCHDEVICENAME + 1];
  PrinterNameOf(base, printer);
  SchemaSlice slice{};
  WmListSchemaCreate(&slice);
  WmListTable* t = WmListCreate();
  if (t && t->entries && WmListRegRead(t, &slice, printer) && index < kWmEntries) {
    const WmItem& w = t->entries[index];
    out->style = w.style;
    out->size = w.size;
    out->angle = static_cast<uint32_t>(static_cast<int32_t>(w.angle));
    ImgGetText(&w.font, 0, 32, out->face, 32);
    ImgGetText(&w.text, 0, 33, out->text, 33);
    out->grey = static_cast<uint8_t>(static_cast<uint32_t>(w.color) & 0xFF);
    out->x = static_cast<int32_t>(static_cast<uint32_t>(w.centerX));
    out->y = static_cast<int32_t>(static_cast<uint32_t>(w.centerY));
  }
  WmListFree(&t);
  WmListSchemaFree(&slice.rows);
}

void GetFormPromptForPrint(const DevmodeBasePart* base, FormPromptRecord* out) { FormatFormPromptText(base, out); }
void GetWatermarkForPrint(const DevmodeBasePart* base, PrintWatermarkRec* out) { GetSelectedWatermark(base, out); }

// ---- The form question before the first page ------------------------------------------

void CheckFormFileAtPrint(HANDLE, HDC hdc) {
  if (EscValue(hdc, ESC_GET_PAGE_NUMBER) != 0) return;  // a page was already started
  DriverDevmode* dm = FetchJobDevmode(hdc);
  if (!dm) return;
  DevmodeBasePart& b = dm->base;
  if (b.lpOverlay == 1) {
    FreeEscRecord(dm);
    return;
  }
  FormPromptRecord prompt;
  GetFormPromptForPrint(&b, &prompt);
  auto formOff = [&] {
    b.lpOverlay = kOverlayOff;
    b.bOverlayIndex = 0;
  };
  if (b.lpOverlay == kOverlayPrint) {
    WCHAR path[261] = {};
    b.formFilePath.Get(path, 261);
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
      // The job prints without its form.
      b.formFileSize = 0;
      b.formFilePath.Set(u"");
      formOff();
    } else {
      DWORD size = GetFileSize(f, nullptr);
      b.formFileSize = size == INVALID_FILE_SIZE ? 0 : size;
      CloseHandle(f);
    }
  }
  if (b.OverlayPrompt && b.lpOverlay == kOverlayPrint) {
    int answer = MessageBoxW(nullptr, prompt.text, prompt.path, prompt.style);
    if (answer == IDNO || answer == IDCANCEL) formOff();
  }
  SendEsc(hdc, ESC_SET_DEVMODE, static_cast<ULONG>(kDmTotalSize), dm);
  FreeEscRecord(dm);
}

// ---- The watermark at the end of a page ----------------------------------------------

int CALLBACK CopyFontCharsetProc(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM context) {
  auto* target = reinterpret_cast<LOGFONTW*>(context);
  target->lfCharSet = lf->lfCharSet;
  target->lfPitchAndFamily = lf->lfPitchAndFamily;
  return 1;
}

namespace {

// Whether this page gets the job's watermark, and which one: the watermark
// in use, on every page or only the first, and one of a size.
bool WatermarkOfPage(HDC hdc, const DevmodeBasePart& b, PrintWatermarkRec* wm, int* orientation) {
  if (b.watermarkIndex == 0 || b.Watermark_Use == 0) return false;
  *orientation = EscValue(hdc, ESC_GET_ORIENTATION);
  const int page = EscValue(hdc, ESC_GET_PAGE_NUMBER);
  if (b.FirstPageOnly && page != 1) return false;
  GetWatermarkForPrint(&b, wm);
  return wm->size != 0;
}

// The watermark's font: its face, style, size in points at the page's
// vertical resolution, angle, and the character set its face has.
LOGFONTW WatermarkFont(const PrintWatermarkRec& wm, int dpiY) {
  LOGFONTW lf{};
  lf.lfWeight = wm.style == 2 || wm.style == 4 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = wm.style == 3 || wm.style == 4 ? 1 : 0;
  lf.lfHeight = -(dpiY * static_cast<int>(wm.size) / 72);
  lf.lfEscapement = static_cast<LONG>(wm.angle);
  std::memcpy(lf.lfFaceName, wm.face, sizeof wm.face);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(screen, lf.lfFaceName, CopyFontCharsetProc, reinterpret_cast<LPARAM>(&lf));
  if (screen) ReleaseDC(nullptr, screen);
  return lf;
}

// The device context set up for the watermark (device units from the
// page's corner, clipped to the page, the font, centred text in the colour
// on a transparent background), and put back as it was.
class WatermarkDc {
 public:
  WatermarkDc(HDC hdc, int width, int height, const LOGFONTW& lf, COLORREF colour) : hdc_(hdc) {
    SetWindowOrgEx(hdc, 0, 0, &oldWindow_);
    SetViewportOrgEx(hdc, 0, 0, &oldViewport_);
    oldMap_ = SetMapMode(hdc, MM_TEXT);  // extents stay 1:1 in this mode
    hadClip_ = GetClipBox(hdc, &oldClip_);
    HRGN pageRgn = CreateRectRgn(0, 0, width, height);
    SelectClipRgn(hdc, pageRgn);
    DeleteObject(pageRgn);
    font_ = CreateFontIndirectW(&lf);
    oldFont_ = font_ ? SelectObject(hdc, font_) : nullptr;
    oldText_ = SetTextColor(hdc, colour);
    oldBkColor_ = SetBkColor(hdc, 0xFFFFFF);
    oldAlign_ = SetTextAlign(hdc, TA_CENTER | TA_BOTTOM);
    oldBk_ = SetBkMode(hdc, TRANSPARENT);
  }
  ~WatermarkDc() {
    SetBkMode(hdc_, oldBk_);
    SetTextAlign(hdc_, oldAlign_);
    SetBkColor(hdc_, oldBkColor_);
    SetTextColor(hdc_, oldText_);
    if (oldFont_) SelectObject(hdc_, oldFont_);
    if (font_) DeleteObject(font_);
    if (hadClip_ != ERROR) {
      HRGN restore = CreateRectRgnIndirect(&oldClip_);
      SelectClipRgn(hdc_, restore);
      DeleteObject(restore);
    }
    SetMapMode(hdc_, oldMap_);
    SetViewportOrgEx(hdc_, oldViewport_.x, oldViewport_.y, nullptr);
    SetWindowOrgEx(hdc_, oldWindow_.x, oldWindow_.y, nullptr);
  }
  WatermarkDc(const WatermarkDc&) = delete;
  WatermarkDc& operator=(const WatermarkDc&) = delete;

 private:
  HDC hdc_;
  POINT oldWindow_{}, oldViewport_{};
  int oldMap_ = 0;
  RECT oldClip_{};
  int hadClip_ = ERROR;
  HFONT font_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  COLORREF oldText_ = 0, oldBkColor_ = 0;
  UINT oldAlign_ = 0;
  int oldBk_ = 0;
};

// Where the text's centre stands: the page's centre moved by the
// watermark's offset and by half the text's height across its angle, kept on
// the output paper (of the zoomed page's size).
POINT WatermarkPlace(HDC hdc, const DevmodeBasePart& b, const PrintWatermarkRec& wm, int width, int height,
                     bool landscape, int len) {
  const int dpiX = b.mirror.dmPrintQuality, dpiY = b.mirror.dmYResolution;
  SIZE ext{};
  GetTextExtentPointW(hdc, wm.text, len, &ext);
  const int h = ext.cy / 2;
  const int angle = static_cast<int32_t>(wm.angle);
  const int sx = (SinDeci(angle) * 10000 / 16384) * h / 10000;
  const int sy = (CosDeci(angle) * 10000 / 16384) * h / 10000;
  int x = width / 2 + sx + dpiX * wm.x / 254;
  int y = height / 2 + sy + dpiY * wm.y / 254;
  const Rect4 outArea = AreaOf(b.outputPrintableAreaDots);
  int maxX = outArea.right - outArea.left, maxY = outArea.bottom - outArea.top;
  if (landscape) std::swap(maxX, maxY);
  const int zoom = static_cast<int16_t>(b.Zoom);
  if (b.ZoomCheck && zoom > 0) {
    maxX = maxX * 100 / zoom;
    maxY = maxY * 100 / zoom;
  }
  x = x < 0 ? 0 : x > maxX ? maxX : x;
  y = y < 0 ? 0 : y > maxY ? maxY : y;
  return POINT{x, y};
}

}  // namespace

void DrawWatermarkAtPrint(HANDLE, HDC hdc, const RECT* clipArg) {
  DriverDevmode* dm = FetchJobDevmode(hdc);
  if (!dm) return;
  const DevmodeBasePart& b = dm->base;
  const uint8_t gfxMode = b.lpGraphicsMode, order = b.lpWatermarkOrder;
  PrintWatermarkRec wm{};
  int orientation = 0;
  if (!WatermarkOfPage(hdc, b, &wm, &orientation)) {
    FreeEscRecord(dm);
    return;
  }
  const bool landscape = orientation == 2;
  const Rect4 doc = AreaOf(b.printableAreaDots);
  int width = doc.right - doc.left, height = doc.bottom - doc.top;
  if (landscape) std::swap(width, height);
  const LOGFONTW lf = WatermarkFont(wm, b.mirror.dmYResolution);

  COLORREF colour = 0x000000;
  if (gfxMode != 2) {
    SendEsc(hdc, ESC_SET_WATERMARK_GREY, 1, &wm.grey);
  } else {
    colour = RGB(wm.grey, wm.grey, wm.grey);
  }
  if (gfxMode == 2)
    SendEsc(hdc, ESC_BEGIN_WATERMARK, 4, &b.lpWatermarkOrder);  // order, use, index, first page only
  else if (order == 2)
    SendEsc(hdc, ESC_FLUSH_BAND);
  {
    WatermarkDc dc(hdc, width, height, lf, colour);
    const RECT clip = clipArg ? *clipArg : RECT{0, 0, width, height};
    const int len = lstrlenW(wm.text);
    const POINT at = WatermarkPlace(hdc, b, wm, width, height, landscape, len);
    ExtTextOutW(hdc, at.x, at.y, ETO_CLIPPED, &clip, wm.text, static_cast<UINT>(len), nullptr);
    if (gfxMode == 1 && order == 1) {
      // The grey pass went with the band; the text again in black on top.
      SendEsc(hdc, ESC_FLUSH_BAND);
      SetTextColor(hdc, 0x000000);
      ExtTextOutW(hdc, at.x, at.y, ETO_CLIPPED, &clip, wm.text, static_cast<UINT>(len), nullptr);
    }
  }
  if (gfxMode == 2) SendEsc(hdc, ESC_END_WATERMARK);
  FreeEscRecord(dm);
}

// ---- The step itself ---------------------------------------------------------------

int HandlePageEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  switch (iEsc & 0xFFFF) {
    case DOCUMENTEVENT_STARTDOC: {
      DriverDevmode* dm = FetchJobDevmode(hdc);
      if (!dm) break;
      dm->base.lpFontSubTable = 0;
      uint8_t* rows = nullptr;
      int n = ExportFontSubList(reinterpret_cast<uint8_t*>(dm), &rows);
      if (dm->base.lpFontSubTable != 0 && rows && n > 0)
        SendEsc(hdc, ESC_SET_FONT_SUBST_TABLE, static_cast<ULONG>(n) * kEscFontSubRowBytes, rows);
      std::free(rows);
      FreeEscRecord(dm);
      break;
    }
    case DOCUMENTEVENT_STARTPAGE:
      CheckFormFileAtPrint(hPrinter, hdc);
      break;
    case DOCUMENTEVENT_ENDPAGE:
      DrawWatermarkAtPrint(hPrinter, hdc, nullptr);
      break;
    default:
      break;
  }
  return 1;
}
