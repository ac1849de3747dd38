// Static paper data: the 100-row paper table, the rotated pairs, the
// custom-size limits of the paper sources and the fax cover-sheet papers.
#include "settings/paper.h"

namespace {

// Builds the constant paper tables at compile time and publishes them for the lookups. Row and its
// string helpers turn literals into fixed-size table rows. Each table exists first as a constexpr
// array, which the static_asserts at the end can inspect, and is then copied into the const object
// that the header declares. The paper table is copied twice, once as the untouched original and
// once as the writable working table. The initialisers are constant expressions, so the tables are
// filled before any run-time initialiser could look at them.
constexpr size_t Len(const char16_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Copies a literal into an array member, which cannot be initialised from a pointer directly. N is
// deduced from the member, so resizing a field in PaperEntry needs no change here. Text that is
// too long is cut to N - 1 characters without a message. "A4" in the 16-element baseName becomes
// two characters followed by fourteen zeros.
template <size_t N>
constexpr void Put(char16_t (&dst)[N], const char16_t* s) {
  // Clearing the whole array first supplies the terminator and leaves no old characters behind a
  // shorter text.
  for (size_t i = 0; i < N; ++i) dst[i] = 0;
  // The bound i + 1 < N keeps the last element at zero even when the text fills the field.
  for (size_t i = 0; i < Len(s) && i + 1 < N; ++i) dst[i] = s[i];
}

// The parameters follow the field order of PaperEntry, leaving out name and reserved. Neighbouring
// numbers convert silently, so a swapped width and length, or family and feed, still compiles;
// check the order when adding a row.
constexpr PaperEntry Row(int16_t code, const char16_t* sizeText, uint32_t width, uint32_t length,
                         const char16_t* shortCode, uint16_t number1, uint16_t number2,
                         uint8_t family, uint8_t feed, const char16_t* baseName,
                         uint32_t stringId) {
  // The braces zero every field, so name starts as an empty string until PaperLoadNames fills it,
  // and reserved stays 0.
  PaperEntry e{};
  e.code = code;
  Put(e.sizeText, sizeText);
  e.width = width;
  e.length = length;
  Put(e.shortCode, shortCode);
  e.number1 = number1;
  e.number2 = number2;
  e.family = family;
  e.feed = feed;
  Put(e.baseName, baseName);
  e.stringId = stringId;
  return e;
}

}  // namespace

// PaperFind stops at the first match, so each code may appear only once. The code is a base number
// plus flags: 14345 is 9 (A4) + 2048 (rotated) + 12288, and family equals code / 4096, here 3.
// Rotated rows keep the shorter side as width; only the code and feed tell them apart from their
// twins. Feed cannot be guessed from the short code, since A4R has 2 but B5R has 1. Short codes
// are no key either: rows 33 and 56 share one. Inch papers are converted exactly, 8.5 inch being
// 21590.
constexpr std::array<PaperEntry, kPaperRowCount> kPaperTableInit = {{
    Row(257, u"             ", 0, 0, u"", 2, 0, 0, 0, u"", 21316),  // 0
    Row(512, u"", 0, 0, u"", 2, 0, 0, 0, u"", 21200),  // 1
    Row(513, u"             ", 0, 0, u"USERDEF", 30, 62, 0, 0, u"A4", 21550),  // 2
    Row(514, u"             ", 0, 0, u"USERDEF", 31, 63, 0, 0, u"A4", 21551),  // 3
    Row(515, u"             ", 0, 0, u"USERDEF", 32, 64, 0, 0, u"A4", 21552),  // 4
    Row(516, u"             ", 0, 0, u"USERDEF", 33, 65, 0, 0, u"A4", 21553),  // 5
    Row(517, u"             ", 0, 0, u"USERDEF", 34, 66, 0, 0, u"A4", 21554),  // 6
    Row(518, u"             ", 0, 0, u"USERDEF", 35, 67, 0, 0, u"A4", 21555),  // 7
    Row(519, u"             ", 0, 0, u"USERDEF", 36, 68, 0, 0, u"A4", 21556),  // 8
    Row(520, u"             ", 0, 0, u"USERDEF", 37, 69, 0, 0, u"A4", 21557),  // 9
    Row(521, u"             ", 0, 0, u"USERDEF", 38, 70, 0, 0, u"A4", 21558),  // 10
    Row(256, u"             ", 0, 0, u"USERDEF", 39, 71, 0, 0, u"A4", 21559),  // 11
    Row(8, u"(297x420mm)", 29700, 42000, u"A3R", 27, 5, 0, 2, u"A3", 21210),  // 12
    Row(9, u"(210x297mm)", 21000, 29700, u"A4", 26, 2, 0, 1, u"A4", 21211),  // 13
    Row(2057, u"(210x297mm)", 21000, 29700, u"A4R", 26, 2, 0, 2, u"A4", 21225),  // 14
    Row(11, u"(148x210mm)", 14800, 21000, u"A5", 25, 16, 0, 1, u"A5", 21212),  // 15
    Row(2059, u"(148x210mm)", 14800, 21000, u"A5R", 25, 16, 0, 2, u"A5", 21226),  // 16
    Row(70, u"(105x148mm)", 10500, 14800, u"A6R", 24, 17, 0, 2, u"A6", 21213),  // 17
    Row(12, u"(257x364mm)", 25700, 36400, u"B4R", 46, 10, 0, 2, u"B4", 21214),  // 18
    Row(13, u"(182x257mm)", 18200, 25700, u"B5", 45, 11, 0, 2, u"B5", 21215),  // 19
    Row(2061, u"(182x257mm)", 18200, 25700, u"B5R", 45, 11, 0, 1, u"B5", 21229),  // 20
    Row(88, u"(128x182mm)", 12800, 18200, u"B6R", 44, 18, 0, 2, u"B6", 21216),  // 21
    Row(43, u"(100x148mm)", 10000, 14800, u"PCR", 71, 14, 0, 2, u"JPOST", 21218),  // 22
    Row(1, u"(8.5x11inch)", 21590, 27940, u"LT", 2, 0, 0, 1, u"LETTER", 21217),  // 23
    Row(2049, u"(8.5x11inch)", 21590, 27940, u"LTR", 2, 0, 0, 2, u"LETTER", 21231),  // 24
    Row(263, u"( 8x13inch)", 20320, 33020, u"F4R", 43, 19, 0, 2, u"F4", 21222),  // 25
    Row(3, u"(11x17inch)", 27940, 43180, u"LDR", 6, 4, 0, 2, u"TABLOID", 21219),  // 26
    Row(5, u"(8.5x14inch)", 21590, 35560, u"LGR", 3, 1, 0, 2, u"LEGAL", 21220),  // 27
    Row(6, u"(5.5x8.5inch)", 13970, 21590, u"HL", 10, 20, 0, 1, u"HALFLETTER", 21221),  // 28
    Row(2054, u"(5.5x8.5inch)", 13970, 21590, u"HLR", 10, 20, 0, 2, u"HALFLETTER", 21235),  // 29
    Row(261, u"(267x390mm)", 26700, 39000, u"8KR", 19, 21, 0, 2, u"8K", 21237),  // 30
    Row(262, u"(195x267mm)", 19500, 26700, u"16K", 17, 22, 0, 1, u"16K", 21239),  // 31
    Row(2310, u"(195x267mm)", 19500, 26700, u"16KR", 17, 22, 0, 2, u"16K", 21240),  // 32
    Row(1033, u"(222x297mm)", 22200, 29700, u"A4TAB_F", 47, 60, 0, 1, u"A4", 21242),  // 33
    Row(1025, u"(  9x11inch)", 22860, 27940, u"LTTAB_F", 48, 61, 0, 1, u"LETTER", 21243),  // 34
    Row(4104, u"(297x420mm)", 29700, 42000, u"A3R_F", 27, 47, 1, 2, u"A3", 21244),  // 35
    Row(4105, u"(210x297mm)", 21000, 29700, u"A4_F", 26, 45, 1, 1, u"A4", 21245),  // 36
    Row(6153, u"(210x297mm)", 21000, 29700, u"A4R_F", 26, 45, 1, 2, u"A4", 21284),  // 37
    Row(4107, u"(148x210mm)", 14800, 21000, u"A5_F", 25, 52, 1, 1, u"A5", 21246),  // 38
    Row(6155, u"(148x210mm)", 14800, 21000, u"A5R_F", 25, 52, 1, 2, u"A5", 21285),  // 39
    Row(4166, u"(105x148mm)", 10500, 14800, u"A6R_F", 24, 53, 1, 2, u"A6", 21247),  // 40
    Row(4108, u"(257x364mm)", 25700, 36400, u"B4R_F", 46, 48, 1, 2, u"B4", 21248),  // 41
    Row(4109, u"(182x257mm)", 18200, 25700, u"B5_F", 45, 49, 1, 2, u"B5", 21249),  // 42
    Row(6157, u"(182x257mm)", 18200, 25700, u"B5R_F", 45, 49, 1, 1, u"B5", 21287),  // 43
    Row(4184, u"(128x182mm)", 12800, 18200, u"B6R_F", 44, 54, 1, 2, u"B6", 21250),  // 44
    Row(4139, u"(100x148mm)", 10000, 14800, u"PCR_F", 71, 51, 1, 2, u"JPOST", 21252),  // 45
    Row(4097, u"(8.5x11inch)", 21590, 27940, u"LT_F", 2, 43, 1, 1, u"LETTER", 21251),  // 46
    Row(6145, u"(8.5x11inch)", 21590, 27940, u"LTR_F", 2, 43, 1, 2, u"LETTER", 21288),  // 47
    Row(4359, u"( 8x13inch)", 20320, 33020, u"F4R_F", 43, 55, 1, 2, u"F4", 21256),  // 48
    Row(4099, u"(11x17inch)", 27940, 43180, u"LDR_F", 6, 46, 1, 2, u"TABLOID", 21253),  // 49
    Row(4101, u"(8.5x14inch)", 21590, 35560, u"LGR_F", 3, 44, 1, 2, u"LEGAL", 21254),  // 50
    Row(4102, u"(5.5x8.5inch)", 13970, 21590, u"HL_F", 10, 56, 1, 1, u"HALFLETTER", 21255),  // 51
    Row(6150, u"(5.5x8.5inch)", 13970, 21590, u"HLR_F", 10, 56, 1, 2, u"HALFLETTER", 21289),  // 52
    Row(4357, u"(267x390mm)", 26700, 39000, u"8KR_F", 19, 57, 1, 2, u"8K", 21257),  // 53
    Row(4358, u"(195x267mm)", 19500, 26700, u"16K_F", 17, 58, 1, 1, u"16K", 21258),  // 54
    Row(6406, u"(195x267mm)", 19500, 26700, u"16KR_F", 17, 58, 1, 2, u"16K", 21291),  // 55
    Row(5129, u"(222x297mm)", 22200, 29700, u"A4TAB_F", 47, 60, 1, 1, u"A4", 21259),  // 56
    Row(5121, u"(  9x11inch)", 22860, 27940, u"LTTAB_F", 48, 61, 1, 1, u"LETTER", 21260),  // 57
    Row(8200, u"", 29700, 42000, u"A3R_W", 27, 36, 2, 2, u"A3", 21261),  // 58
    Row(8201, u"", 21000, 29700, u"A4_W", 26, 34, 2, 1, u"A4", 21262),  // 59
    Row(10249, u"", 21000, 29700, u"A4R_W", 26, 34, 2, 2, u"A4", 21263),  // 60
    Row(8203, u"", 14800, 21000, u"A5_W", 25, 39, 2, 1, u"A5", 21264),  // 61
    Row(10251, u"", 14800, 21000, u"A5R_W", 25, 39, 2, 2, u"A5", 21265),  // 62
    Row(8262, u"", 10500, 14800, u"A6R_W", 24, 0, 2, 2, u"A6", 21266),  // 63
    Row(8204, u"", 25700, 36400, u"B4R_W", 46, 37, 2, 2, u"B4", 21268),  // 64
    Row(8205, u"", 18200, 25700, u"B5_W", 45, 38, 2, 2, u"B5", 21269),  // 65
    Row(10253, u"", 18200, 25700, u"B5R_W", 45, 38, 2, 1, u"B5", 21270),  // 66
    Row(8280, u"", 12800, 18200, u"B6R_W", 44, 0, 2, 2, u"B6", 21271),  // 67
    Row(8235, u"", 10000, 14800, u"PCR_W", 71, 0, 2, 2, u"JPOST", 21274),  // 68
    Row(8193, u"", 21590, 27940, u"LT_W", 2, 33, 2, 1, u"LETTER", 21272),  // 69
    Row(10241, u"", 21590, 27940, u"LTR_W", 2, 33, 2, 2, u"LETTER", 21273),  // 70
    Row(8455, u"", 20320, 33020, u"F4R_W", 43, 0, 2, 2, u"F4", 21292),  // 71
    Row(8195, u"", 27940, 43180, u"LDR_W", 6, 35, 2, 2, u"TABLOID", 21275),  // 72
    Row(8197, u"", 21590, 35560, u"LGR_W", 3, 0, 2, 2, u"LEGAL", 21276),  // 73
    Row(8198, u"", 13970, 21590, u"HL_W", 10, 40, 2, 1, u"HALFLETTER", 21277),  // 74
    Row(10246, u"", 13970, 21590, u"HLR_W", 10, 40, 2, 2, u"HALFLETTER", 21278),  // 75
    Row(8453, u"", 26700, 39000, u"8KR_W", 19, 41, 2, 2, u"8K", 21280),  // 76
    Row(8454, u"", 19500, 26700, u"16K_W", 17, 42, 2, 1, u"16K", 21282),  // 77
    Row(10502, u"", 19500, 26700, u"16KR_W", 17, 42, 2, 2, u"16K", 21283),  // 78
    Row(12296, u"", 29700, 42000, u"A3R_WF", 27, 26, 3, 2, u"A3", 21293),  // 79
    Row(12297, u"", 21000, 29700, u"A4_WF", 26, 24, 3, 1, u"A4", 21294),  // 80
    Row(14345, u"", 21000, 29700, u"A4R_WF", 26, 24, 3, 2, u"A4", 21295),  // 81
    Row(12299, u"", 14800, 21000, u"A5_WF", 25, 29, 3, 1, u"A5", 21296),  // 82
    Row(12358, u"", 10500, 14800, u"A6R_WF", 24, 0, 3, 2, u"A6", 21298),  // 83
    Row(14347, u"", 14800, 21000, u"A5R_WF", 25, 29, 3, 2, u"A5", 21297),  // 84
    Row(12300, u"", 25700, 36400, u"B4R_WF", 46, 27, 3, 2, u"B4", 21300),  // 85
    Row(12301, u"", 18200, 25700, u"B5_WF", 45, 28, 3, 2, u"B5", 21301),  // 86
    Row(14349, u"", 18200, 25700, u"B5R_WF", 45, 28, 3, 1, u"B5", 21302),  // 87
    Row(12376, u"", 12800, 18200, u"B6R_WF", 44, 0, 3, 2, u"B6", 21303),  // 88
    Row(12331, u"", 10000, 14800, u"PCR_WF", 71, 0, 3, 2, u"JPOST", 21304),  // 89
    Row(12289, u"", 21590, 27940, u"LT_WF", 2, 23, 3, 1, u"LETTER", 21305),  // 90
    Row(14337, u"", 21590, 27940, u"LTR_WF", 2, 23, 3, 2, u"LETTER", 21306),  // 91
    Row(12551, u"", 20320, 33020, u"F4R_WF", 43, 0, 3, 2, u"F4", 21307),  // 92
    Row(12291, u"", 27940, 43180, u"LDR_WF", 6, 25, 3, 2, u"TABLOID", 21308),  // 93
    Row(12293, u"", 21590, 35560, u"LGR_WF", 3, 0, 3, 2, u"LEGAL", 21309),  // 94
    Row(12294, u"", 13970, 21590, u"HL_WF", 10, 30, 3, 1, u"HALFLETTER", 21310),  // 95
    Row(14342, u"", 13970, 21590, u"HLR_WF", 10, 30, 3, 2, u"HALFLETTER", 21311),  // 96
    Row(12549, u"", 26700, 39000, u"8KR_WF", 19, 31, 3, 2, u"8K", 21312),  // 97
    Row(12550, u"", 19500, 26700, u"16K_WF", 17, 32, 3, 1, u"16K", 21314),  // 98
    Row(14598, u"", 19500, 26700, u"16KR_WF", 17, 32, 3, 2, u"16K", 21315),  // 99
}};
// The constexpr array is local to this source, while the header's extern declaration gives this
// copy external linkage. PaperTableReset restores the working table from it, so it has to stay
// unmodified.
const std::array<PaperEntry, kPaperRowCount> kPaperTableStatic = kPaperTableInit;
// The process-wide copy that names and user-defined sizes are written into.
std::array<PaperEntry, kPaperRowCount> g_paperTable = kPaperTableInit;

// In each of the twenty filled pairs the rotated code is the unrotated one plus 2048, for example
// 6153 = 4105 + 2048. The reverse does not hold: 262 and 2310 differ by 2048 too but are not
// listed, so the lookups report no twin for them. Ask the lookups instead of testing the bit. No
// code appears twice in a column, so the first match is the only one for a nonzero code.
constexpr std::array<RotatedPaperPair, kRotatedPairCount> kRotatedPairsInit = {{
    {2057, 9}, {2061, 13}, {2049, 1}, {6153, 4105}, {6157, 4109}, {6145, 4097},
    {10249, 8201}, {10253, 8205}, {10241, 8193}, {14345, 12297}, {14349, 12301},
    {14337, 12289}, {2059, 11}, {2054, 6}, {6155, 4107}, {6150, 4102}, {10251, 8203},
    {10246, 8198}, {14347, 12299}, {14342, 12294}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
}};
const std::array<RotatedPaperPair, kRotatedPairCount> kRotatedPaperPairs = kRotatedPairsInit;

// Row order matters. Row 0 is also the answer for an unknown source, so putting another row first
// changes that default. Source 259 has one row per variant; a variant 0 row placed before them
// would hide both. Limits are in whole millimetres and are multiplied by 100 before they meet
// sheet sizes: the widest sheet, 314 mm, exceeds the 303 mm printable width by 1100 units, which
// centring splits into 550 per side. The zero minimum margins leave that result as it is.
constexpr std::array<CustomSizeLimitRow, kCustomSizeLimitCount> kCustomSizeLimitsInit = {{
    {7, 0, 21530, 100, 314, 148, 459, 303, 458, 0, 0, 0, 0},
    {1, 0, 21531, 210, 314, 140, 445, 303, 458, 0, 0, 0, 0},
    {2, 0, 21532, 210, 314, 140, 445, 303, 458, 0, 0, 0, 0},
    {258, 0, 21533, 210, 314, 140, 445, 303, 458, 0, 0, 0, 0},
    {259, 2, 21543, 257, 314, 182, 223, 303, 458, 0, 0, 0, 0},
    {259, 3, 21545, 210, 314, 195, 459, 303, 458, 0, 0, 0, 0},
    {4, 0, 21537, 100, 314, 148, 459, 303, 458, 0, 0, 0, 0},
}};
// GetCustomSizeLimits hands out pointers into this array; they stay valid for the life of the
// program and must not be freed.
const std::array<CustomSizeLimitRow, kCustomSizeLimitCount> kCustomSizeLimits =
    kCustomSizeLimitsInit;

// PaperMargins picks a row by position and does not compare its code, so reordering rows changes
// the rectangles callers get. It accepts the codes 8, 70 and 88 as well, although they have no row
// of their own. The pixel columns belong together: print size is page size less both margins, 4960
// - 60 - 60 = 4840 for the first row. 60 pixels at 600 dpi are 0.1 inch, the same border
// PaperMargins takes off as 254. When a size changes, update the 0.1 mm and the pixel values
// together.
constexpr std::array<FaxPaperRow, kFaxPaperRowCount> kFaxPaperRowsInit = {{
    {9, 1, 2100, 2970, 4960, 7014, 60, 60, 60, 60, 4840, 6894, 21130, 0},
    {11, 1, 1485, 2100, 3506, 4960, 60, 60, 60, 60, 3386, 4840, 21131, 0},
    {12, 1, 2570, 3640, 6070, 8598, 60, 60, 60, 60, 5950, 8478, 21132, 0},
    {13, 1, 1820, 2570, 4298, 6070, 60, 60, 60, 60, 4178, 5950, 21133, 0},
    {1, 1, 2159, 2794, 5100, 6600, 60, 60, 60, 60, 4980, 6480, 21134, 0},
}};
const std::array<FaxPaperRow, kFaxPaperRowCount> kFaxPaperRows = kFaxPaperRowsInit;

// Spot checks that the transcription kept its shape.
static_assert(kPaperTableInit[13].code == 9 && kPaperTableInit[13].width == 21000);
// With too few initialisers the array would still compile and end in zero rows; checking the last
// index catches a dropped row.
static_assert(kPaperTableInit[99].code == 14598 && kPaperTableInit[99].stringId == 21315);
// Pins the border between the last filled pair, index 19, and the first zero row, index 20. Adding
// a pair means moving these indices.
static_assert(kRotatedPairsInit[19].rotated == 14342 && kRotatedPairsInit[20].rotated == 0);
