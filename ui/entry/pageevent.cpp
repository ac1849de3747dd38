// The last step of the document-event chain: the font-substitution table at
// the start of a document, the form question before the first page and the
// watermark drawn at the end of every page.
#include <cstdlib>
#include <cstring>

#include "settings/devmode.h"
#include "settings/escapes.h"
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
    b.lpOverlay = 1;
    b.bOverlayIndex = 0;
  };
  if (b.lpOverlay == 3) {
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
  if (b.OverlayPrompt && b.lpOverlay == 3) {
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

void DrawWatermarkAtPrint(HANDLE, HDC hdc, const RECT* clipArg) {
  DriverDevmode* dm = FetchJobDevmode(hdc);
  if (!dm) return;
  const DevmodeBasePart& b = dm->base;
  uint8_t gfxMode = b.lpGraphicsMode, order = b.lpWatermarkOrder;
  bool draw = b.watermarkIndex != 0 && b.Watermark_Use != 0;
  int orientation = draw ? EscValue(hdc, ESC_GET_ORIENTATION) : 0;
  int page = draw ? EscValue(hdc, ESC_GET_PAGE_NUMBER) : 0;
  if (b.FirstPageOnly && page != 1) draw = false;
  PrintWatermarkRec wm{};
  if (draw) {
    GetWatermarkForPrint(&b, &wm);
    draw = wm.size != 0;
  }
  if (!draw) {
    FreeEscRecord(dm);
    return;
  }
  bool landscape = orientation == 2;
  Rect4 doc = AreaOf(b.printableAreaDots), outArea = AreaOf(b.outputPrintableAreaDots);
  int width = doc.right - doc.left, height = doc.bottom - doc.top;
  if (landscape) std::swap(width, height);
  int dpiX = b.mirror.dmPrintQuality, dpiY = b.mirror.dmYResolution;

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

  POINT oldWindow{}, oldViewport{};
  SetWindowOrgEx(hdc, 0, 0, &oldWindow);
  SetViewportOrgEx(hdc, 0, 0, &oldViewport);
  int oldMap = SetMapMode(hdc, MM_TEXT);  // extents stay 1:1 in this mode
  RECT oldClip{};
  int hadClip = GetClipBox(hdc, &oldClip);
  HRGN page_rgn = CreateRectRgn(0, 0, width, height);
  SelectClipRgn(hdc, page_rgn);
  DeleteObject(page_rgn);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
  RECT clip = clipArg ? *clipArg : RECT{0, 0, width, height};
  COLORREF oldText = SetTextColor(hdc, colour);
  COLORREF oldBkColor = SetBkColor(hdc, 0xFFFFFF);
  UINT oldAlign = SetTextAlign(hdc, TA_CENTER | TA_BOTTOM);
  int oldBk = SetBkMode(hdc, TRANSPARENT);

  int len = lstrlenW(wm.text);
  SIZE ext{};
  GetTextExtentPointW(hdc, wm.text, len, &ext);
  int h = ext.cy / 2;
  int angle = static_cast<int32_t>(wm.angle);
  int sx = (SinDeci(angle) * 10000 / 16384) * h / 10000;
  int sy = (CosDeci(angle) * 10000 / 16384) * h / 10000;
  int x = width / 2 + sx + dpiX * wm.x / 254;
  int y = height / 2 + sy + dpiY * wm.y / 254;
  int maxX = outArea.right - outArea.left, maxY = outArea.bottom - outArea.top;
  if (landscape) std::swap(maxX, maxY);
  int zoom = static_cast<int16_t>(b.Zoom);
  if (b.ZoomCheck && zoom > 0) {
    maxX = maxX * 100 / zoom;
    maxY = maxY * 100 / zoom;
  }
  x = x < 0 ? 0 : x > maxX ? maxX : x;
  y = y < 0 ? 0 : y > maxY ? maxY : y;
  ExtTextOutW(hdc, x, y, ETO_CLIPPED, &clip, wm.text, static_cast<UINT>(len), nullptr);
  if (gfxMode == 1 && order == 1) {
    // The grey pass went with the band; the text again in black on top.
    SendEsc(hdc, ESC_FLUSH_BAND);
    SetTextColor(hdc, 0x000000);
    ExtTextOutW(hdc, x, y, ETO_CLIPPED, &clip, wm.text, static_cast<UINT>(len), nullptr);
  }

  SetBkMode(hdc, oldBk);
  SetTextAlign(hdc, oldAlign);
  SetBkColor(hdc, oldBkColor);
  SetTextColor(hdc, oldText);
  if (oldFont) SelectObject(hdc, oldFont);
  if (font) DeleteObject(font);
  if (hadClip != ERROR) {
    HRGN restore = CreateRectRgnIndirect(&oldClip);
    SelectClipRgn(hdc, restore);
    DeleteObject(restore);
  }
  SetMapMode(hdc, oldMap);
  SetViewportOrgEx(hdc, oldViewport.x, oldViewport.y, nullptr);
  SetWindowOrgEx(hdc, oldWindow.x, oldWindow.y, nullptr);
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
