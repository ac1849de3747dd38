// The Form overlay page: no form, create a form (the job is printed into a new
// form file) or print with a stored form; the list of stored form files that
// suit the job's page-description language, with their sizes and dates,
// sorting, deleting and browsing, and the checks of the chosen name when the
// user leaves the page.
#include "ui/ids/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/pages/form.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "settings/driverpath.h"
#include "settings/listgroup.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "ui/library/pict.h"
#include "ui/library/preview.h"
#include "ui/pages/pagekit.h"
#include "ui/pages/pages.h"
#include "ui/pages/setup.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/storage/formfile.h"
#include "ui/storage/lists.h"
#include "ui/storage/usetlibrary.h"
#include "win/commdlg.h"
#include "win/kernel32.h"

namespace {

using Text = std::u16string;

constexpr uint32_t kHelpContext = 2005;
// The refresh word when the page opens, after Apply and when it becomes active.
constexpr uint32_t kMaskInit = kFormRefreshMode | kFormRefreshPrompt | kFormRefreshOrder | kFormRefreshView;
constexpr uint32_t kMaskApplied = kMaskInit | kFormRefreshModeAgain;
constexpr uint32_t kMaskActivate = kMaskInit | kFormRefreshActivating;
constexpr uint8_t kNoRow = 255;
// Paths are kept in fields of 260 units: 259 and the terminating zero.
constexpr size_t kPathLimit = kFormNameUnits - 1;

constexpr uint32_t kStrNoFolder = 29540;
constexpr uint32_t kStrOpenTitle = 29510, kStrSaveTitle = 29511, kStrSelectTitle = 29512, kStrFilter = 29513;
constexpr uint32_t kStrNotFound = 29515, kStrOverwrite = 29518, kStrDelete = 29519;
constexpr char16_t kAnyForm[] = u"*.qmr";
constexpr char16_t kExtension[] = u".qmr";

enum Mode : uint16_t { kModeNone = 1, kModeCreate = 2, kModePrint = 3 };
enum FileError { kBadExtension = 0, kBadName = 1, kTooLong = 2, kWrongLanguage = 3, kOtherPcl = 4 };
enum Column { kColName, kColFolder, kColLanguage, kColSize, kColDate };

// Message texts of the file errors: {create mode, other modes}; 0 none.
constexpr uint32_t kErrorText[5][2] = {{29516, 29517}, {29514, 29515}, {29520, 29520}, {0, 29521}, {0, 29522}};

constexpr uint16_t kInputControls[] = {
    kIdcFormNone,         kIdcFormCreate,      kIdcFormPrint,        kIdcFormPromptCheck, kIdcFormTransparentCheck,
    kIdcFormDeleteButton, kIdcFormFolderLabel, kIdcFormFileLabel,    kIdcFormFileEdit,    kIdcFormBrowseButton,
    kIdcFormList,         kIdcFormModeGroup,   kIdcFormRecallButton, kIdcFormFolderEdit,  kIdcViewPaper,
    kIdcViewMachine,      kIdcPreviewFrame,    kIdcLayoutPreview,    kIdcMachinePreview,  kIdcViewLabel};

// The state pictures: the place, the bitmap and its mask.
struct Picture {
  uint16_t place;
  uint16_t image, mask;
};
constexpr Picture kPictures[7] = {
    {kIdcFormNoneArea, 15830, 15833}, {kIdcFormNoneArea, 15836, 15833}, {kIdcFormCreateArea, 15831, 15834},
    {kIdcFormCreateArea, 15837, 15834}, {kIdcFormCreateArea, 15841, 15842}, {kIdcFormPrintArea, 15832, 15835},
    {kIdcFormPrintArea, 15838, 15835},
};
enum PictureName { kA1, kA2, kB1, kB2, kB3, kC1, kC2 };

struct FormBlock {
  PageBlockHead head;
  uint8_t selected;              // the row the page remembers; kNoRow and above: none
  WCHAR chosen[kFormNameUnits];  // the path shown in create mode
  uint32_t ascending[5];         // per list column: 1 ascending
  uint32_t sortColumn;
  uint32_t rowFound;             // set by the last row search
  HGLOBAL pictures[7];
  LPARAM nextRowData;            // item data of the next row added
  uint32_t writing;              // the page itself writes the file-name edit
};

FormBlock* Block(HWND page) { return GetPageBlock<FormBlock>(page); }
uint32_t& Mask(UiContext* ctx) { return ctx->pageRefresh[kFormRefreshSlot]; }

FormListTable* Forms(const UiContext* ctx) {
  FormListTable* t = ctx && ctx->listGroup ? ctx->listGroup->form : nullptr;
  return t && t->names ? t : nullptr;
}

uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }
uint16_t ModeOf(const UiContext* ctx) { return Current(ctx->lpOverlay); }
uint16_t PdlOf(const UiContext* ctx) { return Current(ctx->lpPDLType); }
void Commit(OptionListHeader* l) {
  if (l) l->committed = l->current;
}

// ---- Paths -------------------------------------------------------------------

// A stored path, never read beyond its field.
Text Stored(const WCHAR* field) {
  size_t n = 0;
  while (n < kPathLimit && field[n]) ++n;
  return Text(field, n);
}
void Store(WCHAR* field, const Text& path) {
  const size_t n = std::min(path.size(), kPathLimit);
  std::copy_n(path.data(), n, field);
  std::fill(field + n, field + kFormNameUnits, u'\0');
}
// A backslash at any position but the first.
bool HasBackslash(const Text& p) { return p.size() > 1 && p.find(u'\\', 1) != Text::npos; }
Text FolderOf(const Text& p) { return p.substr(0, p.rfind(u'\\') + 1); }
Text NameOf(const Text& p) {
  const size_t cut = p.rfind(u'\\');
  return cut == Text::npos ? p : p.substr(cut + 1);
}
Text WithSlash(Text folder) {
  if (folder.empty() || folder.back() != u'\\') folder.push_back(u'\\');
  return folder;
}
// A name the page refuses for its first dot: at the start, or after '*' or
// a space (".qmr", "x*.qmr", "a .qmr").
bool RefusedDot(const Text& name) {
  const size_t dot = name.find(u'.');
  return dot != Text::npos && (dot == 0 || name[dot - 1] == u'*' || name[dot - 1] == u' ');
}
// The folder can take a new file: a probe file is made there and removed.
bool WritableFolder(Text folder) {
  if (folder.size() > 1 && folder.back() == u'\\') folder.pop_back();
  return OsIsFolderWritable(0, folder.c_str()) != 0;
}
// The name is empty, or longer than the extension and ends in it exactly.
bool EndsInQmr(const Text& name) {
  return name.empty() || (name.size() > 4 && name.compare(name.size() - 4, 4, kExtension) == 0);
}
bool SameNoCase(const Text& a, const Text& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }
// A form file the driver takes back from the stored settings: a .qmr file of
// drive C:. A person's choice elsewhere is refused here, where it is made,
// instead of leaving a job without its form later.
bool DriverTakes(const Text& path) {
  return ConfineDriverPath(path.c_str(), path.size(), DRIVERPATH_FORM, nullptr) == DRIVERPATH_OK;
}

Text ItemText(HWND page, int id) {
  WCHAR buf[1024] = {};
  GetDlgItemTextW(page, id, buf, static_cast<int>(std::size(buf)));
  return buf;
}
bool FolderIsNone(HWND page) { return ItemText(page, kIdcFormFolderEdit) == StrGet(kStrNoFolder); }

// ---- The path table ----------------------------------------------------------

int TableCount(const FormListTable* t) {
  int n = 0;
  while (n < kFormNames && t->names[n][0]) ++n;
  return n;
}

// Removes entry i, moving the later ones up; the count follows the table.
void TableRemove(FormListTable* t, int i) {
  const int n = TableCount(t);
  if (i < 0 || i >= n) return;
  for (int k = i; k + 1 < n; ++k) std::copy_n(t->names[k + 1], kFormNameUnits, t->names[k]);
  std::fill_n(t->names[n - 1], kFormNameUnits, u'\0');
  t->FormListNum = static_cast<uint16_t>(n - 1);
}

// Adds a path unless it is stored already (ignoring case); false when the
// table is full.
bool TableAdd(FormListTable* t, const Text& path) {
  const int n = TableCount(t);
  for (int k = 0; k < n; ++k)
    if (SameNoCase(Stored(t->names[k]), path)) return true;
  if (n >= kFormNames || path.empty() || path.size() > kPathLimit) return false;
  Store(t->names[n], path);
  t->FormListNum = static_cast<uint16_t>(n + 1);
  return true;
}

// ---- Languages ---------------------------------------------------------------

bool IsFormPdlCompatible(uint16_t pdl, int language) {
  if (pdl == 0) return language == 0;
  if (pdl <= 3) return language == 1 || language == 2;
  return false;
}

// 0 accept; 1 the other PCL; 2 no PCL at all.
int MatchFormPdlToSetting(uint16_t pdl, int language) {
  if (pdl == 1) return language == 1 ? 0 : language == 2 ? 1 : 2;
  if (pdl == 2 || pdl == 3) return language == 2 ? 0 : language == 1 ? 1 : 2;
  return 0;
}

// ---- The list ----------------------------------------------------------------

HWND List(HWND page) { return GetDlgItem(page, kIdcFormList); }
int RowCount(HWND page) { return static_cast<int>(SendMessageW(List(page), LVM_GETITEMCOUNT, 0, 0)); }

// The list column of a kind: the language column exists only for PCL jobs.
int ColumnOf(const UiContext* ctx, Column kind) {
  if (kind < kColLanguage || PdlOf(ctx) != 0) return kind;
  return kind == kColLanguage ? -1 : kind - 1;
}
Column KindOf(const UiContext* ctx, int column) {
  if (PdlOf(ctx) == 0 && column >= kColLanguage) return static_cast<Column>(column + 1);
  return static_cast<Column>(column);
}

Text RowText(HWND page, int row, int column) {
  WCHAR buf[kFormNameUnits + 8] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buf;
  item.cchTextMax = static_cast<int>(std::size(buf));
  SendMessageW(List(page), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buf;
}
Text RowName(HWND page, int row) { return RowText(page, row, kColName); }
Text RowFolder(HWND page, int row) { return RowText(page, row, kColFolder); }
Text RowPath(HWND page, int row) { return RowFolder(page, row) + RowName(page, row); }

void SetRowText(HWND list, int row, int column, const Text& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<LPWSTR>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void InsertColumns(HWND page, UiContext* ctx) {
  struct Col {
    Column kind;
    uint32_t header;
    int width, fmt;
  };
  constexpr Col kColumns[] = {{kColName, 29500, 100, LVCFMT_LEFT},
                              {kColFolder, 29501, 120, LVCFMT_LEFT},
                              {kColLanguage, 20534, 60, LVCFMT_CENTER},
                              {kColSize, 29502, 60, LVCFMT_RIGHT},
                              {kColDate, 29503, 140, LVCFMT_LEFT}};
  // Columns wider together than the list are narrowed alike, so that every
  // column stays in view.
  RECT client{};
  GetClientRect(List(page), &client);
  const int room = client.right - client.left - 4;
  int total = 0;
  for (const Col& c : kColumns)
    if (ColumnOf(ctx, c.kind) >= 0) total += c.width;
  int at = 0;
  for (const Col& c : kColumns) {
    if (ColumnOf(ctx, c.kind) < 0) continue;
    WCHAR header[64] = {};
    lstrcpynW(header, StrGet(c.header), static_cast<int>(std::size(header)));
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = c.fmt;
    col.cx = room > 0 && total > room ? c.width * room / total : c.width;
    col.pszText = header;
    col.iSubItem = at;
    SendMessageW(List(page), LVM_INSERTCOLUMNW, at++, reinterpret_cast<LPARAM>(&col));
  }
}

// Adds a row for a form file that suits the job; false when it does not suit
// or its size and date cannot be read.
bool AddRow(HWND page, FormBlock* b, const Text& path) {
  UiContext* ctx = b->head.ctx;
  int language = 3;
  ReadFormFilePdl(ctx, path.c_str(), &language);
  if (!IsFormPdlCompatible(PdlOf(ctx), language)) return false;
  WCHAR size[kFormSizeTextUnits] = {}, date[kFormDateTextUnits] = {};
  if (!FormFileFacts(path.c_str(), size, date)) return false;
  HWND list = List(page);
  const Text name = NameOf(path);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = RowCount(page);
  item.pszText = const_cast<LPWSTR>(name.c_str());
  item.lParam = b->nextRowData++;
  const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return false;
  SetRowText(list, row, kColFolder, FolderOf(path));
  if (PdlOf(ctx) != 0)
    SetRowText(list, row, kColLanguage, language == 1 ? u"PCL 5e" : language == 2 ? u"PCL XL" : u"N/A");
  SetRowText(list, row, ColumnOf(ctx, kColSize), size);
  SetRowText(list, row, ColumnOf(ctx, kColDate), date);
  return true;
}

// Lists the stored form files; a path whose file is gone, whose language
// does not suit the job or that cannot be listed leaves the table, so that
// row i always shows entry i.
void FillList(HWND page, FormBlock* b) {
  FormListTable* t = Forms(b->head.ctx);
  SendMessageW(List(page), LVM_DELETEALLITEMS, 0, 0);
  b->nextRowData = 0;
  if (!t) return;
  int i = 0;
  while (i < kFormNames && t->names[i][0]) {
    const Text path = Stored(t->names[i]);
    if (t->names[i][kPathLimit] == 0 && FormFileExists(path.c_str()) && AddRow(page, b, path)) ++i;
    else TableRemove(t, i);
  }
  t->FormListNum = static_cast<uint16_t>(i);
}

// The table written anew from the rows, in row order.
void TableFromRows(HWND page, UiContext* ctx) {
  FormListTable* t = Forms(ctx);
  if (!t) return;
  for (int k = 0; k < kFormNames; ++k) std::fill_n(t->names[k], kFormNameUnits, u'\0');
  int n = 0;
  for (int row = 0; row < RowCount(page) && n < kFormNames; ++row) {
    const Text path = RowPath(page, row);
    if (!path.empty() && path.size() <= kPathLimit) Store(t->names[n++], path);
  }
  t->FormListNum = static_cast<uint16_t>(n);
}

// The first row that shows the path (ignoring case) becomes the selected
// row; without one the selected row is the row count.
bool SearchRow(HWND page, FormBlock* b, const Text& path) {
  const Text name = NameOf(path);
  const int n = RowCount(page);
  for (int row = 0; row < n; ++row) {
    if (!SameNoCase(RowName(page, row), name) || !SameNoCase(RowPath(page, row), path)) continue;
    b->selected = static_cast<uint8_t>(std::min(row, 255));
    b->rowFound = 1;
    return true;
  }
  b->selected = static_cast<uint8_t>(std::min(n, 255));
  b->rowFound = 0;
  return false;
}

void SelectRow(HWND page, int row) {
  if (row < 0 || row >= RowCount(page)) return;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(List(page), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  SendMessageW(List(page), LVM_ENSUREVISIBLE, row, FALSE);
}

// ---- The shown file ----------------------------------------------------------

void ShowName(HWND page, FormBlock* b, const Text& name) {
  b->writing = 1;
  SetDlgItemTextW(page, kIdcFormFileEdit, name.c_str());
  b->writing = 0;
}
void ShowNone(HWND page, FormBlock* b) {
  ShowName(page, b, kAnyForm);
  SetDlgItemTextW(page, kIdcFormFolderEdit, StrGet(kStrNoFolder));
}

void ShowRow(HWND page, FormBlock* b, int row) {
  const Text name = row >= 0 && row < RowCount(page) ? RowName(page, row) : Text();
  if (name.empty()) return ShowNone(page, b);
  ShowName(page, b, name);
  SetDlgItemTextW(page, kIdcFormFolderEdit, WithSlash(RowFolder(page, row)).c_str());
}

void ShowPath(HWND page, FormBlock* b, const Text& path) {
  if (path.empty()) return ShowNone(page, b);
  if (!HasBackslash(path)) return ShowName(page, b, path);
  ShowName(page, b, NameOf(path));
  SetDlgItemTextW(page, kIdcFormFolderEdit, FolderOf(path).c_str());
}

// The path as a message shows it: with the folder edit's folder when it has none,
// folder and name each cut to 29 units and "..." from 32 on.
Text ShownPath(HWND page, const Text& path) {
  Text full = path;
  if (!HasBackslash(path) && !FolderIsNone(page)) full = ItemText(page, kIdcFormFolderEdit) + path;
  WCHAR out[kFormNameUnits] = {};
  ShortenPathForMessage(out, full.c_str());
  return out;
}

Text Formatted(uint32_t id, const Text& arg) {
  WCHAR text[1024] = {};
  wsprintfW(text, StrGet(id), arg.c_str());
  return text;
}

void FocusName(HWND page) {
  if (HWND edit = GetDlgItem(page, kIdcFormFileEdit)) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
  }
}

// A file error: the warning with the shown path, the name focused, the page
// kept. Answers TRUE (the message's result is set to 1).
INT_PTR ShowFileError(HWND page, FileError kind, const Text& path) {
  UiContext* ctx = PageContext(page);
  const uint16_t mode = ModeOf(ctx);
  const uint32_t textId = kErrorText[kind][mode == kModeCreate ? 0 : 1];
  if (textId) {
    const Text text = Formatted(textId, ShownPath(page, path));
    const Text caption = mode == kModeCreate  ? StrGet(kStrSaveTitle)
                         : mode == kModePrint ? StrGet(kStrOpenTitle)
                                              : Text();
    MessageBoxW(page, text.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
  }
  FocusName(page);
  return SetPageResult(page, 1);
}

bool Ask(HWND page, uint32_t textId, uint32_t captionId, const Text& path) {
  const Text text = Formatted(textId, ShownPath(page, path));
  const Text caption = StrGet(captionId);
  return MessageBoxW(page, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---- Pictures ----------------------------------------------------------------

void PaintPictures(HWND page, FormBlock* b, bool clear) {
  UiContext* ctx = b->head.ctx;
  const uint16_t mode = ModeOf(ctx);
  PictureName shown[3] = {kA1, kB2, kC2};
  if (mode == kModeCreate) shown[0] = kA2, shown[2] = kC1;
  if (mode == kModePrint) shown[0] = kA2, shown[1] = ctx->OverlayOrder_Check.current == 1 ? kB3 : kB1;
  if (clear)
    for (uint16_t place : {kIdcFormNoneArea, kIdcFormCreateArea, kIdcFormPrintArea}) ClearPictureArea(page, place);
  for (PictureName p : shown)
    if (b->pictures[p]) PictPaint(b->pictures[p], nullptr);
}

// ---- Refresh -----------------------------------------------------------------

void Refresh(HWND page) {
  FormBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = b->head.ctx;
  uint32_t& mask = Mask(ctx);
  const bool activating = (mask & kFormRefreshActivating) != 0;
  if (((mask & kFormRefreshMode) && !activating) ||
      (mask & (kFormRefreshModeAgain | kFormRefreshRecalled | kFormRefreshLanguage))) {
    mask &= ~kFormRefreshMode;
    const uint16_t mode = ModeOf(ctx);
    CheckRadioButton(page, kIdcFormNone, kIdcFormPrint,
                     mode == kModeCreate  ? kIdcFormCreate
                     : mode == kModePrint ? kIdcFormPrint
                                          : kIdcFormNone);
    if (mode == kModePrint) {
      if (b->selected >= kNoRow) b->selected = 0;
      ShowRow(page, b, b->selected);
      SelectRow(page, b->selected);
    } else {
      ShowPath(page, b, Stored(b->chosen));
    }
    PaintPictures(page, b, true);
  }
  if (mask & (kFormRefreshOrder | kFormRefreshRecalled)) {
    mask &= ~kFormRefreshOrder;
    CheckDlgButton(page, kIdcFormTransparentCheck, ctx->OverlayOrder_Check.current == 1 ? BST_CHECKED : BST_UNCHECKED);
    PaintPictures(page, b, true);
  }
  if (((mask & kFormRefreshPrompt) && !activating) || (mask & kFormRefreshRecalled)) {
    mask &= ~kFormRefreshPrompt;
    CheckDlgButton(page, kIdcFormPromptCheck, ctx->OverlayPrompt.current == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  if (mask & (kFormRefreshView | kFormRefreshRecalled)) {
    mask &= ~kFormRefreshView;
    CheckRadioButton(page, kIdcViewPaper, kIdcViewMachine, Current(ctx->p100) == 1 ? kIdcViewPaper : kIdcViewMachine);
  }
  mask &= ~(kFormRefreshRecalled | kFormRefreshActivating | kFormRefreshModeAgain | kFormRefreshLanguage);
  PreviewInvalidateAll(page, ctx);
}

// ---- Initialisation and end ----------------------------------------------------

void SelectRememberedRow(HWND page, FormBlock* b) {
  UiContext* ctx = b->head.ctx;
  if (ModeOf(ctx) == kModePrint && b->selected < kNoRow) SelectRow(page, b->selected);
}

void Init(HWND page, UiContext* ctx) {
  FormListTable* t = Forms(ctx);
  if (!t) return;
  FormBlock* b = AllocPageBlock<FormBlock>(page, ctx);
  if (!b) return;
  SetMarkDirtyRoutine(kFormPageId, FormPageMarkDirty);
  b->selected = ctx->bOverlayIndex;
  HMODULE res = StrDllModule();
  for (size_t i = 0; i < std::size(kPictures); ++i)
    b->pictures[i] =
        PictCreate(res, page, GetDlgItem(page, kPictures[i].place), kPictures[i].image, kPictures[i].mask, 0, 0, 0, 0);
  CheckSheetTitle(page, ctx);
  Mask(ctx) = kMaskInit;
  CheckDlgButton(page, kIdcFormPromptCheck, ctx->OverlayPrompt.committed == 1 ? BST_CHECKED : BST_UNCHECKED);
  // A job in create mode has written its form: the file joins the list.
  const Text created = Stored(t->CreateFileName);
  Store(b->chosen, created);
  if (!created.empty() && FormFileExists(created.c_str())) {
    Store(t->CreateFileName, Text());
    TableAdd(t, created);
  }
  InsertColumns(page, ctx);
  FillList(page, b);
  if (ctx->lpOverlay && ctx->lpOverlay->committed == kModePrint && b->selected < kNoRow) SelectRow(page, b->selected);
  BindItems(ctx);
  ctx->ActiveDialogId = kFormPageId;
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  Refresh(page);
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
}

void FreeState(HWND page) {
  FormBlock* b = Block(page);
  if (!b) return;
  for (HGLOBAL& p : b->pictures) {
    PictDestroy(p);
    p = nullptr;
  }
  FreePageBlock(page);
}

// ---- Commands ----------------------------------------------------------------

// The file-name edit emptied by the user: the selected row's file comes back.
void NameCleared(HWND page, FormBlock* b) {
  const int row = b->selected;
  const Text name = row < RowCount(page) ? RowName(page, row) : Text();
  if (name.empty()) {
    Store(b->chosen, Text());
    ShowNone(page, b);
    return;
  }
  const Text folder = RowFolder(page, row);
  Store(b->chosen, (folder + name).size() <= kPathLimit ? folder + name : Text());
  ShowName(page, b, name);
  SetDlgItemTextW(page, kIdcFormFolderEdit, folder.c_str());
}

void Browse(HWND page, FormBlock* b) {
  UiContext* ctx = b->head.ctx;
  const uint16_t mode = ModeOf(ctx);
  const bool save = mode == kModeCreate;
  WCHAR file[kFormNameUnits] = {};
  lstrcpynW(file, ItemText(page, kIdcFormFileEdit).c_str(), kFormNameUnits);
  // The filter's separator is its text's last character.
  WCHAR filter[256] = {};
  lstrcpynW(filter, StrGet(kStrFilter), static_cast<int>(std::size(filter)) - 1);
  const int length = lstrlenW(filter);
  if (length > 0) {
    const WCHAR separator = filter[length - 1];
    for (int i = 0; i < length; ++i)
      if (filter[i] == separator) filter[i] = 0;
  }
  const Text folder = FolderIsNone(page) ? Text(u"c:\\") : ItemText(page, kIdcFormFolderEdit);
  const Text title = StrGet(save ? kStrSaveTitle : kStrOpenTitle);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = page;
  ofn.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(page, GWLP_HINSTANCE));
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kFormNameUnits;
  ofn.lpstrInitialDir = folder.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = u"qmr";
  ofn.Flags = save ? OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT
                   : OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!(save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn))) return;
  Text path = Stored(file);
  const Text name = ofn.nFileOffset < path.size() ? path.substr(ofn.nFileOffset) : Text();
  if (!EndsInQmr(name)) {
    ShowFileError(page, kBadExtension, path);
    return;
  }
  if (name.find(u'.') == Text::npos) {
    if (path.size() + 4 > kPathLimit) {
      ShowFileError(page, kTooLong, path);
      return;
    }
    path += kExtension;
  }
  if (!DriverTakes(path)) {
    ShowFileError(page, kBadName, path);
    return;
  }
  if (mode == kModePrint) {
    if (!SearchRow(page, b, path)) {
      int language = 3;
      ReadFormFilePdl(ctx, path.c_str(), &language);
      if (!IsFormPdlCompatible(PdlOf(ctx), language)) {
        ShowFileError(page, kWrongLanguage, path);
      } else if (RowCount(page) >= kFormNames) {
        // The table holds no more form files: nothing is dropped for it.
        MessageBeep(MB_ICONEXCLAMATION);
        b->selected = kNoRow;
      } else if (!AddRow(page, b, path)) {
        ShowFileError(page, kBadName, path);
      }
    }
    TableFromRows(page, ctx);
    SelectRow(page, b->selected);
    SetDlgItemTextW(page, kIdcFormFolderEdit, FolderOf(path).c_str());
  } else {
    Store(b->chosen, path);
    ShowPath(page, b, path);
  }
  MarkSheetChanged(page);
}

// Deletes the form file the user chose: the row whose folder and name are the
// ones shown, never another row of the same name.
void Delete(HWND page, FormBlock* b) {
  UiContext* ctx = b->head.ctx;
  const Text name = ItemText(page, kIdcFormFileEdit);
  const Text path =
      HasBackslash(name) || FolderIsNone(page) ? name : WithSlash(ItemText(page, kIdcFormFolderEdit)) + name;
  if (!SearchRow(page, b, path)) {
    const Text text = Formatted(kStrNotFound, ShownPath(page, name));
    const Text caption = StrGet(kStrOpenTitle);
    MessageBoxW(page, text.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
    return;
  }
  const int row = b->selected;
  if (!Ask(page, kStrDelete, kStrSelectTitle, name)) return;
  const Text file = RowPath(page, row);
  // A file that stays (read-only, held open) keeps its row.
  if (!DeleteFileW(file.c_str()) && FormFileExists(file.c_str())) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  SendMessageW(List(page), LVM_DELETEITEM, row, 0);
  TableFromRows(page, ctx);
  if (RowCount(page) > 0) {
    b->selected = 0;
    SelectRow(page, 0);
    ShowRow(page, b, 0);
  } else {
    b->selected = kNoRow;
    ShowNone(page, b);
  }
  MarkSheetChanged(page);
}

// The sort texts of the rows by their item data, taken before the list
// moves any row.
struct SortTexts {
  std::map<LPARAM, Text> byData;
  bool ascending;
};

int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM context) {
  const auto* s = reinterpret_cast<const SortTexts*>(context);
  auto text = [&](LPARAM data) {
    auto it = s->byData.find(data);
    return it == s->byData.end() ? Text() : it->second;
  };
  const int r = lstrcmpW(text(a).c_str(), text(b).c_str());
  return s->ascending ? r : -r;
}

LPARAM RowData(HWND page, int row) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  return SendMessageW(List(page), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : -1;
}

// Sorts by the clicked column; the table follows the rows, so that the
// chosen row still names the chosen file.
void Sort(HWND page, FormBlock* b, int column) {
  UiContext* ctx = b->head.ctx;
  const int rows = RowCount(page);
  if (rows < 2 || column < 0 || column >= 5) return;
  b->sortColumn = static_cast<uint32_t>(column);
  b->ascending[column] ^= 1;
  SortTexts s{{}, b->ascending[column] != 0};
  const bool date = KindOf(ctx, column) == kColDate;
  for (int row = 0; row < rows; ++row) {
    Text t = RowText(page, row, column);
    // Two-digit years from 00 to 59 are of this century.
    if (date) t.insert(0, !t.empty() && t[0] >= u'0' && t[0] <= u'5' ? u"20" : u"19");
    s.byData[RowData(page, row)] = t;
  }
  const LPARAM chosen = b->selected < rows ? RowData(page, b->selected) : -1;
  SendMessageW(List(page), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(CompareRows));
  if (chosen >= 0) {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = chosen;
    const auto row = SendMessageW(List(page), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
    if (row >= 0) b->selected = static_cast<uint8_t>(std::min<LRESULT>(row, 255));
  }
  TableFromRows(page, ctx);
}

void Recalled(HWND page, FormBlock* b) {
  UiContext* ctx = b->head.ctx;
  b->selected = ctx->bOverlayIndex;
  FillList(page, b);
  Mask(ctx) |= kFormRefreshRecalled;
  Refresh(page);
}

INT_PTR Command(HWND page, FormBlock* b, WPARAM wParam) {
  UiContext* ctx = b->head.ctx;
  const uint16_t id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case kIdcFormNone: case kIdcFormCreate: case kIdcFormPrint:
      if (IsDlgButtonChecked(page, id) == BST_CHECKED && ModeOf(ctx) != id - 400) {
        ResolveAfterChange(page, ctx, id);
        MarkSheetChanged(page);
      }
      return TRUE;
    case kIdcFormPromptCheck: case kIdcFormTransparentCheck:
      ResolveAfterChange(page, ctx, id);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcViewPaper: case kIdcViewMachine: return AnswerViewRadio(page, ctx, id, FormPageMarkDirty);
    case kIdcFormFileEdit:
      if (code != EN_CHANGE || b->writing) return TRUE;
      if (ItemText(page, kIdcFormFileEdit).empty()) NameCleared(page, b);
      if (!(Mask(ctx) & kFormRefreshActivating)) MarkSheetChanged(page);
      return TRUE;
    case kIdcFormBrowseButton: Browse(page, b); return TRUE;
    case kIdcFormDeleteButton: Delete(page, b); return TRUE;
    case kIdcFormRecallButton: ShowRecallMenu(page, ctx, static_cast<int>(wParam)); return TRUE;
  }
  return FALSE;
}

// ---- Leaving the page and Apply ------------------------------------------------

// The chosen path becomes the file the next job in create mode writes.
void TakeCreatePath(FormBlock* b, const Text& path) {
  Store(b->chosen, path);
  if (FormListTable* t = Forms(b->head.ctx)) Store(t->CreateFileName, path);
}

// The folder the page names for a path can take a new file.
bool FolderWritable(HWND page, const Text& path) {
  return WritableFolder(HasBackslash(path) ? FolderOf(path) : ItemText(page, kIdcFormFolderEdit));
}

// In create mode a new path that names an existing file asks first; false
// when the user keeps the old name.
bool MayReplace(HWND page, FormBlock* b, const Text& path) {
  if (path == Stored(b->chosen) || !FormFileExists(path.c_str())) return true;
  if (Ask(page, kStrOverwrite, kStrSaveTitle, path)) return true;
  FocusName(page);
  return false;
}

// Answers the page's PSN_KILLACTIVE result: TRUE with 1 keeps the page.
INT_PTR KillActive(HWND page, FormBlock* b) {
  UiContext* ctx = b->head.ctx;
  const uint16_t mode = ModeOf(ctx);
  if (mode != kModeCreate && mode != kModePrint) return SetPageResult(page, 0);
  Text name = ItemText(page, kIdcFormFileEdit);
  if (name.size() >= kPathLimit) return ShowFileError(page, kTooLong, name);
  if (RefusedDot(name)) return ShowFileError(page, kBadName, name);
  if (name.find(u'.') == Text::npos) {
    if (name.size() + 4 >= kPathLimit) return ShowFileError(page, kTooLong, name);
    name += kExtension;
    ShowPath(page, b, name);
  }
  const bool full = HasBackslash(name);
  const Text folder = ItemText(page, kIdcFormFolderEdit);
  Text path = name;
  if (mode == kModePrint) {
    if (!full) {
      path = folder + name;
      if (path.size() >= kPathLimit) return ShowFileError(page, kTooLong, name);
    }
    if (!SearchRow(page, b, path)) return ShowFileError(page, kBadName, name);
  }
  if (!full) {
    if (FolderIsNone(page)) return ShowFileError(page, kBadName, name);
    if (!EndsInQmr(NameOf(name))) return ShowFileError(page, kBadExtension, name);
    path = folder + name;
    if (path.size() >= kPathLimit) return ShowFileError(page, kTooLong, name);
  } else if (mode == kModeCreate && !EndsInQmr(path)) {
    return ShowFileError(page, kBadExtension, path);
  }
  if (!DriverTakes(path)) return ShowFileError(page, kBadName, path);
  if (mode == kModeCreate) {
    if (!FolderWritable(page, path)) return ShowFileError(page, kTooLong, path);
    if (!MayReplace(page, b, path)) return SetPageResult(page, 1);
    TakeCreatePath(b, path);
    return SetPageResult(page, 0);
  }
  int language = 3;
  if (full) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return ShowFileError(page, kBadName, path);
    CloseHandle(f);
  }
  ReadFormFilePdl(ctx, path.c_str(), &language);
  const int match = MatchFormPdlToSetting(PdlOf(ctx), language);
  if (match == 1) return ShowFileError(page, kOtherPcl, path);
  if (match == 2) return ShowFileError(page, kWrongLanguage, path);
  TableFromRows(page, ctx);
  return SetPageResult(page, 0);
}

// The commits of Apply; false when the lists or user papers were not stored.
bool Apply(HWND page, FormBlock* b) {
  UiContext* ctx = b->head.ctx;
  Commit(ctx->lpOverlay);
  ctx->OverlayPrompt.committed = ctx->OverlayPrompt.current;
  ctx->OverlayOrder_Check.committed = ctx->OverlayOrder_Check.current;
  Commit(ctx->p100);
  ctx->bOverlayIndex = b->selected;
  if (!RunCommonApplySteps(ctx, true)) return false;
  Mask(ctx) = kMaskApplied;
  if (ModeOf(ctx) == kModeCreate) {
    const Text name = ItemText(page, kIdcFormFileEdit);
    const Text path = HasBackslash(name) ? name : ItemText(page, kIdcFormFolderEdit) + name;
    if (path.size() <= kPathLimit) Store(b->chosen, path);
  }
  return true;
}

INT_PTR Notify(HWND page, FormBlock* b, const NMHDR* hdr) {
  UiContext* ctx = b->head.ctx;
  if (hdr->idFrom == kIdcFormList) {
    const auto* lv = reinterpret_cast<const NMLISTVIEW*>(hdr);
    if (hdr->code == LVN_COLUMNCLICK) {
      Sort(page, b, lv->iSubItem);
      return TRUE;
    }
    const UINT on = LVIS_SELECTED | LVIS_FOCUSED;
    if (hdr->code == LVN_ITEMCHANGED && (lv->uChanged & LVIF_STATE) && (lv->uNewState & on) == on &&
        (lv->uOldState & on) != on && lv->iItem >= 0) {
      const auto row = static_cast<uint8_t>(std::min(lv->iItem, 255));
      if (row != b->selected) MarkSheetChanged(page);
      b->selected = row;
      ShowRow(page, b, row);
      return TRUE;
    }
    return FALSE;
  }
  switch (hdr->code) {
    case PSN_SETACTIVE:
      ctx->ActiveDialogId = kFormPageId;
      BindItems(ctx);
      if (ctx->mayChange) {
        Mask(ctx) |= kMaskActivate;
        Refresh(page);
        FillList(page, b);
        SelectRememberedRow(page, b);
        EvaluateEnableRules(page, ctx);
        ApplyEnableStates(page, ctx);
      }
      return SetPageResult(page, 0);
    case PSN_KILLACTIVE:
      return KillActive(page, b);
    case PSN_APPLY:
      return AnswerApply(page, ctx, Apply(page, b));
    case PSN_HELP:
      ShowPageHelp(page, kHelpContext);
      return TRUE;
  }
  return FALSE;
}

INT_PTR DrawItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item) {
  return DrawPreviewPageItem(page, ctx, item, kIdcFormMessageTrigger);
}

}  // namespace

int ReadFormFilePdl(UiContext*, LPCWSTR path, int* language) {
  const int probed = ProbeFormFilePdl(path);
  const int code = probed < 0 ? 3 : probed;
  if (language) *language = code;
  return code;
}

void FormPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  switch (control) {
    case kIdcViewPaper: case kIdcViewMachine: Mask(ctx) |= kFormRefreshView; break;
    case kIdcFormNone: case kIdcFormCreate: case kIdcFormPrint: Mask(ctx) |= kFormRefreshMode; break;
    case kIdcFormPromptCheck: Mask(ctx) |= kFormRefreshPrompt; break;
    case kIdcFormTransparentCheck: Mask(ctx) |= kFormRefreshOrder; break;
  }
  Refresh(page);
}

INT_PTR CALLBACK FormPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(message, lParam);
  if (message == WM_INITDIALOG) return InitPreviewPage(page, lParam, Init);
  FormBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND: {
      ctx->ActiveDialogId = kFormPageId;
      const UINT command = LOWORD(wParam);
      const uint8_t before = ctx->bOverlayIndex;
      if (HandleQuickMenuCommand(page, ctx, command)) {
        if (IsLibraryMenuEntryId(command) || (command == kMenuRecall && ctx->bOverlayIndex != before))
          Recalled(page, b);
        return TRUE;
      }
      return Command(page, b, wParam);
    }
    case WM_NOTIFY:
      return Notify(page, b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT:
      return PaintPage(page, [&] { PaintPictures(page, b, false); });
    case WM_DRAWITEM:
      return DrawItem(page, ctx, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      FreeState(page);
      return TRUE;
  }
  return FALSE;
}

FormPathVerdict TakeFormPath(UiContext* ctx, uint16_t mode, const WCHAR* typed) {
  FormListTable* t = Forms(ctx);
  if (!t || (mode != kModeCreate && mode != kModePrint)) return kFormPathNotTaken;
  Text path = typed ? typed : u"";
  if (path.size() >= kPathLimit) return kFormPathTooLong;
  if (!HasBackslash(path)) return kFormPathNoFolder;
  const Text name = NameOf(path);
  if (RefusedDot(name)) return kFormPathBadName;
  if (name.find(u'.') == Text::npos) {
    if (path.size() + 4 >= kPathLimit) return kFormPathTooLong;
    path += kExtension;
  }
  if (mode == kModeCreate && !EndsInQmr(path)) return kFormPathBadExtension;
  if (!DriverTakes(path)) return kFormPathNotTaken;
  if (mode == kModeCreate) {
    if (!WritableFolder(FolderOf(path))) return kFormPathNotWritable;
    if (path != Stored(t->CreateFileName) && FormFileExists(path.c_str())) {
      const Text text = Formatted(kStrOverwrite, path), caption = StrGet(kStrSaveTitle);
      if (MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return kFormPathKept;
    }
    Store(t->CreateFileName, path);
    return kFormPathTaken;
  }
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return kFormPathNotFound;
  CloseHandle(f);
  int language = 3;
  ReadFormFilePdl(ctx, path.c_str(), &language);
  const int match = MatchFormPdlToSetting(PdlOf(ctx), language);
  if (!IsFormPdlCompatible(PdlOf(ctx), language) || match == 2) return kFormPathWrongLanguage;
  if (match == 1) return kFormPathOtherPcl;
  int row = 0;
  const int n = TableCount(t);
  while (row < n && !SameNoCase(Stored(t->names[row]), path)) ++row;
  if (row == n) {
    WCHAR size[kFormSizeTextUnits] = {}, date[kFormDateTextUnits] = {};
    if (!FormFileFacts(path.c_str(), size, date)) return kFormPathNotFound;
    if (n >= kFormNames) return kFormPathListFull;
    if (!TableAdd(t, path)) return kFormPathTooLong;
  }
  ctx->bOverlayIndex = static_cast<uint8_t>(row);
  return kFormPathTaken;
}

bool ReloadFormList(UiContext* ctx) {
  FormListTable* t = Forms(ctx);
  if (!t || !ctx->printerName) return false;
  RegSchemaSet set = ctx->schemaSet;
  return FormListRegRead(t, &set.list[1], ctx->printerName) != 0;
}

bool SaveFormList(UiContext* ctx) {
  FormListTable* t = Forms(ctx);
  if (!t || !ctx->printerName) return false;
  RegSchemaSet set = ctx->schemaSet;
  // Every value of the list stored, or none (a full disk): the walk itself
  // does not answer for its writes.
  RegWriteBatch batch;
  FormListRegWrite(t, &set.list[1], ctx->printerName);
  return batch.Commit();
}
