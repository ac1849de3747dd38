// The device as the prohibition rules see it. First the facts (papers,
// trays, paper stocks, units), then every prohibition once, with the way
// out for each item that may complete it. Items are the controls of the
// property pages (their numbers); values are the values of their lists.
#include "ui/rules/model/device_model.h"

#include <algorithm>
#include <initializer_list>

#include "ui/rules/hardtables.h"

namespace devmodel {
namespace {

// ---- Papers -----------------------------------------------------------------
// A paper code is a base size with flags: 0x1000 prints to the sheet's edge
// and 0x2000 is the wide print area; both are the same sheet as the base.
// 0x800 is the base turned (fed the other way); user sizes count as 256.
uint16_t Sheet(uint16_t p) { return p == 256 ? p : static_cast<uint16_t>(p & ~0x3000); }
bool In(uint16_t v, std::initializer_list<uint16_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// A5 and half letter fed short edge first, B6, postcards and A6.
bool Small(uint16_t p) { return In(Sheet(p), {11, 6, 88, 43, 70}); }
// B6, postcards and A6: too small for the finisher's trays, the duplex unit and the folder.
bool Tiny(uint16_t p) { return In(Sheet(p), {88, 43, 70}); }
// A4 and letter index (tab) paper.
bool Tab(uint16_t p) { return In(Sheet(p), {1033, 1025}); }
// A3, B4, ledger, legal, 8K and F4.
bool Large(uint16_t p) { return In(Sheet(p), {8, 12, 3, 5, 261, 263}); }
bool Wide(uint16_t p) { return (p & 0x2000) != 0; }

// ---- Paper sources ----------------------------------------------------------
// 7 automatic, 1 and 2 the cassettes of the body, 258 tray 3 (a cassette),
// 259 tray 4 on the paper source unit, 4 the manual feed tray. The manual
// feed tray takes every paper and every stock; the automatic choice leaves
// the tray to the printer.
const std::vector<uint16_t> kCassettes = {1, 2, 258};
constexpr uint16_t kTray4 = 259, kManualFeed = 4, kAutoTray = 7, kJobTray = 4096;
bool CassetteTakes(uint16_t p) { return !Small(p); }
// The paper source unit (802): 1 none (no tray 4), 2 the large-capacity unit,
// which holds A4, B5 and letter fed long edge first (and user sizes within its
// limits), 3 the paper deck, which holds what a cassette holds.
bool SourceUnitTakes(uint16_t unit, uint16_t p) {
  if (unit == 2) return In(Sheet(p), {9, 2061, 1}) || p == 256;
  return unit == 3 && CassetteTakes(p);
}

// ---- Paper stocks -----------------------------------------------------------
// Paper types of the manual feed tray (122 for the job, 231 for covers and
// inserted sheets from it): 1 plain, 2 recycled, 9 coloured, 6 high quality,
// 127 transparencies, 7 labels, 8 letterhead, 128 index paper. Special stock
// comes from A4/letter size up; transparencies, labels and letterhead have no
// tab sizes.
bool Special(uint16_t type) { return In(type, {127, 7, 8, 128}); }
bool StockTakes(uint16_t type, uint16_t p) {
  if (!Special(type)) return true;
  return !Small(p) && (type == 128 || !Tab(p));
}
// Stock that neither the duplex unit, the puncher, the booklet maker nor the
// folder takes; stock that cannot be stapled.
const std::vector<uint16_t> kSingleSidedStock = {127, 7, 128};
const std::vector<uint16_t> kUnstapledStock = {127, 7};
const std::vector<uint16_t> kSingleSidedCoverStock = {7, 128};  // 231 offers no transparencies
const std::vector<uint16_t> kUnstapledCoverStock = {7};

// ---- Raster mode ------------------------------------------------------------
// Raster mode (612 = 1) renders each page into the printer's page memory,
// which holds a standard sheet up to A4 and letter: no larger sheet, no tab
// paper, no wide print area and no user size.
bool RasterFits(uint16_t p) { return !Large(p) && !Wide(p) && !Tab(p) && p != 256; }

// ---- Output and finishing ---------------------------------------------------
// The output unit (804): 1 none, 2 the finisher, 3 the saddle finisher. Output
// tray 139: 2 the main tray (stapling, punching, offset), 3 the top tray (no
// finishing), 4 the booklet tray of the saddle finisher. The punch and Z-fold
// unit (830): 1 none, 2 the puncher, 3 the puncher with the Z-folder. The
// trimmer (826) sits behind the saddle finisher.
// Centre finish (318): 1 fold and stitch, 2 fold, 3 fold, stitch and trim,
// 4 fold and trim (the saddle finisher), 5 and 6 Z-fold (the Z-folder).
const std::vector<uint16_t> kCentreFinish = {1, 2, 3, 4, 5, 6};
const std::vector<uint16_t> kSaddleFinish = {1, 2, 3, 4};
const std::vector<uint16_t> kZFold = {5, 6};

// The staple position (131, 320: 2..6) and punch position (137, 322: 1..3)
// pairs the finisher cannot make, with the staple and the punch position
// that resolve each (the same pairs the position check of the solver uses).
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
Cond Paper() { return Cond{kPaper, {}}; }
Turn T(uint16_t trigger, uint16_t target, uint16_t value) { return Turn{trigger, target, value, nullptr}; }
Turn T(uint16_t trigger, uint16_t target, std::function<uint16_t(const Values&)> f) {
  return Turn{trigger, target, 0, std::move(f)};
}

// Two settings that exclude each other: whichever is set last stays, the
// other is put back.
Prohibition Exclusive(std::string what, Cond a, uint16_t aOff, Cond b, uint16_t bOff) {
  const uint16_t ai = a.item, bi = b.item;
  return Prohibition{std::move(what), {std::move(a), std::move(b)}, nullptr, {T(ai, bi, bOff), T(bi, ai, aOff)}};
}

std::vector<Prohibition> Build() {
  std::vector<Prohibition> m;
  auto add = [&m](Prohibition p) { m.push_back(std::move(p)); };
  auto paperRule = [&](std::string what, std::vector<Cond> conds, std::function<bool(const Values&)> when,
                       std::vector<Turn> turns, uint8_t forms = kBothForms) {
    add(Prohibition{std::move(what), std::move(conds), std::move(when), std::move(turns), forms});
  };

  // -- Paper sources and paper --------------------------------------------------
  for (auto [tray, out] : {std::pair<uint16_t, uint16_t>{120, kAutoTray}, {212, kManualFeed}, {214, kManualFeed}})
    paperRule("a cassette holds no small paper", {Paper(), C(tray, kCassettes)},
              [](const Values& v) { return !CassetteTakes(v.paper()); }, {T(kPaper, tray, out), T(tray, tray, out)});
  paperRule("an inserted sheet from a cassette holds no small paper",
            {C(2407, kCassettes), Paper(), C(2411, {0})}, [](const Values& v) { return !CassetteTakes(v.paper()); },
            {T(2407, 2407, kManualFeed), T(2411, 2407, kManualFeed)});
  for (auto [tray, out] : {std::pair<uint16_t, uint16_t>{120, kAutoTray}, {212, kManualFeed}, {214, kManualFeed},
                           {2024, 1}, {2407, kJobTray}})
    add(Prohibition{"tray 4 needs the paper source unit", {C(tray, {kTray4}), C(802, {1})}, nullptr,
                    {T(tray, tray, out), T(802, tray, out)}});
  for (auto [tray, out] : {std::pair<uint16_t, uint16_t>{120, kAutoTray}, {212, kManualFeed}, {214, kManualFeed}})
    paperRule("tray 4 holds what its unit holds", {Paper(), C(tray, {kTray4}), C(802, {2, 3})},
              [](const Values& v) { return !SourceUnitTakes(v[802], v.paper()); },
              {T(kPaper, tray, out), T(tray, tray, out), T(802, tray, out)});
  paperRule("tray 4 holds the transparencies' interleaves that its unit holds",
            {Paper(), C(802, {2, 3}), C(2024, {kTray4})},
            [](const Values& v) { return StockTakes(127, v.paper()) && !SourceUnitTakes(v[802], v.paper()); },
            {T(kPaper, 2024, 1), T(802, 2024, 1), T(2024, 2024, 1)});
  paperRule("an inserted sheet from tray 4 is a paper its unit holds",
            {C(2407, {kTray4}), Paper(), C(2411, {0}), C(802, {2, 3})},
            [](const Values& v) { return !SourceUnitTakes(v[802], v.paper()); },
            {T(2407, 2407, [](const Values& v) { return CassetteTakes(v.paper()) ? uint16_t{1} : kManualFeed; }),
             T(2411, 2407, [](const Values& v) { return CassetteTakes(v.paper()) ? uint16_t{1} : kManualFeed; })});

  // -- Paper stocks ---------------------------------------------------------------
  paperRule("special stock comes in A4 and letter sizes up", {Paper(), C(122, {127, 7, 8, 128})},
            [](const Values& v) { return !StockTakes(v[122], v.paper()); }, {T(kPaper, 122, 1), T(122, 122, 1)});
  for (uint16_t tray : {212, 214})
    paperRule("special cover stock from the manual feed tray comes in A4 and letter sizes up",
              {Paper(), C(tray, {kManualFeed}), C(231, {7, 8, 128})},
              [](const Values& v) { return !StockTakes(v[231], v.paper()); },
              {T(kPaper, 231, 1), T(tray, 231, 1), T(231, 231, 1)});
  paperRule("special stock for sheets from the job's manual feed tray comes in A4 and letter sizes up",
            {Paper(), C(120, {kManualFeed}), C(231, {7, 8, 128})},
            [](const Values& v) { return !StockTakes(v[231], v.paper()); },
            {T(kPaper, 231, 1), T(120, 231, 1), T(231, 231, 1)});
  for (uint16_t duplex : {132, 310})
    add(Prohibition{"transparencies, labels and index paper are printed on one side", {C(122, kSingleSidedStock),
                                                                                        On(duplex)},
                    nullptr, {T(122, duplex, 0), T(duplex, duplex, 0)}});
  for (uint16_t punch : {136, 321})
    add(Prohibition{"transparencies, labels and index paper are not punched", {C(122, kSingleSidedStock), On(punch)},
                    nullptr, {T(122, punch, 0), T(punch, punch, 0)}});
  for (uint16_t staple : {130, 319})
    add(Prohibition{"transparencies and labels are not stapled", {C(122, kUnstapledStock), On(staple)}, nullptr,
                    {T(122, staple, 0), T(staple, staple, 0)}});
  add(Prohibition{"a booklet is not made of transparencies, labels or index paper",
                  {C(122, kSingleSidedStock), On(312)}, nullptr, {T(122, 312, 0), T(312, 312, 0)}});
  add(Prohibition{"transparencies, labels and index paper are not folded", {C(122, kSingleSidedStock),
                                                                            C(318, kCentreFinish)},
                  nullptr, {T(122, 317, 0), T(318, 317, 0)}});
  for (uint16_t item : {142, 201, 205, 215, 233, 235, 308, 314})
    add(Prohibition{"transparencies are output one by one, without covers, inserts or sorting",
                    {C(122, {127}), On(item)}, nullptr, {T(122, item, 0), T(item, item, 0)}});
  add(Prohibition{"cover labels and index paper are printed on one side", {C(231, kSingleSidedCoverStock), On(312)},
                  nullptr, {T(231, 312, 0), T(312, 312, 0)}});
  add(Prohibition{"cover labels and index paper are not punched", {C(231, kSingleSidedCoverStock), On(321)}, nullptr,
                  {T(231, 321, 0), T(321, 321, 0)}});
  add(Prohibition{"cover labels and index paper are not punched", {C(231, kSingleSidedCoverStock), On(136)}, nullptr,
                  {T(231, 136, 0), T(136, 136, 0)}});
  for (uint16_t staple : {130, 319})
    add(Prohibition{"cover labels are not stapled", {C(231, kUnstapledCoverStock), On(staple)}, nullptr,
                    {T(231, staple, 0), T(staple, staple, 0)}});
  add(Prohibition{"cover labels and index paper are not folded", {C(231, kSingleSidedCoverStock),
                                                                  C(318, kCentreFinish)},
                  nullptr, {T(231, 317, 0), T(318, 317, 0)}});
  for (uint16_t tray : {212, 214})
    for (uint16_t duplex : {132, 310})
      add(Prohibition{"covers of labels or index paper from the manual feed tray are printed on one side",
                      {C(tray, {kManualFeed}), C(231, kSingleSidedCoverStock), On(duplex)}, nullptr,
                      {T(tray, duplex, 0), T(231, duplex, 0), T(duplex, duplex, 0)}});
  add(Prohibition{"sheets of labels or index paper from the job's manual feed tray are printed on one side",
                  {C(120, {kManualFeed}), C(231, kSingleSidedCoverStock), On(132)}, nullptr,
                  {T(120, 132, 0), T(231, 132, 0)}});

  // -- Paper through the duplex unit, the finisher and the inserter ---------------
  for (uint16_t duplex : {132, 310})
    paperRule("the duplex unit takes no B6, postcard, A6 or tab paper", {Paper(), On(duplex)},
              [](const Values& v) { return Tiny(v.paper()) || Tab(v.paper()); },
              {T(kPaper, duplex, 0), T(duplex, duplex, 0)});
  paperRule("B6, postcards and A6 are not offset in the finisher", {Paper(), On(143)},
            [](const Values& v) { return Tiny(v.paper()); }, {T(kPaper, 143, 0), T(143, 143, 0)});
  paperRule("B6, postcards and A6 are not folded", {Paper(), On(317)}, [](const Values& v) { return Tiny(v.paper()); },
            {T(kPaper, 317, 0), T(317, 317, 0)});
  paperRule("the finisher's main tray takes no B6, postcard or A6", {Paper(), C(139, {2}), C(804, {2, 3})},
            [](const Values& v) { return Tiny(v.paper()); },
            {T(kPaper, 139, 3), T(139, 139, 3), T(804, 139, 3)});
  for (uint16_t cover : {233, 235})
    paperRule("the cover inserter takes no small paper", {Paper(), On(cover), C(824, {2})},
              [](const Values& v) { return Small(v.paper()); },
              {T(kPaper, cover, 0), T(cover, cover, 0), T(824, cover, 0)});

  // -- Raster mode ------------------------------------------------------------------
  paperRule("raster mode prints standard sheets up to A4 and letter", {Paper(), C(612, {1})},
            [](const Values& v) { return !RasterFits(v.paper()); }, {T(kPaper, 612, 2), T(612, 114, 9)}, kFixedOnly);
  add(Prohibition{"raster mode makes no N-up", {On(124), C(612, {1})}, nullptr, {T(124, 124, 0), T(612, 124, 0)}});
  add(Prohibition{"raster mode makes no N-up", {On(302), C(612, {1})}, nullptr, {T(302, 302, 0), T(612, 302, 0)}});
  add(Prohibition{"raster mode saves no paper", {On(157), C(612, {1})}, nullptr, {T(157, 157, 0), T(612, 157, 0)}});
  add(Prohibition{"raster mode puts the form in one order", {On(405), C(612, {1})}, nullptr, {T(612, 405, 0)}});
  add(Prohibition{"raster mode prints no error diffusion", {C(604, {1}), C(612, {1})}, nullptr,
                  {T(604, 603, 0), T(612, 603, 0)}});
  add(Exclusive("CAD lines are printed in vector mode", C(612, {1}), 2, On(637), 0));
  add(Exclusive("one-plane printing is vector mode's", C(612, {1}), 2, On(640), 0));
  add(Prohibition{"raster mode substitutes no fonts", {C(612, {1}), On(701)}, nullptr, {T(612, 701, 0)}});

  // -- Installed units --------------------------------------------------------------
  // A unit removed on the Options page switches off what needs it; the pages
  // do not offer it while it is missing.
  for (auto [item, unit, without] : {std::tuple<uint16_t, uint16_t, uint16_t>{130, 804, 1}, {143, 804, 1},
                                     {317, 804, 1}, {319, 804, 1}, {233, 824, 1}, {235, 824, 1}, {136, 830, 1},
                                     {321, 830, 1}, {326, 838, 1}})
    add(Prohibition{"a finishing option needs its unit", {On(item), C(unit, {without})}, nullptr,
                    {T(unit, item, 0)}});
  add(Prohibition{"the top and booklet trays need a finisher, the booklet tray the saddle finisher",
                  {C(139, {3, 4}), C(804, {1, 2})}, [](const Values& v) { return v[804] == 1 || v[139] == 4; },
                  {T(139, 139, 2), T(804, 139, 2)}});
  add(Prohibition{"the cover inserter sits on a finisher", {C(804, {1}), C(824, {2})}, nullptr,
                  {T(804, 824, 1), T(824, 824, 1)}});
  add(Prohibition{"the trimmer sits behind the saddle finisher", {C(804, {1, 2}), C(826, {2})}, nullptr,
                  {T(804, 826, 1), T(826, 826, 1)}});
  add(Prohibition{"the punch and Z-fold unit sits on a finisher", {C(804, {1}), C(830, {2, 3})}, nullptr,
                  {T(804, 830, 1), T(830, 830, 1)}});
  add(Prohibition{"folding and stitching need the saddle finisher", {C(318, kSaddleFinish), C(804, {2})}, nullptr,
                  {T(318, 317, 0), T(804, 317, 0)}});
  add(Prohibition{"Z-folding needs the Z-folder", {C(318, kZFold), C(830, {1, 2})}, nullptr,
                  {T(318, 317, 0), T(830, 317, 0)}});
  add(Prohibition{"trimming needs the trimmer", {C(318, {3, 4}), C(826, {1})}, nullptr,
                  {T(318, 318, [](const Values& v) { return static_cast<uint16_t>(v[318] - 2); }),
                   T(826, 318, [](const Values& v) { return static_cast<uint16_t>(v[318] - 2); })}});

  // -- Finishing that excludes other finishing ----------------------------------------
  add(Exclusive("simple finishing and bookbinding finishing", On(123), 0, On(301), 0));
  add(Exclusive("staples and sorting", On(130), 0, On(142), 0));
  for (uint16_t item : {130, 136, 233, 235, 319, 321})
    add(Exclusive("the top tray takes no finishing", C(139, {3}), 2, On(item), 0));
  for (uint16_t item : {201, 205, 215, 308, 312, 314, 319})
    add(Exclusive("sorting and bookbinding, covers or inserts", On(142), 0, On(item), 0));
  add(Prohibition{"sorting and the trial print", {On(142), C(324, {2})}, nullptr, {T(142, 323, 0), T(324, 142, 0)}});
  // A saddle-stitched or folded set leaves by the booklet tray: it is not
  // offset, collated in the stack, stapled or punched, and takes no back
  // cover from the inserter. Z-folded sheets join an ordinary set.
  for (uint16_t item : {142, 143, 235, 319, 321})
    add(Prohibition{"a folded set is not offset, collated, stapled, punched or covered behind",
                    {On(item), C(318, kSaddleFinish)}, nullptr, {T(item, 317, 0), T(318, item, 0)}});
  add(Exclusive("punching and the cover inserter", On(136), 0, On(233), 0));
  add(Exclusive("punching and the cover inserter", On(136), 0, On(235), 0));
  add(Exclusive("punching and the cover inserter", On(233), 0, On(321), 0));
  add(Exclusive("punching and the cover inserter", On(235), 0, On(321), 0));
  add(Exclusive("a password and a combined job", On(144), 0, On(326), 0));
  for (auto [a, b] : {std::pair<uint16_t, uint16_t>{205, 312}, {215, 312}, {215, 314}, {302, 314}, {308, 312},
                      {308, 314}, {310, 312}, {312, 319}, {312, 321}})
    add(Exclusive("bookbinding layouts that exclude each other", On(a), 0, On(b), 0));
  for (uint16_t item : {201, 205, 215})
    add(Prohibition{"one-per-sheet bookbinding takes no covers or inserts", {On(item), C(309, {1})}, nullptr,
                    {T(item, item, 0), T(309, item, 0)}});
  for (uint16_t item : {124, 215, 302, 308, 312, 314})
    add(Prohibition{"paper saving and layouts", {On(157), On(item)}, nullptr, {T(157, 157, 0), T(item, 157, 0)}});
  add(Prohibition{"image shift and the print position", {On(328), C(2358, {1})}, nullptr,
                  {T(328, 2357, 0), T(2358, 328, 0)}});
  for (uint16_t pair : {131, 320}) {
    const uint16_t punch = pair == 131 ? 137 : 322;
    add(Prohibition{"staple and punch positions the finisher cannot make together",
                    {C(pair, {2, 3, 4, 5, 6}), C(punch, {1, 2, 3})},
                    [pair, punch](const Values& v) { return FindPair(v[pair], v[punch]) != nullptr; },
                    {T(punch, pair, [pair, punch](const Values& v) { return FindPair(v[pair], v[punch])->stapleOut; }),
                     T(pair, punch, [pair, punch](const Values& v) { return FindPair(v[pair], v[punch])->punchOut; })}});
  }

  // -- Binding margin ------------------------------------------------------------------
  add(Prohibition{"a binding margin of its own size needs a full page", {On(124), On(155), C(2302, {2})}, nullptr,
                  {T(155, 124, 0), T(124, 2301, 1), T(155, 2301, 1)}});
  add(Prohibition{"a binding margin of its own size needs a full page", {On(302), On(342), C(2302, {2})}, nullptr,
                  {T(342, 302, 0), T(302, 2301, 1), T(342, 2301, 1)}});
  for (uint16_t margin : {155, 342})
    add(Prohibition{"raster mode keeps the binding margin by moving the image", {On(margin), C(612, {1}),
                                                                                  C(2302, {2})},
                    nullptr, {T(margin, 2301, 1), T(612, 2301, 1), T(2302, 2301, 1)}});

  // -- Inserted sheets -------------------------------------------------------------------
  // Insert types (2405): 1 not inserted, 2 blank interleaf, 3 printed
  // interleaf, 4 printed, 5 chapter, 6 chapter break. Only a printed interleaf
  // has a binding side (2409: 1 none, 2 long edge, 3 short edge). An index
  // sheet (2411) is not punched, folded, printed in raster mode or bound one
  // per sheet.
  add(Prohibition{"only a printed interleaf has a binding side", {C(2405, {1, 2, 4, 5, 6}), C(2409, {2, 3})},
                  nullptr, {T(2405, 2409, 1), T(2409, 2409, 1)}});
  for (uint16_t item : {136, 321, 317})
    add(Prohibition{"an index sheet is not punched or folded", {On(item), On(2411)}, nullptr, {T(item, 2411, 0)}});
  add(Prohibition{"an index sheet is not printed in raster mode", {C(612, {1}), On(2411)}, nullptr,
                  {T(612, 2411, 0)}});
  add(Prohibition{"an index sheet is not bound one per sheet", {On(308), On(2411)}, nullptr, {T(308, 2411, 0)}});
  return m;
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
  const uint16_t out = (*this)[114];
  return out == kFollowDocumentPaper ? (*this)[111] : out;
}

std::vector<uint16_t> OutputPapers() {
  // The output papers of the Setup page (user sizes 513..521 count as 256).
  return WithFoldedSheets({8,    9,    2057, 11,   2059,  12,   13,    2061, 88,   43,    1,    2049, 3,   5,   6,
                           2054, 1033, 1025, 8200, 8201,  10249, 8203, 10251, 8204, 8205, 10253, 8193, 10241, 8195, 8198,
                           10246, 256});
}

std::vector<uint16_t> DocumentPapers() {
  // The document sizes of the Setup page: no turned, wide or edge-less tab codes.
  return WithFoldedSheets({8,    9,    11,   12,   13,   88,   43,   1,    3,    5,    6,    4104, 4105, 4107,
                           4108, 4109, 4184, 4139, 4097, 4099, 4101, 4102, 5129, 5121, 256});
}

const std::vector<Prohibition>& Prohibitions() {
  static const std::vector<Prohibition> m = Build();
  return m;
}

}  // namespace devmodel
