// Insert sheets and index tabs at the first page of a job: the job's saved
// insert list goes up to the graphics module, and every tab text is drawn
// once on the printer DC (twice rotated) while the graphics module captures it.
#include <cstdlib>
#include <cstring>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "ui/entry/docevent.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

// The job's insert list: the printer name and list number from the job
// settings, its rows read from the registry. Empty when insert sheets are off,
// the list cannot be read or its row count is outside 1..128.
struct JobInsertList {
  WCHAR printer[CCHDEVICENAME + 1] = {};
  int list = 0;
  uint32_t count = 0;
  InsertEntry* rows = nullptr;

  ~JobInsertList() { std::free(rows); }

  // 1 loaded, 0 nothing to send (insert sheets off, no readable list, a row
  // count outside 1..128), -1 failure (no record, no memory, a row unread).
  int Load(HDC hdc) {
    uint8_t* rec = FetchJobSettings(hdc);
    if (!rec) return -1;
    const DriverDevmode* dm = RecordDevmode(rec);
    bool on = dm->ext.InterSheet_Check == 1;
    list = dm->ext.lpInterSheetList;
    ImgGetText(dm, DM_OFFSET(pub.dmDeviceName), CCHDEVICENAME, printer, CCHDEVICENAME + 1);
    FreeEscRecord(rec);
    if (!on || !ISListReadPageCount(printer, list, &count) || count == 0 || count > kEscTabRowsMax) {
      count = 0;
      return 0;
    }
    rows = static_cast<InsertEntry*>(std::calloc(count, sizeof(InsertEntry)));
    if (!rows) return -1;
    for (uint32_t p = 0; p < count; ++p)
      if (!ISListReadPage(printer, list, static_cast<int>(p), &rows[p])) return -1;
    return 1;
  }
};

}  // namespace

int SendInsertTable(HDC hdc) {
  JobState* state = FetchJobState(hdc);
  if (!state) return 0;
  bool started = state->headerWritten == 1;
  FreeEscRecord(state);
  if (started) return 1;  // the table goes up at the first page only
  JobInsertList l;
  if (int loaded = l.Load(hdc); loaded != 1) return loaded == 0 ? 1 : 0;
  uint32_t n = l.count;
  TabSettingRec tab{};
  uint32_t mixplex = 0;
  ISListReadTabSettings(l.printer, l.list, &tab);
  ISListReadMixplex(l.printer, l.list, &mixplex);
  uint8_t mix[4];
  ImgPutU32(mix, 0, mixplex);
  uint8_t count[4];
  ImgPutU32(count, 0, n);
  bool ok = SendEsc(hdc, ESC_SET_INSERT_COUNT, 4, count) &&
            SendEsc(hdc, ESC_SET_INSERT_TABLE, static_cast<ULONG>(n * sizeof(InsertEntry)), l.rows) &&
            SendEsc(hdc, ESC_SET_INSERT_LIST_HEADER, sizeof tab, &tab) &&
            SendEsc(hdc, ESC_SET_INSERT_LIST_VALUE, 4, mix) && SendEsc(hdc, ESC_BUILD_PAGE_PLAN);
  return ok ? 1 : 0;
}

int CountIndexTabRows(HDC hdc) {
  JobInsertList l;
  if (l.Load(hdc) != 1) return 0;
  int n = 0;
  for (uint32_t i = 0; i < l.count; ++i)
    if (l.rows[i].PrnTabIndex != 0) ++n;
  return n;
}

void DrawIndexTabRows(HDC hdc) {
  JobInsertList l;
  if (l.Load(hdc) != 1) return;
  TabSettingRec tab{};
  ISListReadTabSettings(l.printer, l.list, &tab);
  for (uint32_t i = 0; i < l.count; ++i) {
    if (l.rows[i].PrnTabIndex == 0) continue;
    // The row's place in the whole list, counted from 1.
    SendTabRowIndex(hdc, i + 1);
    DrawIndexTabText(hdc, &tab, &l.rows[i], 1);
    SendTabPassDone(hdc, 1);
    DrawIndexTabText(hdc, &tab, &l.rows[i], 2);
    SendTabPassDone(hdc, 2);
    SendTabRowDone(hdc);
  }
}

int HandleInsertSheetEvent(HANDLE, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  if ((iEsc & 0xFFFF) != DOCUMENTEVENT_STARTPAGE) return 1;
  if (!SendInsertTable(hdc)) return DOCUMENTEVENT_FAILURE;
  if (QueryTabRowsReady(hdc)) return 1;  // the graphics module holds the job's tab texts
  int n = CountIndexTabRows(hdc);
  if (n > 0) {
    SendTabRowCount(hdc, static_cast<DWORD>(n));
    DrawIndexTabRows(hdc);
  }
  SendTabPageDone(hdc);
  return 1;
}

// ---- One-escape wrappers ---------------------------------------------------------

namespace {
int SendDword(HDC hdc, ULONG code, DWORD v) {
  uint8_t b[4];
  ImgPutU32(b, 0, v);
  return SendEsc(hdc, code, 4, b) ? 1 : 0;
}
}  // namespace

int SendTabCaptureOn(HDC hdc) { return SendEsc(hdc, ESC_TAB_CAPTURE_BEGIN) ? 1 : 0; }
int SendTabCaptureOff(HDC hdc) { return SendEsc(hdc, ESC_TAB_CAPTURE_END) ? 1 : 0; }
int SendTabRowCount(HDC hdc, DWORD n) { return SendDword(hdc, ESC_TAB_SET_ROW_COUNT, n); }
int SendTabRowIndex(HDC hdc, DWORD n) { return SendDword(hdc, ESC_TAB_SET_ROW_NUMBER, n); }
int SendTabPassDone(HDC hdc, int pass) {
  return SendEsc(hdc, pass == 1 ? ESC_TAB_STORE_PASS1 : ESC_TAB_STORE_PASS2) ? 1 : 0;
}
int SendTabRowDone(HDC hdc) { return SendEsc(hdc, ESC_TAB_NEXT_ROW) ? 1 : 0; }
int SendTabPageDone(HDC hdc) { return SendEsc(hdc, ESC_TAB_SET_READY) ? 1 : 0; }
DWORD QueryTabRowsReady(HDC hdc) {
  uint8_t b[4] = {};
  return SendEsc(hdc, ESC_TAB_GET_READY, 0, nullptr, 4, b) ? ImgGetU32(b, 0) : 0;
}

// ---- Drawing one tab text ----------------------------------------------------------

int DrawIndexTabText(HDC hdc, const TabSettingRec*, const InsertEntry* row, int pass) {
  WCHAR face[33] = {}, text[66] = {};
  ImgGetText(&row->TabTextFontName, 0, 32, face, 33);
  ImgGetText(&row->TabText, 0, 65, text, 66);
  SendTabCaptureOn(hdc);
  int r = DrawRotatedText(hdc, pass, face, static_cast<int16_t>(row->TabTextFontSize),
                          static_cast<int16_t>(row->TabTextFontStyle), static_cast<int16_t>(row->TabTextOrient),
                          static_cast<int16_t>(row->TabTextAlign), text);
  SendTabCaptureOff(hdc);
  return r;
}

int DrawRotatedText(HDC hdc, int pass, LPCWSTR face, int size, int style, int orientation, int alignment,
                    LPCWSTR text) {
  int oldMap = SetMapMode(hdc, MM_TEXT);
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  int oldBk = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(hdc, 0x000000);
  UINT oldAlign = SetTextAlign(hdc, GetTextAlignMode(pass, orientation, alignment));
  LOGFONTW lf;
  BuildTextFont(hdc, pass, face, size, style, orientation, alignment, &lf);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
  TextOutW(hdc, 1000, 1000, text, lstrlenW(text));
  if (oldFont) SelectObject(hdc, oldFont);
  SetTextAlign(hdc, oldAlign);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldBk);
  SelectObject(hdc, oldBrush);
  SetMapMode(hdc, oldMap);
  if (font) DeleteObject(font);
  return 1;
}

void BuildTextFont(HDC hdc, int pass, LPCWSTR face, int size, int style, int orientation, int, LOGFONTW* lf) {
  *lf = LOGFONTW{};
  BYTE cs = GetFaceCharset(hdc, face);
  LPCWSTR bare = face && face[0] == u'@' ? face + 1 : face ? face : u"";
  WCHAR name[LF_FACESIZE] = {};
  if (cs != SHIFTJIS_CHARSET) {
    lstrcpynW(name, face ? face : u"", LF_FACESIZE);
  } else if (orientation == 3) {
    name[0] = u'@';  // the vertical form of a Japanese face
    lstrcpynW(name + 1, bare, LF_FACESIZE - 1);
  } else {
    lstrcpynW(name, bare, LF_FACESIZE);
  }
  std::memcpy(lf->lfFaceName, name, sizeof name);
  lf->lfCharSet = cs;
  lf->lfHeight = -((GetDeviceCaps(hdc, LOGPIXELSY) * size + 36) / 72);
  LONG angle = (pass == 1 ? 900 : 0) + (orientation == 2 || orientation == 3 ? 1800 : 0);
  lf->lfEscapement = lf->lfOrientation = angle;
  lf->lfWeight = style == 2 || style == 4 ? FW_BOLD : 0;
  lf->lfItalic = style == 3 || style == 4 ? 1 : 0;
}

UINT GetTextAlignMode(int, int orientation, int alignment) {
  // Orientation 1 runs the text the other way round, so its ends swap.
  UINT first = orientation == 1 ? TA_RIGHT : TA_LEFT, last = orientation == 1 ? TA_LEFT : TA_RIGHT;
  return (alignment == 1 ? first : alignment == 3 ? last : TA_CENTER) | TA_TOP;
}

namespace {
struct FaceMatch {
  LPCWSTR face;
  LOGFONTW found;
  bool hit;
};
}  // namespace

int CALLBACK MatchFontFaceProc(const LOGFONTW* lf, const TEXTMETRICW*, DWORD fontType, LPARAM context) {
  auto* m = reinterpret_cast<FaceMatch*>(context);
  if (!(fontType & TRUETYPE_FONTTYPE) || lstrcmpW(lf->lfFaceName, m->face) != 0) return 1;
  m->found = *lf;
  m->hit = true;
  return 0;
}

BYTE GetFaceCharset(HDC hdc, LPCWSTR face) {
  FaceMatch m{face ? face : u"", LOGFONTW{}, false};
  EnumFontFamiliesW(hdc, nullptr, MatchFontFaceProc, reinterpret_cast<LPARAM>(&m));
  return m.hit ? m.found.lfCharSet : static_cast<BYTE>(DEFAULT_CHARSET);
}

