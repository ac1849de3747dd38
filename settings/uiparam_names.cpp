// Names of the settings parameters (the names their settings-file keys
// carry), and setting a parameter of a settings object by name as Apply
// would leave it: current and committed value alike.
#include "settings/uiparam_names.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/option_engine.h"
#include "settings/uicontext.h"

namespace {

// Ties a parameter id to its name for lookups in both directions. An id without a row, such as 27
// or 52, has no name and cannot be set through ParamSetByName.
struct ParamName {
  uint16_t id;
  const char* name;
};

// Both lookups scan from the top and take the first match, so two names that differ only in letter
// case would hide the later row. No row may use id 0, which FindParamByName returns for an unknown
// name.
const ParamName kParamNames[] = {
    {1, "Copies"},
    {2, "lpOrientation"},
    {3, "lpMediaSize"},
    {4, "lpOutputPaper"},
    {5, "ZoomCheck"},
    {6, "Zoom"},
    {7, "lpMediaSource"},
    {8, "Layout_Check"},
    {9, "lpLayout_Select"},
    {10, "lpOrder"},
    {11, "lpLayout"},
    {12, "lpBooklet"},
    {13, "lpBorder"},
    {14, "lpStaple"},
    {15, "lpDuplex"},
    {16, "lpOutputTray"},
    {17, "Sort_Check"},
    {18, "Collate_Check"},
    {19, "Password_Check"},
    {20, "Front_Check"},
    {21, "lpFrontCover"},
    {22, "Back_Check"},
    {23, "lpBackCover"},
    {24, "lpCoverSource"},
    {25, "lpCoverMediaType"},
    {26, "lpMediaType"},
    {29, "lpDitherType"},
    {30, "lpDither"},
    {31, "SaveToner"},
    {32, "Intensity"},
    {33, "lpGraphicsMode"},
    {34, "lpSmoothing"},
    {35, "lpOverlay"},
    {36, "OverlayPrompt"},
    {37, "Watermark_Use"},
    {38, "FirstPageOnly"},
    {39, "lpWatermarkOrder"},
    {40, "lpSourceUnit"},
    {41, "lpOutputUnit"},
    {42, "lpHardDisk"},
    {43, "lpFAXUnit"},
    {44, "lpMemory"},
    {45, "lpNetworkCard"},
    {46, "lpOutput"},
    {47, "lpQuality"},
    {48, "EcmTab"},
    {49, "IntlComTab"},
    {50, "FaxV34_CheckTab"},
    {51, "CoverSheet"},
    {54, "SubAddress"},
    {55, "SenderID"},
    {56, "Nup_Check"},
    {57, "Booklet_Check"},
    {58, "EngBooklet_Check"},
    {59, "Staple_Check"},
    {60, "Duplex_Check"},
    {61, "Layout_Check2"},
    {62, "Punch_Check"},
    {63, "BindMargin_Check"},
    {64, "PaperLess_Check"},
    {65, "Set_CenterFinish_Check"},
    {66, "InterSheet_Check"},
    {67, "FrontCoverSheet_Check"},
    {68, "BackCoverSheet_Check"},
    {69, "InsertCoverSheet_Check"},
    {70, "POD_Check"},
    {71, "POD_Nup_Check"},
    {72, "POD_OnePerSheet_Check"},
    {73, "POD_BindMargin_Check"},
    {74, "POD_Duplex_Check"},
    {75, "POD_Booklet_Check"},
    {76, "Chapter_Check"},
    {77, "CenterFinish_Check"},
    {78, "POD_Staple_Check"},
    {79, "POD_Punch_Check"},
    {80, "WaitMode_Check"},
    {81, "JobComb_Check"},
    {82, "ImageShift_Check"},
    {83, "TandemMode_Check"},
    {84, "EngSaveToner_Check"},
    {85, "PrintCAD_Check"},
    {86, "OverlayOrder_Check"},
    {87, "UnDisplayPassword_Check"},
    {88, "UnDisplayJob_Check"},
    {89, "MarginEqual_Check"},
    {90, "f1Plane1Bit_Check"},
    {91, "PrnTabIndex"},
    {92, "Mixplex_Check"},
    {93, "lpWaitMode"},
    {94, "lpErrDiffMode"},
    {95, "lpJobMode"},
    {96, "lpOhpIntlvType"},
    {97, "lpPrintCADMode"},
    {98, "lpPDLType"},
    {99, "lpMarginMode"},
    {101, "lpBookletMode"},
    {102, "lpPunchHoles"},
    {103, "lpBorder2"},
    {104, "lpBooklet2"},
    {105, "lpEngBooklet"},
    {106, "lpPunch"},
    {107, "lpOutputOrder"},
    {108, "lpBindMargin"},
    {109, "lpFrontCoverTray"},
    {110, "lpBackCoverTray"},
    {111, "lpFrontPITray"},
    {112, "lpBackPITray"},
    {113, "lpInsertPITray"},
    {114, "lpInterSheetList"},
    {115, "lpPOD_OnePerSheet"},
    {116, "lpPOD_Booklet"},
    {117, "lpCenterFinish"},
    {118, "lpTandemMode"},
    {119, "lpFinisher"},
    {120, "lpLargeCapacityTray"},
    {121, "lpCoverSheetTray"},
    {122, "lpTrimmer"},
    {123, "lpPunchKit"},
    {124, "lpPunchZFold"},
    {125, "lpFoldUnit"},
    {126, "lpEngine"},
    {127, "lpCopierHardDisk"},
    {128, "lpAutoDuplexUnit"},
    {129, "lpSaddleUnit"},
    {130, "lpResolution"},
    {131, "lpTandem"},
    {132, "lpOIPaperTray"},
    {133, "lpInterSheetListPRNType"},
    {134, "lpInterSheetListBinding"},
    {135, "lpInterSheetListTray"},
    {136, "lpTabTextOrient"},
    {137, "lpTabTextAlign"},
    {138, "TabTextFontName"},
    {139, "lpTabTextFontStyle"},
    {140, "lpUDPaperType"},
    {141, "lpUDMediaType"},
    {143, "lpWidePaperPos"},
    {144, "lpOutputMethod"},
    {145, "Density"},
    {146, "fMargin"},
    {147, "bMargin"},
    {150, "TabTextFontSize"},
    {151, "UDPaperWidth"},
    {152, "UDPaperLength"},
    {153, "UDMediaWidth"},
    {154, "UDMediaLength"},
    {157, "lpUDPaperUnit"},
    {158, "lpUDMediaUnit"},
    {159, "FaxCover_Subject"},
    {160, "FaxCover_ReceiveName"},
    {161, "FaxCover_ReceiveCompany1"},
    {162, "FaxCover_ReceiveCompany2"},
    {163, "FaxCover_ReceiveSetup"},
    {164, "FaxCover_ReceivePersonal"},
    {165, "FaxCover_ReceiveFaxnum"},
    {166, "FaxCover_SenderName"},
    {167, "FaxCover_SenderCompany1"},
    {168, "FaxCover_SenderCompany2"},
    {169, "FaxCover_SenderTelnum"},
    {170, "FaxCover_SenderFaxnum"},
    {171, "FaxCover_SenderEmail"},
    {172, "FaxCover_Date"},
    {173, "FaxCover_Pagenum"},
    {174, "FaxCover_Image"},
    {175, "FaxCover_Zoom"},
    {176, "FaxCover_A4PFix"},
    {184, "lpTabPaperSize"},
    {185, "lpTabIndexNum"},
    {186, "lpPrnTabIndexNo"},
    {187, "TabTopMargin"},
    {188, "TabBottomMargin"},
    {189, "TabIndexSpace"},
    {190, "TabTextPosition"},
    {191, "lpImgShiftMode"},
    {192, "lpImgShiftDirectLRF"},
    {193, "lpImgShiftDirectUDF"},
    {194, "lpImgShiftDirectLRB"},
    {195, "lpImgShiftDirectUDB"},
    {196, "ImgShiftValueLRF"},
    {197, "ImgShiftValueUDF"},
    {198, "ImgShiftPageIntervalF"},
    {199, "ImgShiftValueLRB"},
    {200, "ImgShiftValueUDB"},
    {201, "ImgShiftPageIntervalB"},
    {202, "ImgShiftBackAuto_Check"},
    {203, "FontUseFlg"},
    {207, "InterSheetListData_nCurrent"},
    {208, "InterSheetListData_PageListNum"},
    {209, "InterSheetListData_Mixplex"},
    {212, "bOverlayIndex"},
    {214, "bWatermarkCurrent"},
    {215, "bWatermarkFixed"},
    {216, "bWatermarkDefault"},
    {217, "bTimeH"},
    {218, "bTimeM"},
    {219, "szSubAddress"},
    {220, "szSenderID"},
    {223, "pagenumStr"},
    {230, "ZTOutputPaperSize"},
    {236, "lpJobCombType"},
    {237, "lpJobModeSpl"}
};
// A row added or removed here needs kUiParamNamedCount in the header changed with it, or the build
// stops.
static_assert(std::size(kParamNames) == kUiParamNamedCount);

// Setting bit 0x20 folds ASCII capitals onto small letters: 'C' (0x43) and 'c' (0x63) both give
// 0x63. Digits fold to values below 'a' and must match exactly, otherwise '2' (0x32) would equal
// the control byte 0x12.
bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if ((*a | 0x20) != (*b | 0x20) || ((*a | 0x20) < 'a' && *a != *b)) return false;
  // The loop ends at the first terminator, so the names are equal only if both end there:
  // "Layout_Check" does not match "Layout_Check2".
  return *a == *b;
}

// A whole decimal number with an optional sign.
bool ParseNumber(const char* text, long* out) {
  // Empty text has to be caught here, because strtol would give 0 with its end at the terminator
  // and the text would pass as a number.
  if (!text || !*text) return false;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // Anything left after the digits fails, so "12x" is refused, and so is a lone "-", where strtol
  // consumes nothing. The limits span the signed and the unsigned 16-bit range together; a number
  // too long for strtol comes back clamped and fails them as well.
  if (*end || v < -32768 || v > 65535) return false;
  *out = v;
  return true;
}

// The list header and items of a list slot.
template <typename List>
int FindItem(const List* list, uint16_t value) {
  // Gives the position of the first item holding the value, or -1 when no item does or the list is
  // empty.
  for (uint16_t i = 0; i < list->count; ++i)
    if (list->Items()[i].value == value) return i;
  return -1;
}

}  // namespace

const char* ParamNameOf(uint16_t paramId) {
  for (const ParamName& p : kParamNames)
    if (p.id == paramId) return p.name;
  return nullptr;
}

// Undoes ParamNameOf, except that case is ignored; a null name counts as unknown.
uint16_t FindParamByName(const char* name) {
  if (!name) return 0;
  for (const ParamName& p : kParamNames)
    if (SameName(p.name, name)) return p.id;
  return 0;
}

// The name leads to an id, the id to the object's run-time row, and the row's binder to the slot;
// the row's type then decides how the text is read and stored. Every refusal returns before the
// slot is written, apart from the scalar case, which leaves that to CopyTypedValueIn.
ParamSetResult ParamSetByName(UiContext* ctx, const char* name, const char* value) {
  if (!ctx) return PARAMSET_UNKNOWN_NAME;
  uint16_t id = FindParamByName(name);
  // Id 0 marks the end row of the table, so an unknown name must not be searched for as an id.
  uint16_t row = id ? UiContextFindRow(ctx, id) : kNoIndex;
  if (row == kNoIndex) return PARAMSET_UNKNOWN_NAME;
  const UiParamRt& r = ctx->paramRt[row];
  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  // The result is not looked at: slot starts out null, and the test below relies on that. The type
  // received here is the FieldType of the slot, not the UiParamType in r.type that drives the
  // switch.
  CallParamBinder(id, row, ctx, &slot, &size, &type);
  if (!slot) return PARAMSET_NOT_SETTABLE;

  long v = 0;
  switch (r.type) {
    case UIPARAM_OPTION_LIST:
    case UIPARAM_COMPACT_LIST: {
      if (!ParseNumber(value, &v)) return PARAMSET_BAD_VALUE;
      auto* head = reinterpret_cast<OptionListHeader*>(slot);
      // The two list kinds are searched through their own types because their items differ, while
      // the header is reached the same way for both. The cast wraps negative input, so "-1" looks
      // for an item with value 65535.
      int index = r.type == UIPARAM_OPTION_LIST
                      ? FindItem(reinterpret_cast<OptionList*>(slot), static_cast<uint16_t>(v))
                      : FindItem(reinterpret_cast<CompactOptionList*>(slot), static_cast<uint16_t>(v));
      if (index < 0) return PARAMSET_REFUSED;
      // Value and index have to change together, or the list would show one choice and hold
      // another. ParamSetValue leaves both the index and the committed value alone, so it cannot
      // stand in for these lines.
      head->current = head->committed = static_cast<uint16_t>(v);
      head->currentIndex = static_cast<uint16_t>(index);
      return PARAMSET_OK;
    }
    case UIPARAM_CHECK: {
      if (!ParseNumber(value, &v)) return PARAMSET_BAD_VALUE;
      if (v != 0 && v != 1) return PARAMSET_REFUSED;
      auto* c = reinterpret_cast<CheckSlot*>(slot);
      c->current = c->committed = static_cast<uint16_t>(v);
      return PARAMSET_OK;
    }
    case UIPARAM_NUMBER: {
      if (!ParseNumber(value, &v)) return PARAMSET_BAD_VALUE;
      auto* n = reinterpret_cast<NumberSlot*>(slot);
      // A range option's bounds are signed; without a range any 16-bit value goes.
      if (OptFind(r.optionId, nullptr) == OPT_TABLE_RANGE) {
        long lo = static_cast<int16_t>(n->minimum), hi = static_cast<int16_t>(n->maximum);
        // Bounds that come out reversed as signed numbers are taken as stored instead: 0 and 40000
        // read as 0 and -25536, so the range goes back to 0 to 40000.
        if (hi < lo) lo = n->minimum, hi = n->maximum;
        if (v < lo || v > hi) return PARAMSET_REFUSED;
      }
      // A negative number is stored as its 16-bit pattern, -5 as 65531.
      n->current = n->committed = static_cast<uint16_t>(v);
      return PARAMSET_OK;
    }
    case UIPARAM_SCALAR: {
      if (!ParseNumber(value, &v)) return PARAMSET_BAD_VALUE;
      int32_t n32 = static_cast<int32_t>(v);
      // The number is offered as four bytes and converted to the slot's own field type; any
      // non-zero result of the copy is reported as refused.
      return CopyTypedValueIn(slot, size, &n32, sizeof n32, FT_U32, type) == 0 ? PARAMSET_OK : PARAMSET_REFUSED;
    }
    case UIPARAM_TEXT:
    case UIPARAM_TEXT_BLOCK: {
      // A text block whose field type is not FT_TEXT holds raw bytes and takes no text. A null
      // value also ends here, not as a bad value.
      if (type != FT_TEXT || !value) return PARAMSET_NOT_SETTABLE;
      // The size is in bytes: a 64-byte field has 32 units and takes at most 31 characters, since
      // the check below counts the terminator.
      size_t units = size / sizeof(WCHAR);
      std::u16string text;
      // Each byte becomes one unit with no decoding. Without the unsigned cast, a byte from 0x80
      // up could be sign-extended, 0xE9 turning into 0xFFE9.
      for (const char* p = value; *p; ++p) text.push_back(static_cast<unsigned char>(*p));
      if (text.size() + 1 > units) return PARAMSET_REFUSED;
      // Clearing the whole field supplies the terminator, which the copy below leaves out, and
      // removes the tail of a longer earlier text.
      std::memset(slot, 0, size);
      std::memcpy(slot, text.data(), text.size() * sizeof(WCHAR));
      return PARAMSET_OK;
    }
    // Page lists, variable-area blocks and raw parameters have no single value to set.
    default:
      return PARAMSET_NOT_SETTABLE;
  }
}
