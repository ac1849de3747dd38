// The device as the prohibition rules see it. First the items and the facts
// (papers from the paper table, the trays' limits, the finisher's staple
// capability, the paper stocks, the units), then every prohibition once, by
// subject, with the way out for each item that may complete it. Items are
// the controls of the property pages and dialogs; values are the values of
// their lists.
#include "ui/rules/model/device_model.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "settings/option_tables.h"
#include "settings/paper.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/hardtables.h"

namespace devmodel {
namespace {

// ---- Items ------------------------------------------------------------------
constexpr uint16_t Id(int control) { return static_cast<uint16_t>(control); }
// Setup page.
constexpr uint16_t kDocumentSize = Id(kIdcSetupDocumentSizeList), kOutputPaper = Id(kIdcSetupOutputPaperList),
                   kTray = Id(kIdcSetupPaperTrayList), kStock = Id(kIdcSetupPaperTypeList),
                   kQuickFinishing = Id(kIdcSetupQuickFinishingCheck), kNup = Id(kIdcSetupNupCheck),
                   kStaple = Id(kIdcSetupStapleCheck), kStaplePosition = Id(kIdcSetupStapleList),
                   kDuplex = Id(kIdcSetupDuplexCheck), kPunch = Id(kIdcSetupPunchCheck),
                   kPunchPosition = Id(kIdcSetupPunchList), kOutputTray = Id(kIdcSetupOutputTrayList),
                   kSort = Id(kIdcSetupSortCheck), kOffset = Id(kIdcSetupGroupCheck),
                   kConfidential = Id(kIdcSetupConfidentialCheck), kBindMargin = Id(kIdcSetupBindMarginCheck),
                   kBlankPages = Id(kIdcSetupBlankPageCheck);
// Cover and insert sheets page.
constexpr uint16_t kFrontCover = Id(kIdcCoverFrontCheck), kBackCover = Id(kIdcCoverBackCheck),
                   kFrontCoverTray = Id(kIdcCoverFrontTrayList), kBackCoverTray = Id(kIdcCoverBackTrayList),
                   kInserts = Id(kIdcCoverInsertCheck), kCoverStock = Id(kIdcCoverPaperTypeList),
                   kFeederFront = Id(kIdcCoverFeederFrontCheck), kFeederBack = Id(kIdcCoverFeederBackCheck);
// Finishing page.
constexpr uint16_t kFinishing = Id(kIdcFinishingCheck), kFinishingNup = Id(kIdcFinishingNupCheck),
                   kCombine = Id(kIdcFinishingCombineCheck), kCombineWay = Id(kIdcFinishingCombineList),
                   kFinishingDuplex = Id(kIdcFinishingDuplexCheck), kBooklet = Id(kIdcFinishingBookletCheck),
                   kChapters = Id(kIdcFinishingChapterCheck), kCentreFinish = Id(kIdcFinishingCenterFinishCheck),
                   kCentreFinishWay = Id(kIdcFinishingCenterFinishList),
                   kFinishingStaple = Id(kIdcFinishingStapleCheck),
                   kFinishingStaplePosition = Id(kIdcFinishingStapleList),
                   kFinishingPunch = Id(kIdcFinishingPunchCheck),
                   kFinishingPunchPosition = Id(kIdcFinishingPunchList), kPause = Id(kIdcFinishingPauseCheck),
                   kProof = Id(kIdcFinishingProofOn), kImageSave = Id(kIdcFinishingImageSaveCheck),
                   kImageShift = Id(kIdcFinishingImageShiftCheck),
                   kFinishingBindMargin = Id(kIdcFinishingBindMarginCheck);
// Form, Image and Font pages.
constexpr uint16_t kFormBehind = Id(kIdcFormTransparentCheck), kDitherType = Id(kIdcImageDitherButton),
                   kDiffusion = Id(kIdcImageDiffusionButton), kRaster = Id(kIdcImageRasterMode),
                   kCadLines = Id(kIdcImagePrintBlackCheck), kWindowsDither = Id(kIdcImageWindowsDitherCheck),
                   kPrinterFonts = Id(kIdcFontUsePrinterFontsCheck);
// Options page: the installed units.
constexpr uint16_t kSourceUnit = Id(kIdcOptionsSourceUnitList), kOutputUnit = Id(kIdcOptionsOutputUnitList),
                   kCoverFeeder = Id(kIdcOptionsCoverFeederList), kTrimmer = Id(kIdcOptionsTrimmerList),
                   kPunchUnit = Id(kIdcOptionsPunchUnitList), kCopierDisk = Id(kIdcOptionsCopierDiskList);
// Feature dialogs.
constexpr uint16_t kOhpTray = Id(kIdcOhpTrayList), kMarginShift = Id(kIdcBindShift),
                   kMarginReduce = Id(kIdcBindReduce), kPositionLeading = Id(kIdcPositionLeading),
                   kPositionCentre = Id(kIdcPositionCentre), kSheetType = Id(kIdcSheetPrintTypeList),
                   kSheetTray = Id(kIdcSheetTrayList), kSheetBinding = Id(kIdcSheetBindingList),
                   kSheetIndex = Id(kIdcSheetIndexPaperCheck), kPerPageSides = Id(kIdcInsertDefaultsPerPageCheck);

// ---- Values -----------------------------------------------------------------
// Paper sources (120, 212, 214, 2024, 2407): 7 automatic, 1 and 2 the
// cassettes of the body, 258 tray 3 (a cassette), 259 tray 4 on the paper
// source unit, 4 the manual feed tray; 4096 (inserted sheets) the job's own.
constexpr uint16_t kAutoTray = 7, kTray4 = 259, kManualFeed = kSourceManualFeed, kJobTray = 4096;
const std::vector<uint16_t> kCassettes = {1, 2, 258};
const std::vector<uint16_t> kSheetTrays = {1, 2, 258, kTray4, kManualFeed};  // 2407 but the job's own
// The installed options: 1 none; the paper source unit (802) 2 the
// large-capacity unit, 3 the paper deck; the cover inserter (824) and the
// trimmer (826) 2 installed.
constexpr uint16_t kNoUnit = 1, kInstalled = 2, kLargeCapacity = 2, kPaperDeck = 3;
const std::vector<uint16_t> kSourceUnits = {kLargeCapacity, kPaperDeck};
// Paper stocks (122 for the job from the manual feed tray, 231 for covers and
// inserted sheets from it): 1 plain, 2 recycled, 127 transparencies, 9
// coloured, 6 high quality, 7 labels, 8 index paper, 128 letterhead.
constexpr uint16_t kPlain = 1, kTransparencies = 127, kLabels = 7, kIndexPaper = kStockIndexPaper, kLetterhead = 128;
// Output unit (804): 1 none, 2 the finisher, 3 the saddle finisher; output
// tray (139): 2 the main tray, 3 the top tray, 4 the booklet tray.
constexpr uint16_t kFinisher = 2, kSaddleFinisher = 3, kMainTray = 2, kTopTray = 3, kBookletTray = 4;
// Punch and Z-fold unit (830): 1 none, 2 the puncher, 3 with the Z-folder.
constexpr uint16_t kZFolder = 3;
// Graphics mode (611/612): 1 raster, 2 vector. A4, the paper raster mode
// falls back to.
constexpr uint16_t kVectorMode = 2, kA4 = 9;
// Centre finish (318): 1 fold and stitch, 2 fold, 3 fold, stitch and trim,
// 4 fold and trim (the saddle finisher), 5 and 6 Z-fold (the Z-folder).
const std::vector<uint16_t> kCentreFinishes = {1, 2, 3, 4, 5, 6};
const std::vector<uint16_t> kSaddleFinishes = {1, 2, 3, 4};
const std::vector<uint16_t> kZFolds = {5, 6};
// Print types of an inserted sheet (2405): 6 a blank sheet before, 1 a blank
// sheet after, 2 printed on one side, 3 printed on both sides, 4 printed as
// the job, 5 a chapter. Binding (2409): 1 as the document, 2 long edge, 3
// short edge.
constexpr uint16_t kBlankBefore = 6, kBlankAfter = 1, kOneSided = 2, kTwoSided = 3, kPrinted = 4, kChapter = 5;
constexpr uint16_t kBindAsDocument = 1;

// ---- Papers -----------------------------------------------------------------
// The paper table gives a paper's size; the cross-feed papers go short edge
// first, the others long edge first (their length across the path). The
// paper table's feed column says the same of every paper the lists offer but
// B5, where it has the turned code (2061) long edge first and B5 (13) short
// edge first, unlike A4, A5, letter and half letter; the cross-feed list,
// the rotated pairs, the staple capability and the folded sheets all have
// B5 as A4. User sizes count as the one code of user paper 10; the custom-size dialog
// holds them to the limits of the tray.
const PaperEntry* Entry(uint16_t p) {
  for (const PaperEntry& e : kPaperTableStatic)
    if (static_cast<uint16_t>(e.code) == p) return &e;
  return nullptr;
}
int Mm(uint32_t hundredths) { return static_cast<int>(std::lround(hundredths / 100.0)); }
// The sheet across the paper path and along it, in whole millimetres.
struct Travel {
  int across, along;
};
bool CrossFeed(uint16_t p) {
  for (const int16_t c : kCrossFeedPapers)
    if (c != 0 && static_cast<uint16_t>(c) == p) return true;
  return false;
}
Travel TravelOf(uint16_t p) {
  const PaperEntry* e = Entry(p);
  if (!e) return {0, 0};
  return CrossFeed(p) ? Travel{Mm(e->width), Mm(e->length)} : Travel{Mm(e->length), Mm(e->width)};
}
// The base size's name ("A4", "LEGAL"), whatever the flags of the code.
bool BaseIs(uint16_t p, std::u16string_view name) {
  const PaperEntry* e = Entry(p);
  return e && name == e->baseName;
}
bool In(uint16_t v, const std::vector<uint16_t>& set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// A sheet too small to staple (staple capability 3): A5, B5 and half letter
// fed short edge first, B6, postcards and A6.
bool Small(uint16_t p) {
  for (const StapleCapability& r : kStapleCapability)
    if (static_cast<uint16_t>(r.paper) == p) return r.result == 3;
  return false;
}
// B6, postcards and A6: the sheets below 130 mm.
bool Tiny(uint16_t p) {
  const PaperEntry* e = Entry(p);
  return p != kUserPaper10 && e && e->width < 13000;
}
bool Tab(uint16_t p) { return p != kUserPaper10 && (p & 0x400) != 0; }
bool WideArea(uint16_t p) { return (p & 0x2000) != 0; }
bool Legal(uint16_t p) { return BaseIs(p, u"LEGAL"); }

// ---- Paper sources ----------------------------------------------------------
// A tray holds a paper whose travel lies within the tray's limits (for tray
// 4, those of its unit). The automatic choice and the manual feed tray take
// every paper; their limits bound the user sizes only. The large-capacity
// unit takes no tab paper and no A4 or letter with a wide print area either,
// though their sizes lie within its limits: the device's counts of tray 4's
// (paper, unit) pairs for the paper tray, the covers, the inserted sheets and
// the interleaf sheets, and of its index sheets (A4 tab paper refused), bear
// that out.
bool LargeCapacityRefuses(uint16_t p) {
  return Tab(p) || (WideArea(p) && (BaseIs(p, u"A4") || BaseIs(p, u"LETTER")));
}
bool TrayHolds(uint16_t tray, uint16_t unit, uint16_t p) {
  if (tray == kAutoTray || tray == kManualFeed || p == kUserPaper10) return true;
  if (tray == kTray4 && unit == kLargeCapacity && LargeCapacityRefuses(p)) return false;
  for (const CustomSizeLimitRow& r : kCustomSizeLimits) {
    if (static_cast<uint16_t>(r.source) != tray || (r.variant != 0 && r.variant != unit)) continue;
    const Travel t = TravelOf(p);
    return t.across >= r.minWidth && t.across <= r.maxWidth && t.along >= r.minLength && t.along <= r.maxLength;
  }
  return false;
}
bool CassetteHolds(uint16_t p) { return TrayHolds(kCassettes[0], 0, p); }
bool SomeUnitHolds(uint16_t p) {
  return std::any_of(kSourceUnits.begin(), kSourceUnits.end(), [p](uint16_t u) { return TrayHolds(kTray4, u, p); });
}

// ---- Paper stocks -----------------------------------------------------------
// Special stock comes in no sheet too small to staple; index paper, the tab
// stock of A4 and letter, in no A5 or half letter either.
const std::vector<uint16_t> kSpecialStocks = {kTransparencies, kLabels, kIndexPaper, kLetterhead};
const std::vector<uint16_t> kSpecialCoverStocks = {kLabels, kIndexPaper, kLetterhead};  // 231 offers no transparencies
bool StockTakes(uint16_t stock, uint16_t p) {
  if (!In(stock, kSpecialStocks)) return true;
  if (Small(p)) return false;
  return stock != kIndexPaper || !(BaseIs(p, u"A5") || BaseIs(p, u"HALFLETTER"));
}
// Stock that neither the duplex unit, the puncher nor the folder takes;
// stock that is neither stapled nor bound into a booklet.
const std::vector<uint16_t> kSingleSidedStocks = {kTransparencies, kLabels, kIndexPaper, kLetterhead};
const std::vector<uint16_t> kUnstapledStocks = {kTransparencies, kLabels, kLetterhead};
const std::vector<uint16_t> kUnpunchedCoverStocks = {kLabels, kIndexPaper, kLetterhead};
const std::vector<uint16_t> kUnstapledCoverStocks = {kLabels, kLetterhead};
const std::vector<uint16_t> kSingleSidedCoverStocks = {kLabels, kIndexPaper};
std::vector<uint16_t> OtherThan(const std::vector<uint16_t>& all, uint16_t v) {
  std::vector<uint16_t> out;
  for (uint16_t x : all)
    if (x != v) out.push_back(x);
  return out;
}

// ---- Paper through the units ------------------------------------------------
// The duplex unit and the offset take no B6, postcard or legal, the duplex
// unit no tab paper either; tab paper is not folded. Raster mode prints A4
// and letter either way round and B5 by its turned code (2061, which the
// paper table's feed column, unlike the cross-feed papers, has long edge
// first as A4), no other paper (no user size, tab paper or wide print
// area): the device's counts of raster rows and of the 2-term table's first
// pairs bear that out (docs/device-model.md tells them).
bool DuplexTakes(uint16_t p) { return !Tiny(p) && !Legal(p) && !Tab(p); }
bool OffsetTakes(uint16_t p) { return !Tiny(p) && !Legal(p); }
constexpr uint16_t kB5Turned = 2061;
bool RasterFits(uint16_t p) {
  if (p == kUserPaper10 || Tab(p) || WideArea(p)) return false;
  return BaseIs(p, u"A4") || BaseIs(p, u"LETTER") || p == kB5Turned;
}

// The staple and punch positions (131, 320: 2..6; 137, 322: 1..3) that the
// finisher cannot make together, with the positions that resolve each.
struct PositionPair {
  uint16_t staple, punch, stapleOut, punchOut;
};
constexpr PositionPair kPositionPairs[] = {{2, 3, 3, 1}, {3, 1, 2, 3}, {4, 2, 5, 1}, {4, 3, 3, 1},
                                           {5, 1, 2, 2}, {5, 3, 3, 2}, {6, 1, 2, 3}, {6, 2, 5, 3}};
const PositionPair* FindPair(uint16_t staple, uint16_t punch) {
  for (const PositionPair& p : kPositionPairs)
    if (p.staple == staple && p.punch == punch) return &p;
  return nullptr;
}

// ---- Building the statements ------------------------------------------------
Cond C(uint16_t item, std::vector<uint16_t> values) { return Cond{item, std::move(values)}; }
Cond On(uint16_t item) { return Cond{item, {1}}; }
Cond Off(uint16_t item) { return Cond{item, {0}}; }
Cond Paper() { return Cond{kPaper, {}}; }
Turn T(uint16_t trigger, uint16_t target, uint16_t value) { return Turn{trigger, target, value}; }
Turn T(uint16_t trigger, uint16_t target, std::function<uint16_t(const Values&)> f) {
  return Turn{trigger, target, 0, std::move(f)};
}
using When = std::function<bool(const Values&)>;

class Statements {
 public:
  void Add(std::string what, std::vector<Cond> conds, std::vector<Turn> turns, When when = nullptr,
           uint8_t forms = kBothForms) {
    m_.push_back(Prohibition{std::move(what), std::move(conds), std::move(when), std::move(turns), forms});
  }
  // A setting that another one switches off, whichever of the two comes last.
  void TurnsOff(std::string what, Cond a, uint16_t item) {
    const uint16_t ai = a.item;
    Add(std::move(what), {std::move(a), On(item)}, {T(ai, item, 0), T(item, item, 0)});
  }
  // Two settings that exclude each other: whichever is set last stays, the
  // other is put back.
  void Exclusive(std::string what, Cond a, uint16_t aOff, Cond b, uint16_t bOff) {
    const uint16_t ai = a.item, bi = b.item;
    Add(std::move(what), {std::move(a), std::move(b)}, {T(ai, bi, bOff), T(bi, ai, aOff)});
  }
  std::vector<Prohibition> Take() { return std::move(m_); }

 private:
  std::vector<Prohibition> m_;
};

// ---- Statements: paper sources ------------------------------------------------
void TrayStatements(Statements& s) {
  for (auto [tray, out] :
       {std::pair{kTray, kAutoTray}, std::pair{kFrontCoverTray, kManualFeed}, std::pair{kBackCoverTray, kManualFeed}}) {
    s.Add("a cassette holds the papers within its limits", {Paper(), C(tray, kCassettes)},
          {T(kPaper, tray, out), T(tray, tray, out)}, [](const Values& v) { return !CassetteHolds(v.paper()); });
    s.Add("tray 4 holds the papers within its unit's limits", {Paper(), C(tray, {kTray4}), C(kSourceUnit, kSourceUnits)},
          {T(kPaper, tray, out), T(tray, tray, out), T(kSourceUnit, tray, out)},
          [](const Values& v) { return !TrayHolds(kTray4, v[kSourceUnit], v.paper()); });
    s.Add("tray 4 needs the paper source unit", {C(tray, {kTray4}), C(kSourceUnit, {kNoUnit})}, {T(tray, tray, out)});
  }
}

// The interleaf sheets between transparencies come from a cassette or tray 4,
// and are of the transparencies' paper: tray 4 is refused for each unit the
// papers its limits leave out, and, whichever unit is installed, for A5 and
// half letter (long edge first), which neither unit holds. The papers with
// a wide print area that neither unit holds (A5's, half letter's, turned
// B5's) are left to the units' own rows: the device's count of the rows
// without the unit (4: 2 papers, 2 triggers) bears that out.
void InterleafStatements(Statements& s) {
  const auto out = [](const Values&) { return kCassettes[0]; };
  // Unlike the other trays, which the solver chooses anew, this tray leaves
  // tray 4 by this rule when the unit is removed.
  s.Add("tray 4 needs the paper source unit", {C(kOhpTray, {kTray4}), C(kSourceUnit, {kNoUnit})},
        {T(kOhpTray, kOhpTray, kCassettes[0]), T(kSourceUnit, kOhpTray, kCassettes[0])});
  s.Add("no tray 4 holds the interleaf sheets", {Paper(), C(kOhpTray, {kTray4})},
        {T(kPaper, kOhpTray, out), T(kOhpTray, kOhpTray, out)},
        [](const Values& v) {
          return StockTakes(kTransparencies, v.paper()) && !WideArea(v.paper()) && !SomeUnitHolds(v.paper());
        });
  s.Add("tray 4 holds the interleaf sheets within its unit's limits",
        {Paper(), C(kSourceUnit, kSourceUnits), C(kOhpTray, {kTray4})},
        {T(kPaper, kOhpTray, out), T(kSourceUnit, kOhpTray, out), T(kOhpTray, kOhpTray, out)}, [](const Values& v) {
          return StockTakes(kTransparencies, v.paper()) && !TrayHolds(kTray4, v[kSourceUnit], v.paper());
        });
}

// An inserted sheet that is not index paper has the job's paper; an index
// sheet the tab size of its list, which the dialog and the insert check set
// for the moment as the output paper.
void InsertTrayStatements(Statements& s) {
  const auto cassetteOrManual = [](const Values& v) { return CassetteHolds(v.paper()) ? kCassettes[0] : kManualFeed; };
  s.Add("tray 4 needs the paper source unit", {C(kSheetTray, {kTray4}), C(kSourceUnit, {kNoUnit})},
        {T(kSheetTray, kSheetTray, kJobTray)});
  s.Add("an inserted sheet from a cassette is a paper within its limits",
        {C(kSheetTray, kCassettes), Paper(), C(kSheetIndex, {0})},
        {T(kSheetTray, kSheetTray, kManualFeed), T(kSheetIndex, kSheetTray, kManualFeed)},
        [](const Values& v) { return !CassetteHolds(v.paper()); });
  s.Add("an inserted sheet from tray 4 is a paper within its unit's limits",
        {C(kSheetTray, {kTray4}), Paper(), C(kSheetIndex, {0}), C(kSourceUnit, kSourceUnits)},
        {T(kSheetTray, kSheetTray, cassetteOrManual), T(kSheetIndex, kSheetTray, cassetteOrManual)},
        [](const Values& v) { return !TrayHolds(kTray4, v[kSourceUnit], v.paper()); });
  s.Add("an index sheet from tray 4 is tab paper within its unit's limits",
        {Paper(), C(kSourceUnit, kSourceUnits), C(kSheetTray, {kTray4})},
        {T(kPaper, kSheetTray, kManualFeed), T(kSheetTray, kSheetTray, kManualFeed)},
        [](const Values& v) { return Tab(v.paper()) && !TrayHolds(kTray4, v[kSourceUnit], v.paper()); }, kFixedOnly);
}

// ---- Statements: paper stocks -------------------------------------------------
void StockPaperStatements(Statements& s) {
  const When unfit = [](const Values& v) { return !StockTakes(v[kStock], v.paper()); };
  const When coverUnfit = [](const Values& v) { return !StockTakes(v[kCoverStock], v.paper()); };
  s.Add("special stock comes in the sizes it is made in", {Paper(), C(kStock, kSpecialStocks)},
        {T(kPaper, kStock, kPlain), T(kStock, kStock, kPlain)}, unfit);
  for (uint16_t tray : {kFrontCoverTray, kBackCoverTray})
    s.Add("special cover stock from the manual feed tray comes in the sizes it is made in",
          {Paper(), C(tray, {kManualFeed}), C(kCoverStock, kSpecialCoverStocks)},
          {T(kPaper, kCoverStock, kPlain), T(tray, kCoverStock, kPlain), T(kCoverStock, kCoverStock, kPlain)},
          coverUnfit);
  // Sheets that take the job's tray while it is the manual feed tray.
  s.Add("sheets from the job's manual feed tray take the cover stock in its sizes",
        {Paper(), C(kTray, {kManualFeed}), C(kCoverStock, kSpecialCoverStocks)},
        {T(kCoverStock, kCoverStock, kPlain)}, coverUnfit);
  // An inserted sheet from the manual feed tray, its own or the job's, is of
  // the cover stock: the sheet's tray list (and the insert check) refuse that
  // tray for a paper the stock does not come in, as the cover stock list does
  // for covers. The way out is a cassette where one holds the paper; else
  // no tray takes that paper with that stock, and the way out only leaves
  // the tray for the other one the stock applies to.
  const auto elsewhere = [](uint16_t other) {
    return [other](const Values& v) { return CassetteHolds(v.paper()) ? kCassettes[0] : other; };
  };
  s.Add("an inserted sheet of the job's manual feed tray takes the cover stock in its sizes",
        {Paper(), C(kTray, {kManualFeed}), C(kCoverStock, kSpecialCoverStocks), C(kSheetTray, {kJobTray})},
        {T(kSheetTray, kSheetTray, elsewhere(kManualFeed))}, coverUnfit);
  s.Add("an inserted sheet from the manual feed tray takes the cover stock in its sizes",
        {Paper(), C(kCoverStock, kSpecialCoverStocks), C(kSheetTray, {kManualFeed}), C(kSheetIndex, {0})},
        {T(kSheetTray, kSheetTray, elsewhere(kJobTray))}, coverUnfit);
}

void StockFinishingStatements(Statements& s) {
  for (uint16_t item : {kDuplex, kFinishingDuplex, kPunch, kFinishingPunch})
    s.TurnsOff("transparencies, labels, index paper and letterhead take one side and no holes",
           C(kStock, kSingleSidedStocks), item);
  s.Add("transparencies, labels, index paper and letterhead are not folded",
        {C(kStock, kSingleSidedStocks), C(kCentreFinishWay, kCentreFinishes)},
        {T(kStock, kCentreFinish, 0), T(kCentreFinishWay, kCentreFinish, 0)});
  for (uint16_t item : {kStaple, kFinishingStaple, kBooklet})
    s.TurnsOff("transparencies, labels and letterhead are neither stapled nor bound", C(kStock, kUnstapledStocks), item);
  for (uint16_t item : {kSort, kFrontCover, kBackCover, kInserts, kFeederFront, kFeederBack, kCombine, kChapters})
    s.TurnsOff("transparencies are output one by one, without covers, inserts or sorting", C(kStock, {kTransparencies}),
           item);
  for (uint16_t item : {kPunch, kFinishingPunch})
    s.TurnsOff("covers of labels, index paper or letterhead take no holes", C(kCoverStock, kUnpunchedCoverStocks), item);
  s.Add("covers of labels, index paper or letterhead are not folded",
        {C(kCoverStock, kUnpunchedCoverStocks), C(kCentreFinishWay, kCentreFinishes)},
        {T(kCoverStock, kCentreFinish, 0), T(kCentreFinishWay, kCentreFinish, 0)});
  for (uint16_t item : {kStaple, kFinishingStaple, kBooklet})
    s.TurnsOff("covers of labels or letterhead are neither stapled nor bound", C(kCoverStock, kUnstapledCoverStocks), item);
  for (uint16_t tray : {kFrontCoverTray, kBackCoverTray})
    for (uint16_t duplex : {kDuplex, kFinishingDuplex})
      s.Add("covers of labels or index paper from the manual feed tray take one side",
            {C(tray, {kManualFeed}), C(kCoverStock, kSingleSidedCoverStocks), On(duplex)},
            {T(tray, duplex, 0), T(kCoverStock, duplex, 0), T(duplex, duplex, 0)});
  s.Add("sheets of labels or index paper from the job's manual feed tray take one side",
        {C(kTray, {kManualFeed}), C(kCoverStock, kSingleSidedCoverStocks), On(kDuplex)},
        {T(kCoverStock, kDuplex, 0)});
}

// ---- Statements: paper through the units ----------------------------------------
void PaperPathStatements(Statements& s) {
  for (uint16_t duplex : {kDuplex, kFinishingDuplex})
    s.Add("the duplex unit takes no B6, postcard, legal or tab paper", {Paper(), On(duplex)},
          {T(kPaper, duplex, 0), T(duplex, duplex, 0)}, [](const Values& v) { return !DuplexTakes(v.paper()); });
  s.Add("B6, postcards and legal are not offset", {Paper(), On(kOffset)}, {T(kPaper, kOffset, 0), T(kOffset, kOffset, 0)},
        [](const Values& v) { return !OffsetTakes(v.paper()); });
  s.Add("tab paper is not folded", {Paper(), On(kCentreFinish)},
        {T(kPaper, kCentreFinish, 0), T(kCentreFinish, kCentreFinish, 0)}, [](const Values& v) { return Tab(v.paper()); });
  s.Add("the finisher's main tray takes no B6 or postcard",
        {Paper(), C(kOutputTray, {kMainTray}), C(kOutputUnit, {kFinisher, kSaddleFinisher})},
        {T(kPaper, kOutputTray, kTopTray), T(kOutputTray, kOutputTray, kTopTray), T(kOutputUnit, kOutputTray, kTopTray)},
        [](const Values& v) { return Tiny(v.paper()); });
  for (uint16_t cover : {kFeederFront, kFeederBack})
    s.Add("the cover inserter holds what a cassette holds", {Paper(), On(cover), C(kCoverFeeder, {kInstalled})},
          {T(kPaper, cover, 0), T(cover, cover, 0), T(kCoverFeeder, cover, 0)},
          [](const Values& v) { return !CassetteHolds(v.paper()); });
  s.Add("the Z-folder takes no B6, postcard or user size",
        {Paper(), C(kCentreFinishWay, kZFolds), C(kOutputUnit, {kFinisher, kSaddleFinisher})},
        {T(kPaper, kCentreFinish, 0), T(kCentreFinishWay, kCentreFinish, 0), T(kOutputUnit, kCentreFinish, 0)},
        [](const Values& v) { return Tiny(v.paper()) || v.paper() == kUserPaper10; });
  s.Add("the finisher only Z-folds, and no user size", {Paper(), On(kCentreFinish), C(kOutputUnit, {kFinisher})},
        {T(kPaper, kCentreFinish, 0), T(kCentreFinish, kCentreFinish, 0), T(kOutputUnit, kCentreFinish, 0)},
        [](const Values& v) { return v.paper() == kUserPaper10; });
}

// ---- Statements: raster mode ------------------------------------------------------
void RasterStatements(Statements& s) {
  s.Add("raster mode prints A4, letter and B5 only", {Paper(), C(kRaster, {1})},
        {T(kPaper, kRaster, kVectorMode), T(kRaster, kOutputPaper, kA4)}, [](const Values& v) { return !RasterFits(v.paper()); },
        kFixedOnly);
  s.Add("raster mode makes no N-up", {On(kNup), C(kRaster, {1})}, {T(kNup, kNup, 0), T(kRaster, kNup, 0)});
  s.Add("raster mode makes no N-up", {On(kFinishingNup), C(kRaster, {1})},
        {T(kFinishingNup, kFinishingNup, 0), T(kRaster, kFinishingNup, 0)});
  s.Add("raster mode saves no paper", {On(kBlankPages), C(kRaster, {1})},
        {T(kBlankPages, kBlankPages, 0), T(kRaster, kBlankPages, 0)});
  s.Add("raster mode puts the form in one order", {On(kFormBehind), C(kRaster, {1})}, {T(kRaster, kFormBehind, 0)});
  s.Add("raster mode prints no error diffusion", {C(kDiffusion, {1}), C(kRaster, {1})},
        {T(kDiffusion, kDitherType, 0), T(kRaster, kDitherType, 0)});
  s.Exclusive("CAD lines are printed in vector mode", C(kRaster, {1}), 2, On(kCadLines), 0);
  s.Exclusive("one-plane printing is vector mode's", C(kRaster, {1}), 2, On(kWindowsDither), 0);
  s.Add("raster mode substitutes no fonts", {C(kRaster, {1}), On(kPrinterFonts)}, {T(kRaster, kPrinterFonts, 0)});
}

// ---- Statements: installed units ----------------------------------------------------
// A unit removed on the Options page switches off what needs it; the pages
// do not offer it while it is missing.
void UnitStatements(Statements& s) {
  for (auto [item, unit] : {std::pair{kStaple, kOutputUnit}, std::pair{kOffset, kOutputUnit},
                            std::pair{kCentreFinish, kOutputUnit}, std::pair{kFinishingStaple, kOutputUnit},
                            std::pair{kFeederFront, kCoverFeeder}, std::pair{kFeederBack, kCoverFeeder},
                            std::pair{kPunch, kPunchUnit}, std::pair{kFinishingPunch, kPunchUnit},
                            std::pair{kImageSave, kCopierDisk}})
    s.Add("a finishing option needs its unit", {On(item), C(unit, {kNoUnit})}, {T(item, item, 0), T(unit, item, 0)});
  s.Add("the top and booklet trays need a finisher, the booklet tray the saddle finisher",
        {C(kOutputTray, {kTopTray, kBookletTray}), C(kOutputUnit, {kNoUnit, kFinisher})},
        {T(kOutputTray, kOutputTray, kMainTray), T(kOutputUnit, kOutputTray, kMainTray)},
        [](const Values& v) { return v[kOutputUnit] == kNoUnit || v[kOutputTray] == kBookletTray; });
  s.Add("the cover inserter sits on a finisher", {C(kOutputUnit, {kNoUnit}), C(kCoverFeeder, {kInstalled})},
        {T(kOutputUnit, kCoverFeeder, 1), T(kCoverFeeder, kCoverFeeder, 1)});
  s.Add("the trimmer sits behind the saddle finisher", {C(kOutputUnit, {kNoUnit, kFinisher}), C(kTrimmer, {kInstalled})},
        {T(kOutputUnit, kTrimmer, 1), T(kTrimmer, kTrimmer, 1)});
  s.Add("the punch and Z-fold unit sits on a finisher", {C(kOutputUnit, {kNoUnit}), C(kPunchUnit, {2, kZFolder})},
        {T(kOutputUnit, kPunchUnit, 1), T(kPunchUnit, kPunchUnit, 1)});
  s.Add("folding and stitching need the saddle finisher", {C(kCentreFinishWay, kSaddleFinishes), C(kOutputUnit, {kFinisher})},
        {T(kCentreFinishWay, kCentreFinish, 0), T(kOutputUnit, kCentreFinish, 0)});
  s.Add("Z-folding needs the Z-folder", {C(kCentreFinishWay, kZFolds), C(kPunchUnit, {1, 2})},
        {T(kCentreFinishWay, kCentreFinish, 0), T(kPunchUnit, kCentreFinish, 0)});
  // Without the trimmer a trimmed finish becomes the same finish untrimmed;
  // chosen anew, fold and trim switches the centre finish off.
  const auto untrimmed = [](const Values& v) { return static_cast<uint16_t>(v[kCentreFinishWay] - 2); };
  s.Add("trimming needs the trimmer", {C(kCentreFinishWay, {3, 4}), C(kTrimmer, {1})},
        {T(kTrimmer, kCentreFinishWay, untrimmed),
         Turn{kCentreFinishWay, kCentreFinishWay, 1, nullptr, [](const Values& v) { return v[kCentreFinishWay] == 3; }},
         Turn{kCentreFinishWay, kCentreFinish, 0, nullptr, [](const Values& v) { return v[kCentreFinishWay] == 4; }}});
}

// ---- Statements: finishing that excludes other finishing ------------------------------
void FinishingStatements(Statements& s) {
  s.Exclusive("simple finishing and bookbinding finishing", On(kQuickFinishing), 0, On(kFinishing), 0);
  s.Exclusive("staples and sorting", On(kStaple), 0, On(kSort), 0);
  for (uint16_t item : {kStaple, kPunch, kFeederFront, kFeederBack, kFinishingStaple, kFinishingPunch})
    s.Exclusive("the top tray takes no finishing", C(kOutputTray, {kTopTray}), kMainTray, On(item), 0);
  s.TurnsOff("the top tray takes no offset", C(kOutputTray, {kTopTray}), kOffset);
  for (uint16_t item : {kFrontCover, kBackCover, kInserts, kCombine, kBooklet, kChapters, kFinishingStaple})
    s.Exclusive("sorting and bookbinding, covers or inserts", On(kSort), 0, On(item), 0);
  s.Add("sorting and the trial print", {On(kSort), C(kProof, {2})}, {T(kSort, kPause, 0), T(kProof, kSort, 0)});
  // A saddle-stitched or folded set leaves by the booklet tray: it is not
  // offset, collated in the stack, stapled or punched, and takes no back
  // cover from the inserter. Z-folded sheets join an ordinary set.
  for (uint16_t item : {kSort, kOffset, kFeederBack, kFinishingStaple, kFinishingPunch})
    s.Add("a folded set is not offset, collated, stapled, punched or covered behind",
          {On(item), C(kCentreFinishWay, kSaddleFinishes)},
          {T(item, kCentreFinish, 0), T(kCentreFinishWay, item, 0)});
  s.Exclusive("punching and the cover inserter", On(kPunch), 0, On(kFeederFront), 0);
  s.Exclusive("punching and the cover inserter", On(kPunch), 0, On(kFeederBack), 0);
  s.Exclusive("punching and the cover inserter", On(kFeederFront), 0, On(kFinishingPunch), 0);
  s.Exclusive("punching and the cover inserter", On(kFeederBack), 0, On(kFinishingPunch), 0);
  s.Exclusive("a password and a saved image", On(kConfidential), 0, On(kImageSave), 0);
  for (auto [a, b] : {std::pair{kBackCover, kBooklet}, std::pair{kInserts, kBooklet}, std::pair{kInserts, kChapters},
                      std::pair{kFinishingNup, kChapters}, std::pair{kCombine, kBooklet}, std::pair{kCombine, kChapters},
                      std::pair{kFinishingDuplex, kBooklet}, std::pair{kBooklet, kFinishingStaple},
                      std::pair{kBooklet, kFinishingPunch}})
    s.Exclusive("bookbinding layouts that exclude each other", On(a), 0, On(b), 0);
  for (uint16_t item : {kFrontCover, kBackCover, kInserts})
    s.Add("one-per-sheet bookbinding takes no covers or inserts", {On(item), C(kCombineWay, {1})},
          {T(item, item, 0), T(kCombineWay, item, 0)});
  for (uint16_t item : {kNup, kInserts, kFinishingNup, kCombine, kBooklet, kChapters})
    s.Add("blank-page suppression and layouts", {On(kBlankPages), On(item)},
          {T(kBlankPages, kBlankPages, 0), T(item, kBlankPages, 0)});
  s.Add("image shift and the print position", {On(kImageShift), C(kPositionCentre, {1})},
        {T(kImageShift, kPositionLeading, 0), T(kPositionCentre, kImageShift, 0)});
  for (const auto& positions : {std::pair{kStaplePosition, kPunchPosition},
                                 std::pair{kFinishingStaplePosition, kFinishingPunchPosition}}) {
    const uint16_t staple = positions.first, punch = positions.second;  // captured by the rules below
    s.Add("staple and punch positions the finisher cannot make together",
          {C(staple, {2, 3, 4, 5, 6}), C(punch, {1, 2, 3})},
          {T(punch, staple, [staple, punch](const Values& v) { return FindPair(v[staple], v[punch])->stapleOut; }),
           T(staple, punch, [staple, punch](const Values& v) { return FindPair(v[staple], v[punch])->punchOut; })},
          [staple, punch](const Values& v) { return FindPair(v[staple], v[punch]) != nullptr; });
  }
}

// ---- Statements: binding margin -------------------------------------------------------
// Reducing the pages to keep the binding margin (2302) needs a full page;
// raster mode keeps the margin by moving the image (2301).
void BindMarginStatements(Statements& s) {
  for (auto [nup, margin] : {std::pair{kNup, kBindMargin}, std::pair{kFinishingNup, kFinishingBindMargin}})
    s.Add("a binding margin of its own size needs a full page", {On(nup), On(margin), C(kMarginReduce, {2})},
          {T(margin, nup, 0), T(nup, kMarginShift, 1), T(kMarginReduce, kMarginShift, 1)});
  for (uint16_t margin : {kBindMargin, kFinishingBindMargin})
    s.Add("raster mode keeps the binding margin by moving the image",
          {On(margin), C(kRaster, {1}), C(kMarginReduce, {2})},
          {T(margin, kMarginShift, 1), T(kRaster, kMarginShift, 1), T(kMarginReduce, kMarginShift, 1)});
}

// ---- Statements: inserted sheets --------------------------------------------------------
// The insert sheet dialog fills its print type first, then its tray and its
// binding, and a chosen print type brings its own tray (a chapter the job's)
// and binding (an edge for a sheet printed on both sides, else the
// document's); a prohibition between the print type and the tray or binding
// it brings is therefore the tray's or binding's, so that the print-type list
// never hides a type for the tray or binding it replaces. (A rule triggered by
// an item hides that item's option while the rest of the row holds.)
//
// A chapter takes the job's tray; only a sheet printed on both sides has a
// binding of its own. An index sheet is printed on one side in a tray of its
// own: not on both sides, not from the job's tray, not punched, folded,
// combined or printed in raster mode.
void InsertStatements(Statements& s) {
  s.Add("a chapter takes the job's tray", {C(kSheetType, {kChapter}), C(kSheetTray, kSheetTrays)},
        {T(kSheetTray, kSheetTray, kJobTray)});
  s.Add("only a sheet printed on both sides has a binding of its own",
        {C(kSheetType, {kBlankBefore, kBlankAfter, kOneSided, kPrinted, kChapter}), C(kSheetBinding, {2, 3})},
        {T(kSheetBinding, kSheetBinding, kBindAsDocument)});
  // Printed on both sides, an inserted sheet of the job's paper goes through
  // the duplex unit (an index sheet is never printed on both sides).
  s.Add("a sheet printed on both sides goes through the duplex unit",
        {C(kSheetType, {kTwoSided}), Paper(), C(kSheetIndex, {0})},
        {T(kSheetType, kSheetType, kOneSided), T(kSheetIndex, kSheetType, kOneSided)},
        [](const Values& v) { return !DuplexTakes(v.paper()); });
  s.Exclusive("an index sheet is printed on one side", C(kSheetType, {kTwoSided}), kOneSided, On(kSheetIndex), 0);
  s.Exclusive("an index sheet has a tray of its own", C(kSheetTray, {kJobTray}), kManualFeed, On(kSheetIndex), 0);
  for (uint16_t item : {kPunch, kCentreFinish, kFinishingPunch, kRaster})
    s.Add("an index sheet is not punched, folded or printed in raster mode",
          {C(item, {1}), On(kSheetIndex)}, {T(item, kSheetIndex, 0)});
  s.Add("an index sheet is not combined one per sheet", {On(kCombine), On(kSheetIndex)}, {T(kCombine, kCombine, 0)});
  // Inserted sheets switch sorting off, so the chapter's need of sorted
  // output is sorting's way out alone: triggered by the print type it would
  // hide the chapter from every entry.
  s.Add("chapters need sorted output", {Off(kSort), C(kSheetType, {kChapter})}, {T(kSort, kSheetType, kBlankBefore)});
  s.Add("a booklet is not divided into chapters", {On(kBooklet), C(kSheetType, {kChapter})},
        {T(kSheetType, kSheetType, kBlankBefore)});
  s.Add("an index sheet of the job's manual feed tray is of index paper",
        {C(kStock, OtherThan({1, 2, kTransparencies, 9, 6, kLabels, kIndexPaper, kLetterhead}, kIndexPaper)),
         C(kSheetTray, {kManualFeed}), On(kSheetIndex)},
        {T(kSheetTray, kSheetIndex, 0), T(kSheetIndex, kSheetIndex, 0)});
  for (uint16_t tray : {kFrontCoverTray, kBackCoverTray})
    s.Add("an index sheet from the manual feed tray with the covers is of index paper",
          {C(tray, {kManualFeed}), C(kCoverStock, OtherThan({1, 2, 9, 6, kLabels, kIndexPaper, kLetterhead}, kIndexPaper)),
           C(kSheetTray, {kManualFeed}), On(kSheetIndex)},
          {T(kSheetTray, kSheetIndex, 0), T(kSheetIndex, kSheetIndex, 0)});
  s.Add("a sheet of labels or index paper is printed on one side",
        {C(kCoverStock, kSingleSidedCoverStocks), C(kSheetType, {kTwoSided}), C(kSheetTray, {kManualFeed})},
        {T(kSheetTray, kSheetType, kOneSided), T(kSheetType, kSheetType, kOneSided)});
  s.Add("a sheet of labels or index paper is printed on one side",
        {C(kTray, {kManualFeed}), C(kCoverStock, kSingleSidedCoverStocks), C(kSheetType, {kTwoSided}),
         C(kSheetTray, {kJobTray})},
        {T(kSheetTray, kSheetType, kOneSided), T(kSheetType, kSheetType, kOneSided)});
}

// Printing sides page by page (2434): without it a sheet has no sides or
// binding of its own and an index sheet takes no two-sided job; with it a
// sheet printed on both sides needs the duplex unit, and covers are off.
void PerPageSidesStatements(Statements& s) {
  s.Add("sides of its own need sides page by page", {Off(kPerPageSides), C(kSheetType, {kOneSided, kTwoSided})},
        {T(kSheetType, kSheetType, kPrinted)});
  s.Add("a binding of its own needs sides page by page", {Off(kPerPageSides), C(kSheetBinding, {2, 3})},
        {T(kSheetBinding, kSheetBinding, kBindAsDocument)});
  for (uint16_t duplex : {kDuplex, kFinishingDuplex}) {
    s.Add("a sheet printed on both sides needs the duplex unit",
          {Off(duplex), C(kSheetType, {kTwoSided}), On(kPerPageSides)},
          {T(duplex, kSheetType, kOneSided), T(kSheetType, kSheetType, kOneSided)});
    s.Add("an index sheet takes no two-sided job without sides page by page",
          {On(duplex), On(kSheetIndex), Off(kPerPageSides)}, {T(duplex, kSheetIndex, 0)});
    s.Add("an index sheet of a two-sided job is printed on one side",
          {On(duplex), C(kSheetType, {kPrinted}), On(kSheetIndex), On(kPerPageSides)},
          {T(kSheetIndex, kSheetType, kOneSided)});
    s.Add("labels or index paper from the manual feed tray take no two-sided job without sides page by page",
          {On(duplex), C(kCoverStock, kSingleSidedCoverStocks), C(kSheetTray, {kManualFeed}), Off(kPerPageSides)},
          {T(kSheetTray, kSheetTray, kCassettes[0])});
  }
  s.Add("a sheet printed on both sides needs the duplex unit",
        {Off(kQuickFinishing), Off(kFinishing), C(kSheetType, {kTwoSided}), On(kPerPageSides)},
        {T(kSheetType, kSheetType, kOneSided)});
  s.Add("a sheet printed on both sides binds on an edge", {C(kSheetType, {kTwoSided}), C(kSheetBinding, {kBindAsDocument}),
                                                           On(kPerPageSides)},
        {T(kSheetBinding, kSheetBinding, 2)});
  s.Add("an index sheet is printed on one side page by page", {C(kSheetType, {kPrinted}), On(kSheetIndex),
                                                               On(kPerPageSides)},
        {T(kSheetType, kSheetType, kOneSided), T(kSheetIndex, kSheetType, kOneSided)});
  for (uint16_t cover : {kFrontCover, kBackCover})
    s.Add("sides page by page take no covers", {On(cover), On(kInserts), On(kPerPageSides)},
          {T(cover, cover, 0), T(kInserts, cover, 0), T(kPerPageSides, cover, 0)});
}

std::vector<Prohibition> Build() {
  Statements s;
  TrayStatements(s);
  InterleafStatements(s);
  InsertTrayStatements(s);
  StockPaperStatements(s);
  StockFinishingStatements(s);
  PaperPathStatements(s);
  RasterStatements(s);
  UnitStatements(s);
  FinishingStatements(s);
  BindMarginStatements(s);
  InsertStatements(s);
  PerPageSidesStatements(s);
  return s.Take();
}

// The values of a paper option, user sizes as 256, without the entries that
// are no paper (257 follows the document, 512 opens the custom-size dialog).
std::vector<uint16_t> OptionPapers(uint16_t option, const std::function<bool(uint16_t)>& shown) {
  std::vector<uint16_t> out;
  auto take = [&](uint16_t v) {
    if (v == kFollowDocumentPaper || v == 512 || v == 511 || !shown(v)) return;
    out.push_back((v & 0x200) ? kUserPaper10 : v);
  };
  if (option == kOptPaper) {
    for (const OptPaperRow& r : kOptPaperTable)
      if (r.optionId == kOptPaper) take(r.paperCode);
  } else {
    for (const OptChoiceRow& r : kOptChoiceTable)
      if (r.optionId == option) take(r.value);
  }
  return out;
}

bool Rotated(uint16_t p) {
  return std::any_of(kRotatedPaperPairs.begin(), kRotatedPaperPairs.end(),
                     [p](const RotatedPaperPair& r) { return r.rotated != 0 && static_cast<uint16_t>(r.rotated) == p; });
}

// Adds the folded sheets of the papers (one-per-sheet and booklet layouts
// compare the sheet two pages are printed on) and sorts them.
std::vector<uint16_t> WithFoldedSheets(std::vector<uint16_t> papers) {
  const size_t n = papers.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t r = 0; r < kFoldedSheetPaperRows; ++r)
      if (kFoldedSheetPaper[r].key == 1 && static_cast<uint16_t>(kFoldedSheetPaper[r].paper) == papers[i])
        papers.push_back(static_cast<uint16_t>(kFoldedSheetPaper[r].folded));
  }
  std::sort(papers.begin(), papers.end());
  papers.erase(std::unique(papers.begin(), papers.end()), papers.end());
  return papers;
}

}  // namespace

uint16_t Values::paper() const {
  const uint16_t out = (*this)[kOutputPaper];
  return out == kFollowDocumentPaper ? (*this)[kDocumentSize] : out;
}

std::vector<uint16_t> OutputPapers() {
  static const std::vector<uint16_t> papers =
      WithFoldedSheets(OptionPapers(kOptOutputPaper, [](uint16_t) { return true; }));
  return papers;
}

std::vector<uint16_t> DocumentPapers() {
  // The document sizes the Setup page lists: no turned paper, no wide print
  // area and no tab size that leaves the edges.
  static const std::vector<uint16_t> papers = WithFoldedSheets(OptionPapers(kOptPaper, [](uint16_t v) {
    return !Rotated(v) && !WideArea(v) && !((v & 0x400) && !(v & 0x1000));
  }));
  return papers;
}

const std::vector<Prohibition>& Prohibitions() {
  static const std::vector<Prohibition> m = Build();
  return m;
}

}  // namespace devmodel
