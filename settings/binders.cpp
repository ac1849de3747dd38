// The binders: where each settings parameter lives in the driver DEVMODE and
// in the settings object. One table row per parameter (DEVMODE offset and
// width, slot place, size and type, derived rule) drives one binder function.
#include <array>
#include <cstring>

#include "settings/devmode.h"
#include "settings/option_engine.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"

namespace {

// Maps a settings parameter id to two places, its field in the DEVMODE and its slot in a
// UiContext, and answers requests for either. The rows sit in a table indexed by id and built at
// compile time; BindParam looks up the row and fills the outputs the request asks for. A DEVMODE
// image yields the field's address and, for value slots, its value after the row's rule, which may
// rewrite the field. A UiContext yields the slot's address. Lists and variable-area blocks are
// reached through pointer cells, so a request with bind set has to fill the cell before a later
// one can read a useful address from it.
enum BindKind : uint8_t {
  BIND_NONE = 0,
  BIND_VALUE_LIST,   // list slot reached through a pointer cell in the fixed part
  BIND_VALUE_FIXED,  // check or number slot in the layout
  BIND_VAR_LIST,     // list slot in the variable area, reached through a cell
  BIND_VAR_BLOCK,    // block in the variable area, reached through a cell
  BIND_DATA,         // data field: text, scalar or block in the layout
};

// Rules act in ReadDmValue alone, so they shape what is read from the DEVMODE and never the slot.
// A row carries one rule at most, and data fields and variable-area blocks carry none because
// BindParam does not send them through ReadDmValue.
enum BindRule : uint8_t {
  RULE_NONE = 0,
  RULE_LAYOUT,        // a stored 1 or 2 is rewritten to 8 before it is read
  RULE_COVER_CHECK,   // on when the cover byte is not 1
  RULE_COVER,         // a stored 1 is rewritten to 2 before it is read
  RULE_UD_WIDTH,      // dmPaperWidth for a user-defined paper code, else the stored width
  RULE_UD_LENGTH,     // dmPaperLength likewise
  RULE_OPT_DEFAULT,   // no DEVMODE field: the option's default
};

// The helpers below fill this by position, so a member added, removed or moved here means changing
// the initialiser lists in Value, VarBlock and Data as well.
struct Binding {
  BindKind kind;
  BindRule rule;
  uint16_t dmOffset;   // 0: no DEVMODE field
  uint16_t dmType;     // FieldType (value slots: FT_U8 or FT_I16 by width)
  // Width in bytes, 0 when there is no field. For value slots ReadDmValue takes 1 as a single byte
  // and anything else as 16 bits; for data fields it is handed to the caller as it stands.
  uint16_t dmSize;
  uint32_t slot;       // offset in the layout of the slot or of its pointer cell
  uint32_t slotSize;   // data fields and variable-area blocks
  // Filled for data fields and variable-area blocks, like slotSize. Value slots leave both 0, and
  // BindParam does not report them for those kinds.
  uint16_t slotType;
  uint16_t option;     // RULE_OPT_DEFAULT
};

// Type of a value slot's DEVMODE field. Width 0, used by rows without a field, gives type 0.
constexpr uint16_t WidthType(uint16_t width) { return width == 1 ? FT_U8 : width == 2 ? FT_I16 : 0; }
// Type of a data slot from its size in the layout. Unlike WidthType it also knows 4 bytes, which
// become FT_U32; a size other than 1, 2 or 4 gives 0, so text and blocks must name their type
// through Data.
constexpr uint16_t ScalarType(size_t size) { return size == 1 ? FT_U8 : size == 2 ? FT_I16 : size == 4 ? FT_U32 : 0; }

// Common base of the four value helpers, which differ only in the kind they pass. The slot
// argument is the slot itself for BIND_VALUE_FIXED and the offset of its pointer cell for the list
// kinds.
constexpr Binding Value(BindKind k, size_t dmOff, uint16_t width, size_t slot) {
  return {k, RULE_NONE, static_cast<uint16_t>(dmOff), WidthType(width), width, static_cast<uint32_t>(slot), 0, 0, 0};
}
constexpr Binding ValueList(size_t dmOff, uint16_t width, size_t cell) { return Value(BIND_VALUE_LIST, dmOff, width, cell); }
constexpr Binding ValueFixed(size_t dmOff, uint16_t width, size_t slot) { return Value(BIND_VALUE_FIXED, dmOff, width, slot); }
constexpr Binding VarList(size_t dmOff, uint16_t width, size_t cell) { return Value(BIND_VAR_LIST, dmOff, width, cell); }
// A block has no DEVMODE field, so dmOffset stays 0 and the DEVMODE half of BindParam leaves the
// outputs alone. The size given here is also what BindCell demands as free room in the variable
// area.
constexpr Binding VarBlock(size_t cell, uint32_t size, uint16_t type) {
  return {BIND_VAR_BLOCK, RULE_NONE, 0, 0, 0, static_cast<uint32_t>(cell), size, type, 0};
}
// The DEVMODE side and the slot side each have their own size and type, because the two need not
// match. Passing 0, 0, 0 for the DEVMODE side makes a field that lives in the settings object
// only.
constexpr Binding Data(size_t dmOff, uint16_t dmType, uint16_t dmSize, size_t slot, size_t slotSize, uint16_t slotType) {
  return {BIND_DATA, RULE_NONE, static_cast<uint16_t>(dmOff), dmType, dmSize, static_cast<uint32_t>(slot),
          static_cast<uint32_t>(slotSize), slotType, 0};
}
// Derives the slot's type from its size, so changing the member's width in UiContext changes the
// reported type with it. The DEVMODE type is still given by hand.
constexpr Binding Scalar(size_t dmOff, uint16_t dmType, uint16_t dmSize, size_t slot, size_t slotSize) {
  return Data(dmOff, dmType, dmSize, slot, slotSize, ScalarType(slotSize));
}
// Works on a copy and returns it, so it can wrap any of the helpers above inside a constant
// expression.
constexpr Binding Derived(Binding b, BindRule rule) {
  b.rule = rule;
  return b;
}
// Meant for rows whose DEVMODE offset is 0: ReadDmValue then has no field to read and asks for the
// default of this option number instead.
constexpr Binding OptionDefault(Binding b, uint16_t option) {
  b.rule = RULE_OPT_DEFAULT;
  b.option = option;
  return b;
}

// Offset of a member in the layout, whether it is the slot or the pointer cell that leads to it.
#define SLOT(m) offsetof(UiContext, m)
// Expands to two arguments, offset and size, which fill the slot and slotSize parameters of Data
// and Scalar together. Used with a helper that takes only a slot, it would shift the arguments
// after it.
#define FIELD(m) offsetof(UiContext, m), sizeof(UiContext::m)

using BindingTable = std::array<Binding, kUiParamSettingCount + 1>;

// Parameters 1-55: the pages' values and lists, the installed units and the
// fax switches.
constexpr void BindPageSettings(BindingTable& t) {
  // The index is the parameter id itself, so rows must not be renumbered or closed up. DmField
  // later chooses between the two DEVMODE images by comparing the offset, not by the pub, base or
  // ext named here.
  t[1] = ValueFixed(DM_OFFSET(pub.dmCopies), 2, SLOT(Copies));
  t[2] = ValueList(DM_OFFSET(pub.dmOrientation), 2, SLOT(lpOrientation));
  t[3] = ValueList(DM_OFFSET(pub.dmPaperSize), 2, SLOT(lpMediaSize));
  t[4] = ValueList(DM_OFFSET(base.lpOutputPaper), 2, SLOT(lpOutputPaper));
  t[5] = ValueFixed(DM_OFFSET(base.ZoomCheck), 1, SLOT(ZoomCheck));
  t[6] = ValueFixed(DM_OFFSET(base.Zoom), 2, SLOT(Zoom));
  t[7] = ValueList(DM_OFFSET(pub.dmDefaultSource), 2, SLOT(lpMediaSource));
  t[8] = ValueFixed(DM_OFFSET(base.Layout_Check), 1, SLOT(Layout_Check));
  t[9] = ValueList(DM_OFFSET(ext.lpLayout_Select), 1, SLOT(lpLayout_Select));
  t[10] = ValueList(DM_OFFSET(base.lpOrder), 1, SLOT(lpOrder));
  // A stored 1 or 2 does not survive the read: the field itself becomes 8, and 8 is the value
  // returned.
  t[11] = Derived(ValueList(DM_OFFSET(base.lpLayout), 1, SLOT(lpLayout)), RULE_LAYOUT);
  t[12] = ValueList(DM_OFFSET(base.lpBooklet), 1, SLOT(lpBooklet));
  t[13] = ValueList(DM_OFFSET(base.lpBorder), 2, SLOT(lpBorder));
  t[14] = ValueList(DM_OFFSET(ext.lpStaple), 1, SLOT(lpStaple));
  t[15] = ValueList(DM_OFFSET(ext.lpDuplex), 1, SLOT(lpDuplex));
  t[16] = ValueList(DM_OFFSET(ext.lpOutputTray), 2, SLOT(lpOutputTray));
  t[17] = ValueFixed(DM_OFFSET(ext.Sort_Check), 1, SLOT(Sort_Check));
  t[18] = ValueFixed(DM_OFFSET(ext.Collate_Check), 1, SLOT(Collate_Check));
  t[19] = ValueFixed(DM_OFFSET(ext.Password_Check), 1, SLOT(Password_Check));
  // Rows 20 and 21 share one DEVMODE byte, as do 22 and 23, so the order of reading matters. With
  // 1 stored, row 20 gives 0; once row 21 has been read the byte is 2, and row 20 would then give
  // 1. The check therefore has to be read before the list.
  t[20] = Derived(ValueFixed(DM_OFFSET(ext.lpFrontCover), 1, SLOT(Front_Check)), RULE_COVER_CHECK);
  t[21] = Derived(ValueList(DM_OFFSET(ext.lpFrontCover), 1, SLOT(lpFrontCover)), RULE_COVER);
  t[22] = Derived(ValueFixed(DM_OFFSET(ext.lpBackCover), 1, SLOT(Back_Check)), RULE_COVER_CHECK);
  t[23] = Derived(ValueList(DM_OFFSET(ext.lpBackCover), 1, SLOT(lpBackCover)), RULE_COVER);
  t[24] = ValueList(DM_OFFSET(ext.lpCoverSource), 2, SLOT(lpCoverSource));
  t[25] = ValueList(DM_OFFSET(ext.lpCoverMediaType), 1, SLOT(lpCoverMediaType));
  t[26] = ValueList(DM_OFFSET(ext.lpMediaType), 1, SLOT(lpMediaType));
  t[27] = ValueFixed(DM_OFFSET(ext.option1000Flag), 1, SLOT(p27));
  t[28] = ValueList(DM_OFFSET(ext.option1001Choice), 2, SLOT(p28));
  t[29] = ValueList(DM_OFFSET(ext.lpDitherType), 1, SLOT(lpDitherType));
  t[30] = ValueList(DM_OFFSET(ext.lpDither), 1, SLOT(lpDither));
  t[31] = ValueFixed(DM_OFFSET(ext.SaveToner), 1, SLOT(SaveToner));
  t[32] = ValueFixed(DM_OFFSET(ext.Intensity), 2, SLOT(Intensity));
  t[33] = ValueList(DM_OFFSET(base.lpGraphicsMode), 1, SLOT(lpGraphicsMode));
  t[34] = ValueList(DM_OFFSET(ext.lpSmoothing), 1, SLOT(lpSmoothing));
  t[35] = ValueList(DM_OFFSET(base.lpOverlay), 1, SLOT(lpOverlay));
  t[36] = ValueFixed(DM_OFFSET(base.OverlayPrompt), 1, SLOT(OverlayPrompt));
  t[37] = ValueFixed(DM_OFFSET(base.Watermark_Use), 1, SLOT(Watermark_Use));
  t[38] = ValueFixed(DM_OFFSET(base.FirstPageOnly), 1, SLOT(FirstPageOnly));
  t[39] = ValueList(DM_OFFSET(base.lpWatermarkOrder), 1, SLOT(lpWatermarkOrder));
  t[40] = ValueList(DM_OFFSET(ext.lpSourceUnit), 1, SLOT(lpSourceUnit));
  t[41] = ValueList(DM_OFFSET(ext.lpOutputUnit), 1, SLOT(lpOutputUnit));
  t[42] = ValueList(DM_OFFSET(ext.lpHardDisk), 1, SLOT(lpHardDisk));
  t[43] = ValueList(DM_OFFSET(ext.lpFAXUnit), 1, SLOT(lpFAXUnit));
  t[44] = ValueList(DM_OFFSET(ext.lpMemory), 1, SLOT(lpMemory));
  t[45] = ValueList(DM_OFFSET(ext.lpNetworkCard), 1, SLOT(lpNetworkCard));
  t[46] = ValueList(DM_OFFSET(ext.lpOutput), 1, SLOT(lpOutput));
  t[47] = ValueList(DM_OFFSET(ext.lpQuality), 2, SLOT(lpQuality));
  t[48] = ValueFixed(DM_OFFSET(ext.EcmTab), 1, SLOT(EcmTab));
  t[49] = ValueFixed(DM_OFFSET(ext.IntlComTab), 1, SLOT(IntlComTab));
  t[50] = ValueFixed(DM_OFFSET(ext.FaxV34_CheckTab), 1, SLOT(FaxV34_CheckTab));
  t[51] = ValueFixed(DM_OFFSET(ext.CoverSheet), 1, SLOT(CoverSheet));
  t[52] = ValueFixed(DM_OFFSET(ext.option71Flag), 1, SLOT(p52));
  t[53] = ValueFixed(DM_OFFSET(ext.option72Flag), 1, SLOT(p53));
  t[54] = ValueFixed(DM_OFFSET(ext.SubAddress), 1, SLOT(SubAddress));
  t[55] = ValueFixed(DM_OFFSET(ext.SenderID), 1, SLOT(SenderID));
}

// Parameters 56-99: the check boxes of the pages and dialogs, and the modes.
constexpr void BindCheckSettings(BindingTable& t) {
  t[56] = ValueFixed(DM_OFFSET(ext.Nup_Check), 1, SLOT(Nup_Check));
  t[57] = ValueFixed(DM_OFFSET(ext.Booklet_Check), 1, SLOT(Booklet_Check));
  t[58] = ValueFixed(DM_OFFSET(ext.EngBooklet_Check), 1, SLOT(EngBooklet_Check));
  t[59] = ValueFixed(DM_OFFSET(ext.Staple_Check), 1, SLOT(Staple_Check));
  t[60] = ValueFixed(DM_OFFSET(ext.Duplex_Check), 1, SLOT(Duplex_Check));
  t[61] = ValueFixed(DM_OFFSET(ext.Layout_Check2), 1, SLOT(Layout_Check2));
  t[62] = ValueFixed(DM_OFFSET(ext.Punch_Check), 1, SLOT(Punch_Check));
  t[63] = ValueFixed(DM_OFFSET(ext.BindMargin_Check), 1, SLOT(BindMargin_Check));
  t[64] = ValueFixed(DM_OFFSET(ext.PaperLess_Check), 1, SLOT(PaperLess_Check));
  t[65] = ValueFixed(DM_OFFSET(ext.Set_CenterFinish_Check), 1, SLOT(Set_CenterFinish_Check));
  t[66] = ValueFixed(DM_OFFSET(ext.InterSheet_Check), 1, SLOT(InterSheet_Check));
  t[67] = ValueFixed(DM_OFFSET(ext.FrontCoverSheet_Check), 1, SLOT(FrontCoverSheet_Check));
  t[68] = ValueFixed(DM_OFFSET(ext.BackCoverSheet_Check), 1, SLOT(BackCoverSheet_Check));
  t[69] = ValueFixed(DM_OFFSET(ext.InsertCoverSheet_Check), 1, SLOT(InsertCoverSheet_Check));
  t[70] = ValueFixed(DM_OFFSET(ext.POD_Check), 1, SLOT(POD_Check));
  t[71] = ValueFixed(DM_OFFSET(ext.POD_Nup_Check), 1, SLOT(POD_Nup_Check));
  t[72] = ValueFixed(DM_OFFSET(ext.POD_OnePerSheet_Check), 1, SLOT(POD_OnePerSheet_Check));
  t[73] = ValueFixed(DM_OFFSET(ext.POD_BindMargin_Check), 1, SLOT(POD_BindMargin_Check));
  t[74] = ValueFixed(DM_OFFSET(ext.POD_Duplex_Check), 1, SLOT(POD_Duplex_Check));
  t[75] = ValueFixed(DM_OFFSET(ext.POD_Booklet_Check), 1, SLOT(POD_Booklet_Check));
  t[76] = ValueFixed(DM_OFFSET(ext.Chapter_Check), 1, SLOT(Chapter_Check));
  t[77] = ValueFixed(DM_OFFSET(ext.CenterFinish_Check), 1, SLOT(CenterFinish_Check));
  t[78] = ValueFixed(DM_OFFSET(ext.POD_Staple_Check), 1, SLOT(POD_Staple_Check));
  t[79] = ValueFixed(DM_OFFSET(ext.POD_Punch_Check), 1, SLOT(POD_Punch_Check));
  t[80] = ValueFixed(DM_OFFSET(ext.WaitMode_Check), 1, SLOT(WaitMode_Check));
  t[81] = ValueFixed(DM_OFFSET(ext.JobComb_Check), 1, SLOT(JobComb_Check));
  t[82] = ValueFixed(DM_OFFSET(ext.ImageShift_Check), 1, SLOT(ImageShift_Check));
  t[83] = ValueFixed(DM_OFFSET(ext.TandemMode_Check), 1, SLOT(TandemMode_Check));
  t[84] = ValueFixed(DM_OFFSET(ext.EngSaveToner_Check), 1, SLOT(EngSaveToner_Check));
  t[85] = ValueFixed(DM_OFFSET(ext.PrintCAD_Check), 1, SLOT(PrintCAD_Check));
  t[86] = ValueFixed(DM_OFFSET(ext.OverlayOrder_Check), 1, SLOT(OverlayOrder_Check));
  t[87] = ValueFixed(DM_OFFSET(ext.UnDisplayPassword_Check), 1, SLOT(UnDisplayPassword_Check));
  t[88] = ValueFixed(DM_OFFSET(ext.UnDisplayJob_Check), 1, SLOT(UnDisplayJob_Check));
  t[89] = ValueFixed(DM_OFFSET(ext.MarginEqual_Check), 1, SLOT(MarginEqual_Check));
  t[90] = ValueFixed(DM_OFFSET(ext.f1Plane1Bit_Check), 1, SLOT(f1Plane1Bit_Check));
  t[91] = ValueFixed(DM_OFFSET(ext.PrnTabIndex), 1, SLOT(PrnTabIndex));
  t[92] = ValueFixed(DM_OFFSET(ext.Mixplex_Check), 1, SLOT(Mixplex_Check));
  t[93] = ValueList(DM_OFFSET(ext.lpWaitMode), 1, SLOT(lpWaitMode));
  t[94] = ValueList(DM_OFFSET(ext.lpErrDiffMode), 1, SLOT(lpErrDiffMode));
  t[95] = ValueList(DM_OFFSET(ext.lpJobMode), 1, SLOT(lpJobMode));
  t[96] = ValueList(DM_OFFSET(ext.lpOhpIntlvType), 1, SLOT(lpOhpIntlvType));
  t[97] = ValueList(DM_OFFSET(ext.lpPrintCADMode), 1, SLOT(lpPrintCADMode));
  t[98] = ValueList(DM_OFFSET(base.lpPDLType), 1, SLOT(lpPDLType));
  t[99] = ValueList(DM_OFFSET(ext.lpMarginMode), 1, SLOT(lpMarginMode));
}

// Parameters 100-176: the lists of the feature dialogs, the device's units,
// the tab text, the user sizes and the fax cover sheet's fields.
constexpr void BindDialogSettings(BindingTable& t) {
  // The list lies in the variable area, unlike its neighbours, so its row's slotOffset counts from
  // varArea rather than from the start of the object.
  t[100] = VarList(DM_OFFSET(ext.option131Choice), 1, SLOT(p100));
  t[101] = ValueList(DM_OFFSET(ext.lpBookletMode), 1, SLOT(lpBookletMode));
  t[102] = ValueList(DM_OFFSET(ext.lpPunchHoles), 1, SLOT(lpPunchHoles));
  t[103] = ValueList(DM_OFFSET(ext.lpBorder2), 1, SLOT(lpBorder2));
  t[104] = ValueList(DM_OFFSET(ext.lpBooklet2), 1, SLOT(lpBooklet2));
  t[105] = ValueList(DM_OFFSET(ext.lpEngBooklet), 1, SLOT(lpEngBooklet));
  t[106] = ValueList(DM_OFFSET(ext.lpPunch), 1, SLOT(lpPunch));
  t[107] = ValueList(DM_OFFSET(ext.lpOutputOrder), 1, SLOT(lpOutputOrder));
  t[108] = ValueList(DM_OFFSET(ext.lpBindMargin), 1, SLOT(lpBindMargin));
  t[109] = ValueList(DM_OFFSET(ext.lpFrontCoverTray), 2, SLOT(lpFrontCoverTray));
  t[110] = ValueList(DM_OFFSET(ext.lpBackCoverTray), 2, SLOT(lpBackCoverTray));
  t[111] = ValueList(DM_OFFSET(ext.lpFrontPITray), 2, SLOT(lpFrontPITray));
  t[112] = ValueList(DM_OFFSET(ext.lpBackPITray), 2, SLOT(lpBackPITray));
  t[113] = ValueList(DM_OFFSET(ext.lpInsertPITray), 2, SLOT(lpInsertPITray));
  t[114] = ValueList(DM_OFFSET(ext.lpInterSheetList), 1, SLOT(lpInterSheetList));
  t[115] = ValueList(DM_OFFSET(ext.lpPOD_OnePerSheet), 1, SLOT(lpPOD_OnePerSheet));
  t[116] = ValueList(DM_OFFSET(ext.lpPOD_Booklet), 1, SLOT(lpPOD_Booklet));
  t[117] = ValueList(DM_OFFSET(ext.lpCenterFinish), 1, SLOT(lpCenterFinish));
  t[118] = ValueList(DM_OFFSET(ext.lpTandemMode), 1, SLOT(lpTandemMode));
  t[119] = ValueList(DM_OFFSET(ext.lpFinisher), 1, SLOT(lpFinisher));
  t[120] = ValueList(DM_OFFSET(ext.lpLargeCapacityTray), 1, SLOT(lpLargeCapacityTray));
  t[121] = ValueList(DM_OFFSET(ext.lpCoverSheetTray), 1, SLOT(lpCoverSheetTray));
  t[122] = ValueList(DM_OFFSET(ext.lpTrimmer), 1, SLOT(lpTrimmer));
  t[123] = ValueList(DM_OFFSET(ext.lpPunchKit), 1, SLOT(lpPunchKit));
  t[124] = ValueList(DM_OFFSET(ext.lpPunchZFold), 1, SLOT(lpPunchZFold));
  t[125] = ValueList(DM_OFFSET(ext.lpFoldUnit), 1, SLOT(lpFoldUnit));
  t[126] = ValueList(DM_OFFSET(ext.lpEngine), 1, SLOT(lpEngine));
  t[127] = ValueList(DM_OFFSET(ext.lpCopierHardDisk), 1, SLOT(lpCopierHardDisk));
  t[128] = ValueList(DM_OFFSET(ext.lpAutoDuplexUnit), 1, SLOT(lpAutoDuplexUnit));
  t[129] = ValueList(DM_OFFSET(ext.lpSaddleUnit), 1, SLOT(lpSaddleUnit));
  t[130] = ValueList(DM_OFFSET(ext.lpResolution), 2, SLOT(lpResolution));
  t[131] = ValueList(DM_OFFSET(ext.lpTandem), 1, SLOT(lpTandem));
  t[132] = ValueList(DM_OFFSET(ext.lpOIPaperTray), 2, SLOT(lpOIPaperTray));
  t[133] = ValueList(DM_OFFSET(ext.lpInterSheetListPRNType), 1, SLOT(lpInterSheetListPRNType));
  t[134] = ValueList(DM_OFFSET(ext.lpInterSheetListBinding), 1, SLOT(lpInterSheetListBinding));
  t[135] = ValueList(DM_OFFSET(ext.lpInterSheetListTray), 2, SLOT(lpInterSheetListTray));
  t[136] = ValueList(DM_OFFSET(ext.lpTabTextOrient), 1, SLOT(lpTabTextOrient));
  t[137] = ValueList(DM_OFFSET(ext.lpTabTextAlign), 1, SLOT(lpTabTextAlign));
  // Zeros on the DEVMODE side mean there is no field: a request for it leaves the DEVMODE outputs
  // untouched, and only the slot is reported.
  t[138] = Data(0, 0, 0, FIELD(TabTextFontName), FT_TEXT);
  // No DEVMODE field either, but here a value can still be had: the default of option 218.
  t[139] = OptionDefault(ValueList(0, 0, SLOT(lpTabTextFontStyle)), 218);
  t[140] = ValueList(DM_OFFSET(ext.lpUDPaperType), 2, SLOT(lpUDPaperType));
  t[141] = ValueList(DM_OFFSET(ext.lpUDMediaType), 2, SLOT(lpUDMediaType));
  // Reads the same DEVMODE field as parameter 140 into a list of its own, so a change written to
  // that field is seen by both.
  t[142] = ValueList(DM_OFFSET(ext.lpUDPaperType), 2, SLOT(p142));
  t[143] = ValueList(DM_OFFSET(ext.lpWidePaperPos), 1, SLOT(lpWidePaperPos));
  t[144] = ValueList(DM_OFFSET(ext.lpOutputMethod), 1, SLOT(lpOutputMethod));
  t[145] = ValueFixed(DM_OFFSET(ext.Density), 2, SLOT(Density));
  t[146] = ValueFixed(DM_OFFSET(ext.fMargin), 1, SLOT(fMargin));
  t[147] = ValueFixed(DM_OFFSET(ext.bMargin), 1, SLOT(bMargin));
  t[148] = ValueFixed(DM_OFFSET(ext.option203Number), 1, SLOT(p148));
  t[149] = ValueFixed(DM_OFFSET(ext.option204Number), 1, SLOT(p149));
  t[150] = OptionDefault(ValueFixed(0, 0, SLOT(TabTextFontSize)), 219);
  // When the paper code is a user-defined one, both the value and the field address come from the
  // public dmPaperWidth, not from userPaperWidth. Row 152 does the same for the length.
  t[151] = Derived(ValueFixed(DM_OFFSET(ext.userPaperWidth), 2, SLOT(UDPaperWidth)), RULE_UD_WIDTH);
  t[152] = Derived(ValueFixed(DM_OFFSET(ext.userPaperLength), 2, SLOT(UDPaperLength)), RULE_UD_LENGTH);
  t[153] = ValueFixed(DM_OFFSET(ext.UDMediaWidth), 2, SLOT(UDMediaWidth));
  t[154] = ValueFixed(DM_OFFSET(ext.UDMediaLength), 2, SLOT(UDMediaLength));
  // The same stored width and length as rows 151 and 152 but without their rule, so these two give
  // the stored numbers whatever the paper code is.
  t[155] = ValueFixed(DM_OFFSET(ext.userPaperWidth), 2, SLOT(p155));
  t[156] = ValueFixed(DM_OFFSET(ext.userPaperLength), 2, SLOT(p156));
  t[157] = ValueList(DM_OFFSET(ext.lpUDPaperUnit), 1, SLOT(lpUDPaperUnit));
  t[158] = ValueList(DM_OFFSET(ext.lpUDMediaUnit), 1, SLOT(lpUDMediaUnit));
  t[159] = ValueFixed(DM_OFFSET(ext.FaxCover_Subject), 1, SLOT(FaxCover_Subject));
  t[160] = ValueFixed(DM_OFFSET(ext.FaxCover_ReceiveName), 1, SLOT(FaxCover_ReceiveName));
  t[161] = ValueFixed(DM_OFFSET(ext.FaxCover_ReceiveCompany1), 1, SLOT(FaxCover_ReceiveCompany1));
  t[162] = ValueFixed(DM_OFFSET(ext.FaxCover_ReceiveCompany2), 1, SLOT(FaxCover_ReceiveCompany2));
  t[163] = ValueFixed(DM_OFFSET(ext.FaxCover_ReceiveSetup), 1, SLOT(FaxCover_ReceiveSetup));
  t[164] = ValueFixed(DM_OFFSET(ext.FaxCover_ReceivePersonal), 1, SLOT(FaxCover_ReceivePersonal));
  t[165] = ValueFixed(DM_OFFSET(ext.FaxCover_ReceiveFaxnum), 1, SLOT(FaxCover_ReceiveFaxnum));
  t[166] = ValueFixed(DM_OFFSET(ext.FaxCover_SenderName), 1, SLOT(FaxCover_SenderName));
  t[167] = ValueFixed(DM_OFFSET(ext.FaxCover_SenderCompany1), 1, SLOT(FaxCover_SenderCompany1));
  t[168] = ValueFixed(DM_OFFSET(ext.FaxCover_SenderCompany2), 1, SLOT(FaxCover_SenderCompany2));
  t[169] = ValueFixed(DM_OFFSET(ext.FaxCover_SenderTelnum), 1, SLOT(FaxCover_SenderTelnum));
  t[170] = ValueFixed(DM_OFFSET(ext.FaxCover_SenderFaxnum), 1, SLOT(FaxCover_SenderFaxnum));
  t[171] = ValueFixed(DM_OFFSET(ext.FaxCover_SenderEmail), 1, SLOT(FaxCover_SenderEmail));
  t[172] = ValueFixed(DM_OFFSET(ext.FaxCover_Date), 1, SLOT(FaxCover_Date));
  t[173] = ValueFixed(DM_OFFSET(ext.FaxCover_Pagenum), 1, SLOT(FaxCover_Pagenum));
  t[174] = ValueFixed(DM_OFFSET(ext.FaxCover_Image), 1, SLOT(FaxCover_Image));
  t[175] = ValueFixed(DM_OFFSET(ext.FaxCover_Zoom), 1, SLOT(FaxCover_Zoom));
  t[176] = ValueFixed(DM_OFFSET(ext.FaxCover_A4PFix), 1, SLOT(FaxCover_A4PFix));
}

// Parameters 177-243: the recall switches, the tab lists, the image shift,
// the blocks and the DEVMODE's texts and job records.
constexpr void BindJobSettings(BindingTable& t) {
  // Rows 177 to 183 take seven consecutive one-byte flags, at offsets 0 to 6 from the start of
  // option116to122Flags. The order of the rows is thus the order of the bytes.
  t[177] = ValueFixed(DM_OFFSET(ext.option116to122Flags), 1, SLOT(recallSizes));
  t[178] = ValueFixed(DM_OFFSET(ext.option116to122Flags) + 1, 1, SLOT(recallCustomSize));
  t[179] = ValueFixed(DM_OFFSET(ext.option116to122Flags) + 2, 1, SLOT(recallInsertList));
  t[180] = ValueFixed(DM_OFFSET(ext.option116to122Flags) + 3, 1, SLOT(recallWatermark));
  t[181] = ValueFixed(DM_OFFSET(ext.option116to122Flags) + 4, 1, SLOT(recall2547));
  t[182] = ValueFixed(DM_OFFSET(ext.option116to122Flags) + 5, 1, SLOT(recallFormList));
  t[183] = ValueFixed(DM_OFFSET(ext.option116to122Flags) + 6, 1, SLOT(recall2548));
  // Rows 184 and 185 have neither a field nor a rule, so a request for their value leaves the
  // caller's variable as it was.
  t[184] = VarList(0, 0, SLOT(lpTabPaperSize));
  t[185] = VarList(0, 0, SLOT(lpTabIndexNum));
  t[186] = VarList(DM_OFFSET(ext.tabIndexNumber), 1, SLOT(lpPrnTabIndexNo));
  t[187] = OptionDefault(ValueFixed(0, 0, SLOT(TabTopMargin)), 220);
  t[188] = OptionDefault(ValueFixed(0, 0, SLOT(TabBottomMargin)), 221);
  t[189] = OptionDefault(ValueFixed(0, 0, SLOT(TabIndexSpace)), 222);
  t[190] = OptionDefault(ValueFixed(0, 0, SLOT(TabTextPosition)), 223);
  t[191] = ValueList(DM_OFFSET(ext.lpImgShiftMode), 1, SLOT(lpImgShiftMode));
  t[192] = ValueList(DM_OFFSET(ext.lpImgShiftDirectLRF), 1, SLOT(lpImgShiftDirectLRF));
  t[193] = ValueList(DM_OFFSET(ext.lpImgShiftDirectUDF), 1, SLOT(lpImgShiftDirectUDF));
  t[194] = ValueList(DM_OFFSET(ext.lpImgShiftDirectLRB), 1, SLOT(lpImgShiftDirectLRB));
  t[195] = ValueList(DM_OFFSET(ext.lpImgShiftDirectUDB), 1, SLOT(lpImgShiftDirectUDB));
  t[196] = ValueFixed(DM_OFFSET(ext.ImgShiftValueLRF), 2, SLOT(ImgShiftValueLRF));
  t[197] = ValueFixed(DM_OFFSET(ext.ImgShiftValueUDF), 2, SLOT(ImgShiftValueUDF));
  t[198] = ValueFixed(DM_OFFSET(ext.ImgShiftPageIntervalF), 2, SLOT(ImgShiftPageIntervalF));
  t[199] = ValueFixed(DM_OFFSET(ext.ImgShiftValueLRB), 2, SLOT(ImgShiftValueLRB));
  t[200] = ValueFixed(DM_OFFSET(ext.ImgShiftValueUDB), 2, SLOT(ImgShiftValueUDB));
  t[201] = ValueFixed(DM_OFFSET(ext.ImgShiftPageIntervalB), 2, SLOT(ImgShiftPageIntervalB));
  t[202] = ValueFixed(DM_OFFSET(ext.ImgShiftBackAuto_Check), 1, SLOT(ImgShiftBackAuto_Check));
  t[203] = ValueFixed(DM_OFFSET(base.FontUseFlg), 1, SLOT(FontUseFlg));
  // These three name only the pointer cell in the layout. The block behind it is placed by the
  // run-time row's slotOffset, and its full size must fit in the variable area.
  t[204] = VarBlock(SLOT(printerName), kPrinterNameBlockSize, FT_TEXT);
  t[205] = VarBlock(SLOT(insertTable), kInsertTableSize, FT_BLOCK);
  t[206] = VarBlock(SLOT(insertWork), kInsertWorkSize, FT_BLOCK);
  // Kept in the settings object only: the zeros say that no DEVMODE field holds this value.
  t[207] = Scalar(0, 0, 0, FIELD(InterSheetListData_nCurrent));
  t[208] = Scalar(0, 0, 0, FIELD(InterSheetListData_PageListNum));
  t[209] = Scalar(0, 0, 0, FIELD(InterSheetListData_Mixplex));
  // The 22 is the size of the DEVMODE field, while FIELD supplies the slot's own size. BindParam
  // reports the two separately, so a copy between them has to respect both.
  t[210] = Data(DM_OFFSET(ext.confidentialId), FT_TEXT, 22, FIELD(confidentialId), FT_TEXT);
  t[211] = Data(DM_OFFSET(ext.confidentialPassword), FT_TEXT, 22, FIELD(confidentialPassword), FT_TEXT);
  t[212] = Scalar(DM_OFFSET(base.bOverlayIndex), FT_U8, 1, FIELD(bOverlayIndex));
  t[213] = Data(DM_OFFSET(ext.networkAddress), FT_TEXT, 32, FIELD(networkAddress), FT_TEXT);
  t[214] = Scalar(0, 0, 0, FIELD(bWatermarkCurrent));
  t[215] = Scalar(0, 0, 0, FIELD(bWatermarkFixed));
  t[216] = Scalar(0, 0, 0, FIELD(bWatermarkDefault));
  t[217] = Scalar(DM_OFFSET(ext.bTimeH), FT_U8, 1, FIELD(bTimeH));
  t[218] = Scalar(DM_OFFSET(ext.bTimeM), FT_U8, 1, FIELD(bTimeM));
  t[219] = Data(DM_OFFSET(ext.szSubAddress), FT_TEXT, 42, FIELD(szSubAddress), FT_TEXT);
  t[220] = Data(DM_OFFSET(ext.szSenderID), FT_TEXT, 42, FIELD(szSenderID), FT_TEXT);
  t[221] = Data(DM_OFFSET(ext.userId), FT_TEXT, 22, FIELD(userId), FT_TEXT);
  t[222] = Data(DM_OFFSET(ext.boxNumber), FT_TEXT, 20, FIELD(boxNumber), FT_TEXT);
  t[223] = Data(DM_OFFSET(ext.pagenumStr), FT_BLOCK, 488, FIELD(pagenumStr), FT_BLOCK);
  t[224] = Data(DM_OFFSET(ext.jobId), FT_TEXT, 22, FIELD(jobId), FT_TEXT);
  // Rows 225 and 226 share one DEVMODE field but have separate slots, and so do 227 and 228.
  // Loading fills both slots from the same number; after that they can differ.
  t[225] = Scalar(DM_OFFSET(ext.userNameSum), FT_U32, 4, FIELD(userNameSum));
  t[226] = Scalar(DM_OFFSET(ext.userNameSum), FT_U32, 4, FIELD(userNameSumCommitted));
  t[227] = Scalar(DM_OFFSET(ext.userNameLength), FT_U8, 1, FIELD(userNameLength));
  t[228] = Scalar(DM_OFFSET(ext.userNameLength), FT_U8, 1, FIELD(userNameLengthCommitted));
  t[229] = Data(DM_OFFSET(ext.userName), FT_TEXT, 132, FIELD(userName), FT_TEXT);
  t[230] = Scalar(DM_OFFSET(ext.ZTOutputPaperSize), FT_I16, 2, FIELD(ZTOutputPaperSize));
  t[231] = Scalar(DM_OFFSET(ext.param231), FT_I16, 2, FIELD(p231));
  t[232] = Scalar(DM_OFFSET(ext.savedZoomSwitch), FT_U8, 1, FIELD(zoomOnSaved));
  t[233] = Data(DM_OFFSET(ext.param233List), FT_BLOCK, 4, FIELD(p233), FT_BLOCK);
  t[234] = ValueFixed(DM_OFFSET(ext.option213Flag), 1, SLOT(p234));
  t[235] = Scalar(DM_OFFSET(ext.param235), FT_U8, 1, FIELD(p235));
  t[236] = ValueList(DM_OFFSET(ext.lpJobCombType), 1, SLOT(lpJobCombType));
  t[237] = ValueList(DM_OFFSET(ext.lpJobModeSpl), 1, SLOT(lpJobModeSpl));
  t[238] = ValueFixed(DM_OFFSET(ext.option215Flag), 1, SLOT(p238));
  t[239] = Scalar(DM_OFFSET(ext.param239), FT_U8, 1, FIELD(p239));
  t[240] = ValueList(DM_OFFSET(ext.option227Choice), 1, SLOT(p240));
  t[241] = ValueFixed(DM_OFFSET(ext.option228Flag), 1, SLOT(p241));
  t[242] = ValueList(DM_OFFSET(ext.option229Choice), 1, SLOT(p242));
  t[243] = ValueList(DM_OFFSET(ext.option230Choice), 1, SLOT(p243));
}

// The braces zero the table first, so an id that gets no row keeps BIND_NONE. Entry 0 stays that
// way on purpose, as ids start at 1. An index past the end of the array would not compile, because
// the lambda runs as a constant expression.
constexpr BindingTable kBindings = [] {
  BindingTable t{};
  BindPageSettings(t);
  BindCheckSettings(t);
  BindDialogSettings(t);
  BindJobSettings(t);
  return t;
}();

#undef SLOT
#undef FIELD

// Every settings parameter has its binding.
constexpr bool AllBound() {
  // Starts at 1 to pass over the empty entry 0.
  for (size_t i = 1; i < kBindings.size(); ++i)
    if (kBindings[i].kind == BIND_NONE) return false;
  return true;
}
// Raising kUiParamSettingCount without adding rows stops the build here. Together with the write
// to t[243] above, this holds the count at exactly 243.
static_assert(AllBound());

// Gives null for id 0 and for ids past the table, which BindParam treats as nothing to do, not as
// an error.
const Binding* FindBinding(uint16_t paramId) {
  if (paramId == 0 || paramId >= kBindings.size()) return nullptr;
  return &kBindings[paramId];
}

// The option's default read through a handle of its own, as the settings
// rows without a DEVMODE field take it.
uint16_t OptionDefaultValue(uint16_t option) {
#if ZT735_KERNEL_MODE
  HMODULE cell = nullptr;
  return static_cast<uint16_t>(OptGetDefault(&cell, option));
#else
  // The value is taken into a local before the handle is closed, so nothing of the opened module
  // is needed afterwards. Each call opens and closes once.
  StrDllHandle h = StrDllOpen();
  uint16_t v = static_cast<uint16_t>(OptGetDefault(h, option));
  StrDllClose(h);
  return v;
#endif
}

// The offset is added whole to either base, not reduced by kDmExtOffset for the extension. dmExt
// must therefore point to where the complete DEVMODE would begin, not to the extension's first
// byte. Null when the image that holds the field was not supplied.
uint8_t* DmField(const BinderRequest* r, uint16_t off) {
  uint8_t* base = off >= kDmExtOffset ? r->dmExt : r->dmBase;
  return base ? base + off : nullptr;
}

// Reads a value slot's DEVMODE field, applying the row's rule.
void ReadDmValue(const BinderRequest* r, const Binding& b) {
  // Offset 0 is the mark for no field, so it must not reach DmField, which would turn it into the
  // start of the DEVMODE.
  uint8_t* field = b.dmOffset ? DmField(r, b.dmOffset) : nullptr;
  if (b.rule == RULE_UD_WIDTH || b.rule == RULE_UD_LENGTH) {
    // The paper code sits in the public part, so without dmBase the size cannot be recognised as
    // user-defined and the stored width or length is used.
    bool ud = r->dmBase && IsUdPaperCode(static_cast<int16_t>(ImgGetU16(r->dmBase, DM_OFFSET(pub.dmPaperSize))));
    // Replaces the field before its address is reported, so a caller that writes through
    // dmFieldOut changes the same place the value was read from. This works even when dmExt is
    // null.
    if (ud) field = r->dmBase + (b.rule == RULE_UD_WIDTH ? DM_OFFSET(pub.dmPaperWidth) : DM_OFFSET(pub.dmPaperLength));
  }
  // The address is given out before the value is looked at, so a caller may ask for the address
  // alone.
  if (r->dmFieldOut && field) *r->dmFieldOut = field;
  // Also keeps the rewrites below from happening: without valueOut the DEVMODE is left unchanged.
  if (!r->valueOut) return;
  // Must come before the test for a missing field, since rows with this rule have none and would
  // return there without a value.
  if (b.rule == RULE_OPT_DEFAULT) {
    *r->valueOut = OptionDefaultValue(b.option);
    return;
  }
  // Leaves valueOut as the caller set it, so the caller needs a starting value of its own.
  if (!field) return;
  // Changes the caller's DEVMODE, not just the result. Done before the read below, so a stored 2
  // becomes 8 and is returned as 8.
  if (b.rule == RULE_LAYOUT && (field[0] == 1 || field[0] == 2)) field[0] = 8;
  if (b.rule == RULE_COVER && field[0] == 1) field[0] = 2;
  // The value rows are 0, 1 or 2 bytes wide and width 0 has no field, so what is not one byte here
  // is two.
  uint16_t v = b.dmSize == 1 ? field[0] : ImgGetU16(field, 0);
  // Overrides the number just read: a stored 1 gives 0, while 0, 2 or any other value gives 1. The
  // byte itself is not changed.
  if (b.rule == RULE_COVER_CHECK) v = field[0] != 1 ? 1 : 0;
  *r->valueOut = v;
}

// Stores the pointer itself, not what it points to, which is why the address of the parameter is
// copied. Copying bytes avoids needing the cell to be aligned or typed; the cell must be as wide
// as a pointer on the platform.
void PutCell(UiContext* ctx, uint32_t cellOffset, const void* value) {
  std::memcpy(UiContextBytes(ctx) + cellOffset, &value, sizeof(value));
}
// Reads back what PutCell stored; null means the cell was cleared.
uint8_t* GetCell(UiContext* ctx, uint32_t cellOffset) {
  uint8_t* p;
  std::memcpy(&p, UiContextBytes(ctx) + cellOffset, sizeof(p));
  return p;
}

// The run-time row of the request: its own index when it names the
// parameter, otherwise found by id.
const UiParamRt* RequestRow(const BinderRequest* r) {
  const UiContext* ctx = r->ctx;
  if (!ctx->paramRt) return nullptr;
  uint16_t row = r->rowIndex;
  // The index is only a hint. The range test comes first so that the row is not read past the end
  // of the table, and a row with another parameter's id sends the search through UiContextFindRow.
  if (row >= ctx->paramRtCount || ctx->paramRt[row].paramId != r->paramId) row = UiContextFindRow(ctx, r->paramId);
  return row == kNoIndex ? nullptr : &ctx->paramRt[row];
}

// Points a list or block cell at its slot in this object; the cell is
// cleared when the slot was never placed or would not fit its area.
void BindCell(const BinderRequest* r, const Binding& b) {
  UiContext* ctx = r->ctx;
  const UiParamRt* row = RequestRow(r);
  // Stays null unless one of the tests below accepts the slot, so each failure ends in a cleared
  // cell.
  uint8_t* target = nullptr;
  if (row) {
    if (b.kind == BIND_VALUE_LIST) {
      // List slots come after the fixed layout, so an offset inside the layout, 0 included, counts
      // as not placed. The list's header must also end within fixedSize.
      if (row->slotOffset >= kUiContextLayoutSize && row->slotOffset + sizeof(OptionListHeader) <= ctx->fixedSize)
        target = UiContextBytes(ctx) + row->slotOffset;
    } else if (ctx->varArea) {
      // A block needs its whole size, a list its header. Offsets here count from varArea, so there
      // is no lower bound and 0 is a valid place.
      uint32_t need = b.kind == BIND_VAR_BLOCK ? b.slotSize : sizeof(OptionListHeader);
      if (row->slotOffset + need <= ctx->varSize) target = ctx->varArea + row->slotOffset;
    }
  }
  // Written even when target is null, so that an address left from an earlier binding does not
  // stay in the cell.
  PutCell(ctx, b.slot, target);
}

}  // namespace

// Returns 0 only for a null request. An unknown id or a missing field still returns 1 with the
// outputs untouched, so callers must preset the outputs and check those, not the result. One
// request may ask for the DEVMODE side, the slot side or both, and each output pointer except the
// request itself may be null.
int BindParam(BinderRequest* r) {
  if (!r) return 0;
  const Binding* bp = FindBinding(r->paramId);
  if (!bp) return 1;
  const Binding& b = *bp;

  // One image is enough; DmField gives null for a field that lies in the other.
  if (r->dmBase || r->dmExt) {
    // Data fields report where they are, how long and of what type, and leave the copying to the
    // caller; valueOut is not written for them.
    if (b.kind == BIND_DATA || b.kind == BIND_VAR_BLOCK) {
      uint8_t* field = b.dmOffset ? DmField(r, b.dmOffset) : nullptr;
      if (field) {
        if (r->dmFieldOut) *r->dmFieldOut = field;
        if (r->dmSizeOut) *r->dmSizeOut = b.dmSize;
        if (r->dmTypeOut) *r->dmTypeOut = b.dmType;
      }
    } else {
      // Value slots report the address and the number, but not size or type.
      ReadDmValue(r, b);
    }
  }

  if (r->ctx) {
    switch (b.kind) {
      case BIND_VALUE_LIST:
      case BIND_VAR_LIST:
      case BIND_VAR_BLOCK:
        // Comes before the cell is read, so a binding request gets the new address at once.
        // Without bind the cell is read as it stands.
        if (r->bind) BindCell(r, b);
        if (r->slotOut) *r->slotOut = GetCell(r->ctx, b.slot);
        if (b.kind == BIND_VAR_BLOCK) {
          if (r->slotSizeOut) *r->slotSizeOut = b.slotSize;
          if (r->slotTypeOut) *r->slotTypeOut = b.slotType;
        }
        break;
      // The slot lies in the object itself, so its address follows from the offset and no earlier
      // binding is needed.
      case BIND_VALUE_FIXED:
        if (r->slotOut) *r->slotOut = UiContextBytes(r->ctx) + b.slot;
        break;
      // Found like a fixed value slot, but its size and type are reported too, since they vary
      // from row to row.
      case BIND_DATA:
        if (r->slotOut) *r->slotOut = UiContextBytes(r->ctx) + b.slot;
        if (r->slotSizeOut) *r->slotSizeOut = b.slotSize;
        if (r->slotTypeOut) *r->slotTypeOut = b.slotType;
        break;
      // AllBound rules this out for the ids FindBinding accepts.
      case BIND_NONE:
        break;
    }
  }
  return 1;
}

// A list of ids kept apart from the table, not derived from the row's kind. It holds the VarList
// and VarBlock rows and also 138, 207 to 209, 214 to 216 and 233, which are bound as data fields.
// A new variable-area row has to be added here by hand.
int IsVarAreaParamId(uint16_t id) {
  switch (id) {
    case 100: case 138: case 184: case 185: case 186: case 204: case 205: case 206:
    case 207: case 208: case 209: case 214: case 215: case 216: case 233:
      return 1;
    default:
      return 0;
  }
}

int IsVarAreaParam(const BinderRequest* req) { return req ? IsVarAreaParamId(req->paramId) : 0; }

// Looks up the run-time row by id and returns the slot in one value. A null context or an unknown
// id gives a BoundSlot with its initial values.
BoundSlot BindParamSlot(UiContext* ctx, uint16_t paramId) {
  BoundSlot b;
  const uint16_t row = ctx ? UiContextFindRow(ctx, paramId) : kNoIndex;
  if (row == kNoIndex) return b;
  // The result is not needed, because success shows in b.slot. For value slots BindParam does not
  // write size and field type, so those keep their initial values.
  CallParamBinder(paramId, row, ctx, &b.slot, &b.size, &b.fieldType);
  // The type is filled only with a slot, so an unbound list does not come back with a type and no
  // address.
  if (b.slot) b.type = ctx->paramRt[row].type;
  return b;
}

// Runs the binder held by the run-time row at rowIndex. The row picks the binder while paramId
// picks the parameter, and the two are not compared here, so the caller must pass a matching pair
// as BindParamSlot does. Gives 0 when the context, the table, the row or its binder is missing.
int CallParamBinder(uint16_t paramId, uint16_t rowIndex, UiContext* ctx, uint8_t** slotOut, uint32_t* slotSizeOut,
                    uint16_t* slotTypeOut) {
  if (!ctx || !ctx->paramRt || rowIndex >= ctx->paramRtCount) return 0;
  ParamBinder binder = ctx->paramRt[rowIndex].binder;
  if (!binder) return 0;
  // The braces empty the request, so the members not set below, the DEVMODE images among them, are
  // absent and BindParam goes straight to its slot half.
  BinderRequest r{};
  r.paramId = paramId;
  r.rowIndex = rowIndex;
  r.ctx = ctx;
  r.slotOut = slotOut;
  r.slotSizeOut = slotSizeOut;
  r.slotTypeOut = slotTypeOut;
  // A 1 from BindParam does not promise a slot: a cleared list cell also ends in 1, with null
  // written to slotOut.
  return binder(&r);
}
