// The settings object of one property sheet (or of one settings-library
// entry, or a working copy of either): a value slot for every parameter of the
// descriptor table, the fax destinations of the job, the working words of the
// pages, dialogs and rules that edit it, and its control words.
//
// It is two blocks: the fixed part (the layout below, kUiContextLayoutSize
// bytes, followed by the OptionList and CompactOptionList slots of the list
// parameters in descriptor-table order) and the variable area (the lists of
// parameters 100, 184, 185, 186 and the blocks of 204, 205, 206). A list is
// reached through a pointer cell of the layout that the binders fill; check
// and number slots sit in the layout itself. The object never crosses a module
// boundary, so its cells hold real pointers; the layout is packed to 4 bytes so
// that its size stays the same whatever the order of the fields.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/optslot.h"
#include "settings/pagelist.h"
#include "settings/uiparam.h"
#include "settings/uiparam_rt.h"
#include "win/windef.h"

struct ListGroup;
struct RuleIndex;

inline constexpr size_t kUiContextLayoutSize = 48188;
inline constexpr size_t kMaxDestinations = 100;
inline constexpr size_t kDestTextUnits = 45;
inline constexpr size_t kDriverDirUnits = 260;

// Blocks of the variable area.
inline constexpr uint32_t kPrinterNameBlockSize = 64;    // parameter 204, 32 units
inline constexpr uint32_t kInsertEntrySize = 476;
inline constexpr uint32_t kInsertTableRows = 128;
inline constexpr uint32_t kInsertTableSize = kInsertEntrySize * kInsertTableRows;  // parameter 205, 60928
inline constexpr uint32_t kInsertWorkSize = 540;         // parameter 206
inline constexpr uint32_t kInsertWorkNoticeOffset = 260; // u16 cleared by ResetInterSheetState

// Size and unprintable margins of a user-defined paper, all in 0.01 mm.
struct UdPaperGeometry {
  int32_t width, length;
  int32_t left, top, right, bottom;
};
static_assert(sizeof(UdPaperGeometry) == 24);

// Where the previews were last painted, so that code holding only the
// settings object can invalidate exactly what a change alters. All in the
// client coordinates of the picture's control.
struct PreviewWords {
  RECT machine;                 // item rectangle of the machine picture
  RECT device;                  // device picture: item rectangle less 2 on each side
  POINT deviceCentre;
  RECT layoutInner;             // layout picture: item rectangle less 2 on each side
  RECT layoutBand;              // the picture band
  RECT layoutLower;             // the strip below the band
  RECT layoutUpper;             // the strip of the paper texts
  RECT docName, docSize, outName, outSize, zoomText, copiesText;
  POINT pictureCentre;
  RECT sheetPreviews[3];        // index paper, insert sheet and tab previews
};
static_assert(sizeof(PreviewWords) == 256);

// Host callback of the common property-sheet host.
typedef LONG_PTR (*UiHostCallback)(HANDLE context, UINT function, LPARAM p1, LPARAM p2);

// Room of the reserved word areas; the pointer cells of the layout take
// kUiContextPtrCells x (pointer size - 4) more than 4 bytes each, and the
// rules area gives that room back so that the layout keeps its size.
inline constexpr size_t kUiContextPtrCells = 117;
inline constexpr size_t kUiContextPtrExtra = kUiContextPtrCells * (sizeof(void*) - 4);

#pragma pack(push, 4)
struct UiContext {
  // 1. Sheet words.
  WCHAR* printerName;                    // cell of parameter 204 (null: no printer)
  HANDLE sheetHandle;
  HANDLE hostContext;                    // host callback context
  UiHostCallback hostCallback;
  uint32_t mayChange;                    // 0 when the caller passed DM_NOPERMISSION
  uint32_t sheetWords[8];                // other sheet words of the pages

  // 2. Job settings.
  NumberSlot Copies;                     // 1
  CompactOptionList* lpOrientation;      // 2
  OptionList* lpMediaSize;               // 3
  OptionList* lpOutputPaper;             // 4
  CheckSlot ZoomCheck;                   // 5
  NumberSlot Zoom;                       // 6
  OptionList* lpMediaSource;             // 7
  CheckSlot Layout_Check;                // 8
  CompactOptionList* lpLayout_Select;    // 9
  OptionList* lpLayout;                  // 11
  OptionList* lpOrder;                   // 10
  CompactOptionList* lpBooklet;          // 12
  CompactOptionList* lpBorder;           // 13
  OptionList* lpStaple;                  // 14
  OptionList* lpDuplex;                  // 15
  OptionList* lpOutputTray;              // 16
  CheckSlot Sort_Check;                  // 17
  CheckSlot Collate_Check;               // 18
  CheckSlot Password_Check;              // 19
  WCHAR confidentialId[11];              // 210
  WCHAR confidentialPassword[11];        // 211, kept scrambled
  CheckSlot Front_Check;                 // 20
  CompactOptionList* lpFrontCover;       // 21
  CheckSlot Back_Check;                  // 22
  CompactOptionList* lpBackCover;        // 23
  OptionList* lpCoverSource;             // 24
  OptionList* lpCoverMediaType;          // 25
  OptionList* lpMediaType;               // 26
  CheckSlot p27;                         // 27 (option 1000)
  OptionList* p28;                       // 28 (option 1001)
  CompactOptionList* lpDither;           // 30
  NumberSlot Intensity;                  // 32
  CheckSlot SaveToner;                   // 31
  CompactOptionList* lpGraphicsMode;     // 33
  OptionList* lpSmoothing;               // 34
  CompactOptionList* lpDitherType;       // 29
  CheckSlot Watermark_Use;               // 37
  CheckSlot FirstPageOnly;               // 38
  CompactOptionList* lpWatermarkOrder;   // 39
  OptionList* lpSourceUnit;              // 40
  OptionList* lpOutputUnit;              // 41
  OptionList* lpHardDisk;                // 42
  OptionList* lpFAXUnit;                 // 43
  OptionList* lpMemory;                  // 44
  OptionList* lpNetworkCard;             // 45
  WCHAR networkAddress[16];              // 213
  uint8_t bWatermarkCurrent;             // 214
  uint8_t bWatermarkDefault;             // 216
  uint8_t bWatermarkFixed;               // 215
  CompactOptionList* lpOutput;           // 46
  OptionList* lpQuality;                 // 47
  CheckSlot CoverSheet;                  // 51
  CheckSlot p52;                         // 52 (option 71)
  CheckSlot p53;                         // 53 (option 72)
  WCHAR reservedText[18];                // nothing fills it; written to DEVMODE byte 2173

  // 3. Page and feature-dialog words. Creation clears the refresh and apply words.
  uint32_t pageRefresh[8];               // Setup, Cover, Finishing, Form, Watermark, Image, Font, Options
  uint32_t pageApply[9];                 // the eight document pages and the Options page
  uint32_t dialogRefresh[16];            // the feature dialogs
  uint8_t pageWords[256];                // other words of the pages and dialogs

  // 4. Finishing, output and installed options.
  CheckSlot FontUseFlg;                  // 203
  CompactOptionList* lpOverlay;          // 35
  CheckSlot OverlayPrompt;               // 36
  uint8_t bOverlayIndex;                 // 212
  CheckSlot Nup_Check;                   // 56
  CheckSlot Booklet_Check;               // 57
  CheckSlot EngBooklet_Check;            // 58
  CheckSlot Staple_Check;                // 59
  CheckSlot Duplex_Check;                // 60
  CheckSlot Layout_Check2;               // 61
  CheckSlot Punch_Check;                 // 62
  CheckSlot BindMargin_Check;            // 63
  CheckSlot PaperLess_Check;             // 64
  CheckSlot Set_CenterFinish_Check;      // 65
  CheckSlot InterSheet_Check;            // 66
  CheckSlot FrontCoverSheet_Check;       // 67
  CheckSlot BackCoverSheet_Check;        // 68
  CheckSlot InsertCoverSheet_Check;      // 69
  CheckSlot POD_Check;                   // 70
  CheckSlot POD_Nup_Check;               // 71
  CheckSlot POD_BindMargin_Check;        // 73
  CheckSlot POD_OnePerSheet_Check;       // 72
  CheckSlot POD_Duplex_Check;            // 74
  CheckSlot POD_Booklet_Check;           // 75
  CheckSlot Chapter_Check;               // 76
  CheckSlot CenterFinish_Check;          // 77
  CheckSlot POD_Staple_Check;            // 78
  CheckSlot POD_Punch_Check;             // 79
  CheckSlot WaitMode_Check;              // 80
  CheckSlot JobComb_Check;               // 81
  CheckSlot ImageShift_Check;            // 82
  CheckSlot TandemMode_Check;            // 83
  CheckSlot EngSaveToner_Check;          // 84
  CheckSlot PrintCAD_Check;              // 85
  CheckSlot f1Plane1Bit_Check;           // 90
  CheckSlot p241;                        // 241 (option 228)
  CheckSlot OverlayOrder_Check;          // 86
  CheckSlot UnDisplayPassword_Check;     // 87
  CheckSlot UnDisplayJob_Check;          // 88
  CheckSlot MarginEqual_Check;           // 89
  CompactOptionList* lpWaitMode;         // 93
  CompactOptionList* lpErrDiffMode;      // 94
  CompactOptionList* lpPrintCADMode;     // 97
  CompactOptionList* p240;               // 240 (option 227)
  CompactOptionList* lpPDLType;          // 98
  CompactOptionList* lpJobMode;          // 95
  CompactOptionList* lpJobModeSpl;       // 237
  CompactOptionList* lpOhpIntlvType;     // 96
  CompactOptionList* lpMarginMode;       // 99
  CompactOptionList* p100;               // 100 (option 131), in the variable area: the pages' view setting
  CompactOptionList* lpBookletMode;      // 101
  CompactOptionList* lpPunchHoles;       // 102
  OptionList* lpBorder2;                 // 103
  OptionList* lpBooklet2;                // 104
  OptionList* lpEngBooklet;              // 105
  OptionList* lpPunch;                   // 106
  OptionList* lpOutputOrder;             // 107
  OptionList* lpBindMargin;              // 108
  OptionList* lpOutputMethod;            // 144
  OptionList* lpFrontCoverTray;          // 109
  OptionList* lpBackCoverTray;           // 110
  OptionList* lpFrontPITray;             // 111
  OptionList* lpBackPITray;              // 112
  OptionList* lpInsertPITray;            // 113
  OptionList* lpInterSheetList;          // 114
  OptionList* lpPOD_OnePerSheet;         // 115
  OptionList* lpPOD_Booklet;             // 116
  OptionList* lpCenterFinish;            // 117
  OptionList* lpTandemMode;              // 118
  OptionList* lpJobCombType;             // 236
  OptionList* p242;                      // 242 (option 229)
  OptionList* p243;                      // 243 (option 230)
  OptionList* lpFinisher;                // 119
  OptionList* lpLargeCapacityTray;       // 120
  OptionList* lpCoverSheetTray;          // 121
  OptionList* lpTrimmer;                 // 122
  OptionList* lpPunchKit;                // 123
  OptionList* lpPunchZFold;              // 124
  OptionList* lpFoldUnit;                // 125
  OptionList* lpEngine;                  // 126
  OptionList* lpCopierHardDisk;          // 127
  OptionList* lpAutoDuplexUnit;          // 128
  OptionList* lpSaddleUnit;              // 129
  OptionList* lpResolution;              // 130
  OptionList* lpTandem;                  // 131
  OptionList* lpOIPaperTray;             // 132
  NumberSlot Density;                    // 145
  NumberSlot fMargin;                    // 146
  NumberSlot bMargin;                    // 147
  NumberSlot p148;                       // 148 (option 203)
  NumberSlot p149;                       // 149 (option 204)
  WCHAR userId[11];                      // 221
  WCHAR boxNumber[10];                   // 222

  // 5. Rule and solver words.
  uint16_t ActiveDialogId;
  uint16_t SolverMode;
  void* deferredMessage;                 // owned until the rules free it
  uint32_t deferredMessageFlag;
  void* dialogChanges;
  uint16_t dialogChangeCount;
  uint16_t dialogChangeId;
  void* recallChanges;
  uint16_t recallChangeCount;
  uint32_t pendingNotice;
  RuleIndex* ruleIndex;                  // made by BuildRuleIndexes, freed by FreeRuleIndexes
  int16_t rememberedInsertList;
  UdPaperGeometry udGeometry[2];         // user-defined document size (0) and output paper (1), by CalcPaperMargins
  uint16_t manualTrayPaperType;          // paper type of the manual feed tray in force at the last Apply; 0 none
  uint16_t settingsApplied;              // 1 once a page applied
  uint8_t ruleWords[5000 - kUiContextPtrExtra - 2 * sizeof(UdPaperGeometry) - 4 - sizeof(PreviewWords)];  // identity, custom-size work set
  PreviewWords preview;                  // rectangles of the last paint of the previews

  // 6. User-defined paper.
  OptionList* lpUDPaperType;             // 140
  NumberSlot UDPaperWidth;               // 151
  NumberSlot UDPaperLength;              // 152
  CompactOptionList* lpUDPaperUnit;      // 157
  OptionList* lpUDMediaType;             // 141
  NumberSlot UDMediaWidth;               // 153
  NumberSlot UDMediaLength;              // 154
  CompactOptionList* lpUDMediaUnit;      // 158
  OptionList* p142;                      // 142 (option 152)
  NumberSlot p155;                       // 155 (option 164)
  NumberSlot p156;                       // 156 (option 165)

  // 7. Fax cover-sheet switches.
  CheckSlot FaxCover_Subject;            // 159
  CheckSlot FaxCover_ReceiveName;        // 160
  CheckSlot FaxCover_ReceiveCompany1;    // 161
  CheckSlot FaxCover_ReceiveCompany2;    // 162
  CheckSlot FaxCover_ReceiveSetup;       // 163
  CheckSlot FaxCover_ReceivePersonal;    // 164
  CheckSlot FaxCover_ReceiveFaxnum;      // 165
  CheckSlot FaxCover_SenderName;         // 166
  CheckSlot FaxCover_SenderCompany1;     // 167
  CheckSlot FaxCover_SenderCompany2;     // 168
  CheckSlot FaxCover_SenderTelnum;       // 169
  CheckSlot FaxCover_SenderFaxnum;       // 170
  CheckSlot FaxCover_SenderEmail;        // 171
  CheckSlot FaxCover_Date;               // 172
  CheckSlot FaxCover_Pagenum;            // 173
  CheckSlot FaxCover_Image;              // 174
  CheckSlot FaxCover_Zoom;               // 175
  CheckSlot FaxCover_A4PFix;             // 176

  // 8. Fax destinations.
  uint32_t destCount;
  uint32_t destCountLoaded;
  WCHAR destText[4][kMaxDestinations][kDestTextUnits];  // the four texts of each destination
  CheckSlot destOption[3][kMaxDestinations];             // options 69, 70 and 183 per destination

  // 9. Fax job.
  CheckSlot EcmTab;                      // 48
  CheckSlot IntlComTab;                  // 49
  CheckSlot FaxV34_CheckTab;             // 50
  CheckSlot SenderID;                    // 55
  WCHAR szSenderID[21];                  // 220
  CheckSlot SubAddress;                  // 54
  WCHAR szSubAddress[21];                // 219
  uint8_t bTimeH;                        // 217
  uint8_t bTimeM;                        // 218
  uint32_t titleSuffixFlag;

  // 10. Page lists and identity.
  PageListBlock pagenumStr;              // 223
  WCHAR jobId[11];                       // 224
  uint16_t ZTOutputPaperSize;            // 230
  uint16_t p231;                         // 231
  WCHAR userName[66];                    // 229
  uint32_t userNameSum;                  // 225
  uint32_t userNameSumCommitted;         // 226
  uint8_t userNameLength;                // 227
  uint8_t userNameLengthCommitted;       // 228
  uint8_t zoomOnSaved;                   // 232

  // 11. Inter-sheet and tab slots.
  uint8_t* insertTable;                  // cell of 205: 128 InsertEntry rows
  uint16_t InterSheetListData_Mixplex;   // 209
  uint16_t InterSheetListData_nCurrent;  // 207
  uint16_t InterSheetListData_PageListNum;  // 208
  uint8_t* insertWork;                   // cell of 206
  OptionList* lpInterSheetListPRNType;   // 133
  OptionList* lpInterSheetListTray;      // 135
  OptionList* lpInterSheetListBinding;   // 134
  CheckSlot PrnTabIndex;                 // 91
  OptionList* lpPrnTabIndexNo;           // 186, in the variable area
  OptionList* lpTabTextOrient;           // 136
  OptionList* lpTabTextAlign;            // 137
  WCHAR TabTextFontName[32];             // 138
  OptionList* lpTabTextFontStyle;        // 139
  NumberSlot TabTextFontSize;            // 150
  CheckSlot Mixplex_Check;               // 92
  OptionList* lpTabPaperSize;            // 184, in the variable area
  OptionList* lpTabIndexNum;             // 185, in the variable area
  NumberSlot TabTopMargin;               // 187
  NumberSlot TabBottomMargin;            // 188
  NumberSlot TabIndexSpace;              // 189
  NumberSlot TabTextPosition;            // 190

  // 12. Image shift.
  CompactOptionList* lpImgShiftMode;     // 191
  CompactOptionList* lpImgShiftDirectLRF;  // 192
  CompactOptionList* lpImgShiftDirectUDF;  // 193
  NumberSlot ImgShiftValueLRF;           // 196
  NumberSlot ImgShiftValueUDF;           // 197
  NumberSlot ImgShiftPageIntervalF;      // 198
  CompactOptionList* lpImgShiftDirectLRB;  // 194
  CompactOptionList* lpImgShiftDirectUDB;  // 195
  NumberSlot ImgShiftValueLRB;           // 199
  NumberSlot ImgShiftValueUDB;           // 200
  NumberSlot ImgShiftPageIntervalB;      // 201
  CompactOptionList* lpWidePaperPos;     // 143
  CheckSlot ImgShiftBackAuto_Check;      // 202

  // 13. Preview slot order, library-dialog words, recall switches.
  uint8_t p233[4];                       // 233
  uint32_t libraryRefresh[4];            // Save, Recall, Recall details, Organise
  CheckSlot recallSizes;                 // 177 sizes, orientation and copies
  CheckSlot recallCustomSize;            // 178
  CheckSlot recallInsertList;            // 179
  CheckSlot recallWatermark;             // 180
  CheckSlot recall2547;                  // 181
  CheckSlot recallFormList;              // 182
  CheckSlot recall2548;                  // 183

  // 14. The printer-driver directory without its trailing backslash.
  WCHAR driverDir[kDriverDirUnits];

  // 15. Control words.
  HANDLE printer;
  CheckSlot p234;                        // 234 (option 213)
  uint16_t p235;                         // 235
  CheckSlot p238;                        // 238 (option 215)
  uint16_t p239;                         // 239
  uint32_t totalSize;                    // fixed part + variable area
  uint32_t fixedSize;
  uint32_t varSize;
  uint8_t* varArea;
  ListGroup* listGroup;
  UiParamRt* paramRt;
  uint16_t paramRtCount;
  RegSchemaSet schemaSet;
  UsetKeyRt* keyRt;
  uint16_t keyRtCount;
  uint8_t* paramDefaults;                // default area
  uint8_t* listDefaults;                 // list default table
  WCHAR usetFilePath[260];               // the settings file last read into the object
  WCHAR usetScratchPath[260];            // the object's own scratch settings file (library copies)
  uint8_t tail[1220 - 2 * 260 * 2];      // room kept free at the end of the layout
};
#pragma pack(pop)

static_assert(sizeof(UiContext) == kUiContextLayoutSize);
static_assert(alignof(UiContext) == 4);
static_assert(offsetof(UiContext, printerName) == 0);
static_assert(offsetof(UiContext, Copies) < offsetof(UiContext, pageRefresh));
static_assert(offsetof(UiContext, pageRefresh) < offsetof(UiContext, FontUseFlg));
static_assert(offsetof(UiContext, ActiveDialogId) < offsetof(UiContext, lpUDPaperType));
static_assert(offsetof(UiContext, destCount) < offsetof(UiContext, EcmTab));
static_assert(offsetof(UiContext, driverDir) < offsetof(UiContext, printer));

// Lists of the fixed part begin right after the layout.
inline uint8_t* UiContextBytes(UiContext* ctx) { return reinterpret_cast<uint8_t*>(ctx); }

// Sizing: the fixed part is the layout plus the lists of every list parameter
// that is not a variable-area parameter, in table order; the variable area
// holds the lists of 100, 184, 185, 186 and the blocks of 204, 205, 206. Both
// record each slot's offset in its run-time row. The option engine is asked
// for choice counts only when a handle is given (otherwise every list is empty).
uint32_t UiContextFixedSize(StrDllHandle h, const DriverDevmode* dm, UiParamRt* rt, uint16_t rowCount);
uint32_t UiContextVarSize(StrDllHandle h, const DriverDevmode* dm, UiParamRt* rt, uint16_t rowCount);

// Calls every row's binder with bind set, so that every pointer cell holds the
// address of its list or block in this object. The run-time table, the sizes
// and the variable area must be stored in the control words first; a cell
// whose slot was never placed, or would not fit its block, is set to null.
void UiContextFixPointers(UiContext* ctx, DriverDevmode* dm);

// Room in bytes of the list or block of a run-time row: from its slot offset
// to the next slot of the same area, or to the end of the area. 0 for a row
// that has no list or block.
uint32_t UiContextSlotRoom(const UiContext* ctx, uint16_t rowIndex);

// Finds the run-time row of a parameter; kNoIndex when there is none.
uint16_t UiContextFindRow(const UiContext* ctx, uint16_t paramId);

// Life of a settings object. Creation builds the object from a DEVMODE with
// the option tables behind the handle (which must be given), reads the
// per-user lists and the fax destinations of the job, and answers 1; 0 when
// a block cannot be allocated (nothing stays allocated, the cell is null).
// The DEVMODE is updated where creation finds stale data (the public mirror's
// name and version, a destination list whose file is gone).
int UiContextCreate(StrDllHandle h, UiContext** cell, DriverDevmode* dm, ULONG_PTR reserved, HANDLE printer);
// Frees everything the object owns and clears the cell; nothing for an empty cell.
void UiContextDestroy(UiContext** cell);
// A copy with its own fixed part, variable area and lists, sharing the
// run-time tables, default area, list default table and rule index of the
// source (so it must not outlive the source); null on failure.
UiContext* UiContextClone(UiContext* src);
// Makes dst, a clone of an object of the same sizes, a clone of src as
// UiContextClone makes one, in dst's own blocks (nothing is allocated): 1,
// or 0 (dst unchanged) for a missing object, unequal sizes or lists on one
// side only.
int UiContextCloneInto(UiContext* dst, const UiContext* src);
// Frees a clone (its lists, variable area and fixed part) and clears the cell.
void UiContextFree(UiContext** cell);
// Copies the values of src over dst; both must be made for the same printer
// and option tables (equal sizes). dst keeps its own blocks, lists and the
// tables it owns. 1, or 0 (nothing copied) for a missing object or unequal sizes.
int UiContextCopy(UiContext* dst, const UiContext* src);

// The default area: one u16 per row with an option (a copy of its slot's
// default), the parsed default text for a row without one. 0 on failure.
uint8_t* BuildParamDefaults(UiContext* ctx);
void FreeParamDefaults(uint8_t** area);
struct ParamDefaultSlot {
  uint8_t* address;  // null when the row has no default
  uint32_t hasDefault;
};
int GetParamDefaultSlot(const UiParamRt* rt, uint16_t row, ParamDefaultSlot* out, uint8_t* area);
