// The graphics module's device block: everything it knows about one print job.
//
// The block is a byte image of 37,115 bytes (`PDEV`): the base fields, the
// job's DEVMODE at byte 6456 and the language layer's `JobState` at byte 9071.
// Its first 9071 bytes are the `JobSettingsRecord` and its `JobState` is copied
// out whole by private escape, so every offset below is read by the
// user-interface module and must not move.
//
// The image never holds an address. Where the block has room for a pointer,
// handle or callback, the 4 bytes keep their place and hold 0; the real value
// lives in the native object (`PdevNative`) right behind the image, in the
// same allocation (`PdevBlock`). The DHPDEV handed to GDI is the address of
// the image, so byte 0 of a dhpdev is the signature.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "settings/escapes.h"
#include "settings/jobstate.h"
#include "win/winddi.h"

// Sizes of the block and its parts.
inline constexpr size_t kPdevBaseSize = 7872;        // base fields + first 1416 DEVMODE bytes
inline constexpr size_t kPdevExtSize = 1199;         // the DEVMODE's extension part
inline constexpr size_t kPdevSize = kPdevBaseSize + kJobStateSize + kPdevExtSize;  // 37,115
inline constexpr size_t kPdevDevmodeOffset = 6456;
inline constexpr size_t kPdevExtOffset = 7872;
inline constexpr size_t kJobStateOffset = 9071;
inline constexpr size_t kJobSettingsRecordSize = 9071;  // the first bytes of the block
inline constexpr uint32_t kPdevSignature = 0x50584C44;  // "DLXP"
inline constexpr uint32_t kSplBufferCapacity = 4092;

// PDEV flags (byte 4).
inline constexpr uint32_t PDEV_DOC_STARTED = 1;
inline constexpr uint32_t PDEV_OUTPUT_FAILED = 2;    // permanent: no more output
inline constexpr uint32_t PDEV_DOC_CARRIED = 4;      // document carried over by DrvResetPDEV
inline constexpr uint32_t PDEV_PAGE_SUPPRESSED = 8;  // nothing of this page is drawn or sent
inline constexpr uint32_t PDEV_PAGE_BEGUN = 16;
inline constexpr uint32_t PDEV_JOB_OPEN = 64;        // OPEN sent, CLOSE not yet

#pragma pack(push, 1)

// The device block image.
struct PDEV {
  LeU32 signature;               // 0     "DLXP"
  LeU32 flags;                   // 4     PDEV_* flags
  LeU32 moduleToken;             // 8     token: the driver module
  LeU32 poolToken;               // 12    token: the PDEV's allocation list
  LeU32 printerToken;            // 16    token: printer handle for EngWritePrinter
  LeU32 bufferCapacity;          // 20    4092
  LeU32 writePosToken;           // 24    token: next free byte of the data buffer
  LeU32 bufferCount;             // 28    bytes in the data buffer
  uint8_t recordHeader[4];       // 32    header of the next DATA record, sent in place
  uint8_t dataBuffer[4092];      // 36
  uint8_t reserved4128[8];       // 4128
  LeU32 docNameToken;            // 4136  token: document name
  LeU32 copyCount;               // 4140  SETCOPYCOUNT, 1..999
  LeU32 hdevToken;               // 4144  token
  LeU32 surfaceToken;            // 4148  token
  LeU32 paletteToken;            // 4152  token
  LeU32 pageCounter;             // 4156  logical page of the document
  uint8_t splCommand;            // 4160  command of the next record (SplCommand)
  uint8_t toneConversion;        // 4161
  LeU16 openOutputMode;          // 4162
  LeU16 openCopies;              // 4164
  LeU16 sectionKind;             // 4166  section of the next SECTION record
  LeU32 rasterPageHeight;        // 4168
  LeU32 rasterBand;              // 4172
  LeU32 nupScale;                // 4176  1/10000, 10000 = none
  LeI32 nupOffsetX;              // 4180
  LeI32 nupOffsetY;              // 4184
  uint8_t nupLayout[1728];       // 4188  cell table of 16-byte entries from byte 4464
  LeU16 docOrientation;          // 5916  before the N-up swap
  uint8_t fileMode;              // 5918  SplFileMode of the job
  uint8_t watermarkDrawing;      // 5919
  uint8_t reserved5920[520];     // 5920
  LeU32 writeCallbackToken;      // 6440  token: SplBufferWrite
  LeU32 recordCallbackToken;     // 6444  token: SendSplRecord
  LeU16 extOffset;               // 6448  7872
  LeU16 blockSize;               // 6450  37,115
  LeU32 signature2;              // 6452  "DLXP"
  DriverDevmode devmode;         // 6456
  JobState job;                  // 9071
};

#pragma pack(pop)

// Native values beside the `JobState` (pointers of the language layer's blocks).
struct JobStateNative {
  void* insertTable;     // 27112
  void* jobFileBuffer;   // 2504
  void* captureBuffer;   // 27148
  void* tabEntries;      // 27156
  void* pagePlan;        // 27104
  void* stageBuffer;     // 612
  void* pathRecords;     // 28016
  void* pathPoints;      // 28024
  void* clipList;        // 28036
  void* patternCache[10];  // 27308: the pattern cache's brush copies
};

using PdevWriteFn = BOOL (*)(PDEV* pdev, const void* bytes, ULONG length);
using PdevRecordFn = BOOL (*)(PDEV* pdev);
using PdevStartDocFn = BOOL (*)(PDEV* pdev, LPCWSTR docName);
using PdevStepFn = BOOL (*)(PDEV* pdev);
using WritePrinterFn = BOOL (*)(HANDLE printer, LPVOID buf, DWORD cb, LPDWORD written);

// Name of the form-overlay macro as the base driver passes it; the stream
// calls the macro 1.
inline constexpr WCHAR kOverlayMacroName[] = u"Overlay";

// The language layer as the base driver sees it: the callbacks at fixed
// points of the document and page life cycle, and one entry per drawing call.
// The graphics module's entry layer hands the table to BaseEnablePDEV; the
// base driver never names the language layer's functions itself.
struct PdlHooks {
  BOOL (*write)(PDEV* pdev, const void* bytes, ULONG length);
  PdevStartDocFn startDoc;                                  // null: nothing to do
  PdevStepFn setRawMode;                                    // null: nothing to do
  void (*endDoc)(PDEV* pdev);
  void (*resetPdev)(PDEV* newPdev, PDEV* oldPdev);
  void (*startPage)(PDEV* pdev, BOOL evenPage, BOOL registering);
  void (*prePageEnd)(PDEV* pdev);
  void (*endPage)(PDEV* pdev);
  void (*startJobHeader)(PDEV* pdev, LPCWSTR docName);
  void (*beginOverlayMacro)(PDEV* pdev, LPCWSTR name, ULONG nameLength, ULONG formSize);
  void (*endMacro)(PDEV* pdev);
  void (*execOverlayMacro)(PDEV* pdev, LPCWSTR name, ULONG nameLength);
  void (*endOverlay)(PDEV* pdev, LPCWSTR name, ULONG nameLength);
  void (*beginWatermark)(PDEV* pdev, ULONG mode);
  void (*endWatermark)(PDEV* pdev);
  BOOL (*enablePdev)(PDEV* pdev, GDIINFO* gdi, DEVINFO* devinfo);
  ULONG (*enableSurface)(PDEV* pdev);
  ULONG (*escape)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
  BOOL (*copyBits)(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt);
  BOOL (*bitBlt)(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
                 POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4);
  BOOL (*stretchBlt)(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                     COLORADJUSTMENT* pca, POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt,
                     ULONG mode);
  BOOL (*textOut)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                  BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix);
  BOOL (*fillPath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix,
                   FLONG options);
  BOOL (*strokePath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                     LINEATTRS* la, MIX mix);
  BOOL (*strokeAndFillPath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke,
                            LINEATTRS* la, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options);
  BOOL (*realizeBrush)(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo,
                       ULONG hatch);
  ULONG (*getGlyphMode)(DHPDEV dhpdev, FONTOBJ* pfo);
  ULONG (*ditherColor)(DHPDEV dhpdev, ULONG mode, ULONG rgb, ULONG* pul);
  // Drawing state the language's common writers (page set-up, page plan,
  // tone, images) change: the clip back to the page, a patterned rectangle,
  // the drawing caches marked unknown, and the colours of image bits.
  void (*resetClip)(PDEV* pdev);
  BOOL (*patternRect)(PDEV* pdev, const RECTL* rect, ULONG rop, const uint8_t pattern[8], const RECTL* clipRect);
  void (*resetDrawCaches)(PDEV* pdev);
  void (*setImageColours)(PDEV* pdev, ULONG colour1, ULONG colour0);
};

// Native values beside the image. All-zero is a valid empty state, so a block
// from zeroed pool memory needs no constructor.
struct PdevNative {
  HANDLE module;              // 8
  void* pool;                 // 12
  HANDLE printer;             // 16
  LPWSTR docName;             // 4136  pool copy, null when none
  HDEV hdev;                  // 4144
  HSURF surface;              // 4148
  HANDLE palette;             // 4152
  PdevWriteFn write;          // 6440  SplBufferWrite
  PdevRecordFn record;        // 6444  SendSplRecord
  void* fontSubTable;         // DEVMODE byte 1412
  // The base driver's write hook that StreamWrite hands bytes to; null: the
  // write callback directly.
  PdevWriteFn streamOut;
  void* streamHold;  // the OutputBatch of the drawing call under way, if any
  void* pathTexts;   // the path writer's last texts, in the pool; null: none yet
  // The language layer's entries; null: none (a block made without one).
  const PdlHooks* pdl;
  // The spooler's EngWritePrinter; null: the engine's own.
  WritePrinterFn writePrinter;
  JobStateNative job;
  // Work memory of the image calls, kept from one call to the next until the
  // block is freed: a page image and its code are megabytes, and fresh memory
  // for every image costs more than the work done in it.
  void* imageWork[2];
  ULONG imageWorkSize[2];
  // The codes of the small images written so far (glyph images), by content.
  void* codedImages;
  // The text writer's narrowed names of the font substitution pairs, by content.
  void* pairNames;
  // The last side written is the front of a two-sided sheet, so the next
  // side of a two-sided sheet is its back (the sheet count of the job).
  bool sheetBackOpen;
};

// One allocation: the image, then the native object.
struct PdevBlock {
  PDEV image;
  PdevNative native;
};

static_assert(sizeof(PDEV) == kPdevSize);
static_assert(alignof(PDEV) == 1);
static_assert(offsetof(PdevBlock, image) == 0);

static_assert(offsetof(PDEV, signature) == 0);
static_assert(offsetof(PDEV, flags) == 4);
static_assert(offsetof(PDEV, moduleToken) == 8);
static_assert(offsetof(PDEV, poolToken) == 12);
static_assert(offsetof(PDEV, printerToken) == 16);
static_assert(offsetof(PDEV, bufferCapacity) == 20);
static_assert(offsetof(PDEV, writePosToken) == 24);
static_assert(offsetof(PDEV, bufferCount) == 28);
static_assert(offsetof(PDEV, recordHeader) == 32);
static_assert(offsetof(PDEV, dataBuffer) == 36);
static_assert(offsetof(PDEV, recordHeader) + 4 == offsetof(PDEV, dataBuffer));
static_assert(sizeof(PDEV::dataBuffer) == kSplBufferCapacity);
static_assert(offsetof(PDEV, docNameToken) == 4136);
static_assert(offsetof(PDEV, copyCount) == 4140);
static_assert(offsetof(PDEV, hdevToken) == 4144);
static_assert(offsetof(PDEV, surfaceToken) == 4148);
static_assert(offsetof(PDEV, paletteToken) == 4152);
static_assert(offsetof(PDEV, pageCounter) == 4156);
static_assert(offsetof(PDEV, splCommand) == 4160);
static_assert(offsetof(PDEV, toneConversion) == 4161);
static_assert(offsetof(PDEV, openOutputMode) == 4162);
static_assert(offsetof(PDEV, openCopies) == 4164);
static_assert(offsetof(PDEV, sectionKind) == 4166);
static_assert(offsetof(PDEV, rasterPageHeight) == 4168);
static_assert(offsetof(PDEV, rasterBand) == 4172);
static_assert(offsetof(PDEV, nupScale) == 4176);
static_assert(offsetof(PDEV, nupOffsetX) == 4180);
static_assert(offsetof(PDEV, nupOffsetY) == 4184);
static_assert(offsetof(PDEV, nupLayout) == 4188);
static_assert(offsetof(PDEV, docOrientation) == kJobRecordDocOrientationOffset);
static_assert(offsetof(PDEV, fileMode) == 5918);
static_assert(offsetof(PDEV, watermarkDrawing) == 5919);
static_assert(offsetof(PDEV, writeCallbackToken) == 6440);
static_assert(offsetof(PDEV, recordCallbackToken) == 6444);
static_assert(offsetof(PDEV, extOffset) == 6448);
static_assert(offsetof(PDEV, blockSize) == 6450);
static_assert(offsetof(PDEV, signature2) == 6452);
static_assert(offsetof(PDEV, devmode) == kPdevDevmodeOffset);
static_assert(offsetof(PDEV, devmode) + kDmPrivateOffset == 6676);
static_assert(offsetof(PDEV, devmode) + kDmExtOffset == kPdevExtOffset);
static_assert(offsetof(PDEV, job) == kJobStateOffset);
static_assert(kJobStateOffset == kJobSettingsRecordSize);

// The native object of a block made as a `PdevBlock`.
inline PdevNative& Native(PDEV* pdev) { return reinterpret_cast<PdevBlock*>(pdev)->native; }
inline const PdevNative& Native(const PDEV* pdev) { return reinterpret_cast<const PdevBlock*>(pdev)->native; }

// The block as bytes (the `JobSettingsRecord` is the first 9071 of them).
inline uint8_t* PdevBytes(PDEV* pdev) { return reinterpret_cast<uint8_t*>(pdev); }
inline const uint8_t* PdevBytes(const PDEV* pdev) { return reinterpret_cast<const uint8_t*>(pdev); }

// Sets the fixed fields of a fresh, zeroed block: both signatures, the
// extension-part offset and the block size.
void PdevInitImage(PDEV* pdev);

// The `JobState` of a block; stores its offset (9071) in the state's second dword.
JobState* GetJobState(PDEV* pdev);
// The DEVMODE's private part (block byte 6676) and extension part (found
// through the offset at byte 6448).
uint8_t* GetPdevDevmodePrivate(PDEV* pdev);
uint8_t* GetPdevDevmodeExt(PDEV* pdev);

// Sizes the base driver gives the block.
ULONG PdlGetJobStateSize();    // 28,044
ULONG PdlGetDevmodeExtSize();  // 1199
