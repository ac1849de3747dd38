// Page set-up commands, the conversions for each language type, and the
// tables behind them.
#include "pdl/zqcmn/pagesetup.h"
#include "settings/workmem.h"

#include <cstring>

#include "base/basedrv.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/paper.h"

namespace {

// PageSetupGather asks for the minimum margins with this value whatever tray the page uses, so
// they don't change with the tray.
constexpr int kTrayAuto = 7;
constexpr int kTrayManual = 4;
constexpr int kMediaInterleave = 127;  // OHP interleave: sheets come from lpOIPaperTray
constexpr ULONG kPoolTag = kDriverPoolTag;

// Scans in table order, so the first of several rows with the same code wins. The row belongs to
// the static table. Null means an unknown id, for which each caller has its own fallback (-1 or
// "A4").
const PaperEntry* FindPaper(int paper) {
  for (const PaperEntry& row : kPaperTableStatic)
    if (row.code == paper) return &row;
  return nullptr;
}

const PdlTrayRow* FindTray(int tray) {
  for (const PdlTrayRow& row : kPdlTrayTable)
    if (row.id == tray) return &row;
  return nullptr;
}

// A 0.01-mm value as "%<int>.<two digits>", with "-" for a negative value.
void WriteFixed(PDEV* pdev, LONG v, const char* after) {
  // Negating in unsigned arithmetic keeps the most negative LONG from overflowing.
  uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  int32_t whole = static_cast<uint16_t>(mag / 100);
  int32_t frac = static_cast<int32_t>(mag % 100);
  const char* sign = v < 0 ? "-" : "";
  // The sign is printed apart from the number because a whole part of 0 would lose it: -50 gives
  // "%-0.50". The ".0" form pads a one-digit fraction, so 1205 gives "%12.05" and not "%12.5".
  StreamPrintf(pdev, frac < 10 ? "%%%s%d.0%d%s" : "%%%s%d.%d%s", sign, whole, frac, after);
}

bool DuplexOn(const DriverDevmode& dm) {
  // Each duplex switch counts only together with the check of its own group; one left set under a
  // group that is off has no effect.
  return (dm.ext.Layout_Check2 == 1 && dm.ext.Duplex_Check == 1) ||
         (dm.ext.POD_Check == 1 && dm.ext.POD_Duplex_Check == 1);
}

// The origin for the PCL dialect: relative to the printable corner, turned
// for landscape and mirrored on the back side of a two-sided job.
POINTL PclOrigin(const PDEV* pdev, LONG x, LONG y) {
  const DriverDevmode& dm = pdev->devmode;
  LONG pL = dm.ext.outputPrintableArea[0];
  LONG pT = dm.ext.outputPrintableArea[1];
  // Turning and mirroring act on these offsets, and the corner is added back at the end. The point
  // (254, pT) has offsets of zero and so lands on the printable corner in every case.
  LONG dx = x - 254, dy = y - pT;
  // A quarter turn: offsets (246, 346) become (346, -246). The old dx is saved first because dy
  // still needs it.
  if (dm.base.mirror.dmOrientation == 2) {
    LONG t = dx;
    dx = dy;
    dy = -t;
  }
  const JobState& js = pdev->job;
  // PageEject raises physicalPage for every side it ejects, inserted ones too, so an even number
  // is taken as a back. The mirroring follows the turn and therefore flips the turned offsets: x
  // for dmDuplex 2, y otherwise.
  if (DuplexOn(dm) && static_cast<int32_t>(js.physicalPage) % 2 == 0) {
    if (dm.base.mirror.dmDuplex == 2)
      dx = -dx;
    else
      dy = -dy;
  }
  return POINTL{pL + dx, pT + dy};
}

}  // namespace

// The tray of the page: the paper source, unless interleave or cover sheets
// taken from the manual tray come from the interleave tray; a built page plan
// has the last word.
int PageTrayParam(PDEV* pdev) {
  const DevmodeExtPart& e = pdev->devmode.ext;
  int tray = e.defaultSourceCopy;
  // The cover test below runs whenever this one fails, so also for an interleave medium whose
  // source is not the manual tray.
  if (e.lpMediaType == kMediaInterleave && tray == kTrayManual) {
    tray = e.lpOIPaperTray;
  } else if (e.lpCoverMediaType == kMediaInterleave) {
    bool front = (e.lpFrontCover == 2 || e.lpFrontCover == 3) && e.lpFrontCoverTray == kTrayManual;
    bool back = (e.lpBackCover == 2 || e.lpBackCover == 3) && e.lpBackCoverTray == kTrayManual;
    if (front || back) tray = e.lpOIPaperTray;
  }
  // Comes last so that the plan's tray replaces the interleave choice as well. Both tests are
  // needed: the job may ask for a plan that was never built.
  if (PagePlanActive(pdev) && PagePlanBuilt(pdev)) tray = PlanTrayForPage(pdev);
  return tray;
}

namespace {

// PdlPaperSize passes orientation == 2 here, so "L" goes with orientation 2 and "P" with every
// other value.
const char* OnOff(bool on) { return on ? "L" : "P"; }

// The sheets of the page plan, each a page of its own: set-up, tab text, eject.
void EmitInsertedSheets(PDEV* pdev, const InsertSheetSpec* specs, ULONG from, ULONG count) {
  // `from` lets PageEndWithInserts skip entry 0, which describes the printed page itself.
  for (ULONG i = from; i < count; ++i) {
    InsertPageSetup(pdev, specs[i]);
    if (specs[i].tabNumber) PrintInsertSheet(pdev, specs[i]);
    PageEject(pdev);
    // An inserted side is the back of the two-sided sheet whose front came
    // last, else the front of a sheet of its own.
    JobState* js = GetJobState(pdev);
    // Two two-sided entries in a row, starting with no open back, count as one sheet: the first
    // adds it and opens its back, the second closes it. A one-sided entry adds a sheet and leaves
    // no back open.
    const bool twoSided = specs[i].duplexMode == 2;
    if (twoSided && Native(pdev).sheetBackOpen) {
      Native(pdev).sheetBackOpen = false;
    } else {
      js->sheetsUsed = js->sheetsUsed + 1;
      Native(pdev).sheetBackOpen = twoSided;
    }
  }
}

// A zeroed pool block with the plan's entries for page `page`, or null.
InsertSheetSpec* FetchInserts(PDEV* pdev, int page, ULONG* count) {
  *count = PageInserts(pdev, page, nullptr);
  if (*count == 0) return nullptr;
  // The caller owns the block and releases it with EngFreeMem.
  auto* specs = static_cast<InsertSheetSpec*>(
      EngAllocMem(FL_ZERO_MEMORY, static_cast<ULONG>(*count * sizeof(InsertSheetSpec)), kPoolTag));
  // After a failed allocation *count is still above zero, so callers must test the pointer and not
  // the count.
  if (!specs) return nullptr;
  // The plan answers at most as many entries as it announced.
  ULONG filled = PageInserts(pdev, page, specs);
  if (filled < *count) *count = filled;
  return specs;
}


}  // namespace

// ---- Language type and conversions ------------------------------------------------

int GetPdlType(const PDEV* pdev) { return pdev ? pdev->devmode.base.lpPDLType : 0; }

// GetPdlType answers 0 for a null PDEV, so null counts as native here.
BOOL IsNativePdl(PDEV* pdev) { return GetPdlType(pdev) == 0; }

int PaperCodeForPdl(const PDEV* pdev, int paper) {
  if (!pdev) return -1;
  int type = GetPdlType(pdev);
  if (type == 0) return paper;
  if (type < 1 || type > 3) return -1;
  const PaperEntry* row = FindPaper(paper);
  if (!row) return -1;
  if (type != 1) return row->number2;
  static const int kClassOffset[4] = {0, 150, 100, 200};
  // The mask keeps the index inside the four offsets. A row with number1 9 and family 1 gives 159,
  // with family 2 it gives 109.
  return row->number1 + kClassOffset[row->family & 3];
}

int OrientationForPdl(const PDEV* pdev, int orientation) {
  int type = GetPdlType(pdev);
  if (type >= 1 && type <= 3) return orientation == 1 ? 0 : 1;
  return orientation;
}

int TrayCodeForPdl(const PDEV* pdev, int tray) {
  if (!pdev) return -1;
  const PdlTrayRow* row = FindTray(tray);
  // Tested before the type, so a tray without a row passes through unchanged for every language
  // type.
  if (!row) return tray;
  int type = GetPdlType(pdev);
  if (type == 1) return row->pclCode;
  if (type == 2 || type == 3) return row->pclXlCode;
  return tray;
}

int DuplexCodeForPdl(const PDEV* pdev, int mode, int binding) {
  if (!pdev) return -1;
  int type = GetPdlType(pdev);
  bool duplex = mode == 2;
  // These codes index the letters in PdlDuplex: 0 "N", 1 "S" for short edge, 2 "L" for any other
  // binding.
  if (type == 0 || type == 1) return !duplex ? 0 : binding == 3 ? 1 : 2;
  if (type == 2 || type == 3) {
    if (!duplex) return -1;
    // The code depends on the orientation here: binding 2 gives 1 in portrait and 0 otherwise, and
    // binding 3 the reverse.
    if (pdev->devmode.base.mirror.dmOrientation == 1) return binding != 3 ? 1 : 0;
    return binding == 3 ? 1 : 0;
  }
  return -1;
}

POINTL OriginForPdl(const PDEV* pdev, const POINTL* origin) {
  POINTL p = origin ? *origin : POINTL{0, 0};
  switch (GetPdlType(pdev)) {
    case 0:
      return p;
    case 1:
      return PclOrigin(pdev, p.x, p.y);
    case 2:
    case 3:
      // The origin is counted from a point 2.54 mm in on both axes, so a null origin becomes
      // (-254, -254).
      return POINTL{p.x - 254, p.y - 254};
    default:
      return POINTL{0, 0};
  }
}

// ---- Table lookups -----------------------------------------------------------------

const char16_t* PaperNameById(int paper) {
  const PaperEntry* row = FindPaper(paper);
  return row ? row->shortCode : u"A4";
}

const char16_t* PjlPaperNameById(int paper) {
  const PaperEntry* row = FindPaper(paper);
  return row ? row->baseName : u"A4";
}

const char16_t* TrayNameById(int tray) {
  const PdlTrayRow* row = FindTray(tray);
  return row ? row->name : u"A";
}

const char16_t* PjlTrayNameById(int tray) {
  const PdlTrayRow* row = FindTray(tray);
  return row ? row->name : u"AUTO";
}

// ---- Command writers ---------------------------------------------------------------

BOOL PdlInit(PDEV* pdev) {
  const DEVMODEW& m = pdev->devmode.base.mirror;
  StreamPrintf(pdev, "ini %d %d %s;\n", static_cast<int32_t>(m.dmYResolution), static_cast<int32_t>(m.dmCopies),
               "S");
  return TRUE;
}

BOOL PdlPageSetup(PDEV* pdev, const PageSetupParams* ps) {
  if (!pdev || !ps) return FALSE;
  uint32_t f = ps->flags;
  if (f & PS_ORIGIN) PdlOrigin(pdev, ps->originX, ps->originY);
  constexpr uint32_t kSize = PS_PAPER | PS_ORIENT | PS_WIDTH | PS_LENGTH | PS_MARGINS;
  // The size command needs all five bits. Clearing PS_PAPER alone, as EmitPageSetup does for an
  // unchanged paper, therefore suppresses the whole "pps" line.
  if ((f & kSize) == kSize) {
    LONG margins[4];
    for (int i = 0; i < 4; ++i) margins[i] = ps->margins[i];
    PdlPaperSize(pdev, ps->paper, ps->orientation, ps->width, ps->length, margins);
  }
  if (f & PS_TRAY) PdlPaperTray(pdev, ps->tray);
  // The record stores "no code" as 0xFFFF; the casts turn it back into -1, for which PdlDuplex
  // writes nothing.
  if (f & PS_DUPLEX) PdlDuplex(pdev, static_cast<int16_t>(static_cast<uint16_t>(ps->duplex)));
  return TRUE;
}

BOOL PdlOrigin(PDEV* pdev, LONG x, LONG y) {
  // For x 254 and y -50 the line is "org %2.54 %-0.50;".
  StreamPrintf(pdev, "org ");
  WriteFixed(pdev, x, " ");
  WriteFixed(pdev, y, ";\n");
  return TRUE;
}

BOOL PdlFixedValue(PDEV* pdev, LONG value) {
  WriteFixed(pdev, value, "");
  return TRUE;
}

BOOL PdlPaperSize(PDEV* pdev, int paper, int orientation, LONG width, LONG length, const LONG margins[4]) {
  char name[32];
  WideToAnsiN(name, PaperNameById(paper), sizeof name);
  StreamPrintf(pdev, "pps %s ", name);
  // Only user sizes carry their six measures; other papers are described by name and orientation
  // letter alone.
  if (IsUdPaperCode(static_cast<int16_t>(paper))) {
    const LONG values[6] = {width, length, margins[0], margins[1], margins[2], margins[3]};
    for (LONG v : values) WriteFixed(pdev, v, " ");
  }
  StreamPrintf(pdev, "%s;\n", OnOff(orientation == 2));
  return TRUE;
}

BOOL PdlPaperTray(PDEV* pdev, int tray) {
  char name[32];
  WideToAnsiN(name, TrayNameById(tray), sizeof name);
  StreamPrintf(pdev, "ppt %s;\n", name);
  return TRUE;
}

BOOL PdlDuplex(PDEV* pdev, int code) {
  // A type without duplex codes (-1) has no letter: nothing is written.
  static const char* const kLetters[3] = {"N", "S", "L"};
  if (code < 0 || code > 2) return TRUE;
  StreamPrintf(pdev, "ppd %s;\n", kLetters[code]);
  return TRUE;
}

BOOL PdlHalftone(PDEV* pdev, int ditherType, int dither, int errDiffMode) {
  // ditherType selects which other argument counts. Type 1 with errDiffMode 2 writes "htn E 4;",
  // any other type with dither 4 writes "htn D 129;". Unlisted values fall back to 1 and 33.
  if (ditherType == 1) {
    int n = errDiffMode == 1 ? 2 : errDiffMode == 2 ? 4 : 1;
    StreamPrintf(pdev, "htn %s %d;\n", "E", n);
  } else {
    int n = dither == 2 ? 17 : dither == 4 ? 129 : 33;
    StreamPrintf(pdev, "htn %s %d;\n", "D", n);
  }
  return TRUE;
}

BOOL PdlBaseColours(PDEV* pdev) {
  StreamPrintf(pdev, "brc 0 #%X;\n", RgbToGrey(pdev, 0x000000));
  StreamPrintf(pdev, "brc 1 #%X;\n", RgbToGrey(pdev, 0xFFFFFF));
  StreamPrintf(pdev, "brc %d #%X;\n", 10, RgbToGrey(pdev, 0x000000));
  return TRUE;
}

BOOL PdlPageEject(PDEV* pdev) {
  StreamPrintf(pdev, "prn;\n");
  return TRUE;
}

void PdlResetClip(PDEV* pdev) { Native(pdev).pdl->resetClip(pdev); }

BOOL PdlPatternRect(PDEV* pdev, const RECTL* rect, ULONG rop, const uint8_t pattern[8], const RECTL* clipRect) {
  if (!pdev || !rect || !pattern) return FALSE;
  return Native(pdev).pdl->patternRect(pdev, rect, rop, pattern, clipRect);
}

void ResetStateCache(PDEV* pdev) {
  Native(pdev).pdl->resetDrawCaches(pdev);
  JobState* js = GetJobState(pdev);
  js->clipSaved = 0;
  // Every selection "unknown", so the next drawing call writes its own. The
  // pattern cache, the clip rectangles and the field a reset carries over
  // are left alone.
  DrawCache& c = js->drawCache;
  constexpr uint32_t kUnknown = 0xFFFFFFFF;
  c.brushId = -2;
  c.lineStyleId = -2;
  c.clipSlot = -2;
  c.lineGrey = kUnknown;
  c.solidGrey = kUnknown;
  for (CacheHatch& h : c.hatch) h.grey1 = h.grey0 = h.style = kUnknown;
  c.mix = kUnknown;
  c.rop3 = kUnknown;
  c.brushMode = -1;
  c.imageGrey1 = kUnknown;
  c.imageGrey0 = kUnknown;
  c.font = -1;
  c.fopHeight = 0;
  c.fopRatio = 0;
  c.italic = -1;
  c.bold = -1;
  c.rotation = -1;
}

// ---- Page operations ----------------------------------------------------------------

PageSetupParams GetLastPageSetup(PDEV* pdev) {
  PageSetupParams ps;
  // pageState is a raw byte image, so it is copied and not cast; the header asserts that both
  // sizes agree.
  std::memcpy(&ps, GetJobState(pdev)->pageState, sizeof ps);
  return ps;
}

void SetLastPageSetup(PDEV* pdev, const PageSetupParams& ps) {
  std::memcpy(GetJobState(pdev)->pageState, &ps, sizeof ps);
}

PageSetupParams PageSetupGather(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  PageSetupParams ps{};

  // Size: the paper, and its width and length less the part of the printable
  // margins that exceeds the tray's minimum margins.
  int paper = dm.base.lpOutputPaper;
  int planPaper = 0;
  // When the plan has no paper for this page, the job's output paper stays in force.
  if (PagePlanActive(pdev) && PagePlanBuilt(pdev) && PlanPaperForPage(pdev, &planPaper)) paper = planPaper;
  int orientation = dm.base.mirror.dmOrientation;
  // The factor 10 turns 0.1 mm into the record's 0.01 mm: 2100 becomes 21000.
  LONG w = dm.ext.outputPaperWidth * 10;
  LONG l = dm.ext.outputPaperLength * 10;
  LONG mL = dm.ext.outputPrintableArea[0];
  LONG mT = dm.ext.outputPrintableArea[1];
  // Elements 2 and 3 of the printable area are its right and bottom edges, measured from the
  // sheet's left and top, so the margins are what remains beyond them.
  LONG mR = w - dm.ext.outputPrintableArea[2];
  LONG mB = l - dm.ext.outputPrintableArea[3];
  RECT n = GetCustomSizeMargins(kTrayAuto, 0);
  // With w 21000, printable margins of 500 on both sides and minimum margins of 400, 100 is taken
  // off per side and 20800 remains.
  w -= (mL - n.left) + (mR - n.right);
  l -= (mT - n.top) + (mB - n.bottom);

  int mode = 1, binding = 0;
  PlanDuplexForPage(pdev, &mode, &binding);
  POINTL shift = ImageShiftOffset(pdev);
  POINTL origin = OriginForPdl(pdev, &shift);

  ps.flags = PS_PRINTED_PAGE;
  ps.originX = origin.x;
  ps.originY = origin.y;
  // The conversions answer -1 when they have no code, which is stored as 0xFFFF in these 16-bit
  // fields.
  ps.paper = static_cast<uint16_t>(PaperCodeForPdl(pdev, paper));
  ps.orientation = static_cast<uint16_t>(OrientationForPdl(pdev, orientation));
  ps.width = w;
  ps.length = l;
  ps.margins[0] = n.left;
  ps.margins[1] = n.top;
  ps.margins[2] = n.right;
  ps.margins[3] = n.bottom;
  ps.tray = static_cast<uint16_t>(TrayCodeForPdl(pdev, PageTrayParam(pdev)));
  ps.duplex = static_cast<uint16_t>(DuplexCodeForPdl(pdev, mode, binding));
  ps.copies = static_cast<uint16_t>(dm.base.mirror.dmCopies);
  return ps;
}

void EmitPageSetup(PDEV* pdev, const PageSetupParams& ps) {
  if (GetPdlType(pdev) != 1) {
    PdlPageSetup(pdev, &ps);
    return;
  }
  // The PCL dialect repeats paper, tray and duplex only when they change.
  PageSetupParams last = GetLastPageSetup(pdev);
  PageSetupParams now = ps;
  uint32_t f = now.flags;
  auto same = [&](uint32_t bit, bool equal) {
    // A field is dropped only if an earlier record really set it; otherwise a first page whose
    // value equals the stored one would never be written.
    if ((f & bit) && (last.flags & bit) && equal) f &= ~bit;
  };
  same(PS_DUPLEX, now.duplex == last.duplex);
  same(PS_PAPER, now.paper == last.paper);
  same(PS_TRAY, now.tray == last.tray);
  now.flags = f;
  last.flags = last.flags | f;
  if (f & PS_PAPER) last.paper = static_cast<uint16_t>(now.paper);
  if (f & PS_ORIENT) last.orientation = static_cast<uint16_t>(now.orientation);
  if (f & PS_WIDTH) last.width = static_cast<int32_t>(now.width);
  if (f & PS_LENGTH) last.length = static_cast<int32_t>(now.length);
  if (f & PS_MARGINS) std::memcpy(last.margins, now.margins, sizeof last.margins);
  if (f & PS_TRAY) last.tray = static_cast<uint16_t>(now.tray);
  if (f & PS_DUPLEX) last.duplex = static_cast<uint16_t>(now.duplex);
  if (f & PS_COPIES) last.copies = static_cast<uint16_t>(now.copies);
  SetLastPageSetup(pdev, last);
  // With paper, tray and duplex all unchanged, a printed page is left with its "org" line and an
  // inserted sheet with nothing.
  PdlPageSetup(pdev, &now);
}

void PageSetupStart(PDEV* pdev) {
  ResetStateCache(pdev);
  EmitPageSetup(pdev, PageSetupGather(pdev));
  const DevmodeExtPart& e = pdev->devmode.ext;
  if (IsNativePdl(pdev)) PdlHalftone(pdev, e.lpDitherType, e.lpDither, e.lpErrDiffMode);
  PdlBaseColours(pdev);
}

void InsertPageSetup(PDEV* pdev, const InsertSheetSpec& spec) {
  PageSetupParams ps{};
  POINTL origin = OriginForPdl(pdev, nullptr);
  // This flag set lacks PS_ORIGIN, so the origin is stored in the record but no "org" is written;
  // InsertOrigin writes one when it is called.
  ps.flags = PS_INSERTED_SHEET;
  ps.originX = origin.x;
  ps.originY = origin.y;
  ps.paper = static_cast<uint16_t>(PaperCodeForPdl(pdev, spec.paper));
  ps.orientation = static_cast<uint16_t>(OrientationForPdl(pdev, spec.orientation));
  ps.tray = static_cast<uint16_t>(TrayCodeForPdl(pdev, spec.tray));
  ps.duplex = static_cast<uint16_t>(DuplexCodeForPdl(pdev, spec.duplexMode, spec.binding));
  ps.copies = static_cast<uint16_t>(pdev->devmode.base.mirror.dmCopies);
  EmitPageSetup(pdev, ps);
}

void InsertOrigin(PDEV* pdev, LONG x, LONG y) {
  POINTL p{x, y};
  POINTL o = OriginForPdl(pdev, &p);
  PdlOrigin(pdev, o.x, o.y);
}

void PageEject(PDEV* pdev) {
  PdlPageEject(pdev);
  JobState* js = GetJobState(pdev);
  // PclOrigin tells front from back by this number, so each ejected side must pass through here
  // and not call PdlPageEject directly.
  js->physicalPage = static_cast<uint32_t>(js->physicalPage) + 1;
}

void PageEnd(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  // Both values are saved before anything changes, so that a dropped blank page can be taken back
  // below.
  const uint32_t sheetsBefore = js->sheetsUsed;
  const bool backOpenBefore = Native(pdev).sheetBackOpen;
  // A native job with blank-page removal withholds the eject of an unmarked
  // page; the next page's set-up replaces it.
  bool withhold = IsNativePdl(pdev) && pdev->devmode.ext.PaperLess_Check == 1 && js->pageUntouched;
  if (!withhold) {
    // Must precede the eject to land on this page.
    PagePattern(pdev);
    // A side on a front starts a sheet; a back completes the sheet before it.
    int mode = 1, binding = 0;
    PlanDuplexForPage(pdev, &mode, &binding);
    const bool front = PageSide(pdev, nullptr) == 0;
    if (front) js->sheetsUsed = sheetsBefore + 1;
    Native(pdev).sheetBackOpen = front && mode == 2;
    PageEject(pdev);
  }
  // Advances for withheld and dropped pages as well, since it numbers the plan's pages, while
  // physicalPage counts only ejected sides.
  js->planPageCounter = static_cast<uint32_t>(js->planPageCounter) + 1;
  js->pageSetupDone = 0;
  if (js->blankRemoval) {
    PageStageFlush(pdev);
    // The page record must go back along with the counters: a type 1 job would otherwise omit a
    // paper or tray that only the dropped page had set.
    if (js->pageBlank) {
      // The dropped page leaves no trace.
      std::memcpy(js->pageState, js->stagedPageState, sizeof js->pageState);
      js->physicalPage = static_cast<uint32_t>(js->stagedPhysicalPage);
      js->sheetsUsed = sheetsBefore;
      Native(pdev).sheetBackOpen = backOpenBefore;
      js->pageSetupFlag = 0;
    } else {
      PageStageReplay(pdev);
    }
    js->stagedBytes = 0;
    js->pageBlank = 0;
    js->stagingActive = 0;
  }
  js->pageUntouched = 1;
}

void FinishSheetCount(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  const DevmodeExtPart& e = pdev->devmode.ext;
  const bool folded = IsBookletJob(pdev) || (e.Layout_Check2 == 1 && e.EngBooklet_Check == 1) ||
                      (e.POD_Check == 1 && e.POD_Booklet_Check == 1);
  // physicalPage is one past the last side written, and the +3 rounds up: after 5 sides it is 6,
  // and (6 - 1 + 3) / 4 gives 2 sheets. This replaces the count kept at the page ends.
  if (folded) js->sheetsUsed = (static_cast<uint32_t>(js->physicalPage) - 1 + 3) / 4;
}

void PageEndWithInserts(PDEV* pdev) {
  ULONG n = 0;
  // planPageCounter must be read before PageEnd advances it to the next page.
  InsertSheetSpec* specs = FetchInserts(pdev, static_cast<int32_t>(GetJobState(pdev)->planPageCounter), &n);
  // Covers both a page without entries and a failed allocation; the page is still ended, only
  // without inserts.
  if (!specs) {
    PageEnd(pdev);
    return;
  }
  // Entry 0 is the page being ended, so its tab text has to be written before PageEnd ejects it.
  if (n > 0 && specs[0].tabNumber) PrintInsertSheet(pdev, specs[0]);
  PageEnd(pdev);
  EmitInsertedSheets(pdev, specs, 1, n);
  EngFreeMem(specs);
}

void LeadingInserts(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  if (!PagePlanActive(pdev) || pdev->devmode.base.lpOverlay == 2 || static_cast<int32_t>(js->planPageCounter) != 1)
    return;
  ULONG n = 0;
  InsertSheetSpec* specs = FetchInserts(pdev, 0, &n);
  if (!specs) return;
  // No printed page precedes these sheets, so entry 0 is emitted too, unlike in
  // PageEndWithInserts.
  EmitInsertedSheets(pdev, specs, 0, n);
  EngFreeMem(specs);
}
