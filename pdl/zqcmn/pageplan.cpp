// The page plan: built once per job from the uploaded insert table, then
// asked by the page set-up for each page's tray, paper, duplex mode and the
// sheets to emit around it.
//
// The table keeps the logical pages in ascending order on its sheets; every
// change (a cut, a run turned one- or two-sided, an inserted blank sheet) is
// a splice of the sheets it touches. A two-sided group is a run of two-sided
// sheets with real fronts up to a sheet marked groupEnd: a cut re-pairs the
// pages of its group and never reaches into the next one.
#include "pdl/zqcmn/pageplan.h"
#include "settings/workmem.h"

#include <algorithm>
#include <cstring>

#include "base/basedrv.h"
#include "base/raster.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/listrecords.h"
#include "settings/option_engine.h"
#include "settings/pagelist.h"
#include "settings/paper.h"
#include "settings/uicontext.h"

namespace {

constexpr ULONG kPoolTag = kDriverPoolTag;
constexpr uint16_t kFeatureInsertLists = 2;
constexpr int kMaxSheets = kPlanTableEntries - 1;  // entry 0 stays empty
constexpr int kMaxRowPages = 9999;                 // pages one row's list may name
constexpr int kMaxInsertRows = 128;
constexpr int kTabPaperA4 = 1033;

bool Real(int16_t side) { return side > 0; }

bool JobDuplexes(const DriverDevmode& dm) {
  return (dm.ext.Layout_Check2 == 1 && dm.ext.Duplex_Check == 1) ||
         (dm.ext.POD_Check == 1 && dm.ext.POD_Duplex_Check == 1);
}

PageTableEntry* Table(PDEV* pdev) { return static_cast<PageTableEntry*>(Native(pdev).job.pagePlan); }

int SheetCount(PDEV* pdev) {
  int n = static_cast<uint16_t>(GetJobState(pdev)->planKind);
  return std::min(n, kMaxSheets);
}

int LastPage(PDEV* pdev) { return static_cast<int16_t>(GetJobState(pdev)->planValue); }

int CurrentPage(PDEV* pdev) { return static_cast<int32_t>(GetJobState(pdev)->planPageCounter); }

bool PlanReady(PDEV* pdev) { return PagePlanActive(pdev) && PagePlanBuilt(pdev); }

// First sheet holding page p, 0 when none does.
int FindSheet(const PageTableEntry* s, int count, int p) {
  if (p <= 0) return 0;
  for (int i = 1; i <= count; ++i)
    if (s[i].front == p || s[i].back == p) return i;
  return 0;
}

// Row i of the uploaded insert table, null past the uploaded rows.
const InsertEntry* InsertRow(PDEV* pdev, int i) {
  const void* table = Native(pdev).job.insertTable;
  uint32_t rows = GetJobState(pdev)->insertRowCount;
  if (!table || rows < 1 || rows > kMaxInsertRows || i < 0 || static_cast<uint32_t>(i) >= rows) return nullptr;
  return static_cast<const InsertEntry*>(table) + i;
}

TabSettingRec TabSettings(PDEV* pdev) {
  TabSettingRec rec;
  std::memcpy(&rec, GetJobState(pdev)->namedInsertHeader, sizeof rec);
  return rec;
}

// ---- Building --------------------------------------------------------------------

// Attributes a row asks for.
struct RowAttrs {
  uint8_t binding;
  uint16_t tray;
  uint16_t tab;
};

class Builder {
 public:
  Builder(PageTableEntry* table, int16_t* pages, int* sources, PageTableEntry* work)
      : s_(table), pages_(pages), src_(sources), work_(work) {}

  int count = 0;
  int last = 0;  // N
  int16_t shift = 0, added = 0;

  void Initial(int n, int mode, int binding, uint16_t tray) {
    last = n;
    count = mode == 2 ? (n + 1) / 2 : n;
    for (int i = 1; i <= count; ++i) {
      PageTableEntry& e = s_[i];
      e.front = static_cast<int16_t>(mode == 2 ? 2 * i - 1 : i);
      e.back = static_cast<int16_t>(mode == 2 ? 2 * i : 0);
      e.mode = static_cast<uint8_t>(mode);
      e.binding = static_cast<uint8_t>(binding);
      e.tray = tray;
    }
  }

  bool Ready() const { return pages_ && src_ && work_; }

  // Cut before page p on a two-sided sheet: p starts a sheet and a group.
  void CutBefore(int p) {
    int k = FindSheet(s_, count, p);
    if (!k || s_[k].mode != 2) return;
    int oldCount = count;
    if (s_[k].front == p) {
      if (k > 1) s_[k - 1].groupEnd = 1;
    } else {
      int e = GroupLast(k);
      int m = Gather(k, e, p);
      int r = PairUp(0, m, s_[e].groupEnd);
      if (!Splice(k + 1, e - k, r)) return;
      s_[k].back = kPlanBlank;
      s_[k].groupEnd = 1;
    }
    TailAdjust(oldCount);
  }

  // Pages a..b asked one- or two-sided with the row's attributes.
  void Range(int a, int b, int want, const RowAttrs& at) {
    if (want == 2) {
      TwoSidedRange(a, b, at);
      return;
    }
    while (a <= b) {
      int k = FindSheet(s_, count, a);
      if (!k) return;
      int oldCount = count;
      if (s_[k].mode != 2) {
        // The one-sided sheets holding a, a+1, ... up to b keep their places.
        int e = k, top = a;
        while (e < count && s_[e + 1].mode != 2 && s_[e + 1].front == top + 1 && top + 1 <= b) {
          ++e;
          ++top;
        }
        for (int i = k; i <= e; ++i) Set(s_[i], at);
        a = top + 1;
      } else {
        // In a two-sided group the pages up to b become one-sided sheets and
        // the group's further pages are paired again after them.
        int e = GroupLast(k);
        bool keep = s_[k].back == a;
        int m = Gather(k, e, a);
        int seg = 0;
        while (seg < m && pages_[seg] <= b) ++seg;
        for (int j = 0; j < seg; ++j) {
          work_[j] = PageTableEntry{pages_[j], 0, 1, 0, 0, 0, static_cast<uint8_t>(j == seg - 1)};
          Set(work_[j], at);
        }
        int r = seg + PairUp(seg, m - seg, s_[e].groupEnd);
        int from = keep ? k + 1 : k;
        if (Splice(from, e - from + 1, r)) {
          if (keep) {
            s_[k].back = kPlanBlank;
            s_[k].groupEnd = 1;
          } else if (k > 1) {
            s_[k - 1].groupEnd = 1;
          }
        }
        a += std::max(seg, 1);
      }
      TailAdjust(oldCount);
    }
  }

  // Pages a..b become a two-sided group of their own: cut before a and
  // after b, then the sheets between are paired (a, a+1), (a+2, a+3) ...
  void TwoSidedRange(int a, int b, const RowAttrs& at) {
    CutBefore(a);
    int k = FindSheet(s_, count, a);
    if (!k || s_[k].front != a) return;
    int kb = FindSheet(s_, count, b);
    if (kb && s_[kb].mode == 2 && s_[kb].front == b && Real(s_[kb].back)) CutBefore(s_[kb].back);
    k = FindSheet(s_, count, a);
    kb = FindSheet(s_, count, b);
    if (!k || kb < k) return;
    int oldCount = count;
    int m = Gather(k, kb, a);
    if (m > 0 && pages_[m - 1] > b) return;  // a cut found no room: leave the sheets
    int r = PairUp(0, m, 1);
    for (int j = 0; j < r; ++j) Set(work_[j], at);
    if (Splice(k, kb - k + 1, r) && k > 1) s_[k - 1].groupEnd = 1;
    TailAdjust(oldCount);
  }

  // A chapter starts at page p of a two-sided sheet.
  void Chapter(int p, const RowAttrs& at) {
    int k = FindSheet(s_, count, p);
    if (!k || s_[k].mode != 2) return;
    CutBefore(p);
    k = FindSheet(s_, count, p);
    if (k) Set(s_[k], at);
  }

  // A blank one-sided sheet before the sheet holding page `pos`.
  void InsertBlank(int pos, const RowAttrs& at) {
    if (count >= kMaxSheets) return;  // the table is full
    int k = FindSheet(s_, count, pos);
    if (!k) return;
    if (s_[k].mode == 2) {
      CutBefore(pos);
      k = FindSheet(s_, count, pos);
      if (!k) return;
    }
    int oldCount = count;
    work_[0] = PageTableEntry{kPlanBlank, 0, 1, 0, 0, 0, 1};
    Set(work_[0], at);
    if (!Splice(k, 0, 1)) return;
    if (k > 1) s_[k - 1].groupEnd = 1;
    TailAdjust(oldCount);
  }

  void BlankSheetsTwoSided() {
    for (int i = 1; i <= count; ++i)
      if (s_[i].front == kPlanBlank) {
        s_[i].back = kPlanBlank;
        s_[i].mode = 2;
      }
  }

 private:
  static void Set(PageTableEntry& e, const RowAttrs& at) {
    e.binding = at.binding;
    e.tray = at.tray;
    e.tab = at.tab;
  }

  // Last sheet of the two-sided group that holds sheet k.
  int GroupLast(int k) const {
    int j = k;
    while (j < count && !s_[j].groupEnd && s_[j + 1].mode == 2 && Real(s_[j + 1].front)) ++j;
    return j;
  }

  // The real pages from page `from` to the end of sheet e (sheets k..e), with
  // the sheet each came from; answers their number.
  int Gather(int k, int e, int from) {
    int m = 0;
    for (int i = k; i <= e; ++i)
      for (int16_t side : {s_[i].front, s_[i].back})
        if (Real(side) && side >= from) {
          pages_[m] = side;
          src_[m++] = i;
        }
    return m;
  }

  // Pairs the gathered pages [at, at+m) into two-sided sheets written into
  // the work buffer from index `at`; the last one's groupEnd is `lastEnd`.
  // Each new sheet keeps the attributes of the sheet its front came from.
  int PairUp(int at, int m, uint8_t lastEnd) {
    int r = (m + 1) / 2;
    for (int j = 0; j < r; ++j) {
      int f = at + 2 * j;
      PageTableEntry e = s_[src_[f]];
      e.front = pages_[f];
      e.back = 2 * j + 1 < m ? pages_[f + 1] : kPlanBlank;
      e.mode = 2;
      e.groupEnd = j == r - 1 ? lastEnd : 0;
      work_[at + j] = e;
    }
    return r;
  }

  // Replaces `removed` sheets from index `from` with the first `m` sheets of
  // the work buffer; false (nothing changed) when the table has no room.
  bool Splice(int from, int removed, int m) {
    int newCount = count - removed + m;
    if (newCount > kMaxSheets || newCount < 1) return false;
    int tail = count - (from + removed) + 1;
    if (tail > 0) std::memmove(&s_[from + m], &s_[from + removed], tail * sizeof(PageTableEntry));
    std::memcpy(&s_[from], work_, m * sizeof(PageTableEntry));
    for (int i = newCount + 1; i <= count; ++i) s_[i] = PageTableEntry{};
    shift = static_cast<int16_t>(m - removed);
    added = static_cast<int16_t>(std::max(0, m - removed));
    count = newCount;
    return true;
  }

  // Keeps the plan's end in step with N: a last two-sided sheet that starts
  // with N takes N + 1 on its back.
  void TailAdjust(int oldCount) {
    PageTableEntry& tail = s_[count];
    if (tail.mode == 2 && tail.front == last) {
      if (last >= 32000) return;
      tail.back = static_cast<int16_t>(last + 1);
      ++last;
    } else if (tail.mode != 2 && oldCount >= 1 && oldCount <= count && s_[oldCount].front == last) {
      s_[oldCount].back = 0;
    }
  }

  PageTableEntry* s_;
  int16_t* pages_;
  int* src_;
  PageTableEntry* work_;
};

// A row's page list, pages in list order; 0 for an empty or refused list.
int RowPages(const InsertEntry& row, int16_t* pages) {
  char16_t text[130];
  row.Page.Get(text, sizeof text / sizeof text[0]);
  int n = PageListFromText(text, pages, kMaxRowPages);
  return n > 0 ? n : 0;
}

RowAttrs AttrsOf(PDEV* pdev, const InsertEntry& row, int index) {
  int binding = row.Binding == 1 ? JobBinding(pdev) : static_cast<uint16_t>(row.Binding);
  uint16_t tray = row.Tray == kInsertTrayJobSource ? static_cast<uint16_t>(pdev->devmode.ext.defaultSourceCopy)
                                                    : static_cast<uint16_t>(row.Tray);
  return RowAttrs{static_cast<uint8_t>(binding), tray, static_cast<uint16_t>(row.PrnTabIndex == 1 ? index + 1 : 0)};
}

void FreeTable(PDEV* pdev) {
  JobStateNative& nat = Native(pdev).job;
  if (nat.pagePlan) EngFreeMem(nat.pagePlan);
  nat.pagePlan = nullptr;
  JobState* js = GetJobState(pdev);
  js->planValue = 0;
  js->planKind = 0;
  js->planCount = 0;
  js->planToken = 0;
}

void FillSpec(PDEV* pdev, const PageTableEntry& sheet, InsertSheetSpec* out) {
  const DriverDevmode& dm = pdev->devmode;
  InsertSheetSpec spec{};
  spec.paper = dm.base.lpOutputPaper;
  spec.orientation = static_cast<uint16_t>(dm.base.mirror.dmOrientation);
  spec.duplexMode = sheet.mode;
  spec.binding = sheet.binding;
  spec.tray = sheet.tray;
  spec.tabNumber = sheet.tab;
  if (sheet.tab) {
    TabSettingRec rec = TabSettings(pdev);
    spec.paper = rec.TabPaperSize;
    std::memcpy(spec.tabSettings, &rec, sizeof spec.tabSettings);
    if (const InsertEntry* row = InsertRow(pdev, sheet.tab - 1)) {
      row->TabText.Get(spec.tabText, 65);
      spec.tabIndexNo = row->PrnTabIndexNo;
      spec.tabTextOrient = row->TabTextOrient;
      spec.tabTextAlign = row->TabTextAlign;
      row->TabTextFontName.Get(spec.tabFontName, 32);
      spec.tabFontStyle = row->TabTextFontStyle;
      spec.tabFontSize = row->TabTextFontSize;
    }
  }
  *out = spec;
}

// Back-side direction of the binding margin for the front direction d (1..4).
int BackDirection(int d, bool portrait, bool longEdgeBooklet) {
  static const int kSwapSides[5] = {0, 2, 1, 3, 4};   // left and right exchanged
  static const int kSwapEnds[5] = {0, 1, 2, 4, 3};    // top and bottom exchanged
  bool swapSides = portrait == longEdgeBooklet;
  return swapSides ? kSwapSides[d] : kSwapEnds[d];
}

// The side the page after the plan's last page N lands on: after N and the
// blank sides emitted with it, a one-sided sheet or a full two-sided sheet
// leaves the next page on a front.
int SideAfterPlan(PDEV* pdev) {
  const PageTableEntry* s = Table(pdev);
  int count = SheetCount(pdev);
  int n = LastPage(pdev);
  int k = FindSheet(s, count, n);
  if (!k) return 0;
  int next = s[k].mode != 2 ? 0 : s[k].front == n ? 1 : 0;
  if (s[k].front == n && Real(s[k].back)) return next;
  if (s[k].front == n && s[k].back == kPlanBlank) next = 0;
  for (int i = k + 1; i <= count; ++i) {
    if (Real(s[i].front)) break;
    if (s[i].front == kPlanBlank) next = s[i].mode != 2 ? 0 : 1;
    if (Real(s[i].back)) break;
    if (s[i].back == kPlanBlank) next = 0;
  }
  return next;
}

}  // namespace

// ---- Plan state --------------------------------------------------------------------

BOOL PagePlanActive(PDEV* pdev) {
  return pdev->devmode.ext.InterSheet_Check == 1 && IsFeatureOn(kFeatureInsertLists) != 0;
}

BOOL PagePlanBuilt(PDEV* pdev) { return Table(pdev) != nullptr && SheetCount(pdev) > 0; }

int JobDuplexMode(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  if (dm.ext.Booklet_Check == 1) return 2;
  int16_t duplex = dm.base.mirror.dmDuplex;
  return JobDuplexes(dm) && (duplex == 2 || duplex == 3) ? 2 : 1;
}

int JobBinding(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  if (dm.ext.Booklet_Check == 1) return 3;
  int16_t duplex = dm.base.mirror.dmDuplex;
  return JobDuplexes(dm) && (duplex == 2 || duplex == 3) ? duplex : 0;
}

const PageTableEntry* PlanSheets(PDEV* pdev, int* count) {
  *count = Table(pdev) ? SheetCount(pdev) : 0;
  return Table(pdev);
}

int PlanLastPage(PDEV* pdev) { return Table(pdev) ? LastPage(pdev) : 0; }

void PagePlanFree(PDEV* pdev) { FreeTable(pdev); }

ULONG BuildPagePlan(PDEV* pdev) {
  FreeTable(pdev);
  if (!PagePlanActive(pdev)) return 0;
  auto* table = static_cast<PageTableEntry*>(
      EngAllocMem(FL_ZERO_MEMORY, kPlanTableEntries * sizeof(PageTableEntry), kPoolTag));
  if (!table) return 0;
  // Work blocks: one row's pages, the pages of a group with their sheets, and
  // the replacement sheets of one change.
  auto* rowPages = static_cast<int16_t*>(EngAllocMem(0, kMaxRowPages * sizeof(int16_t), kPoolTag));
  auto* pages = static_cast<int16_t*>(EngAllocMem(0, 2 * kPlanTableEntries * sizeof(int16_t), kPoolTag));
  auto* sources = static_cast<int*>(EngAllocMem(0, 2 * kPlanTableEntries * sizeof(int), kPoolTag));
  auto* work = static_cast<PageTableEntry*>(EngAllocMem(0, kPlanTableEntries * sizeof(PageTableEntry), kPoolTag));
  auto release = [&] {
    for (void* p : {static_cast<void*>(rowPages), static_cast<void*>(pages), static_cast<void*>(sources),
                    static_cast<void*>(work)})
      if (p) EngFreeMem(p);
  };

  int highest = 0;
  bool listsRead = rowPages != nullptr;
  for (int i = 0; listsRead && InsertRow(pdev, i); ++i) {
    const InsertEntry& row = *InsertRow(pdev, i);
    if (row.Stat != 1) continue;
    int n = RowPages(row, rowPages);
    for (int j = 0; j < n; ++j) highest = std::max<int>(highest, rowPages[j]);
  }
  int last = highest + 1;
  if (last < 1 || last > kPlanMaxPages) {
    release();
    EngFreeMem(table);
    return 0;
  }

  JobState* js = GetJobState(pdev);
  Builder b(table, pages, sources, work);
  b.Initial(last, JobDuplexMode(pdev), JobBinding(pdev), pdev->devmode.ext.defaultSourceCopy);
  if (listsRead && b.Ready()) {
    for (int pass = 0; pass < 3; ++pass) {
      for (int i = 0; InsertRow(pdev, i); ++i) {
        const InsertEntry& row = *InsertRow(pdev, i);
        int type = row.Type;
        if (row.Stat != 1) continue;
        bool mine = pass == 0 ? type >= 2 && type <= 4 : pass == 1 ? type == 5 : type == 1 || type == 6;
        if (!mine) continue;
        RowAttrs at = AttrsOf(pdev, row, i);
        int n = RowPages(row, rowPages);
        if (pass == 0) {
          int want = type == 2 ? 1 : type == 3 ? 2 : JobDuplexMode(pdev);
          for (int j = 0; j < n;) {
            int a = rowPages[j], z = a;
            while (j + 1 < n && rowPages[j + 1] == z + 1) z = rowPages[++j];
            ++j;
            b.Range(a, z, want, at);
          }
        } else {
          for (int j = 0; j < n; ++j) {
            if (pass == 1)
              b.Chapter(rowPages[j], at);
            else
              b.InsertBlank(rowPages[j] + (type == 1 ? 1 : 0), at);
          }
        }
      }
    }
    if (js->namedInsertValue == 0 && JobDuplexMode(pdev) == 2) b.BlankSheetsTwoSided();
  }
  release();

  Native(pdev).job.pagePlan = table;
  js->planValue = static_cast<int16_t>(b.last);
  js->planKind = static_cast<uint16_t>(b.count);
  js->planCount = static_cast<uint32_t>(static_cast<uint16_t>(b.shift)) |
                  static_cast<uint32_t>(static_cast<uint16_t>(b.added)) << 16;
  return 1;
}

// ---- Questions of the page set-up ----------------------------------------------------

int PlanTrayForPage(PDEV* pdev) {
  int source = pdev->devmode.ext.defaultSourceCopy;
  if (!PlanReady(pdev)) return source;
  int p = CurrentPage(pdev);
  if (p > LastPage(pdev)) return source;
  const PageTableEntry* s = Table(pdev);
  for (int i = SheetCount(pdev); i >= 1; --i)
    if (s[i].front == p || s[i].back == p) return s[i].tray;
  return source;
}

BOOL PlanPaperForPage(PDEV* pdev, int* paper) {
  if (!PlanReady(pdev)) return FALSE;
  int p = CurrentPage(pdev);
  if (p > LastPage(pdev)) return FALSE;
  int k = FindSheet(Table(pdev), SheetCount(pdev), p);
  if (!k || !Table(pdev)[k].tab) return FALSE;
  *paper = TabSettings(pdev).TabPaperSize;
  return TRUE;
}

void PlanDuplexForPage(PDEV* pdev, int* mode, int* binding) {
  *mode = JobDuplexMode(pdev);
  *binding = JobBinding(pdev);
  if (!PlanReady(pdev)) return;
  int p = CurrentPage(pdev);
  if (p > LastPage(pdev)) return;
  int k = FindSheet(Table(pdev), SheetCount(pdev), p);
  if (!k) return;
  *mode = Table(pdev)[k].mode;
  *binding = Table(pdev)[k].binding;
}

// Entry 0 is the sheet holding p (whose tab text goes on p), then the blank
// sides the plan puts between p and p + 1. Page 0 asks for the blank sides
// before page 1.
ULONG PageInserts(PDEV* pdev, int p, InsertSheetSpec* buffer) {
  if (!PlanReady(pdev) || p < 0 || p > LastPage(pdev)) return 0;
  const PageTableEntry* s = Table(pdev);
  int count = SheetCount(pdev);
  ULONG n = 0;
  auto add = [&](const PageTableEntry& sheet) {
    if (buffer) FillSpec(pdev, sheet, &buffer[n]);
    ++n;
  };
  int k = 0;
  if (p > 0) {
    k = FindSheet(s, count, p);
    if (!k) return 0;
    add(s[k]);
    if (s[k].front == p) {
      if (Real(s[k].back)) return n;
      if (s[k].back == kPlanBlank) add(s[k]);
    }
  }
  for (int i = k + 1; i <= count; ++i) {
    if (Real(s[i].front)) break;
    if (s[i].front == kPlanBlank) add(s[i]);
    if (Real(s[i].back)) break;
    if (s[i].back == kPlanBlank) add(s[i]);
  }
  return n;
}

int BlankSidesBefore(PDEV* pdev, int page) {
  if (!PlanReady(pdev)) return 0;
  int q = std::min(page, LastPage(pdev));
  const PageTableEntry* s = Table(pdev);
  int blanks = 0;
  for (int i = 1, count = SheetCount(pdev); i <= count; ++i) {
    for (int16_t side : {s[i].front, s[i].back}) {
      if (side == q) return blanks;
      if (side == kPlanBlank) ++blanks;
    }
  }
  return 0;
}

USHORT TabOrdinal(PDEV* pdev, USHORT tabNumber) {
  if (!Table(pdev)) return 0;
  const PageTableEntry* s = Table(pdev);
  USHORT before = 0;
  for (int i = 1, count = SheetCount(pdev); i <= count; ++i) {
    if (s[i].tab == tabNumber) return before;
    if (s[i].tab) ++before;
  }
  return 0;
}

// ---- Sides and the binding margin --------------------------------------------------

int PageSide(PDEV* pdev, int* binding) {
  const DriverDevmode& dm = pdev->devmode;
  const DevmodeExtPart& e = dm.ext;
  int bind = dm.base.mirror.dmDuplex;
  int side = 0;
  if (PlanReady(pdev)) {
    int p = CurrentPage(pdev);
    const PageTableEntry* s = Table(pdev);
    int count = SheetCount(pdev);
    int k = p <= LastPage(pdev) ? FindSheet(s, count, p) : 0;
    if (k) {
      bind = s[k].binding;
      side = s[k].front == p ? 0 : 1;
    } else if (p > LastPage(pdev)) {
      bool duplex = (e.Layout_Check2 == 1 && (e.Duplex_Check == 1 || e.Booklet_Check == 1)) ||
                    (e.POD_Check == 1 && e.POD_Duplex_Check == 1);
      side = duplex ? (SideAfterPlan(pdev) + (p - LastPage(pdev) - 1)) % 2 : 0;
    }
  } else {
    int q = static_cast<int32_t>(GetJobState(pdev)->physicalPage);
    if (e.POD_Check == 1 && e.Chapter_Check == 1) {
      // Chapters that would have started on a back were moved to a front.
      uint8_t n = 0;
      int16_t chapters[kPageListMaxPages] = {};
      PageBlockGet(reinterpret_cast<const PageListBlock*>(e.pagenumStr), PAGELIST_CHAPTERS, &n, chapters);
      int moved = 0;
      for (int i = 0; i < n && i < kPageListMaxPages; ++i)
        if (chapters[i] <= q && (chapters[i] & 1) == (moved & 1)) ++moved;
      q += moved;
    }
    bool twoSided = (e.Layout_Check2 == 1 && (e.Duplex_Check == 1 || e.EngBooklet_Check == 1 || e.Booklet_Check == 1)) ||
                    (e.POD_Check == 1 && (e.POD_Duplex_Check == 1 || e.POD_Booklet_Check == 1));
    if (!twoSided)
      side = 0;
    else if (e.POD_Check == 1 && e.POD_OnePerSheet_Check == 1 && e.lpPOD_OnePerSheet == 1)
      side = (q % 4 == 1 || q % 4 == 2) ? 0 : 1;
    else
      side = q % 2 == 0 ? 1 : 0;
  }
  if (binding) *binding = bind;
  return side;
}

POINTL ImageShiftOffset(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  const DevmodeExtPart& e = dm.ext;
  POINTL at{e.outputPrintableArea[0], e.outputPrintableArea[1]};
  if (IsUdPaperCode(static_cast<int16_t>(dm.base.lpOutputPaper))) {
    RECT m = GetCustomSizeMargins(7, 0);
    at = POINTL{m.left, m.top};
  }
  bool shift = (e.Layout_Check2 == 1 && e.BindMargin_Check == 1) || (e.POD_Check == 1 && e.POD_BindMargin_Check == 1);
  if (!shift) return at;
  int binding = 0;
  int side = PageSide(pdev, &binding);
  int64_t amount = (side == 0 ? e.fMargin : e.bMargin) * 100;
  int orientation = dm.base.mirror.dmOrientation;
  int o = orientation;
  if (e.POD_Check == 1 && e.POD_OnePerSheet_Check == 1) o = o == 1 ? 2 : o == 2 ? 1 : o;
  if ((e.POD_Check == 1 && e.POD_Booklet_Check == 1) || (e.Layout_Check2 == 1 && e.EngBooklet_Check == 1)) binding = 2;
  int d = e.lpBindMargin;
  if (d < 1 || d > 4) return at;
  if (side == 1) d = BackDirection(d, o == 1, binding == 2);

  int64_t ctr = 0;
  if (e.lpMarginMode == 2) {
    int64_t z = dm.base.Zoom;
    const DevmodeBasePart& bp = dm.base;
    int64_t wi = bp.printableArea[2] - bp.printableArea[0], hi = bp.printableArea[3] - bp.printableArea[1];
    int64_t wo = e.outputPrintableArea[2] - e.outputPrintableArea[0];
    int64_t ho = e.outputPrintableArea[3] - e.outputPrintableArea[1];
    bool landscape = orientation == 2;
    bool sides = d == 1 || d == 2;
    bool widths = landscape == sides;  // which pair the centring takes
    ctr = widths ? (wo - wi * z / 100) / 2 : (ho - hi * z / 100) / 2;
    if (d == 2) amount -= landscape ? ho - hi * z / 100 : wo - wi * z / 100;
    if (d == 4) amount -= landscape ? wo - wi * z / 100 : ho - hi * z / 100;
  }
  switch (d) {
    case 1: at.x += static_cast<LONG>(amount); at.y += static_cast<LONG>(ctr); break;
    case 2: at.x -= static_cast<LONG>(amount); at.y += static_cast<LONG>(ctr); break;
    case 3: at.y += static_cast<LONG>(amount); at.x += static_cast<LONG>(ctr); break;
    default: at.y -= static_cast<LONG>(amount); at.x += static_cast<LONG>(ctr); break;
  }
  return at;
}

// ---- Tab sheets ----------------------------------------------------------------------

RECTL TabStripRect(int paper, int orientation, int r) {
  bool a4 = paper == kTabPaperA4;
  LONG width = a4 ? 2100 : 2159, length = a4 ? 2970 : 2794, strip = a4 ? 120 : 127;
  LONG in = width * r / 254;
  LONG out = ((width + strip) * r + 253) / 254;
  LONG along = length * r / 254;
  if (orientation == 1) return RECTL{in, 0, out, along};
  return RECTL{0, in, along, out};
}

BOOL TabTextAnchor(const InsertSheetSpec& spec, POINTL* point) {
  TabSettingRec rec;
  std::memcpy(&rec, spec.tabSettings, sizeof rec);
  int k = rec.TabIndexNum;
  if (k == 0) return FALSE;
  bool a4 = spec.paper == kTabPaperA4;
  LONG length = a4 ? 2970 : 2794, width = a4 ? 2100 : 2159;
  LONG top = rec.TabTopMargin * 10, bottom = rec.TabBottomMargin * 10, space = rec.TabIndexSpace * 10;
  LONG t = (length - ((top + bottom) + (k - 1) * space) + k / 2) / k;
  // A tab paper has at most 255 tabs; a larger number stays off the sheet
  // without overflowing the arithmetic below.
  LONG i = std::min<LONG>(spec.tabIndexNo, 256) - 1;
  LONG y = top + i * (space + t);
  if (spec.tabTextAlign == 2) y += t / 2;
  if (spec.tabTextAlign == 3) y += t;
  LONG x = (a4 ? 60 : 63) + static_cast<int16_t>(rec.TabTextPosition) * 10;
  LONG lift = static_cast<LONG>(spec.tabFontSize) * 254 / 144;
  x += spec.tabTextOrient == 1 ? -lift : lift;
  *point = spec.orientation == 1 ? POINTL{x + width, y} : POINTL{length - y, x + width};
  return TRUE;
}

BOOL PrintInsertSheet(PDEV* pdev, const InsertSheetSpec& spec) {
  if (!BaseValidatePdev(pdev) || !HasTabCapture(pdev, spec.tabNumber)) return FALSE;
  ResetStateCache(pdev);
  InsertOrigin(pdev, 0, 0);
  int r = static_cast<int16_t>(pdev->devmode.base.mirror.dmYResolution);
  RECTL strip = TabStripRect(spec.paper, spec.orientation, r);
  static const uint8_t kWhite[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  RECTL clip{0, 0, strip.right, strip.bottom};
  PdlPatternRect(pdev, &strip, 0x000D000D, kWhite, &clip);
  POINTL anchor;
  if (!TabTextAnchor(spec, &anchor)) return TRUE;
  LONG x = anchor.x * 10, y = anchor.y * 10;
  // The tab text was drawn at device point (1000, 1000): move the origin back
  // by that much so the text lands on the anchor.
  if (r > 0) {
    x -= 2540000 / r;
    y -= 2540000 / r;
  }
  InsertOrigin(pdev, x, y);
  PdlBaseColours(pdev);
  TabCaptureReplay(pdev, spec.orientation, spec.tabNumber);
  PdlBaseColours(pdev);
  return TRUE;
}
