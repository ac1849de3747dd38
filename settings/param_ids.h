// The ids of the settings parameters by name: each parameter with a
// settings-file key by that key ("lpMediaSize" is kParamIdMediaSize, a
// leading "lp" and the underscores left out), and the few without one that
// code names by what they hold. One list (ZT_PARAM_IDS), so that a test
// checks every name against the descriptor table's (ParamNameOf).
#pragma once
#include <cstdint>

// X(name, id, settings-file key or nullptr)
#define ZT_PARAM_IDS(X) \
  X(Copies, 1, "Copies") \
  X(Orientation, 2, "lpOrientation") \
  X(MediaSize, 3, "lpMediaSize") \
  X(OutputPaper, 4, "lpOutputPaper") \
  X(ZoomCheck, 5, "ZoomCheck") \
  X(Zoom, 6, "Zoom") \
  X(MediaSource, 7, "lpMediaSource") \
  X(LayoutCheck, 8, "Layout_Check") \
  X(LayoutSelect, 9, "lpLayout_Select") \
  X(Order, 10, "lpOrder") \
  X(Layout, 11, "lpLayout") \
  X(Booklet, 12, "lpBooklet") \
  X(Border, 13, "lpBorder") \
  X(Staple, 14, "lpStaple") \
  X(Duplex, 15, "lpDuplex") \
  X(OutputTray, 16, "lpOutputTray") \
  X(SortCheck, 17, "Sort_Check") \
  X(CollateCheck, 18, "Collate_Check") \
  X(PasswordCheck, 19, "Password_Check") \
  X(FrontCheck, 20, "Front_Check") \
  X(FrontCover, 21, "lpFrontCover") \
  X(BackCheck, 22, "Back_Check") \
  X(BackCover, 23, "lpBackCover") \
  X(CoverSource, 24, "lpCoverSource") \
  X(CoverMediaType, 25, "lpCoverMediaType") \
  X(MediaType, 26, "lpMediaType") \
  X(Option1000Flag, 27, nullptr)  /* the flag of option 1000 */ \
  X(Option1001Choice, 28, nullptr)  /* the choice of option 1001 */ \
  X(DitherType, 29, "lpDitherType") \
  X(Dither, 30, "lpDither") \
  X(SaveToner, 31, "SaveToner") \
  X(Intensity, 32, "Intensity") \
  X(GraphicsMode, 33, "lpGraphicsMode") \
  X(Smoothing, 34, "lpSmoothing") \
  X(Overlay, 35, "lpOverlay") \
  X(OverlayPrompt, 36, "OverlayPrompt") \
  X(WatermarkUse, 37, "Watermark_Use") \
  X(FirstPageOnly, 38, "FirstPageOnly") \
  X(WatermarkOrder, 39, "lpWatermarkOrder") \
  X(SourceUnit, 40, "lpSourceUnit") \
  X(OutputUnit, 41, "lpOutputUnit") \
  X(HardDisk, 42, "lpHardDisk") \
  X(FAXUnit, 43, "lpFAXUnit") \
  X(Memory, 44, "lpMemory") \
  X(NetworkCard, 45, "lpNetworkCard") \
  X(Output, 46, "lpOutput") \
  X(Quality, 47, "lpQuality") \
  X(EcmTab, 48, "EcmTab") \
  X(IntlComTab, 49, "IntlComTab") \
  X(FaxV34CheckTab, 50, "FaxV34_CheckTab") \
  X(CoverSheet, 51, "CoverSheet") \
  X(SubAddress, 54, "SubAddress") \
  X(SenderID, 55, "SenderID") \
  X(NupCheck, 56, "Nup_Check") \
  X(BookletCheck, 57, "Booklet_Check") \
  X(EngBookletCheck, 58, "EngBooklet_Check") \
  X(StapleCheck, 59, "Staple_Check") \
  X(DuplexCheck, 60, "Duplex_Check") \
  X(LayoutCheck2, 61, "Layout_Check2") \
  X(PunchCheck, 62, "Punch_Check") \
  X(BindMarginCheck, 63, "BindMargin_Check") \
  X(PaperLessCheck, 64, "PaperLess_Check") \
  X(SetCenterFinishCheck, 65, "Set_CenterFinish_Check") \
  X(InterSheetCheck, 66, "InterSheet_Check") \
  X(FrontCoverSheetCheck, 67, "FrontCoverSheet_Check") \
  X(BackCoverSheetCheck, 68, "BackCoverSheet_Check") \
  X(InsertCoverSheetCheck, 69, "InsertCoverSheet_Check") \
  X(PODCheck, 70, "POD_Check") \
  X(PODNupCheck, 71, "POD_Nup_Check") \
  X(PODOnePerSheetCheck, 72, "POD_OnePerSheet_Check") \
  X(PODBindMarginCheck, 73, "POD_BindMargin_Check") \
  X(PODDuplexCheck, 74, "POD_Duplex_Check") \
  X(PODBookletCheck, 75, "POD_Booklet_Check") \
  X(ChapterCheck, 76, "Chapter_Check") \
  X(CenterFinishCheck, 77, "CenterFinish_Check") \
  X(PODStapleCheck, 78, "POD_Staple_Check") \
  X(PODPunchCheck, 79, "POD_Punch_Check") \
  X(WaitModeCheck, 80, "WaitMode_Check") \
  X(JobCombCheck, 81, "JobComb_Check") \
  X(ImageShiftCheck, 82, "ImageShift_Check") \
  X(TandemModeCheck, 83, "TandemMode_Check") \
  X(EngSaveTonerCheck, 84, "EngSaveToner_Check") \
  X(PrintCADCheck, 85, "PrintCAD_Check") \
  X(OverlayOrderCheck, 86, "OverlayOrder_Check") \
  X(UnDisplayPasswordCheck, 87, "UnDisplayPassword_Check") \
  X(UnDisplayJobCheck, 88, "UnDisplayJob_Check") \
  X(MarginEqualCheck, 89, "MarginEqual_Check") \
  X(F1Plane1BitCheck, 90, "f1Plane1Bit_Check") \
  X(PrnTabIndex, 91, "PrnTabIndex") \
  X(MixplexCheck, 92, "Mixplex_Check") \
  X(WaitMode, 93, "lpWaitMode") \
  X(ErrDiffMode, 94, "lpErrDiffMode") \
  X(JobMode, 95, "lpJobMode") \
  X(OhpIntlvType, 96, "lpOhpIntlvType") \
  X(PrintCADMode, 97, "lpPrintCADMode") \
  X(PDLType, 98, "lpPDLType") \
  X(MarginMode, 99, "lpMarginMode") \
  X(PreviewView, 100, nullptr)  /* the pages' view of the previews (option 131): 1 paper, 2 machine */ \
  X(BookletMode, 101, "lpBookletMode") \
  X(PunchHoles, 102, "lpPunchHoles") \
  X(Border2, 103, "lpBorder2") \
  X(Booklet2, 104, "lpBooklet2") \
  X(EngBooklet, 105, "lpEngBooklet") \
  X(Punch, 106, "lpPunch") \
  X(OutputOrder, 107, "lpOutputOrder") \
  X(BindMargin, 108, "lpBindMargin") \
  X(FrontCoverTray, 109, "lpFrontCoverTray") \
  X(BackCoverTray, 110, "lpBackCoverTray") \
  X(FrontPITray, 111, "lpFrontPITray") \
  X(BackPITray, 112, "lpBackPITray") \
  X(InsertPITray, 113, "lpInsertPITray") \
  X(InterSheetList, 114, "lpInterSheetList") \
  X(PODOnePerSheet, 115, "lpPOD_OnePerSheet") \
  X(PODBooklet, 116, "lpPOD_Booklet") \
  X(CenterFinish, 117, "lpCenterFinish") \
  X(TandemMode, 118, "lpTandemMode") \
  X(Finisher, 119, "lpFinisher") \
  X(LargeCapacityTray, 120, "lpLargeCapacityTray") \
  X(CoverSheetTray, 121, "lpCoverSheetTray") \
  X(Trimmer, 122, "lpTrimmer") \
  X(PunchKit, 123, "lpPunchKit") \
  X(PunchZFold, 124, "lpPunchZFold") \
  X(FoldUnit, 125, "lpFoldUnit") \
  X(Engine, 126, "lpEngine") \
  X(CopierHardDisk, 127, "lpCopierHardDisk") \
  X(AutoDuplexUnit, 128, "lpAutoDuplexUnit") \
  X(SaddleUnit, 129, "lpSaddleUnit") \
  X(Resolution, 130, "lpResolution") \
  X(Tandem, 131, "lpTandem") \
  X(OIPaperTray, 132, "lpOIPaperTray") \
  X(InterSheetListPRNType, 133, "lpInterSheetListPRNType") \
  X(InterSheetListBinding, 134, "lpInterSheetListBinding") \
  X(InterSheetListTray, 135, "lpInterSheetListTray") \
  X(TabTextOrient, 136, "lpTabTextOrient") \
  X(TabTextAlign, 137, "lpTabTextAlign") \
  X(TabTextFontName, 138, "TabTextFontName") \
  X(TabTextFontStyle, 139, "lpTabTextFontStyle") \
  X(UDPaperType, 140, "lpUDPaperType") \
  X(UDMediaType, 141, "lpUDMediaType") \
  X(UDTypeChoice, 142, nullptr)  /* the custom-size dialog's working choice of user paper (option 152) */ \
  X(WidePaperPos, 143, "lpWidePaperPos") \
  X(OutputMethod, 144, "lpOutputMethod") \
  X(Density, 145, "Density") \
  X(FMargin, 146, "fMargin") \
  X(BMargin, 147, "bMargin") \
  X(TabTextFontSize, 150, "TabTextFontSize") \
  X(UDPaperWidth, 151, "UDPaperWidth") \
  X(UDPaperLength, 152, "UDPaperLength") \
  X(UDMediaWidth, 153, "UDMediaWidth") \
  X(UDMediaLength, 154, "UDMediaLength") \
  X(UDWidthWork, 155, nullptr)  /* the custom-size dialog's working width (option 164) */ \
  X(UDLengthWork, 156, nullptr)  /* the custom-size dialog's working length (option 165) */ \
  X(UDPaperUnit, 157, "lpUDPaperUnit") \
  X(UDMediaUnit, 158, "lpUDMediaUnit") \
  X(FaxCoverSubject, 159, "FaxCover_Subject") \
  X(FaxCoverReceiveName, 160, "FaxCover_ReceiveName") \
  X(FaxCoverReceiveCompany1, 161, "FaxCover_ReceiveCompany1") \
  X(FaxCoverReceiveCompany2, 162, "FaxCover_ReceiveCompany2") \
  X(FaxCoverReceiveSetup, 163, "FaxCover_ReceiveSetup") \
  X(FaxCoverReceivePersonal, 164, "FaxCover_ReceivePersonal") \
  X(FaxCoverReceiveFaxnum, 165, "FaxCover_ReceiveFaxnum") \
  X(FaxCoverSenderName, 166, "FaxCover_SenderName") \
  X(FaxCoverSenderCompany1, 167, "FaxCover_SenderCompany1") \
  X(FaxCoverSenderCompany2, 168, "FaxCover_SenderCompany2") \
  X(FaxCoverSenderTelnum, 169, "FaxCover_SenderTelnum") \
  X(FaxCoverSenderFaxnum, 170, "FaxCover_SenderFaxnum") \
  X(FaxCoverSenderEmail, 171, "FaxCover_SenderEmail") \
  X(FaxCoverDate, 172, "FaxCover_Date") \
  X(FaxCoverPagenum, 173, "FaxCover_Pagenum") \
  X(FaxCoverImage, 174, "FaxCover_Image") \
  X(FaxCoverZoom, 175, "FaxCover_Zoom") \
  X(FaxCoverA4PFix, 176, "FaxCover_A4PFix") \
  X(RecallSizes, 177, nullptr)  /* the recall switch of sizes, orientation and copies */ \
  X(RecallCustomSize, 178, nullptr)  /* the recall switch of the user papers */ \
  X(RecallInsertList, 179, nullptr)  /* the recall switch of the inserted-sheet lists */ \
  X(RecallWatermark, 180, nullptr)  /* the recall switch of the watermarks */ \
  X(RecallSwitch5, 181, nullptr)  /* the recall switch 5, which no template shows */ \
  X(RecallFormList, 182, nullptr)  /* the recall switch of the form list */ \
  X(RecallSwitch7, 183, nullptr)  /* the recall switch 7, which no template shows */ \
  X(TabPaperSize, 184, "lpTabPaperSize") \
  X(TabIndexNum, 185, "lpTabIndexNum") \
  X(PrnTabIndexNo, 186, "lpPrnTabIndexNo") \
  X(TabTopMargin, 187, "TabTopMargin") \
  X(TabBottomMargin, 188, "TabBottomMargin") \
  X(TabIndexSpace, 189, "TabIndexSpace") \
  X(TabTextPosition, 190, "TabTextPosition") \
  X(ImgShiftMode, 191, "lpImgShiftMode") \
  X(ImgShiftDirectLRF, 192, "lpImgShiftDirectLRF") \
  X(ImgShiftDirectUDF, 193, "lpImgShiftDirectUDF") \
  X(ImgShiftDirectLRB, 194, "lpImgShiftDirectLRB") \
  X(ImgShiftDirectUDB, 195, "lpImgShiftDirectUDB") \
  X(ImgShiftValueLRF, 196, "ImgShiftValueLRF") \
  X(ImgShiftValueUDF, 197, "ImgShiftValueUDF") \
  X(ImgShiftPageIntervalF, 198, "ImgShiftPageIntervalF") \
  X(ImgShiftValueLRB, 199, "ImgShiftValueLRB") \
  X(ImgShiftValueUDB, 200, "ImgShiftValueUDB") \
  X(ImgShiftPageIntervalB, 201, "ImgShiftPageIntervalB") \
  X(ImgShiftBackAutoCheck, 202, "ImgShiftBackAuto_Check") \
  X(FontUseFlg, 203, "FontUseFlg") \
  X(InterSheetListDataNCurrent, 207, "InterSheetListData_nCurrent") \
  X(InterSheetListDataPageListNum, 208, "InterSheetListData_PageListNum") \
  X(InterSheetListDataMixplex, 209, "InterSheetListData_Mixplex") \
  X(BOverlayIndex, 212, "bOverlayIndex") \
  X(BWatermarkCurrent, 214, "bWatermarkCurrent") \
  X(BWatermarkFixed, 215, "bWatermarkFixed") \
  X(BWatermarkDefault, 216, "bWatermarkDefault") \
  X(BTimeH, 217, "bTimeH") \
  X(BTimeM, 218, "bTimeM") \
  X(SzSubAddress, 219, "szSubAddress") \
  X(SzSenderID, 220, "szSenderID") \
  X(PagenumStr, 223, "pagenumStr") \
  X(ZTOutputPaperSize, 230, "ZTOutputPaperSize") \
  X(Option213Flag, 234, nullptr)  /* the flag of option 213 */ \
  X(JobCombType, 236, "lpJobCombType") \
  X(JobModeSpl, 237, "lpJobModeSpl") \
  X(Option215Flag, 238, nullptr)  /* the flag of option 215 */

// Turns one list entry into one constant: X(MediaSize, 3, "lpMediaSize") becomes inline constexpr
// uint16_t kParamIdMediaSize = 3. The key argument is dropped here, so a nullptr key makes no
// difference to the constant. A name used twice fails to compile as a redefinition, but an id used
// twice compiles without complaint, and the two names then mean the same parameter. Because the
// constants are inline, the header can be included in many source files and each constant is still
// one object in the program.
#define ZT_PARAM_ID_CONSTANT(name, id, key) inline constexpr uint16_t kParamId##name = id;
// Expands the whole list; the macro supplies the semicolon, so entries need no separator. Ids are
// written out, not counted, so moving an entry changes nothing, and the numbering has gaps (51 is
// followed by 54, 147 by 150). Id 0 must stay unused, since a zero paramId ends the descriptor
// table. The list is one spliced line: a new last entry needs a backslash after the Option215Flag
// entry, and remarks inside must use the block form, because a // remark would swallow all entries
// after it.
ZT_PARAM_IDS(ZT_PARAM_ID_CONSTANT)
#undef ZT_PARAM_ID_CONSTANT
