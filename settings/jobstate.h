// The language layer's per-job state (`JobState`, 28,044 bytes). It lives in
// the graphics module's device block at byte 9071 and crosses to the
// user-interface module whole (ESC_GET_JOB_STATE), so both modules read it
// through this one declaration.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"

inline constexpr size_t kJobStateSize = 28044;

#pragma pack(push, 1)

// The drawing-state caches of the language layer (JobState bytes 27244 to
// 28011): what the stream last selected, so a drawing call writes a selection
// only when it changes. "Unknown" values (-2 or -1) force the next write; the
// page set-up puts them back at every document start.
struct CacheHatch {
  LeU32 grey1;  // grey of bit 1
  LeU32 grey0;  // grey of bit 0
  LeU32 style;  // hatch style
};
struct CacheRect {
  LeI32 left, top, right, bottom;
};
struct DrawCache {
  LeI32 brushId;                 // 27244 last "brs" id, -2 unknown
  LeI32 lineStyleId;             // 27248 last "lns" id, -2 unknown
  LeI32 clipSlot;                // 27252 last "cps" slot, -2 unknown
  LeU32 lineGrey;                // 27256 grey last written to register 10
  LeU32 solidGrey;               // 27260 grey last written to register 2
  LeU32 patternCount;            // 27264 pattern cache: occupied slots
  LeU32 patternOrder[10];        // 27268 insertion order of each slot, 0 oldest; 0xFFFFFFFF free
  LeU32 patternSlotTokens[10];   // 27308 token: the slot's brush copy lives beside the image
  CacheHatch hatch[6];           // 27348 one entry per hatch style
  CacheRect clipRects[32];       // 27420 rectangles of "cpc", slots 0 and 1 used
  LeU32 mix;                     // 27932 last mix given to SetRop2; low byte: ROP2
  LeU32 rop3;                    // 27936 last ROP3
  uint8_t reserved27940[32];     // 27940
  LeI32 brushMode;               // 27972 last SetBrushMode: 1 transparent, 2 opaque
  LeU32 imageGrey1;              // 27976 first grey of "bri" (set image bits)
  LeU32 imageGrey0;              // 27980 second grey of "bri" (clear image bits)
  LeU32 keptOnReset;             // 27984 carried into the new block by DrvResetPDEV
  LeI32 font;                    // 27988 font number
  LeI32 fopHeight;               // 27992 the two "fop" values
  LeI32 fopRatio;                // 27996
  LeI32 italic;                  // 28000
  LeI32 bold;                    // 28004
  LeI32 rotation;                // 28008
};

// The language layer's per-job block. Fields marked "token" are 0 here; their
// pointers live in `JobStateNative`.
struct JobState {
  uint8_t reserved0[4];          // 0
  LeU32 selfOffset;              // 4     9071, stored by GetJobState
  LeU32 headerWritten;           // 8     PJL job header written
  LeU32 pageSetupDone;           // 12    cleared at every page end
  uint8_t docInProgress;         // 16
  uint8_t outputSuppressed;      // 17    every write is dropped
  uint8_t reserved18[2];         // 18
  LeU32 physicalPage;            // 20    1 for the first sheet side
  LeU32 pageSetupFlag;           // 24
  LeU32 rawMode;                 // 28    no header, page-end commands or trailer
  uint8_t pageUntouched;         // 32
  uint8_t faxEndDocSeen;         // 33
  uint8_t reserved34[2];         // 34
  LeU32 pageState[12];           // 36
  uint8_t blankRemoval;          // 84
  uint8_t pageBlank;             // 85
  uint8_t stagingActive;         // 86
  uint8_t reserved87;            // 87
  WText<260> stagePath;          // 88
  LeU32 stagedBytes;             // 608
  LeU32 stageBuffer[2];          // 612
  LeU32 stagedPageState[12];     // 620
  LeU32 stagedPhysicalPage;      // 668
  uint8_t reserved672[4];        // 672
  char docNameAnsi[256];         // 676   at most 255 bytes, or "DocName: NULL"
  LeI16 pageWidth;               // 932   device units
  LeI16 pageHeight;              // 934
  WText<256> userName;           // 936
  LeU32 userNameSum;             // 1448
  uint8_t userNameLength;        // 1452
  uint8_t reserved1453;          // 1453
  LeU16 userCheckResult;         // 1454  1..5
  LeU32 optUserId;               // 1456
  LeU32 optHold;                 // 1460
  LeU32 optBox;                  // 1464
  LeU32 optTimer;                // 1468
  LeU32 watermarkDrawing;        // 1472
  LeU32 watermarkMode;           // 1476  1 or 2
  LeU16 reservationTime[5];      // 1480  year, month, day, hour, minute
  uint8_t toneTable[256];        // 1490
  uint8_t colourMode;            // 1746  kind of drawing in progress (tone.h)
  uint8_t reserved1747;          // 1747
  LeU32 faxField;                // 1748
  WText<260> faxDocName;         // 1752
  LeU32 faxDestCount;            // 2272
  LeU32 faxBatchCount;           // 2276
  LeU32 faxBatchIndex;           // 2280
  uint8_t reserved2284[200];     // 2284
  LeU32 faxBatchFirst;           // 2484
  LeU32 faxBatchEnd;             // 2488
  uint8_t jobFileSelect;         // 2492  0 none, 1 batch file, 2 common file
  uint8_t reserved2493;          // 2493
  LeU16 faxSendTime[5];          // 2494
  LeU32 jobFileBufferToken;      // 2504  token
  LeU32 jobFileBytes;            // 2508
  uint8_t destList[18004];       // 2512  DestListFile: u32 count, 100 destination records
  WText<260> faxJobDir;          // 20516
  char commonJobFile[60];        // 21036
  char batchJobFiles[100][60];   // 21096
  LeI16 planValue;               // 27096 page-plan state
  LeU16 planKind;                // 27098
  LeU32 planCount;               // 27100
  LeU32 planToken;               // 27104 token
  LeU32 planPageCounter;         // 27108
  LeU32 insertTableToken;        // 27112 token
  LeU32 insertRowCount;          // 27116
  LeU32 namedInsertHeader[2];    // 27120
  LeU32 namedInsertValue;        // 27128
  LeU32 tabAllCaptured;          // 27132
  LeU32 tabCaptureOn;            // 27136
  LeU32 tabRowCount;             // 27140
  LeU32 tabCurrent;              // 27144
  LeU32 captureBufferToken;      // 27148 token
  LeU32 captureBytes;            // 27152
  LeU32 tabEntriesToken;         // 27156 token
  LeU32 userPaperSizes[20];      // 27160 ten (width, length) pairs
  LeU32 clipSaved;               // 27240
  DrawCache drawCache;           // 27244 drawing-state caches, "unknown" at document start
  LeU32 fontConfigWritten;       // 28012
  LeU32 pathRecordsToken;        // 28016 token
  LeU32 pathRecordCount;         // 28020
  LeU32 pathPointsToken;         // 28024 token
  LeU32 pathPointCount;          // 28028
  LeU32 clipLastId;              // 28032
  LeU32 clipListToken;           // 28036 token
  LeU32 sheetsUsed;              // 28040 physical sheets of one copy so far (final at the end of the document)
};

#pragma pack(pop)

static_assert(sizeof(JobState) == kJobStateSize);
static_assert(alignof(JobState) == 1);
static_assert(offsetof(JobState, selfOffset) == 4);
static_assert(offsetof(JobState, headerWritten) == 8);
static_assert(offsetof(JobState, pageSetupDone) == 12);
static_assert(offsetof(JobState, docInProgress) == 16);
static_assert(offsetof(JobState, outputSuppressed) == 17);
static_assert(offsetof(JobState, physicalPage) == 20);
static_assert(offsetof(JobState, pageSetupFlag) == 24);
static_assert(offsetof(JobState, rawMode) == 28);
static_assert(offsetof(JobState, pageUntouched) == 32);
static_assert(offsetof(JobState, faxEndDocSeen) == 33);
static_assert(offsetof(JobState, pageState) == 36);
static_assert(offsetof(JobState, blankRemoval) == 84);
static_assert(offsetof(JobState, pageBlank) == 85);
static_assert(offsetof(JobState, stagingActive) == 86);
static_assert(offsetof(JobState, stagePath) == 88);
static_assert(offsetof(JobState, stagedBytes) == 608);
static_assert(offsetof(JobState, stageBuffer) == 612);
static_assert(offsetof(JobState, stagedPageState) == 620);
static_assert(offsetof(JobState, stagedPhysicalPage) == 668);
static_assert(offsetof(JobState, docNameAnsi) == 676);
static_assert(offsetof(JobState, pageWidth) == 932);
static_assert(offsetof(JobState, pageHeight) == 934);
static_assert(offsetof(JobState, userName) == 936);
static_assert(offsetof(JobState, userNameSum) == 1448);
static_assert(offsetof(JobState, userNameLength) == 1452);
static_assert(offsetof(JobState, userCheckResult) == 1454);
static_assert(offsetof(JobState, optUserId) == 1456);
static_assert(offsetof(JobState, optHold) == 1460);
static_assert(offsetof(JobState, optBox) == 1464);
static_assert(offsetof(JobState, optTimer) == 1468);
static_assert(offsetof(JobState, watermarkDrawing) == 1472);
static_assert(offsetof(JobState, watermarkMode) == 1476);
static_assert(offsetof(JobState, reservationTime) == 1480);
static_assert(offsetof(JobState, toneTable) == 1490);
static_assert(offsetof(JobState, colourMode) == 1746);
static_assert(offsetof(JobState, faxField) == 1748);
static_assert(offsetof(JobState, faxDocName) == 1752);
static_assert(offsetof(JobState, faxDestCount) == 2272);
static_assert(offsetof(JobState, faxBatchCount) == 2276);
static_assert(offsetof(JobState, faxBatchIndex) == 2280);
static_assert(offsetof(JobState, faxBatchFirst) == 2484);
static_assert(offsetof(JobState, faxBatchEnd) == 2488);
static_assert(offsetof(JobState, jobFileSelect) == 2492);
static_assert(offsetof(JobState, faxSendTime) == 2494);
static_assert(offsetof(JobState, jobFileBufferToken) == 2504);
static_assert(offsetof(JobState, jobFileBytes) == 2508);
static_assert(offsetof(JobState, destList) == 2512);
static_assert(offsetof(JobState, faxJobDir) == 20516);
static_assert(offsetof(JobState, commonJobFile) == 21036);
static_assert(offsetof(JobState, batchJobFiles) == 21096);
static_assert(offsetof(JobState, planValue) == 27096);
static_assert(offsetof(JobState, planPageCounter) == 27108);
static_assert(offsetof(JobState, insertTableToken) == 27112);
static_assert(offsetof(JobState, insertRowCount) == 27116);
static_assert(offsetof(JobState, namedInsertHeader) == 27120);
static_assert(offsetof(JobState, namedInsertValue) == 27128);
static_assert(offsetof(JobState, tabAllCaptured) == 27132);
static_assert(offsetof(JobState, tabCaptureOn) == 27136);
static_assert(offsetof(JobState, tabRowCount) == 27140);
static_assert(offsetof(JobState, tabCurrent) == 27144);
static_assert(offsetof(JobState, captureBufferToken) == 27148);
static_assert(offsetof(JobState, captureBytes) == 27152);
static_assert(offsetof(JobState, tabEntriesToken) == 27156);
static_assert(offsetof(JobState, userPaperSizes) == 27160);
static_assert(offsetof(JobState, clipSaved) == 27240);
static_assert(offsetof(JobState, drawCache) == 27244);
static_assert(sizeof(DrawCache) == 768);
static_assert(offsetof(JobState, drawCache.brushId) == 27244);
static_assert(offsetof(JobState, drawCache.lineStyleId) == 27248);
static_assert(offsetof(JobState, drawCache.clipSlot) == 27252);
static_assert(offsetof(JobState, drawCache.lineGrey) == 27256);
static_assert(offsetof(JobState, drawCache.solidGrey) == 27260);
static_assert(offsetof(JobState, drawCache.patternCount) == 27264);
static_assert(offsetof(JobState, drawCache.patternOrder) == 27268);
static_assert(offsetof(JobState, drawCache.patternSlotTokens) == 27308);
static_assert(offsetof(JobState, drawCache.hatch) == 27348 && sizeof(CacheHatch) == 12);
static_assert(offsetof(JobState, drawCache.clipRects) == 27420 && sizeof(CacheRect) == 16);
static_assert(offsetof(JobState, drawCache.mix) == 27932);
static_assert(offsetof(JobState, drawCache.rop3) == 27936);
static_assert(offsetof(JobState, drawCache.brushMode) == 27972);
static_assert(offsetof(JobState, drawCache.imageGrey1) == 27976);
static_assert(offsetof(JobState, drawCache.imageGrey0) == 27980);
static_assert(offsetof(JobState, drawCache.keptOnReset) == 27984);
static_assert(offsetof(JobState, drawCache.font) == 27988);
static_assert(offsetof(JobState, drawCache.fopHeight) == 27992);
static_assert(offsetof(JobState, drawCache.fopRatio) == 27996);
static_assert(offsetof(JobState, drawCache.italic) == 28000);
static_assert(offsetof(JobState, drawCache.bold) == 28004);
static_assert(offsetof(JobState, drawCache.rotation) == 28008);
static_assert(offsetof(JobState, fontConfigWritten) == 28012);
static_assert(offsetof(JobState, pathRecordsToken) == 28016);
static_assert(offsetof(JobState, clipLastId) == 28032);
static_assert(offsetof(JobState, sheetsUsed) == 28040);

