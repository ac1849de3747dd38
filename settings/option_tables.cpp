// The device's option tables: every choice, paper and range option with its
// values, display string ids and defaults.
#include "settings/option_tables.h"

#include <array>

namespace {

// The arguments run option, value, text, while the row stores the text id before the value. A row
// without a text id keeps 0, for which LoadText leaves the entry empty.
constexpr OptChoiceRow C(uint16_t opt, uint16_t value, uint16_t str = 0, bool def = false) {
  return OptChoiceRow{opt, str, value, 0, def ? 1u : 0u};
}
// The same row flagged as the default. One per option is enough: if two rows of a run were
// flagged, OptCountChoices would settle on the later one.
constexpr OptChoiceRow D(uint16_t opt, uint16_t value, uint16_t str = 0) { return C(opt, value, str, true); }

}  // namespace

// Rows of one option stand together, in the order in which the engine hands
// them out.
namespace {

// The position within an option's run is the choice index that callers pass, so inserting or
// moving a row changes what a given index means. Options themselves may stand in any order, as 12
// after 30 shows, but a run must not be split: OptCountChoices would stop at the gap. The default
// need not come first: option 155 has it at index 3. Values may repeat within a run: option 31 has
// value 1 at index 0 and at index 2 with different texts, so there only the index tells the
// choices apart.
constexpr OptChoiceRow kChoiceRows[] = {
    // 3 lpOrientation
    D(3, 1), C(3, 2),
    // 11 lpOutputPaper
    D(11, 257, 21316), C(11, 8, 32500), C(11, 9, 32501), C(11, 2057, 32522), C(11, 11, 32502),
    C(11, 2059, 32523), C(11, 12, 32504), C(11, 13, 32505), C(11, 2061, 32525), C(11, 88, 32506),
    C(11, 43, 32507), C(11, 1, 32508), C(11, 2049, 32526), C(11, 3, 21219), C(11, 5, 21220),
    C(11, 6, 21221), C(11, 2054, 21235), C(11, 1033, 21242), C(11, 1025, 21243), C(11, 8200, 21261),
    C(11, 8201, 21262), C(11, 10249, 21263), C(11, 8203, 21264), C(11, 10251, 21265), C(11, 8204, 21268),
    C(11, 8205, 21269), C(11, 10253, 21270), C(11, 8193, 21272), C(11, 10241, 21273), C(11, 8195, 21275),
    C(11, 8198, 21277), C(11, 10246, 21278), C(11, 513, 21550), C(11, 514, 21551), C(11, 515, 21552),
    C(11, 516, 21553), C(11, 517, 21554), C(11, 518, 21555), C(11, 519, 21556), C(11, 520, 21557),
    C(11, 521, 21558), C(11, 256, 21559), C(11, 512, 32521), C(11, 511, 32550),
    // 88 lpUDPaperUnit, 89 lpUDMediaUnit
    D(88, 1), C(88, 2),
    D(89, 1), C(89, 2),
    // 25 ZoomCheck
    D(25, 0), C(25, 1),
    // 27 lpMediaSource
    D(27, 7, 21530), C(27, 1, 21531), C(27, 2, 21532), C(27, 258, 21533), C(27, 259, 21534), C(27, 4, 21537),
    // 28 lpOutputTray
    D(28, 2, 21522), C(28, 3, 21523), C(28, 4, 21524),
    // 29 Layout_Check, 30 lpLayout_Select
    D(29, 0), C(29, 1),
    D(30, 1), C(30, 2),
    // 12 lpLayout
    D(12, 8, 21421), C(12, 10, 21422), C(12, 5, 21423), C(12, 6, 21424), C(12, 7, 21425),
    // 31 lpOrder
    D(31, 1, 21427), C(31, 2, 21428), C(31, 1, 21429), C(31, 2, 21430), C(31, 3, 21431), C(31, 4, 21432),
    C(31, 5, 21433), C(31, 6, 21434),
    // 32 lpBooklet, 33 lpBorder
    D(32, 1), C(32, 0),
    D(33, 0), C(33, 1), C(33, 2),
    // 34 lpStaple
    D(34, 2, 21441), C(34, 3, 21442), C(34, 4, 21443), C(34, 5, 21444), C(34, 6, 21445),
    // 7 lpDuplex
    D(7, 2, 21452), C(7, 3, 21453),
    // 35, 90 Sort_Check, 36 Collate_Check, 37 Password_Check
    D(35, 0), C(35, 1),
    D(90, 1), C(90, 0),
    D(36, 0), C(36, 1),
    D(37, 0), C(37, 1),
    // 39 lpMediaType
    D(39, 1, 21400), C(39, 2, 21401), C(39, 127, 32560), C(39, 9, 21405), C(39, 6, 21406), C(39, 7, 21407),
    C(39, 8, 21409), C(39, 128, 21408),
    // 40 lpCoverMediaType
    D(40, 1, 21400), C(40, 2, 21401), C(40, 9, 21405), C(40, 6, 21406), C(40, 7, 21407), C(40, 8, 21409),
    C(40, 128, 21408),
    // 41 Front_Check, 42 lpFrontCover, 43 Back_Check, 44 lpBackCover
    D(41, 0), C(41, 1),
    D(42, 2), C(42, 3),
    D(43, 0), C(43, 1),
    D(44, 2), C(44, 3),
    // 47 lpOverlay, 91 OverlayOrder_Check, 48 OverlayPrompt
    D(47, 1), C(47, 2), C(47, 3),
    D(91, 1), C(91, 0),
    D(48, 0), C(48, 1),
    // 49 Watermark_Use, 50 FirstPageOnly, 51 lpWatermarkOrder, 52 SaveToner
    D(49, 0), C(49, 1),
    D(50, 0), C(50, 1),
    D(51, 1), C(51, 2),
    D(52, 0), C(52, 1),
    // 53 lpGraphicsMode, 54 lpDitherType, 55 lpDither
    C(53, 1), D(53, 2),
    D(54, 0), C(54, 1),
    C(55, 2), D(55, 3), C(55, 4),
    // 57 lpSmoothing
    D(57, 1, 20533), C(57, 2, 26405), C(57, 3, 26406), C(57, 4, 26407),
    // 58 lpPDLType, 59 FontUseFlg
    D(58, 0), C(58, 1), C(58, 2), C(58, 3),
    C(59, 0), D(59, 1),
    // 60..65 installed options
    D(60, 1, 20873), C(60, 2, 20806), C(60, 3, 20808),
    D(61, 1, 20873), C(61, 2, 20832), C(61, 3, 20840),
    C(62, 1, 20873), D(62, 2, 21201),
    D(63, 1, 20873), C(63, 2, 21201),
    D(64, 1, 20873), C(64, 2, 20854), C(64, 3, 20855), C(64, 4, 20856),
    D(65, 1, 20873), C(65, 2, 20862),
    // 66 lpOutput, 67 lpQuality
    D(66, 2), C(66, 1),
    D(67, 200, 32570), C(67, 400, 32571),
    // 68 CoverSheet, 69 EcmTab, 70 IntlComTab, 71, 72
    D(68, 0), C(68, 1),
    D(69, 1), C(69, 0),
    D(70, 0), C(70, 1),
    D(71, 0), C(71, 1),
    D(72, 0), C(72, 1),
    // 74, 83, 84
    D(74, 1, 32580), C(74, 2, 32581), C(74, 3, 32582), C(74, 4, 32583),
    D(83, 0), C(83, 1),
    D(84, 5, 32590), C(84, 0, 32591), C(84, 1, 32592), C(84, 2, 32593), C(84, 3, 32594), C(84, 4, 32595),
    // 5 lpResolution
    D(5, 600, 20531), C(5, 400, 20530),
    // 85, 86, 87
    D(85, 1), C(85, 2),
    D(86, 7, 32600),
    D(87, 1), C(87, 2),
    // 92..115 on/off switches
    D(92, 0), C(92, 1),
    D(93, 0), C(93, 1),
    D(94, 0), C(94, 1),
    D(95, 0), C(95, 1),
    C(96, 0), D(96, 1),
    D(97, 0), C(97, 1),
    D(98, 0), C(98, 1),
    D(99, 0), C(99, 1),
    D(100, 0), C(100, 1),
    D(101, 0), C(101, 1),
    D(102, 0), C(102, 1),
    D(103, 0), C(103, 1),
    D(104, 0), C(104, 1),
    D(105, 0), C(105, 1),
    D(106, 0), C(106, 1),
    D(107, 0), C(107, 1),
    D(108, 0), C(108, 1),
    D(109, 0), C(109, 1),
    D(110, 0), C(110, 1),
    D(111, 0), C(111, 1),
    D(112, 0), C(112, 1),
    D(113, 0), C(113, 1),
    D(114, 1), C(114, 0),
    D(115, 0), C(115, 1),
    // 116..122 (parameters 177..183)
    D(116, 0), C(116, 1),
    D(117, 1), C(117, 0),
    D(118, 1), C(118, 0),
    D(119, 1), C(119, 0),
    D(120, 1), C(120, 0),
    D(121, 0), C(121, 1),
    D(122, 0), C(122, 1),
    // 123 PrnTabIndex, 124 Mixplex_Check, 213 (parameter 234)
    D(123, 0), C(123, 1),
    D(124, 0), C(124, 1),
    D(213, 0), C(213, 1),
    // 125 lpWaitMode .. 132 lpPunchHoles
    D(125, 1), C(125, 2),
    D(126, 0), C(126, 1), C(126, 2),
    D(127, 1), C(127, 2),
    D(128, 1), C(128, 2),
    D(129, 0), C(129, 1),
    D(130, 1), C(130, 2),
    D(131, 1), C(131, 2),
    D(132, 2), C(132, 3), C(132, 4),
    // 133 lpBorder2, 134 lpPunch, 135 lpBindMargin
    D(133, 0, 21436), C(133, 1, 21437), C(133, 2, 21438),
    D(134, 1, 21476), C(134, 2, 21477), C(134, 3, 21475),
    D(135, 1, 21460), C(135, 2, 21461), C(135, 3, 21462), C(135, 4, 21463), C(135, 10, 21205),
    // 136 lpInterSheetList
    D(136, 1, 28587), C(136, 2, 28588), C(136, 3, 28589), C(136, 4, 28590), C(136, 5, 28591),
    C(136, 6, 28592), C(136, 7, 28593), C(136, 8, 28594), C(136, 9, 28595), C(136, 10, 28596),
    // 137 lpInterSheetListPRNType, 138 lpInterSheetListBinding, 139 lpInterSheetListTray
    D(137, 6, 20125), C(137, 1, 20126), C(137, 2, 20123), C(137, 3, 20124), C(137, 4, 20103), C(137, 5, 20210),
    D(138, 1, 21540), C(138, 2, 21452), C(138, 3, 21453),
    D(139, 4096, 21540), C(139, 1, 21531), C(139, 2, 21532), C(139, 258, 21533), C(139, 259, 21534),
    C(139, 4, 21537),
    // 140 cover trays, 141 PI trays
    D(140, 1, 21531), C(140, 2, 21532), C(140, 258, 21533), C(140, 259, 21534), C(140, 4, 21537),
    D(141, 1, 20131), C(141, 2, 20132),
    // 142 lpPOD_OnePerSheet, 143 lpPOD_Booklet, 144 lpCenterFinish
    D(142, 1, 20204), C(142, 2, 20205),
    D(143, 1, 21491), C(143, 0, 21490), C(143, 2, 21492),
    D(144, 1, 20211), C(144, 2, 20212), C(144, 3, 20213), C(144, 4, 20214), C(144, 5, 20218), C(144, 6, 20219),
    // 145 lpCoverSheetTray .. 149 lpEngine
    D(145, 1, 20873), C(145, 2, 20810),
    D(146, 1, 20873), C(146, 2, 20844),
    D(147, 1, 20873), C(147, 2, 20851), C(147, 3, 20852),
    D(148, 2, 20860), C(148, 1, 20873),
    D(149, 1, 32609),
    // 150 lpOutputOrder, 151 lpOIPaperTray
    D(150, 1, 20030), C(150, 2, 20031),
    D(151, 1, 21531), C(151, 2, 21532), C(151, 258, 21533), C(151, 259, 21534),
    // 152 lpUDPaperType, 153 lpUDMediaType
    D(152, 1, 32620), C(152, 2, 32621), C(152, 3, 32622), C(152, 4, 32623), C(152, 5, 32624),
    C(152, 6, 32625), C(152, 7, 32626), C(152, 8, 32627), C(152, 9, 32628), C(152, 10, 32629),
    D(153, 1, 32620), C(153, 2, 32621), C(153, 3, 32622), C(153, 4, 32623), C(153, 5, 32624),
    C(153, 6, 32625), C(153, 7, 32626), C(153, 8, 32627), C(153, 9, 32628), C(153, 10, 32629),
    // 154 lpTabPaperSize, 155 lpTabIndexNum
    D(154, 1033, 21242), C(154, 1025, 21243),
    C(155, 2, 32630), C(155, 3, 32631), C(155, 4, 32632), D(155, 5, 32633), C(155, 6, 32634),
    C(155, 7, 32635), C(155, 8, 32636), C(155, 9, 32637), C(155, 10, 32638), C(155, 11, 32639),
    C(155, 12, 32640), C(155, 13, 32641), C(155, 14, 32642), C(155, 15, 32643),
    // 216 lpTabTextOrient, 217 lpTabTextAlign, 218 lpTabTextFontStyle
    D(216, 2, 20142), C(216, 1, 20143), C(216, 3, 20144),
    C(217, 1, 20159), D(217, 2, 20160), C(217, 3, 20161),
    D(218, 1, 21115), C(218, 2, 21116), C(218, 3, 21117), C(218, 4, 21118),
    // 156, 157
    D(156, 0), C(156, 1),
    D(157, 0), C(157, 1),
    // 158..163 image shift and wide paper
    D(158, 1), C(158, 0),
    D(159, 1), C(159, 0),
    D(160, 0), C(160, 1),
    D(161, 1), C(161, 0),
    D(162, 1), C(162, 0),
    D(163, 0), C(163, 1), C(163, 2),
    // end row
    OptChoiceRow{kOptEndId, 0, 0, 0, 0},
};
// Stops the build when a row is added or removed without changing the count in the header. The
// extra one is the end row, without which scans would run off the table.
static_assert(std::size(kChoiceRows) == kOptChoiceRowCount + 1);

}  // namespace

// Copied at compile time, so the table needs no start-up code and can be read during the
// initialisation of other globals.
constexpr std::array<OptChoiceRow, kOptChoiceRowCount + 1> kOptChoiceTable = std::to_array(kChoiceRows);

namespace {

// Sizes of the base papers: 0.01 mm and 300-dpi pixels.
struct BasePaper {
  // The paper code without flag bits, as BaseOf looks it up.
  uint16_t code;
  // The printable area is not kept here; MakePaperRow derives it from the size and the margin.
  uint32_t width, length;      // 0.01 mm
  // The millimetre size times 300 / 2540, rounded down: 29700 gives 3507.87 and is stored as 3507.
  // A new paper should follow the same rounding.
  uint32_t widthPx, lengthPx;  // 300 dpi
};

// One row serves every flagged variant of a paper. Codes 256 and 512 to 521 have the same fixed
// size as code 9, 21000 x 29700, so the table says nothing about a size entered by the user.
constexpr BasePaper kBasePapers[] = {
    {8, 29700, 42000, 3507, 4960},    {9, 21000, 29700, 2480, 3507},   {11, 14850, 21000, 1753, 2480},
    {12, 25700, 36400, 3035, 4299},   {13, 18200, 25700, 2149, 3035},  {88, 12850, 18200, 1517, 2149},
    {43, 10000, 14800, 1181, 1748},   {1, 21590, 27940, 2550, 3300},   {3, 27940, 43180, 3300, 5100},
    {5, 21590, 35560, 2550, 4200},    {6, 13970, 21590, 1650, 2550},   {1033, 22200, 29700, 2622, 3507},
    {1025, 22860, 27940, 2700, 3300}, {256, 21000, 29700, 2480, 3507}, {512, 21000, 29700, 2480, 3507},
    {513, 21000, 29700, 2480, 3507},  {514, 21000, 29700, 2480, 3507}, {515, 21000, 29700, 2480, 3507},
    {516, 21000, 29700, 2480, 3507},  {517, 21000, 29700, 2480, 3507}, {518, 21000, 29700, 2480, 3507},
    {519, 21000, 29700, 2480, 3507},  {520, 21000, 29700, 2480, 3507}, {521, 21000, 29700, 2480, 3507},
};

// Flag bits added to a base paper code.
constexpr uint16_t kPaperRotated = 0x0800;
// Added to code 9 it gives 4105. Of the three flags it is the only one that changes a paper's
// numbers, by taking the margin away.
constexpr uint16_t kPaperWholeSheet = 0x1000;  // printable area is the whole sheet
// Only stripped to find the base paper: 8201 gets the size and margins of code 9. Flags combine,
// so 14345 is code 9 with all three.
constexpr uint16_t kPaperFlag2000 = 0x2000;

// Compared with the full code, flags included, so 2057, 4105 and 8201 are not defaults although
// they share base paper 9.
constexpr uint16_t kDefaultPaperCode = 9;
// 2.54 mm, a tenth of an inch.
constexpr uint32_t kMargin = 254;   // 0.01 mm
// The same tenth of an inch at 300 dpi. Change it together with kMargin, or the areas of options 0
// and 22 will no longer describe the same edges.
constexpr uint32_t kMarginPx = 30;  // 300 dpi

// The papers of options 0 and 22, in table order: paper code and display string id.
struct PaperName {
  // The full code with its flag bits, handed out unchanged as the paper's value.
  uint16_t code;
  uint16_t stringId;
};
// The order sets the paper index, and both options are built from this one list, so index i means
// the same paper in either: index 1 is code 9 in option 0 and in option 22. Callers can therefore
// take an index found in one option and ask the other for the size in its unit. Each code needs
// its base in kBasePapers.
constexpr PaperName kPaperNames[] = {
    {8, 32500},     {9, 32501},     {11, 32502},    {12, 32504},    {13, 32505},    {88, 32506},
    {43, 32507},    {1, 32508},     {3, 21219},     {5, 21220},     {6, 21221},     {1033, 21242},
    {1025, 21243},  {4104, 32512},  {4105, 32513},  {4107, 32514},  {4108, 32516},  {4109, 32517},
    {4184, 32518},  {4139, 32519},  {4097, 32520},  {4099, 21253},  {4101, 21254},  {4102, 21255},
    {5129, 21259},  {5121, 21260},  {8200, 21261},  {8201, 21262},  {8203, 21264},  {8204, 21268},
    {8205, 21269},  {8193, 21272},  {8195, 21275},  {8198, 21277},  {12296, 21293}, {12297, 21294},
    {12299, 21296}, {12300, 21300}, {12301, 21301}, {12289, 21305}, {12291, 21308}, {12294, 21310},
    {513, 21550},   {514, 21551},   {515, 21552},   {516, 21553},   {517, 21554},   {518, 21555},
    {519, 21556},   {520, 21557},   {521, 21558},   {256, 21559},   {512, 32521},   {2057, 32522},
    {2059, 32523},  {2061, 32525},  {2049, 32526},  {2054, 21235},  {6153, 32529},  {6155, 32530},
    {6157, 32532},  {6145, 32533},  {6150, 21289},  {10249, 21263}, {10251, 21265}, {10253, 21270},
    {10241, 21273}, {10246, 21278}, {14345, 21295}, {14347, 21297}, {14349, 21302}, {14337, 21306},
    {14342, 21311},
};
constexpr size_t kPapersPerOption = std::size(kPaperNames);
// Guards against a row lost or doubled while editing the list; a wanted change has to be made here
// as well.
static_assert(kPapersPerOption == 73);
// Each paper fills two rows, one per option, so 73 papers make 146 rows. The header's count has to
// follow, since it sets the size of the table that BuildPaperTable fills.
static_assert(2 * kPapersPerOption == kOptPaperRowCount);

// Clears the three flag bits, 0x3800 together, and looks up what is left: 14345 is 0x3809 and
// gives 9. Bit 0x0400 is not a flag, so 5129, which is 0x1409, gives base 1033 and not 9.
constexpr BasePaper BaseOf(uint16_t code) {
  const uint16_t base = code & ~(kPaperRotated | kPaperWholeSheet | kPaperFlag2000);
  for (const BasePaper& b : kBasePapers)
    if (b.code == base) return b;
  // A throw can't be part of a constant expression, so a paper name without a base row fails the
  // build when kOptPaperTable is computed.
  throw "paper code without a base paper";  // rejected at compile time
}

// Builds one row in either unit. Code 9 in 0.01 mm is 21000 x 29700 with the area 254, 254, 20746,
// 29446; in pixels it is 2480 x 3507 with the area 30, 30, 2450, 3477. Width and length are taken
// from the base as they stand, so a rotated code such as 2057 reports the same size as 9.
constexpr OptPaperRow MakePaperRow(uint16_t option, const PaperName& p, bool pixels) {
  const BasePaper b = BaseOf(p.code);
  const uint32_t w = pixels ? b.widthPx : b.width;
  const uint32_t l = pixels ? b.lengthPx : b.length;
  // With the whole-sheet flag the margin is 0, so the area of 4105 is 0, 0, 21000, 29700. The
  // subtractions below are unsigned, so a sheet must be larger than the margin; the smallest side
  // here, 10000, is far above it.
  const uint32_t m = (p.code & kPaperWholeSheet) ? 0 : (pixels ? kMarginPx : kMargin);
  // The row holds the text id before the paper code, the reverse of PaperName. The area follows as
  // left, top, right and bottom, the order in which OptGetPaperArea copies it out.
  return OptPaperRow{option, p.stringId, p.code, 0, w, l, m, m, w - m, l - m,
                     p.code == kDefaultPaperCode ? 1u : 0u};
}

// Fills the table with one running index, so the two options form two unbroken runs, as
// OptCountChoices needs.
constexpr std::array<OptPaperRow, kOptPaperRowCount + 1> BuildPaperTable() {
  std::array<OptPaperRow, kOptPaperRowCount + 1> t{};
  size_t i = 0;
  // Takes rows 0 to 72.
  for (const PaperName& p : kPaperNames) t[i++] = MakePaperRow(0, p, false);   // lpMediaSize, 0.01 mm
  // Takes rows 73 to 145, so OptFind answers 73 as the first row of option 22.
  for (const PaperName& p : kPaperNames) t[i++] = MakePaperRow(22, p, true);   // the same in pixels
  // Lands on index 146, the extra last element. Its id ends the scans and also the count of option
  // 22, whose run reaches up to it.
  t[i] = OptPaperRow{kOptEndId, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return t;
}

}  // namespace

// Being constexpr, it forces the whole build of the table into compile time, including the check
// for missing base papers.
constexpr std::array<OptPaperRow, kOptPaperRowCount + 1> kOptPaperTable = BuildPaperTable();

namespace {

// Takes minimum before maximum, while the row stores the maximum first. Both are plain ints here
// so that negative limits can be written directly; the cast keeps their low 16 bits, so -10
// becomes 65526, and OptGetRange restores the sign. Limits must therefore fit a signed 16-bit
// number: 9999 does, 40000 would come back negative.
constexpr OptRangeRow R(uint16_t opt, int min, int max, uint16_t step, uint16_t def) {
  return OptRangeRow{opt, static_cast<uint16_t>(max), static_cast<uint16_t>(min), step, def};
}

// Range options: minimum, maximum, step, default.
constexpr OptRangeRow kRangeRows[] = {
    R(2, 1, 9999, 1, 1),        // Copies
    R(164, 0, 5000, 1, 2100),   // UDPaperWidth, UDMediaWidth
    R(165, 0, 5000, 1, 2100),   // UDPaperLength, UDMediaLength
    R(166, 0, 500, 1, 0),       R(167, 0, 500, 1, 0), R(168, 0, 500, 1, 0), R(169, 0, 500, 1, 0),
    R(26, 25, 400, 1, 100),     // Zoom
    R(56, -2, 2, 1, 0),         // Intensity
    R(73, 1, 9999, 1, 1),
    R(75, 330, 2540, 1, 500),   R(76, 13, 100, 1, 20),
    R(77, 330, 2540, 1, 500),   R(78, 13, 100, 1, 20),
    R(79, 330, 2540, 1, 500),   R(80, 13, 100, 1, 20),
    R(81, 330, 2540, 1, 500),   R(82, 13, 100, 1, 20),
    R(170, -2, 2, 1, 0),        // Density
    R(171, 0, 50, 1, 10),       // fMargin
    R(172, 0, 50, 1, 10),       // bMargin
    R(173, 0, 2500, 1, 0),      // ImgShiftValueLRF
    R(174, 0, 2500, 1, 0),      // ImgShiftValueUDF
    R(175, 0, 2500, 1, 0),      // ImgShiftPageIntervalF
    R(176, 0, 2500, 1, 0),      // ImgShiftValueLRB
    R(177, 0, 2500, 1, 0),      // ImgShiftValueUDB
    R(178, 0, 2500, 1, 0),      // ImgShiftPageIntervalB
    R(219, 8, 32, 1, 12),       // TabTextFontSize
    R(220, 0, 50, 1, 34),       // TabTopMargin
    R(221, 0, 50, 1, 34),       // TabBottomMargin
    R(222, 0, 20, 1, 10),       // TabIndexSpace
    R(223, -10, 10, 1, 0),      // TabTextPosition
    OptRangeRow{kOptEndId, 0, 0, 0, 0},
};
// Each range option has exactly one row, which OptGetRange insists on; a second row with the same
// id would make it answer 0. The count again leaves out the end row.
static_assert(std::size(kRangeRows) == kOptRangeRowCount + 1);

}  // namespace

// Rows keep the order written above, but here the order has no meaning to callers, as each option
// is found by its id and has no further index.
constexpr std::array<OptRangeRow, kOptRangeRowCount + 1> kOptRangeTable = std::to_array(kRangeRows);
