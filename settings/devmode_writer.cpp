// Settings object to DEVMODE. The one place that names DEVMODE fields
// directly: each field takes the committed value of its slot, in the field's
// width; a slot whose list was never placed leaves its field as it was.
#include "settings/devmode_writer.h"

#include <cstring>
#include <vector>

#include "settings/destlist.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/paper.h"
#include "settings/uicontext.h"
#include "settings/uicontext_services.h"

namespace {

// Turns the settings context into a DEVMODE in two passes. UiContextToDevmode first walks
// kPlainFields, where Committed reads a slot and Put stores it, and then works out the fields that
// depend on others. The second pass reads DEVMODE fields the first has just stored, such as
// dmPaperSize, lpLayout_Select and lpDither, so it cannot move ahead of it. WriteOverlay and
// WriteDestinations add the form path and the destination list, and OptGetPaperSizeByCode supplies
// the dimensions of papers that are not user-defined.
enum SlotKind : uint8_t { LIST, CHECK, NUMBER };

// A plain field: the committed value of the slot at `slot` (a list's pointer
// cell, or a check or number slot) into `width` bytes at DEVMODE byte `dm`.
struct PlainField {
  uint16_t dm;
  uint8_t width;
  SlotKind kind;
  // Byte offset in UiContext. For LIST the cell holds a pointer that must be followed and may be
  // null; for CHECK and NUMBER the slot itself lies there.
  uint32_t slot;
};

// The width comes from the DEVMODE field: one byte when its size is 1, otherwise two. A field
// wider than two bytes would have only its first two written, so it does not belong in this table.
#define L(f, m) {DM_OFFSET(f), sizeof(DriverDevmode::f) == 1 ? uint8_t{1} : uint8_t{2}, LIST, offsetof(UiContext, m)}
// The width is fixed at 1 whatever the field's size, so a C field receives just the low byte of
// the committed value.
#define C(f, m) {DM_OFFSET(f), 1, CHECK, offsetof(UiContext, m)}
#define N(f, m) {DM_OFFSET(f), sizeof(DriverDevmode::f) == 1 ? uint8_t{1} : uint8_t{2}, NUMBER, offsetof(UiContext, m)}

// Fields that take their slot's value as it is. The derived fields (paper,
// zoom, covers, duplex, resolution, source, output mode, overlay) follow in
// UiContextToDevmode.
const PlainField kPlainFields[] = {
    N(pub.dmCopies, Copies), L(pub.dmOrientation, lpOrientation), L(pub.dmPaperSize, lpMediaSize),
    N(base.Zoom, Zoom), C(base.ZoomCheck, ZoomCheck),
    C(base.Layout_Check, Layout_Check), L(ext.lpLayout_Select, lpLayout_Select), L(base.lpLayout, lpLayout),
    L(base.lpOrder, lpOrder), L(base.lpBooklet, lpBooklet), L(base.lpBorder, lpBorder), L(ext.lpStaple, lpStaple),
    L(ext.lpDuplex, lpDuplex), L(ext.lpOutputTray, lpOutputTray), C(ext.Sort_Check, Sort_Check),
    C(ext.Collate_Check, Collate_Check), C(ext.Password_Check, Password_Check),
    L(ext.lpCoverSource, lpCoverSource), L(ext.lpCoverMediaType, lpCoverMediaType), L(ext.lpMediaType, lpMediaType),
    C(ext.option1000Flag, p27), L(ext.option1001Choice, p28), L(ext.lpDitherType, lpDitherType),
    L(ext.lpDither, lpDither), C(ext.SaveToner, SaveToner), N(ext.Intensity, Intensity),
    L(base.lpGraphicsMode, lpGraphicsMode), L(ext.lpSmoothing, lpSmoothing),
    L(base.lpWatermarkOrder, lpWatermarkOrder), C(base.Watermark_Use, Watermark_Use),
    C(base.FirstPageOnly, FirstPageOnly),
    L(ext.lpSourceUnit, lpSourceUnit), L(ext.lpOutputUnit, lpOutputUnit), L(ext.lpHardDisk, lpHardDisk),
    L(ext.lpFAXUnit, lpFAXUnit), L(ext.lpMemory, lpMemory), L(ext.lpNetworkCard, lpNetworkCard),
    L(ext.lpOutput, lpOutput), L(ext.lpQuality, lpQuality),
    C(ext.EcmTab, EcmTab), C(ext.IntlComTab, IntlComTab), C(ext.FaxV34_CheckTab, FaxV34_CheckTab),
    C(ext.CoverSheet, CoverSheet), C(ext.option71Flag, p52), C(ext.option72Flag, p53),
    C(ext.SubAddress, SubAddress), C(ext.SenderID, SenderID),
    C(ext.Nup_Check, Nup_Check), C(ext.Booklet_Check, Booklet_Check), C(ext.EngBooklet_Check, EngBooklet_Check),
    C(ext.Staple_Check, Staple_Check), C(ext.Duplex_Check, Duplex_Check), C(ext.Layout_Check2, Layout_Check2),
    C(ext.Punch_Check, Punch_Check), C(ext.BindMargin_Check, BindMargin_Check),
    C(ext.PaperLess_Check, PaperLess_Check), C(ext.Set_CenterFinish_Check, Set_CenterFinish_Check),
    C(ext.InterSheet_Check, InterSheet_Check), C(ext.FrontCoverSheet_Check, FrontCoverSheet_Check),
    C(ext.BackCoverSheet_Check, BackCoverSheet_Check), C(ext.InsertCoverSheet_Check, InsertCoverSheet_Check),
    C(ext.POD_Check, POD_Check), C(ext.POD_Nup_Check, POD_Nup_Check),
    C(ext.POD_OnePerSheet_Check, POD_OnePerSheet_Check), C(ext.POD_BindMargin_Check, POD_BindMargin_Check),
    C(ext.POD_Duplex_Check, POD_Duplex_Check), C(ext.POD_Booklet_Check, POD_Booklet_Check),
    C(ext.Chapter_Check, Chapter_Check), C(ext.CenterFinish_Check, CenterFinish_Check),
    C(ext.POD_Staple_Check, POD_Staple_Check), C(ext.POD_Punch_Check, POD_Punch_Check),
    C(ext.WaitMode_Check, WaitMode_Check), C(ext.JobComb_Check, JobComb_Check),
    C(ext.ImageShift_Check, ImageShift_Check), C(ext.TandemMode_Check, TandemMode_Check),
    C(ext.EngSaveToner_Check, EngSaveToner_Check), C(ext.PrintCAD_Check, PrintCAD_Check),
    C(ext.OverlayOrder_Check, OverlayOrder_Check), C(ext.UnDisplayPassword_Check, UnDisplayPassword_Check),
    C(ext.UnDisplayJob_Check, UnDisplayJob_Check), C(ext.MarginEqual_Check, MarginEqual_Check),
    C(ext.f1Plane1Bit_Check, f1Plane1Bit_Check), C(ext.PrnTabIndex, PrnTabIndex), C(ext.Mixplex_Check, Mixplex_Check),
    L(ext.lpWaitMode, lpWaitMode), L(ext.lpErrDiffMode, lpErrDiffMode), L(ext.lpJobMode, lpJobMode),
    L(ext.lpOhpIntlvType, lpOhpIntlvType), L(ext.lpPrintCADMode, lpPrintCADMode), L(base.lpPDLType, lpPDLType),
    L(ext.lpMarginMode, lpMarginMode), L(ext.option131Choice, p100), L(ext.lpBookletMode, lpBookletMode),
    L(ext.lpPunchHoles, lpPunchHoles), L(ext.lpBorder2, lpBorder2), L(ext.lpBooklet2, lpBooklet2),
    L(ext.lpEngBooklet, lpEngBooklet), L(ext.lpPunch, lpPunch), L(ext.lpOutputOrder, lpOutputOrder),
    L(ext.lpBindMargin, lpBindMargin), L(ext.lpFrontCoverTray, lpFrontCoverTray),
    L(ext.lpBackCoverTray, lpBackCoverTray), L(ext.lpFrontPITray, lpFrontPITray),
    L(ext.lpBackPITray, lpBackPITray), L(ext.lpInsertPITray, lpInsertPITray),
    L(ext.lpInterSheetList, lpInterSheetList), L(ext.lpPOD_OnePerSheet, lpPOD_OnePerSheet),
    L(ext.lpPOD_Booklet, lpPOD_Booklet), L(ext.lpCenterFinish, lpCenterFinish), L(ext.lpTandemMode, lpTandemMode),
    L(ext.lpFinisher, lpFinisher), L(ext.lpLargeCapacityTray, lpLargeCapacityTray),
    L(ext.lpCoverSheetTray, lpCoverSheetTray), L(ext.lpTrimmer, lpTrimmer), L(ext.lpPunchKit, lpPunchKit),
    L(ext.lpPunchZFold, lpPunchZFold), L(ext.lpFoldUnit, lpFoldUnit), L(ext.lpEngine, lpEngine),
    L(ext.lpCopierHardDisk, lpCopierHardDisk), L(ext.lpAutoDuplexUnit, lpAutoDuplexUnit),
    L(ext.lpSaddleUnit, lpSaddleUnit), L(ext.lpTandem, lpTandem), L(ext.lpOIPaperTray, lpOIPaperTray),
    L(ext.lpInterSheetListPRNType, lpInterSheetListPRNType), L(ext.lpInterSheetListBinding, lpInterSheetListBinding),
    L(ext.lpInterSheetListTray, lpInterSheetListTray), L(ext.lpTabTextOrient, lpTabTextOrient),
    L(ext.lpTabTextAlign, lpTabTextAlign), L(ext.lpUDPaperType, lpUDPaperType), L(ext.lpUDMediaType, lpUDMediaType),
    L(ext.lpWidePaperPos, lpWidePaperPos), L(ext.lpOutputMethod, lpOutputMethod), N(ext.Density, Density),
    N(ext.fMargin, fMargin), N(ext.bMargin, bMargin), N(ext.option203Number, p148), N(ext.option204Number, p149),
    N(ext.userPaperWidth, UDPaperWidth), N(ext.userPaperLength, UDPaperLength), L(ext.lpUDPaperUnit, lpUDPaperUnit),
    N(ext.UDMediaWidth, UDMediaWidth), N(ext.UDMediaLength, UDMediaLength), L(ext.lpUDMediaUnit, lpUDMediaUnit),
    C(ext.FaxCover_Subject, FaxCover_Subject), C(ext.FaxCover_ReceiveName, FaxCover_ReceiveName),
    C(ext.FaxCover_ReceiveCompany1, FaxCover_ReceiveCompany1), C(ext.FaxCover_ReceiveCompany2, FaxCover_ReceiveCompany2),
    C(ext.FaxCover_ReceiveSetup, FaxCover_ReceiveSetup), C(ext.FaxCover_ReceivePersonal, FaxCover_ReceivePersonal),
    C(ext.FaxCover_ReceiveFaxnum, FaxCover_ReceiveFaxnum), C(ext.FaxCover_SenderName, FaxCover_SenderName),
    C(ext.FaxCover_SenderCompany1, FaxCover_SenderCompany1), C(ext.FaxCover_SenderCompany2, FaxCover_SenderCompany2),
    C(ext.FaxCover_SenderTelnum, FaxCover_SenderTelnum), C(ext.FaxCover_SenderFaxnum, FaxCover_SenderFaxnum),
    C(ext.FaxCover_SenderEmail, FaxCover_SenderEmail), C(ext.FaxCover_Date, FaxCover_Date),
    C(ext.FaxCover_Pagenum, FaxCover_Pagenum), C(ext.FaxCover_Image, FaxCover_Image),
    C(ext.FaxCover_Zoom, FaxCover_Zoom), C(ext.FaxCover_A4PFix, FaxCover_A4PFix),
    L(ext.lpImgShiftMode, lpImgShiftMode), L(ext.lpImgShiftDirectLRF, lpImgShiftDirectLRF),
    L(ext.lpImgShiftDirectUDF, lpImgShiftDirectUDF), N(ext.ImgShiftValueLRF, ImgShiftValueLRF),
    N(ext.ImgShiftValueUDF, ImgShiftValueUDF), N(ext.ImgShiftPageIntervalF, ImgShiftPageIntervalF),
    L(ext.lpImgShiftDirectLRB, lpImgShiftDirectLRB), L(ext.lpImgShiftDirectUDB, lpImgShiftDirectUDB),
    N(ext.ImgShiftValueLRB, ImgShiftValueLRB), N(ext.ImgShiftValueUDB, ImgShiftValueUDB),
    N(ext.ImgShiftPageIntervalB, ImgShiftPageIntervalB), C(ext.ImgShiftBackAuto_Check, ImgShiftBackAuto_Check),
    C(base.FontUseFlg, FontUseFlg), L(ext.tabIndexNumber, lpPrnTabIndexNo),
    L(ext.lpJobCombType, lpJobCombType), L(ext.lpJobModeSpl, lpJobModeSpl), L(ext.option227Choice, p240),
    C(ext.option228Flag, p241), L(ext.option229Choice, p242), L(ext.option230Choice, p243),
    C(ext.option116to122Flags[0], recallSizes), C(ext.option116to122Flags[1], recallCustomSize),
    C(ext.option116to122Flags[2], recallInsertList), C(ext.option116to122Flags[3], recallWatermark),
    C(ext.option116to122Flags[4], recall2547), C(ext.option116to122Flags[5], recallFormList),
    C(ext.option116to122Flags[6], recall2548),
};

#undef L
#undef C
#undef N

// Copies the pointer's bytes out of the cell instead of casting the cell's address, so the read
// depends on neither alignment nor aliasing. The result is null for a list that was never placed.
const OptionListHeader* ListAt(const UiContext* ctx, uint32_t cell) {
  const OptionListHeader* p;
  std::memcpy(&p, reinterpret_cast<const uint8_t*>(ctx) + cell, sizeof p);
  return p;
}

// The committed value of a plain field's slot; false when the list is missing.
bool Committed(const UiContext* ctx, const PlainField& f, uint16_t* v) {
  // Used for CHECK and NUMBER alike: a number slot is read through CheckSlot too, so its committed
  // value must sit where CheckSlot keeps it.
  const uint8_t* at = reinterpret_cast<const uint8_t*>(ctx) + f.slot;
  if (f.kind == LIST) {
    const OptionListHeader* list = ListAt(ctx, f.slot);
    // *v stays unset here; the caller has to skip the store, or the field would lose its earlier
    // value.
    if (!list) return false;
    *v = list->committed;
  } else {
    *v = reinterpret_cast<const CheckSlot*>(at)->committed;
  }
  return true;
}

void Put(uint8_t* dm, uint16_t off, uint8_t width, uint16_t v) {
  // One-byte fields keep the low eight bits: a committed 257 would be stored as 1.
  if (width == 1) ImgPutU8(dm, off, static_cast<uint8_t>(v));
  else ImgPutU16(dm, off, v);
}

// Callers pass the field's present value as fallback, so a missing list leaves the field
// unchanged, as in the table pass.
uint16_t CommittedOf(const OptionListHeader* list, uint16_t fallback) { return list ? list->committed : fallback; }

// The form path of overlay modes 2 and 3: "QX_DEFAULT", replaced by the
// form-overlay list's name when the list has one.
void WriteOverlay(const UiContext* ctx, DriverDevmode* dm) {
  // Reads the mode from the DEVMODE, not from the context, so lpOverlay must be stored before this
  // call.
  uint8_t mode = dm->base.lpOverlay;
  if (mode == 1) {
    // Mode 1 drops the form, and an index or path left from an earlier setting would still name
    // one.
    dm->base.bOverlayIndex = 0;
    dm->base.formFilePath.Set(u"");
    return;
  }
  // Modes other than 1, 2 and 3 leave the index and path as they were.
  if (mode != 2 && mode != 3) return;
  dm->base.bOverlayIndex = ctx->bOverlayIndex;
  // Stored before the lookup, so that each way out below, whether no list group, no form list, no
  // service or a lookup that returns false, leaves this name in place.
  dm->base.formFilePath.Set(u"QX_DEFAULT");
  const UiContextServices& s = GetUiContextServices();
  if (!ctx->listGroup || !ctx->listGroup->form || !s.formOverlayPath) return;
  // Sized from the field, so the service's capacity and the path's room in the DEVMODE stay equal
  // if the field changes.
  WCHAR path[decltype(dm->base.formFilePath)::kUnits] = {};
  if (s.formOverlayPath(ctx->listGroup, mode, dm->base.bOverlayIndex, path, std::size(path)))
    dm->base.formFilePath.Set(path);
}

void WriteDestinations(UiContext* ctx, DriverDevmode* dm) {
  DestListSource src{};
  // Limits the count to kMaxDestinations; the DEVMODE and the saved list both get this limited
  // count.
  src.count = ctx->destCount < kMaxDestinations ? ctx->destCount : kMaxDestinations;
  for (size_t t = 0; t < kDestTextCount; ++t) src.text[t] = ctx->destText[t];
  // Points at the committed value of destination 0 for option k. With the stride below,
  // destination i's value lies i * sizeof(CheckSlot) bytes further on, so the slots are read in
  // place without building an array.
  for (size_t k = 0; k < kDestOptionCount; ++k)
    src.option[k] = reinterpret_cast<const uint8_t*>(&ctx->destOption[k][0].committed);
  src.optionStride = sizeof(CheckSlot);
  dm->ext.destinationCount = static_cast<uint16_t>(src.count);
  // A context without a printer name passes an empty string instead of null.
  SaveDestListFile(ctx->printerName ? ctx->printerName : u"", src, dm);
}

bool On(const CheckSlot& c) { return c.committed != 0; }

}  // namespace

// Looks the code up in the paper option's value list and asks for the size by position. A null
// handle gives 0 x 0, and so does a query that writes nothing, because the size starts at zero.
void OptGetPaperSizeByCode(StrDllHandle h, uint16_t code, PaperSize* out) {
  if (!out) return;
  *out = {0, 0};
  if (!h) return;
  uint32_t n = OptQuery(h, kOptPaper, OPTQ_COUNT, nullptr, 0, 0);
  uint32_t size[2] = {0, 0};
  std::vector<uint16_t> values;
  try {
    // At least one element is allocated, so data() is a usable pointer even when the option
    // reports no values.
    values.resize(n ? n : 1);
  } catch (...) {
    // When the list cannot be allocated, the default paper's size stands in and the exception goes
    // no further.
    OptQuery(h, kOptPaper, OPTQ_DEFAULT_PAPER_SIZE, size, 0, 0);
    *out = {size[0], size[1]};
    return;
  }
  OptQuery(h, kOptPaper, OPTQ_VALUES, values.data(), 0, 2);
  // Stays 0 when no value matches, so an unknown code yields the size of the first paper in the
  // list.
  uint16_t index = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (values[i] == code) {
      index = static_cast<uint16_t>(i);
      break;
    }
  // Takes the position in the list, not the paper code: for values 9, 8, 11 and code 11 the index
  // passed is 2.
  OptQuery(h, kOptPaper, OPTQ_PAPER_SIZE, size, index, 0);
  *out = {size[0], size[1]};
}

// Returns 0 with nothing written when the context or the DEVMODE is missing, otherwise 1. A null
// option handle is accepted, but then a paper that is not user-defined gets width and length 0.
int UiContextToDevmode(UiContext* ctx, DriverDevmode* dm, StrDllHandle h) {
  if (!ctx || !dm) return 0;
  uint8_t* b = reinterpret_cast<uint8_t*>(dm);
  for (const PlainField& f : kPlainFields) {
    uint16_t v = 0;
    // Fields without a list keep what the DEVMODE held on entry, so the caller must pass one that
    // is already filled in.
    if (Committed(ctx, f, &v)) Put(b, f.dm, f.width, v);
  }

  // Paper and zoom: without zoom the output paper is the document paper.
  const uint16_t paper = dm->pub.dmPaperSize;
  // With zoom on but no output paper list, the earlier output paper stays.
  dm->base.lpOutputPaper = On(ctx->ZoomCheck) ? CommittedOf(ctx->lpOutputPaper, dm->base.lpOutputPaper) : paper;
  dm->ext.paperSizeSeen = paper;
  if (IsUdPaperCode(static_cast<int16_t>(paper))) {
    // A user-defined paper has no table entry, so its dimensions come from the number slots, and
    // the flags tell readers of dmFields that width and length count.
    dm->pub.dmPaperWidth = static_cast<int16_t>(ctx->UDPaperWidth.committed);
    dm->pub.dmPaperLength = static_cast<int16_t>(ctx->UDPaperLength.committed);
    dm->pub.dmFields |= kDmUserPaperFields;
  } else {
    PaperSize size{};
    OptGetPaperSizeByCode(h, paper, &size);
    // dmPaperWidth counts tenths of a millimetre: a table width of 21000 becomes 2100, or 210 mm.
    // Any remainder is dropped.
    dm->pub.dmPaperWidth = static_cast<int16_t>(size.width / 10);
    dm->pub.dmPaperLength = static_cast<int16_t>(size.length / 10);
    // Clears flags left by an earlier user-defined paper, so that the paper code alone decides the
    // size.
    dm->pub.dmFields &= ~kDmUserPaperFields;
  }
  if (ctx->lpMediaSource) dm->ext.defaultSourceCopy = ctx->lpMediaSource->committed;
  // Taken from the private copy, so both fields agree even when there is no source list and the
  // copy keeps its earlier value.
  dm->pub.dmDefaultSource = static_cast<int16_t>(static_cast<uint16_t>(dm->ext.defaultSourceCopy));

  // Booklet pairs for the spooler-side module.
  bool booklet = On(ctx->Layout_Check) && dm->ext.lpLayout_Select == 2;
  // Needs the layout switch as well as selection 2: with both, the pair is 4 and 1; selection 2
  // with Layout_Check off gives 1 and 0.
  dm->base.splOutputMode = booklet ? 4 : 1;
  dm->base.bookletPairFlag = booklet ? 1 : 0;

  // A cover switched off is stored as cover 1.
  if (ctx->lpFrontCover) dm->ext.lpFrontCover = On(ctx->Front_Check) ? ctx->lpFrontCover->committed : 1;
  // Without a list the stored cover stays, even when its switch is off.
  if (ctx->lpBackCover) dm->ext.lpBackCover = On(ctx->Back_Check) ? ctx->lpBackCover->committed : 1;

  // The graphics mode the graphics module runs in.
  uint8_t mode = 2;
  // The first match wins, so the order matters: lpDitherType 1 gives 6 whatever lpDither says, and
  // lpGraphicsMode 1 with lpDither 4 gives 2, not 4. When nothing matches, 2 remains.
  if (dm->ext.lpDitherType == 1) mode = 6;
  else if (dm->base.lpGraphicsMode == 1) mode = 2;
  else if (dm->ext.lpDither == 2) mode = 3;
  else if (dm->ext.lpDither == 4) mode = 4;
  dm->base.derivedGraphicsMode = mode;

  // Must precede WriteOverlay, which picks its branch by this field.
  if (ctx->lpOverlay) dm->base.lpOverlay = static_cast<uint8_t>(ctx->lpOverlay->committed);
  dm->base.OverlayPrompt = static_cast<uint8_t>(ctx->OverlayPrompt.committed);
  WriteOverlay(ctx, dm);
  dm->base.watermarkIndex = ctx->bWatermarkFixed;

  // Texts, each bounded by its field; the scrambled password has no terminator.
  dm->ext.confidentialId.Set(ctx->confidentialId);
  // Copies as many bytes as the field holds, so the context's buffer must be at least that long.
  std::memcpy(dm->ext.confidentialPassword.b, ctx->confidentialPassword, sizeof dm->ext.confidentialPassword);
  dm->ext.userId.Set(ctx->userId);
  dm->ext.boxNumber.Set(ctx->boxNumber);
  dm->ext.jobId.Set(ctx->jobId);
  dm->ext.userName.Set(ctx->userName);
  dm->ext.szSubAddress.Set(ctx->szSubAddress);
  dm->ext.szSenderID.Set(ctx->szSenderID);
  dm->ext.reservedText.Set(ctx->reservedText);
  // Unlike the texts above, an empty address does not clear the field; the earlier one is kept.
  if (ctx->networkAddress[0]) dm->ext.networkAddress.Set(ctx->networkAddress);
  // The copy below moves raw bytes, so a size change on one side alone has to stop the build.
  static_assert(sizeof(dm->ext.pagenumStr) == sizeof(ctx->pagenumStr));
  std::memcpy(dm->ext.pagenumStr, &ctx->pagenumStr, sizeof dm->ext.pagenumStr);

  dm->ext.bTimeH = ctx->bTimeH;
  dm->ext.bTimeM = ctx->bTimeM;
  WriteDestinations(ctx, dm);

  // Either path is enough, but each needs its own pair of switches: Duplex_Check without
  // Layout_Check2 does not count.
  bool duplex = (On(ctx->Layout_Check2) && On(ctx->Duplex_Check)) || (On(ctx->POD_Check) && On(ctx->POD_Duplex_Check));
  // The value 1 is one-sided printing in the public field. lpDuplex keeps the user's choice, so it
  // is still there when duplex is switched on again.
  dm->pub.dmDuplex = static_cast<int16_t>(duplex ? dm->ext.lpDuplex : 1);

  // A fax job prints at the fax resolution.
  uint16_t dpi = dm->ext.lpOutput == 1 && ctx->destCount != 0 ? CommittedOf(ctx->lpQuality, dm->ext.lpQuality)
                                                               : CommittedOf(ctx->lpResolution, dm->ext.lpResolution);
  // A fax job needs both lpOutput 1 and at least one destination; with none, lpResolution is used.
  // The one value serves both axes.
  dm->pub.dmPrintQuality = static_cast<int16_t>(dpi);
  dm->pub.dmYResolution = static_cast<int16_t>(dpi);
  // Keeps the private resolution equal to the public one; for a fax job it therefore holds the
  // lpQuality value, replacing the one stored before.
  dm->ext.lpResolution = dpi;

  dm->ext.userNameSum = ctx->userNameSumCommitted;
  dm->ext.userNameLength = ctx->userNameLengthCommitted;
  // These last fields are copied from plain context members that have no slot, so they are written
  // on each call and have no missing-list case.
  dm->ext.savedZoomSwitch = ctx->zoomOnSaved;
  dm->ext.ZTOutputPaperSize = ctx->ZTOutputPaperSize;
  dm->ext.param231 = ctx->p231;
  std::memcpy(dm->ext.param233List, ctx->p233, sizeof dm->ext.param233List);
  // Keeps the low eight bits: 300 would be stored as 44.
  dm->ext.param235 = static_cast<uint8_t>(ctx->p235);
  dm->ext.param239 = static_cast<uint8_t>(ctx->p239);
  return 1;
}
