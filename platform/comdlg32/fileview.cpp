// The file dialog as a window of the window system: the folder box (the
// current folder, the folders above it and the drives) with the up button,
// the list of the current folder's folders and of the files its chosen type
// matches, the name box and the types. Open (Save) takes the name as the
// file dialogs of Windows take it; the flags' questions are message boxes
// of the window system under the dialog's title.
#include <algorithm>

#include "platform/comdlg32/filepath.h"
#include "platform/comdlg32/fileview.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace plat::filedlg {
namespace {

enum : int { kFolderIcon = 0, kFileIcon = 1 };
constexpr COLORREF kClear = RGB(255, 0, 255);  // the icons' transparent colour

struct Row {
  std::u16string name;
  bool folder = false;
  ULONGLONG size = 0;
  FILETIME written{};
};

struct State {
  const Request* request;
  Outcome* outcome;
  std::u16string folder;               // the current folder
  std::u16string pattern;              // typed in the name box; empty: the chosen type's
  std::vector<Row> rows;               // the list's, in its order
  std::vector<std::u16string> places;  // the folder box's, in its order
  HIMAGELIST icons = nullptr;
  int sortColumn = 0;                  // the list's order: by name, size or date
  bool descending = false;
};

State* StateOf(HWND dlg) { return reinterpret_cast<State*>(GetWindowLongPtrW(dlg, DWLP_USER)); }

std::u16string ItemText(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  const int n = c ? GetWindowTextLengthW(c) : 0;
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  if (n > 0) GetWindowTextW(c, text.data(), n + 1);
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

std::u16string Trimmed(std::u16string s) {
  while (!s.empty() && s.back() == u' ') s.pop_back();
  size_t a = s.find_first_not_of(u' ');
  return a == std::u16string::npos ? std::u16string() : s.substr(a);
}

// ---- The folder's contents --------------------------------------------------------

template <class Take>
void FindAll(const std::u16string& pattern, Take take) {
  WIN32_FIND_DATAW d{};
  HANDLE h = FindFirstFileW(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    take(d);
  } while (FindNextFileW(h, &d));
  FindClose(h);
}

bool ByName(const Row& a, const Row& b) { return lstrcmpiW(a.name.c_str(), b.name.c_str()) < 0; }

// The folders of folder, then the files that one of patterns ("*.a;*.b") matches,
// each by name; hidden ones left out.
std::vector<Row> ReadFolder(const std::u16string& folder, const std::u16string& patterns) {
  std::vector<Row> folders, files;
  FindAll(Below(folder, u"*"), [&](const WIN32_FIND_DATAW& d) {
    const std::u16string name = d.cFileName;
    if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(d.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) &&
        name != u"." && name != u"..")
      folders.push_back(Row{name, true, 0, d.ftLastWriteTime});
  });
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t end = patterns.find(u';', at);
    if (end == std::u16string::npos) end = patterns.size();
    const std::u16string pattern = Trimmed(patterns.substr(at, end - at));
    at = end + 1;
    if (pattern.empty()) continue;
    FindAll(Below(folder, pattern), [&](const WIN32_FIND_DATAW& d) {
      if (d.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) return;
      Row r{d.cFileName, false, (static_cast<ULONGLONG>(d.nFileSizeHigh) << 32) | d.nFileSizeLow, d.ftLastWriteTime};
      const bool seen = std::any_of(files.begin(), files.end(),
                                    [&](const Row& f) { return lstrcmpiW(f.name.c_str(), r.name.c_str()) == 0; });
      if (!seen) files.push_back(r);
    });
  }
  std::sort(folders.begin(), folders.end(), ByName);
  std::sort(files.begin(), files.end(), ByName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

std::u16string Number(ULONGLONG v, int width = 0) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

// "1,234 KB", rounded up as Windows shows a file's size.
std::u16string SizeText(ULONGLONG bytes) {
  const std::u16string digits = Number((bytes + 1023) / 1024);
  std::u16string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(u',');
    text.push_back(digits[i]);
  }
  text += u" KB";
  return text;
}

// "2024/03/01 09:05" in local time.
std::u16string TimeText(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME t{};
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return std::u16string();
  return Number(t.wYear, 4) + u"/" + Number(t.wMonth, 2) + u"/" + Number(t.wDay, 2) + u" " + Number(t.wHour, 2) +
         u":" + Number(t.wMinute, 2);
}

// The patterns the list shows: a typed one, else the chosen type's (all files without types).
std::u16string Patterns(HWND dlg, const State* st) {
  if (!st->pattern.empty()) return st->pattern;
  const auto type = static_cast<size_t>(SendDlgItemMessageW(dlg, kFileDlgTypes, CB_GETCURSEL, 0, 0));
  return type < st->request->types.size() ? st->request->types[type].patterns : std::u16string(u"*");
}

void SetCell(HWND list, int row, int column, const std::u16string& text) {
  LVITEMW it{};
  it.iSubItem = column;
  it.pszText = const_cast<LPWSTR>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
}

ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// The rows in the order the header's last click chose (a second click on the
// same column turns it round): folders before files always, names where the
// column's values are alike.
void SortRows(State* st) {
  const int column = st->sortColumn;
  const bool down = st->descending;
  std::stable_sort(st->rows.begin(), st->rows.end(), [column, down](const Row& a, const Row& b) {
    if (a.folder != b.folder) return a.folder;
    int order = 0;
    if (column == 1) order = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    if (column == 2) order = Ticks(a.written) < Ticks(b.written) ? -1 : Ticks(a.written) > Ticks(b.written) ? 1 : 0;
    if (order == 0) order = lstrcmpiW(a.name.c_str(), b.name.c_str());
    return down ? order > 0 : order < 0;
  });
}

void ShowRows(HWND dlg, State* st) {
  HWND list = GetDlgItem(dlg, kFileDlgList);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < st->rows.size(); ++i) {
    const Row& r = st->rows[i];
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    it.iItem = static_cast<int>(i);
    it.pszText = const_cast<LPWSTR>(r.name.c_str());
    it.iImage = r.folder ? kFolderIcon : kFileIcon;
    it.lParam = static_cast<LPARAM>(i);
    const auto row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    if (!r.folder) SetCell(list, row, 1, SizeText(r.size));
    SetCell(list, row, 2, TimeText(r.written));
  }
}

void FillList(HWND dlg, State* st) {
  st->rows = ReadFolder(st->folder, Patterns(dlg, st));
  SortRows(st);
  ShowRows(dlg, st);
}

// A click on a column's header sorts by it; the row that was selected stays so.
void SortBy(HWND dlg, State* st, int column) {
  st->descending = column == st->sortColumn && !st->descending;
  st->sortColumn = column;
  const int row = static_cast<int>(
      SendDlgItemMessageW(dlg, kFileDlgList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  const std::u16string chosen = row >= 0 && static_cast<size_t>(row) < st->rows.size()
                                    ? st->rows[static_cast<size_t>(row)].name
                                    : std::u16string();
  SortRows(st);
  ShowRows(dlg, st);
  for (size_t i = 0; i < st->rows.size() && !chosen.empty(); ++i) {
    if (st->rows[i].name != chosen) continue;
    LVITEMW it{};
    it.state = it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendDlgItemMessageW(dlg, kFileDlgList, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&it));
    SendDlgItemMessageW(dlg, kFileDlgList, LVM_ENSUREVISIBLE, i, FALSE);
  }
}

// Where a place stands in the chain: 0 for a drive, one more for each folder below.
int Depth(const std::u16string& place) {
  int depth = 0;
  for (std::u16string f = place; ParentOf(f) != f && depth < 64; f = ParentOf(f)) ++depth;
  return depth;
}

constexpr LONG kPlaceIndent = 10;  // the folder box's indent for each step down the chain

// A place as the folder box shows it: a drive by its path, a folder by its own name.
std::u16string PlaceName(const std::u16string& place) { return Depth(place) == 0 ? place : NameOf(place); }

// The folder box: each drive, and below the current folder's drive the
// folders down to the current one; its list as wide as the deepest name needs.
void FillPlaces(HWND dlg, State* st) {
  std::vector<std::u16string> chain;
  for (std::u16string f = st->folder;; f = ParentOf(f)) {
    chain.insert(chain.begin(), f);
    if (ParentOf(f) == f) break;
  }
  st->places.clear();
  bool placed = false;
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
    const std::u16string drive = std::u16string(1, letter) + u":\\";
    if (lstrcmpiW(drive.c_str(), chain.front().c_str()) == 0) {
      st->places.insert(st->places.end(), chain.begin(), chain.end());
      placed = true;
    } else if (IsFolder(drive)) {
      st->places.push_back(drive);
    }
  }
  if (!placed) st->places.insert(st->places.end(), chain.begin(), chain.end());
  HWND box = GetDlgItem(dlg, kFileDlgFolders);
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  HDC dc = GetDC(box);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  LONG widest = 0;
  for (const std::u16string& p : st->places) {
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.c_str()));
    const std::u16string name = PlaceName(p);
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    widest = std::max(widest, kPlaceIndent * Depth(p) + size.right + 8);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(box, dc);
  SendMessageW(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest), 0);
  const auto at = std::find(st->places.begin(), st->places.end(), st->folder) - st->places.begin();
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// The folder box shows each place by its own name: its list indented by its
// place in the chain, its field (the closed box) without the indent.
void DrawPlace(const State* st, const DRAWITEMSTRUCT* dis) {
  if (dis->itemID >= st->places.size()) return;
  const std::u16string& place = st->places[dis->itemID];
  const std::u16string name = PlaceName(place);
  HDC dc = dis->hDC;
  RECT r = dis->rcItem;
  const bool field = (dis->itemState & ODS_COMBOBOXEDIT) != 0;
  const bool lit = field ? (dis->itemState & ODS_FOCUS) != 0 : (dis->itemState & ODS_SELECTED) != 0;
  FillRect(dc, &r, GetSysColorBrush(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor((dis->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                               : lit                            ? COLOR_HIGHLIGHTTEXT
                                                                : COLOR_WINDOWTEXT));
  const LONG indent = field ? 0 : kPlaceIndent * Depth(place);
  RECT t{r.left + 2 + indent, r.top, r.right - 1, r.bottom};
  DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &t,
            DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (lit && !field) DrawFocusRect(dc, &r);
}

void Navigate(HWND dlg, State* st, const std::u16string& folder) {
  st->folder = Normalised(folder);
  FillPlaces(dlg, st);
  FillList(dlg, st);
  EnableWindow(GetDlgItem(dlg, kFileDlgUp), st->folder.size() > RootLength(st->folder));
}

// ---- Choosing ------------------------------------------------------------------

int Ask(HWND dlg, const State* st, const std::u16string& text, UINT type) {
  return MessageBoxW(dlg, text.c_str(), st->request->title.c_str(), type);
}

// A refusal: the box, then the name box focused with its text selected to type over.
void Refuse(HWND dlg, const State* st, const std::u16string& text) {
  Ask(dlg, st, text, MB_OK | MB_ICONEXCLAMATION);
  HWND name = GetDlgItem(dlg, kFileDlgName);
  SetFocus(name);
  SendMessageW(name, EM_SETSEL, 0, -1);
}

bool ValidName(const std::u16string& name) {
  if (name.empty()) return false;
  for (char16_t c : name)
    if (c < u' ' || c == u'<' || c == u'>' || c == u'|' || c == u'"' || c == u':') return false;
  return true;
}

// A name the system keeps for a device (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9), with any extension: no file can have it.
bool DeviceName(const std::u16string& name) {
  std::u16string base = Trimmed(name.substr(0, name.find(u'.')));
  for (char16_t& c : base)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL"})
    if (base == device) return true;
  return base.size() == 4 && (base.starts_with(u"COM") || base.starts_with(u"LPT")) && base[3] >= u'1' &&
         base[3] <= u'9';
}

// The path a person chose, with the default extension where it has none,
// checked and asked about as the flags say; the dialog ends with it. A file
// the caller would make (to save, or after asking to create it) needs its
// folder to be there.
void Choose(HWND dlg, State* st, std::u16string path) {
  const Request& rq = *st->request;
  if (!ValidName(NameOf(path))) return Refuse(dlg, st, path + u"\nファイル名が正しくありません。");
  if (DeviceName(NameOf(path)))
    return Refuse(dlg, st, path + u"\nこのファイル名は予約されています。\n別の名前を指定して、もう一度やり直してください。");
  if (NameOf(path).find(u'.') == std::u16string::npos && !rq.defExt.empty()) path += u"." + rq.defExt;
  const bool folderThere = IsFolder(FolderOf(path));
  if (!folderThere && (rq.save || (rq.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_CREATEPROMPT))))
    return Refuse(dlg, st, path + u"\nパスが見つかりません。\nパスを確かめて、もう一度やり直してください。");
  const bool exists = IsFile(path);
  if (!exists && (rq.flags & OFN_FILEMUSTEXIST))
    return Refuse(dlg, st, path + u"\nファイルが見つかりません。\nファイル名を確かめて、もう一度やり直してください。");
  if (!exists && (rq.flags & OFN_CREATEPROMPT) &&
      Ask(dlg, st, path + u"\nこのファイルはありません。\nファイルを作成しますか?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (exists && rq.save && (rq.flags & OFN_OVERWRITEPROMPT) &&
      Ask(dlg, st, path + u" は既にあります。\n上書きしますか?", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return;
  st->outcome->path = path;
  const LRESULT type = SendDlgItemMessageW(dlg, kFileDlgTypes, CB_GETCURSEL, 0, 0);
  st->outcome->type = type < 0 ? rq.type : static_cast<size_t>(type);
  EndDialog(dlg, IDOK);
}

int SelectedRow(HWND dlg) {
  return static_cast<int>(
      SendDlgItemMessageW(dlg, kFileDlgList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Open (Save) or Enter: a folder chosen in the list opens; a typed name is
// a folder to go to, a pattern to list, or the file.
void Accept(HWND dlg, State* st) {
  HWND list = GetDlgItem(dlg, kFileDlgList);
  const int row = SelectedRow(dlg);
  const std::u16string typed = Trimmed(ItemText(dlg, kFileDlgName));
  if (row >= 0 && static_cast<size_t>(row) < st->rows.size() && st->rows[static_cast<size_t>(row)].folder &&
      (GetFocus() == list || typed.empty())) {
    Navigate(dlg, st, Below(st->folder, st->rows[static_cast<size_t>(row)].name));
    return;
  }
  if (typed.empty()) return;
  const std::u16string path = Resolved(st->folder, typed);
  if (HasWildcard(NameOf(path))) {
    if (!IsFolder(FolderOf(path))) return Refuse(dlg, st, path + u"\nパスが見つかりません。");
    st->pattern = NameOf(path);
    Navigate(dlg, st, FolderOf(path));
    // The pattern stays selected, so that the next name typed replaces it.
    SetDlgItemTextW(dlg, kFileDlgName, st->pattern.c_str());
    SendDlgItemMessageW(dlg, kFileDlgName, EM_SETSEL, 0, -1);
    return;
  }
  if (IsFolder(path)) {
    Navigate(dlg, st, path);
    SetDlgItemTextW(dlg, kFileDlgName, u"");
    return;
  }
  Choose(dlg, st, path);
}

// ---- The window ------------------------------------------------------------------

// A folder and a sheet of paper, 16 x 16 each.
HIMAGELIST MakeIcons() {
  HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
  HBITMAP strip = CreateBitmap(32, 16, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, strip);
  HBRUSH clear = CreateSolidBrush(kClear), folder = CreateSolidBrush(RGB(240, 200, 90));
  HBRUSH paper = CreateSolidBrush(RGB(255, 255, 255));
  HPEN edge = CreatePen(PS_SOLID, 1, RGB(150, 110, 30)), grey = CreatePen(PS_SOLID, 1, RGB(110, 110, 110));
  RECT all{0, 0, 32, 16};
  FillRect(dc, &all, clear);
  HGDIOBJ oldPen = SelectObject(dc, edge);
  HGDIOBJ oldBrush = SelectObject(dc, folder);
  Rectangle(dc, 1, 3, 7, 6);    // the folder's tab
  Rectangle(dc, 1, 5, 15, 14);  // its body
  SelectObject(dc, grey);
  SelectObject(dc, paper);
  const POINT sheet[] = {{19, 1}, {26, 1}, {29, 4}, {29, 14}, {19, 14}};
  Polygon(dc, sheet, 5);
  MoveToEx(dc, 26, 1, nullptr);
  LineTo(dc, 26, 4);
  LineTo(dc, 30, 4);
  for (int y = 7; y <= 11; y += 2) {
    MoveToEx(dc, 21, y, nullptr);
    LineTo(dc, 27, y);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(clear), static_cast<HGDIOBJ>(folder), static_cast<HGDIOBJ>(paper),
                    static_cast<HGDIOBJ>(edge), static_cast<HGDIOBJ>(grey)})
    DeleteObject(o);
  ImageList_AddMasked(icons, strip, kClear);
  DeleteObject(strip);
  return icons;
}

void SetUpList(HWND list, State* st) {
  constexpr struct {
    const char16_t* text;
    int width;
  } kColumns[] = {{u"名前", 196}, {u"サイズ", 64}, {u"更新日時", 130}};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    c.cx = kColumns[i].width;
    c.pszText = const_cast<LPWSTR>(kColumns[i].text);
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
  }
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  st->icons = MakeIcons();
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(st->icons));
}

BOOL OnInit(HWND dlg, State* st) {
  SetWindowLongPtrW(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
  SetUpList(GetDlgItem(dlg, kFileDlgList), st);
  HWND types = GetDlgItem(dlg, kFileDlgTypes);
  for (const FileType& t : st->request->types)
    SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.caption.c_str()));
  SendMessageW(types, CB_SETCURSEL, st->request->type, 0);
  EnableWindow(types, !st->request->types.empty());
  if (HasWildcard(st->request->name)) st->pattern = st->request->name;
  Navigate(dlg, st, st->request->folder);
  HWND name = GetDlgItem(dlg, kFileDlgName);
  SetWindowTextW(name, st->request->name.c_str());
  // The name box takes the keys first, its text selected to type over.
  SetFocus(name);
  SendMessageW(name, EM_SETSEL, 0, -1);
  return FALSE;
}

void OnListNotify(HWND dlg, State* st, const NMHDR* hdr) {
  if (hdr->code == LVN_ITEMCHANGED) {
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
    const auto i = static_cast<size_t>(nm->lParam);
    // A file chosen in the list is the name to open or save.
    if ((nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED) && i < st->rows.size() &&
        !st->rows[i].folder)
      SetDlgItemTextW(dlg, kFileDlgName, st->rows[i].name.c_str());
  } else if (hdr->code == NM_DBLCLK) {
    const int i = reinterpret_cast<const NMITEMACTIVATE*>(hdr)->iItem;
    if (i < 0 || static_cast<size_t>(i) >= st->rows.size()) return;
    if (st->rows[static_cast<size_t>(i)].folder) {
      Navigate(dlg, st, Below(st->folder, st->rows[static_cast<size_t>(i)].name));
    } else {
      SetDlgItemTextW(dlg, kFileDlgName, st->rows[static_cast<size_t>(i)].name.c_str());
      Accept(dlg, st);
    }
  } else if (hdr->code == LVN_COLUMNCLICK) {
    SortBy(dlg, st, reinterpret_cast<const NMLISTVIEW*>(hdr)->iSubItem);
  } else if (hdr->code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN*>(hdr)->wVKey == VK_BACK) {
    Navigate(dlg, st, ParentOf(st->folder));
  }
}

void OnCommand(HWND dlg, State* st, WORD id, WORD code) {
  switch (id) {
    case IDOK: Accept(dlg, st); break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    case kFileDlgUp: Navigate(dlg, st, ParentOf(st->folder)); break;
    case kFileDlgFolders:
      if (code == CBN_SELCHANGE) {
        const auto at = static_cast<size_t>(SendDlgItemMessageW(dlg, kFileDlgFolders, CB_GETCURSEL, 0, 0));
        if (at < st->places.size()) Navigate(dlg, st, std::u16string(st->places[at]));
      }
      break;
    case kFileDlgTypes:
      if (code == CBN_SELCHANGE) {
        st->pattern.clear();
        FillList(dlg, st);
      }
      break;
  }
}

INT_PTR CALLBACK FileDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) return OnInit(dlg, reinterpret_cast<State*>(lp));
  State* st = StateOf(dlg);
  if (!st) return FALSE;
  switch (msg) {
    case WM_COMMAND: OnCommand(dlg, st, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_DRAWITEM:
      if (wp != static_cast<WPARAM>(kFileDlgFolders)) return FALSE;
      DrawPlace(st, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kFileDlgList)) OnListNotify(dlg, st, hdr);
      return TRUE;
    }
    case WM_DESTROY:
      if (st->icons) ImageList_Destroy(st->icons);
      st->icons = nullptr;
      return TRUE;
  }
  return FALSE;
}

// The template: 290 x 188 dialog units; the labels as wide as their texts need.
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr PLAT_DLGITEM kItems[] = {
    {kFileDlgFolderLabel, u"Static", u"ファイルの場所(&I):", kLabel, 0, 7, 9, 72, 8},
    {kFileDlgFolders, u"ComboBox", nullptr, kDropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, 82, 7, 154, 150},
    {kFileDlgUp, u"Button", u"上へ(&U)", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 240, 6, 43, 14},
    {kFileDlgList, WC_LISTVIEWW, nullptr,
     WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0, 7,
     25, 276, 118},
    {kFileDlgNameLabel, u"Static", u"ファイル名(&N):", kLabel, 0, 7, 151, 72, 8},
    {kFileDlgName, u"Edit", nullptr, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 82, 149, 146, 13},
    {kFileDlgTypeLabel, u"Static", u"ファイルの種類(&T):", kLabel, 0, 7, 169, 72, 8},
    {kFileDlgTypes, u"ComboBox", nullptr, kDropList, 0, 82, 167, 146, 80},
    {IDOK, u"Button", u"開く(&O)", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 233, 148, 50, 14},
    {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 233, 166, 50, 14},
};

}  // namespace

bool RunFileDialog(HWND owner, const Request& request, Outcome& outcome) {
  PLAT_DLGITEM items[std::size(kItems)];
  std::copy(std::begin(kItems), std::end(kItems), items);
  for (PLAT_DLGITEM& it : items)
    if (it.id == IDOK && request.save) it.text = u"保存(&S)";
  PLAT_DLGTEMPLATE t{};
  t.version = PLAT_DLGTEMPLATE_VERSION;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.cx = 290;
  t.cy = 188;
  t.caption = request.title.c_str();
  t.cItems = static_cast<UINT>(std::size(items));
  t.items = items;
  State st{&request, &outcome, {}, {}, {}, {}, nullptr, 0, false};
  return DialogBoxIndirectParamW(nullptr, &t, owner, FileDialogProc, reinterpret_cast<LPARAM>(&st)) == IDOK;
}

}  // namespace plat::filedlg
