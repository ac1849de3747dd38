// The driver's DEVMODE: 220 public bytes (the platform's DEVMODEW) followed by
// 2395 private bytes, 2615 bytes in all. It crosses every boundary of the
// driver (print system, printer data "TAMOR NT", the graphics module, the
// job-settings record), so it is a packed byte image with fixed offsets.
//
// Offsets are counted from the DEVMODE's first byte everywhere. Code holding a
// pointer to the private part (byte 220) or the extension part (byte 1416)
// subtracts kDmPrivateOffset or kDmExtOffset (see DM_OFFSET and the Dm* helpers).
//
// Byte 1412 (lpFontSubTable) never holds an address: it is 0 in every stored
// DEVMODE and at most a 32-bit token while a job runs; the table itself lives
// beside the DEVMODE.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"
#include "win/devmode.h"

// Identity and sizes.
inline constexpr uint16_t kDmSpecVersion = 0x0401;
// Masked with kDmDriverVersionMask this is 0x0300: the mask drops bits 14 and 15, so 0x4300 and
// 0x0300 count as the same version. A new version must differ in the low 14 bits to be told apart.
inline constexpr uint16_t kDmDriverVersion = 0x4300;
inline constexpr uint16_t kDmDriverVersionMask = 0x3FFF;  // versions compare on these bits
inline constexpr uint16_t kDmPublicSize = 220;            // dmSize
// The two private parts together, 1196 + 1199. It must follow a change in the size of either part;
// the size assertions below fail until the constants agree again.
inline constexpr uint16_t kDmDriverExtra = 2395;          // dmDriverExtra
// 220 + 2395. A buffer must hold this many bytes before it is viewed as a DriverDevmode, since the
// types check no length.
inline constexpr size_t kDmTotalSize = 2615;
inline constexpr size_t kDmPrivateOffset = 220;           // DevmodePrivate / DevmodeBasePart
inline constexpr size_t kDmBaseSize = 1196;
// 220 + 1196, the end of the base part. The extension starts there without padding, so growing the
// base part would move every extension field.
inline constexpr size_t kDmExtOffset = 1416;              // DevmodeExtPart
inline constexpr size_t kDmExtSize = 1199;                // what ZT_GetEnvExtraSize answers
// In the platform's DM_ bits: orientation and paper size (0x0003), copies, default source and
// print quality (0x0700), duplex and Y resolution (0x3000). Scale, colour, TrueType option and
// collate are not among them, so these defaults do not declare those public fields as valid.
inline constexpr uint32_t kDmDefaultFields = 0x3703;      // plus DM_PAPERLENGTH|DM_PAPERWIDTH for user paper
// DM_PAPERLENGTH (4) and DM_PAPERWIDTH (8); or-ed with the defaults they give 0x370F.
inline constexpr uint32_t kDmUserPaperFields = 0x000C;
// Exactly four units with no terminator, so it has to be compared or copied by count, not as a
// zero-ended string.
inline constexpr char16_t kDmSignature[4] = {u'Z', u'D', u'R', u'V'};
inline constexpr char kDmMarkerExt[4] = {'4', '3', '2', '1'};
inline constexpr char kDmMarkerEnd[4] = {'1', '2', '3', '4'};
inline constexpr char kDmModelId[] = "735";

#pragma pack(push, 1)

// First part of the private bytes: DEVMODE bytes 220..1415.
struct DevmodeBasePart {
  // Field for field the same layout as the public part, 220 bytes further on: dmCopies lies at 86
  // and again at 306. The struct does not tie the two together, so a write to one leaves the other
  // as it was until the bytes are copied.
  DEVMODEW mirror;                  // 220  copy of bytes 0..219
  // All four units are text. WText::Set would store only "ZDR" and a 0, because it reserves the
  // last unit for a terminator, so the field has to be filled unit by unit or as 8 raw bytes. Str
  // reads it whole, as it stops after N units even without a 0.
  WText<4> signature;               // 440  "ZDRV" (no terminator)
  uint8_t reserved448[328];         // 448  never read or written
  // The lp prefix does not mean a pointer here or further down: these fields hold their numbers in
  // place, with the same size in 32-bit and 64-bit code.
  LeU16 lpOutputPaper;              // 776
  uint8_t lpGraphicsMode;           // 778
  uint8_t derivedGraphicsMode;      // 779  2, 3, 4 or 6
  uint8_t graphicsModeClass;        // 780  3 for raster, else 2
  uint8_t Layout_Check;             // 781
  uint8_t lpLayout;                 // 782
  uint8_t lpOrder;                  // 783
  uint8_t layout784;                // 784  no writer
  uint8_t layout785;                // 785
  uint8_t layout786;                // 786
  uint8_t layout787;                // 787
  uint8_t splOutputMode;            // 788  1 pass-through, 4 booklet pairs
  // A 16-bit value at an odd offset. LeU16 reads and writes it byte by byte; a uint16_t pointer to
  // it could be misaligned.
  LeU16 bookletPairFlag;            // 789
  // Physical lengths, so they do not depend on the resolution. The 32-bit width matters: the 420
  // mm side of A3 is 42000 in this unit, above the 32767 of a signed 16-bit field.
  LeI32 printableArea[4];           // 791  0.01 mm: left, top, right, bottom
  // Counted in dots, so the numbers are tied to one resolution: 210 mm is about 2480 dots at 300
  // dpi and 4960 at 600. They have to be worked out anew when the resolution changes.
  LeI32 printableAreaDots[4];       // 807
  LeI32 outputPrintableAreaDots[4]; // 823
  // Width comes first here, while the public part has dmPaperLength (80) before dmPaperWidth (82).
  // Copying the pair across in storage order would swap the sides.
  LeI32 paperSizeDots[2];           // 839  width, length
  LeI32 outputPaperSizeDots[2];     // 847  width, length
  LeI32 reservedGeometry[4];        // 855  never written
  LeU16 maxCopies;                  // 871
  uint8_t ZoomCheck;                // 873
  LeU16 Zoom;                       // 874
  LeU16 lpBorder;                   // 876
  uint8_t lpBooklet;                // 878
  uint8_t lpOverlay;                // 879
  uint8_t bOverlayIndex;            // 880
  uint8_t OverlayPrompt;            // 881
  // 520 bytes, the platform's MAX_PATH in UTF-16 units. WText::Set keeps at most 259 units and
  // drops the rest without reporting it, so a longer path has to be caught by the caller.
  WText<260> formFilePath;          // 882
  LeU32 formFileSize;               // 1402
  uint8_t lpWatermarkOrder;         // 1406
  uint8_t Watermark_Use;            // 1407
  uint8_t watermarkIndex;           // 1408
  uint8_t FirstPageOnly;            // 1409
  uint8_t lpPDLType;                // 1410
  uint8_t FontUseFlg;               // 1411
  // Four bytes wide whatever the module's pointer size, which keeps the extension at 1416 in
  // 32-bit and 64-bit code alike. A 64-bit address would not fit and would mean nothing in another
  // process.
  LeU32 lpFontSubTable;             // 1412  0 or a 32-bit token, never an address
};

// Second part of the private bytes: DEVMODE bytes 1416..2614.
struct DevmodeExtPart {
  // Opens the extension as marker1234 closes it. With one at each end, a reader can notice bytes
  // that are shifted or cut short, provided it compares four bytes and does not treat the field as
  // a string.
  char marker4321[4];               // 1416
  uint8_t lpLayout_Select;          // 1420
  uint8_t Sort_Check;               // 1421
  uint8_t Collate_Check;            // 1422
  uint8_t Layout_Check2;            // 1423
  uint8_t Nup_Check;                // 1424
  uint8_t lpBorder2;                // 1425
  uint8_t Duplex_Check;             // 1426
  uint8_t lpDuplex;                 // 1427
  uint8_t Staple_Check;             // 1428
  uint8_t lpStaple;                 // 1429
  uint8_t Punch_Check;              // 1430
  uint8_t lpPunch;                  // 1431
  uint8_t lpPunchHoles;             // 1432
  uint8_t Booklet_Check;            // 1433
  uint8_t lpBookletMode;            // 1434
  uint8_t EngBooklet_Check;         // 1435
  uint8_t lpEngBooklet;             // 1436
  uint8_t lpBooklet2;               // 1437
  uint8_t BindMargin_Check;         // 1438
  uint8_t fMargin;                  // 1439
  uint8_t lpBindMargin;             // 1440
  uint8_t bMargin;                  // 1441
  uint8_t MarginEqual_Check;        // 1442
  uint8_t lpMarginMode;             // 1443
  uint8_t lpWaitMode;               // 1444
  uint8_t lpErrDiffMode;            // 1445
  uint8_t lpJobMode;                // 1446
  uint8_t lpOhpIntlvType;           // 1447
  uint8_t option131Choice;          // 1448  parameter 100
  uint8_t UnDisplayPassword_Check;  // 1449
  uint8_t Password_Check;           // 1450
  // WText<11> leaves room for 10 characters and the terminator when written with Set; anything
  // longer is cut there.
  WText<11> confidentialId;         // 1451  parameter 210
  // Holds the output of ScramblePassword, so reading it takes the same call again. That function
  // works on WCHAR buffers, and this field lies at an odd offset: take it out with Get into a
  // buffer of 11 units, scramble there, and store a result with Set. A password of up to 10 units
  // keeps its terminator on the way.
  WText<11> confidentialPassword;   // 1473  parameter 211, scrambled
  WText<11> userId;                 // 1495  parameter 221
  WText<10> boxNumber;              // 1517  parameter 222
  LeU16 paperSizeSeen;              // 1537
  uint8_t PaperLess_Check;          // 1539
  uint8_t option203Number;          // 1540  parameter 148
  uint8_t option204Number;          // 1541  parameter 149
  uint8_t lpWidePaperPos;           // 1542
  LeU16 defaultSourceCopy;          // 1543
  LeU16 lpOutputTray;               // 1545
  // Tenths of a millimetre, the same unit as the platform's dmPaperWidth, while the printable
  // areas use hundredths. The 210 mm of A4 are 2100 here and 21000 there. An unsigned 16-bit field
  // reaches 6553.5 mm.
  LeU16 outputPaperWidth;           // 1547  0.1 mm
  LeU16 outputPaperLength;          // 1549  0.1 mm
  LeU16 userPaperWidth;             // 1551  parameters 151, 155
  LeU16 userPaperLength;            // 1553  parameters 152, 156
  uint8_t lpUDPaperUnit;            // 1555
  LeU16 UDMediaWidth;               // 1556
  LeU16 UDMediaLength;              // 1558
  uint8_t lpUDMediaUnit;            // 1560
  uint8_t lpOutputOrder;            // 1561
  LeU16 lpOIPaperTray;              // 1562
  LeU16 lpUDPaperType;              // 1564
  LeU16 lpUDMediaType;              // 1566
  uint8_t lpOutputMethod;           // 1568
  uint8_t Set_CenterFinish_Check;   // 1569
  uint8_t lpFrontCover;             // 1570
  LeU16 lpFrontCoverTray;           // 1571
  uint8_t lpBackCover;              // 1573
  LeU16 lpBackCoverTray;            // 1574
  uint8_t lpMediaType;              // 1576
  uint8_t lpCoverMediaType;         // 1577
  LeU16 lpCoverSource;              // 1578
  uint8_t option1000Flag;           // 1580  parameter 27
  LeU16 option1001Choice;           // 1581  parameter 28
  uint8_t InterSheet_Check;         // 1583
  uint8_t FrontCoverSheet_Check;    // 1584
  LeU16 lpFrontPITray;              // 1585
  uint8_t BackCoverSheet_Check;     // 1587
  LeU16 lpBackPITray;               // 1588
  uint8_t InsertCoverSheet_Check;   // 1590
  LeU16 lpInsertPITray;             // 1591
  uint8_t Mixplex_Check;            // 1593
  // A single byte, unlike the 16-bit tray fields above, so a value above 255 would be cut to its
  // low 8 bits here.
  uint8_t lpCoverSheetTray;         // 1594
  // A raw block, bytes 1595..2082, with no inner layout given here, and the largest field of the
  // extension. It is no WText, so no terminator rule applies; code has to copy it whole, by size.
  uint8_t pagenumStr[488];          // 1595  the job's page-number list block
  uint8_t lpInterSheetList;         // 2083
  uint8_t lpInterSheetListPRNType;  // 2084
  LeU16 lpInterSheetListTray;       // 2085
  uint8_t lpInterSheetListBinding;  // 2087
  uint8_t PrnTabIndex;              // 2088
  uint8_t tabIndexNumber;           // 2089  parameter 186
  uint8_t lpTabTextOrient;          // 2090
  uint8_t lpTabTextAlign;           // 2091
  uint8_t POD_Check;                // 2092
  uint8_t POD_Nup_Check;            // 2093
  uint8_t POD_OnePerSheet_Check;    // 2094
  uint8_t lpPOD_OnePerSheet;        // 2095
  uint8_t POD_Duplex_Check;         // 2096
  uint8_t POD_Booklet_Check;        // 2097
  uint8_t lpPOD_Booklet;            // 2098
  uint8_t Chapter_Check;            // 2099
  uint8_t POD_BindMargin_Check;     // 2100
  uint8_t CenterFinish_Check;       // 2101
  uint8_t lpCenterFinish;           // 2102
  uint8_t POD_Staple_Check;         // 2103
  uint8_t POD_Punch_Check;          // 2104
  uint8_t WaitMode_Check;           // 2105
  uint8_t TandemMode_Check;         // 2106
  uint8_t lpTandemMode;             // 2107
  uint8_t JobComb_Check;            // 2108
  uint8_t UnDisplayJob_Check;       // 2109
  WText<11> jobId;                  // 2110  parameter 224
  uint8_t lpJobCombType;            // 2132
  uint8_t lpJobModeSpl;             // 2133
  uint8_t ImageShift_Check;         // 2134
  uint8_t lpImgShiftMode;           // 2135
  // Starts a group of 8 bytes, 2136..2143, whose twin in the same order is 2144..2151: a field
  // ending in B lies 8 bytes after its partner ending in F, as 2146 does after 2138. The shift
  // values are unsigned, so a negative shift cannot be stored in them.
  uint8_t lpImgShiftDirectLRF;      // 2136
  uint8_t lpImgShiftDirectUDF;      // 2137
  LeU16 ImgShiftValueLRF;           // 2138
  LeU16 ImgShiftValueUDF;           // 2140
  LeU16 ImgShiftPageIntervalF;      // 2142
  uint8_t lpImgShiftDirectLRB;      // 2144
  uint8_t lpImgShiftDirectUDB;      // 2145
  LeU16 ImgShiftValueLRB;           // 2146
  LeU16 ImgShiftValueUDB;           // 2148
  LeU16 ImgShiftPageIntervalB;      // 2150
  uint8_t ImgShiftBackAuto_Check;   // 2152
  uint8_t OverlayOrder_Check;       // 2153
  uint8_t lpDither;                 // 2154
  uint8_t SaveToner;                // 2155
  LeU16 Intensity;                  // 2156
  uint8_t lpSmoothing;              // 2158
  uint8_t EngSaveToner_Check;       // 2159
  uint8_t lpDitherType;             // 2160
  uint8_t PrintCAD_Check;           // 2161
  uint8_t lpPrintCADMode;           // 2162
  uint8_t f1Plane1Bit_Check;        // 2163
  LeU16 Density;                    // 2164
  uint8_t option227Choice;          // 2166  parameter 240
  uint8_t lpOutput;                 // 2167  1 fax, 2 print
  LeU16 lpQuality;                  // 2168
  uint8_t CoverSheet;               // 2170
  uint8_t option71Flag;             // 2171  parameter 52
  uint8_t option72Flag;             // 2172  parameter 53
  WText<18> reservedText;           // 2173  always empty
  // SaveDestListFile does not touch this count; of the DEVMODE it writes destListId only, so
  // whoever changes the destinations has to set the count as well. The list file has a count of
  // its own, in 32 bits and with the same limit of 100.
  LeU16 destinationCount;           // 2209  0..100
  // SaveDestListFile uses the id it finds here: a non-zero id names the file to overwrite, and 0
  // asks for a new file, whose number is then stored. It goes back to 0 when there are no
  // destinations, when they are bad or when the file cannot be created, but it stays set after a
  // failed or short write. The platform forms the name from the prefix and the id in hexadecimal,
  // so id 0x1A2B stands for zpb1A2B.tmp.
  LeU32 destListId;                 // 2211  unique number of the "zpb" file, 0 = none
  uint8_t EcmTab;                   // 2215
  uint8_t IntlComTab;               // 2216
  uint8_t FaxV34_CheckTab;          // 2217
  uint8_t SubAddress;               // 2218
  WText<21> szSubAddress;           // 2219
  uint8_t SenderID;                 // 2261
  WText<21> szSenderID;             // 2262
  uint8_t bTimeH;                   // 2304
  uint8_t bTimeM;                   // 2305
  uint8_t FaxCover_Subject;         // 2306
  uint8_t FaxCover_ReceiveName;     // 2307
  uint8_t FaxCover_ReceiveCompany1; // 2308
  uint8_t FaxCover_ReceiveCompany2; // 2309
  uint8_t FaxCover_ReceiveSetup;    // 2310
  uint8_t FaxCover_ReceivePersonal; // 2311
  uint8_t FaxCover_ReceiveFaxnum;   // 2312
  uint8_t FaxCover_SenderName;      // 2313
  uint8_t FaxCover_SenderCompany1;  // 2314
  uint8_t FaxCover_SenderCompany2;  // 2315
  uint8_t FaxCover_SenderTelnum;    // 2316
  uint8_t FaxCover_SenderFaxnum;    // 2317
  uint8_t FaxCover_SenderEmail;     // 2318
  uint8_t FaxCover_Date;            // 2319
  uint8_t FaxCover_Pagenum;         // 2320
  uint8_t FaxCover_Image;           // 2321
  uint8_t FaxCover_Zoom;            // 2322
  uint8_t FaxCover_A4PFix;          // 2323
  uint8_t lpSourceUnit;             // 2324
  uint8_t lpOutputUnit;             // 2325
  uint8_t lpHardDisk;               // 2326
  uint8_t lpFAXUnit;                // 2327
  uint8_t lpMemory;                 // 2328
  uint8_t lpNetworkCard;            // 2329
  uint8_t lpCopierHardDisk;         // 2330
  uint8_t lpFoldUnit;               // 2331
  uint8_t lpAutoDuplexUnit;         // 2332
  uint8_t lpSaddleUnit;             // 2333
  uint8_t lpTandem;                 // 2334
  uint8_t lpEngine;                 // 2335
  uint8_t lpFinisher;               // 2336
  uint8_t lpTrimmer;                // 2337
  uint8_t lpLargeCapacityTray;      // 2338
  uint8_t lpPunchKit;               // 2339
  uint8_t lpPunchZFold;             // 2340
  // 15 characters and the terminator, which is exactly the length of the longest dotted IPv4 text.
  WText<16> networkAddress;         // 2341  parameter 213
  // Has the same four elements in the same order as base.printableAreaDots. It is a second copy,
  // so a later change of the first one does not reach it by itself.
  LeI32 userPaperPrintableDots[4];  // 2373  copy of bytes 807..822 for user paper
  uint8_t reserved2389[18];         // 2389
  // The counterpart in dots is base.outputPrintableAreaDots at 823, in the other part, so a
  // routine given only the extension pointer sees just the metric values.
  LeI32 outputPrintableArea[4];     // 2407  0.01 mm
  LeU16 ZTOutputPaperSize;          // 2423
  LeU16 param231;                   // 2425
  // 132 bytes, for 65 characters and the terminator. The largest length, 65, fits the single byte
  // of userNameLength. Setting the name updates neither that byte nor userNameSum.
  WText<66> userName;               // 2427  parameter 229
  LeU32 userNameSum;                // 2559  parameters 225, 226
  uint8_t userNameLength;           // 2563  parameters 227, 228
  uint8_t savedZoomSwitch;          // 2564  parameter 232
  // Two bytes, because 300 already exceeds 255. 600 is 0x0258, stored as 0x58 at 2565 and 0x02 at
  // 2566.
  LeU16 lpResolution;               // 2565  300, 600 or 1200
  uint8_t param233List[4];          // 2567
  uint8_t option116to122Flags[7];   // 2571  parameters 177..183
  uint8_t option213Flag;            // 2578  parameter 234
  uint8_t param235;                 // 2579
  uint8_t option215Flag;            // 2580  parameter 238
  uint8_t param239;                 // 2581
  uint8_t option229Choice;          // 2582  parameter 242
  uint8_t option230Choice;          // 2583  parameter 243
  // Option numbers do not follow the offsets here: 228 comes after 229 and 230, and parameter 241
  // after 242 and 243. Look fields up by name, not by counting.
  uint8_t option228Flag;            // 2584  parameter 241
  uint8_t reserved2585[8];          // 2585
  // Three characters and 15 zero bytes. Copying kDmModelId alone brings 4 bytes, the terminator
  // included, so the other 14 have to be cleared separately.
  char modelId[18];                 // 2593  "735" and zeros
  // Its last byte is 2614, the last of the whole DEVMODE, so it is the first thing lost when a
  // copy is cut short.
  char marker1234[4];               // 2611
};

// The private bytes (dmDriverExtra of them).
struct DevmodePrivate {
  // The platform puts private data dmSize bytes after the start of a DEVMODE, so this view fits
  // only where dmSize is 220. The numbers beside the fields stay DEVMODE offsets; within this
  // struct the base part is at 0.
  DevmodeBasePart base;             // 220
  DevmodeExtPart ext;               // 1416
};

// The whole DEVMODE.
struct DriverDevmode {
  DEVMODEW pub;                     // 0
  DevmodeBasePart base;             // 220
  // The total of 2615 is odd, which works only because packing adds no padding at the end; an
  // alignment of 4 would round the size up to 2616.
  DevmodeExtPart ext;               // 1416
};

#pragma pack(pop)

// Offset of a field from the DEVMODE's first byte, e.g. DM_OFFSET(ext.lpDuplex) == 1427.
#define DM_OFFSET(field) offsetof(DriverDevmode, field)

// Access by DEVMODE offset for code holding a pointer to the private part or
// the extension part (which subtract 220 or 1416).
inline uint8_t DmPrivGetU8(const void* priv, size_t dmOff) { return ImgGetU8(priv, dmOff - kDmPrivateOffset); }
// priv is the address of DEVMODE byte 220. Offset 776 (lpOutputPaper) becomes 556 in the private
// part. dmOff must be at least 220, as the unsigned subtraction wraps around below that and
// nothing checks it.
inline uint16_t DmPrivGetU16(const void* priv, size_t dmOff) { return ImgGetU16(priv, dmOff - kDmPrivateOffset); }
// Reaches both parts, up to offset 2611, where the last four bytes begin. For lpFontSubTable, 1412
// becomes 1192.
inline uint32_t DmPrivGetU32(const void* priv, size_t dmOff) { return ImgGetU32(priv, dmOff - kDmPrivateOffset); }
// ext is the address of byte 1416, so dmOff runs from 1416 to 2614. DM_OFFSET(ext.lpDuplex), 1427,
// becomes byte 11. A pointer to the private part would compile here too, being convertible to a
// void pointer, and the read would land 1196 bytes too early.
inline uint8_t DmExtGetU8(const void* ext, size_t dmOff) { return ImgGetU8(ext, dmOff - kDmExtOffset); }
// The highest usable offset is 2613, for both bytes have to lie in the extension.
// destinationCount, 2209, becomes 793.
inline uint16_t DmExtGetU16(const void* ext, size_t dmOff) { return ImgGetU16(ext, dmOff - kDmExtOffset); }
// Works at odd offsets as well: destListId, 2211, becomes 795, and its four bytes are joined one
// by one.
inline uint32_t DmExtGetU32(const void* ext, size_t dmOff) { return ImgGetU32(ext, dmOff - kDmExtOffset); }
inline void DmExtPutU8(void* ext, size_t dmOff, uint8_t v) { ImgPutU8(ext, dmOff - kDmExtOffset, v); }
// Writes the low byte to dmOff and the high byte to dmOff + 1. The width has to match the field:
// used on a one-byte field it would overwrite the next one.
inline void DmExtPutU16(void* ext, size_t dmOff, uint16_t v) { ImgPutU16(ext, dmOff - kDmExtOffset, v); }
inline void DmExtPutU32(void* ext, size_t dmOff, uint32_t v) { ImgPutU32(ext, dmOff - kDmExtOffset, v); }

// Layout checks: every field sits at its fixed DEVMODE offset.
static_assert(sizeof(DevmodeBasePart) == kDmBaseSize);
static_assert(sizeof(DevmodeExtPart) == kDmExtSize);
static_assert(sizeof(DevmodePrivate) == kDmDriverExtra);
static_assert(sizeof(DriverDevmode) == kDmTotalSize);
// Only the DEVMODEW members could bring in a larger alignment, as the other fields are bytes or
// byte-wise types. Alignment 1 is what permits a DriverDevmode to start at any address in a byte
// buffer.
static_assert(alignof(DriverDevmode) == 1);
// Ties the constants that the Dm helpers subtract to the real layout, so the two cannot drift
// apart unnoticed.
static_assert(DM_OFFSET(base) == kDmPrivateOffset && DM_OFFSET(ext) == kDmExtOffset);
static_assert(offsetof(DevmodePrivate, ext) == kDmExtOffset - kDmPrivateOffset);
// From here to dmFormName each line checks a public field together with its mirror, whose offset
// is 220 higher. This guards against a platform header that lays DEVMODEW out differently.
static_assert(DM_OFFSET(pub.dmDeviceName) == 0 && DM_OFFSET(base.mirror.dmDeviceName) == 220);
// 64 because dmDeviceName before it is 32 units of UTF-16; the platform's byte-character DEVMODE
// has this field at 32.
static_assert(DM_OFFSET(pub.dmSpecVersion) == 64 && DM_OFFSET(base.mirror.dmSpecVersion) == 284);
static_assert(DM_OFFSET(pub.dmDriverVersion) == 66 && DM_OFFSET(base.mirror.dmDriverVersion) == 286);
static_assert(DM_OFFSET(pub.dmSize) == 68 && DM_OFFSET(base.mirror.dmSize) == 288);
static_assert(DM_OFFSET(pub.dmDriverExtra) == 70 && DM_OFFSET(base.mirror.dmDriverExtra) == 290);
static_assert(DM_OFFSET(pub.dmFields) == 72 && DM_OFFSET(base.mirror.dmFields) == 292);
static_assert(DM_OFFSET(pub.dmOrientation) == 76 && DM_OFFSET(base.mirror.dmOrientation) == 296);
static_assert(DM_OFFSET(pub.dmPaperSize) == 78 && DM_OFFSET(base.mirror.dmPaperSize) == 298);
static_assert(DM_OFFSET(pub.dmPaperLength) == 80 && DM_OFFSET(base.mirror.dmPaperLength) == 300);
static_assert(DM_OFFSET(pub.dmPaperWidth) == 82 && DM_OFFSET(base.mirror.dmPaperWidth) == 302);
static_assert(DM_OFFSET(pub.dmScale) == 84 && DM_OFFSET(base.mirror.dmScale) == 304);
static_assert(DM_OFFSET(pub.dmCopies) == 86 && DM_OFFSET(base.mirror.dmCopies) == 306);
static_assert(DM_OFFSET(pub.dmDefaultSource) == 88 && DM_OFFSET(base.mirror.dmDefaultSource) == 308);
// In the platform's DEVMODE a negative value is a quality level and a positive one the dots per
// inch, so code has to read it as signed.
static_assert(DM_OFFSET(pub.dmPrintQuality) == 90 && DM_OFFSET(base.mirror.dmPrintQuality) == 310);
static_assert(DM_OFFSET(pub.dmColor) == 92 && DM_OFFSET(base.mirror.dmColor) == 312);
static_assert(DM_OFFSET(pub.dmDuplex) == 94 && DM_OFFSET(base.mirror.dmDuplex) == 314);
static_assert(DM_OFFSET(pub.dmYResolution) == 96 && DM_OFFSET(base.mirror.dmYResolution) == 316);
static_assert(DM_OFFSET(pub.dmTTOption) == 98 && DM_OFFSET(base.mirror.dmTTOption) == 318);
static_assert(DM_OFFSET(pub.dmCollate) == 100 && DM_OFFSET(base.mirror.dmCollate) == 320);
// The last public field checked by name. It runs to byte 165; what follows up to 219 is covered
// only by the check that the base part begins at 220.
static_assert(DM_OFFSET(pub.dmFormName) == 102 && DM_OFFSET(base.mirror.dmFormName) == 322);
static_assert(DM_OFFSET(base.mirror) == 220);
// Single checks in declaration order follow, one per field. When a field grows or is inserted, the
// later lines fail, so the first failure stands right behind the change.
static_assert(DM_OFFSET(base.signature) == 440);
static_assert(DM_OFFSET(base.reserved448) == 448);
static_assert(DM_OFFSET(base.lpOutputPaper) == 776);
static_assert(DM_OFFSET(base.lpGraphicsMode) == 778);
static_assert(DM_OFFSET(base.derivedGraphicsMode) == 779);
static_assert(DM_OFFSET(base.graphicsModeClass) == 780);
static_assert(DM_OFFSET(base.Layout_Check) == 781);
static_assert(DM_OFFSET(base.lpLayout) == 782);
static_assert(DM_OFFSET(base.lpOrder) == 783);
static_assert(DM_OFFSET(base.layout784) == 784);
static_assert(DM_OFFSET(base.layout785) == 785);
static_assert(DM_OFFSET(base.layout786) == 786);
static_assert(DM_OFFSET(base.layout787) == 787);
static_assert(DM_OFFSET(base.splOutputMode) == 788);
static_assert(DM_OFFSET(base.bookletPairFlag) == 789);
static_assert(DM_OFFSET(base.printableArea) == 791);
static_assert(DM_OFFSET(base.printableAreaDots) == 807);
static_assert(DM_OFFSET(base.outputPrintableAreaDots) == 823);
static_assert(DM_OFFSET(base.paperSizeDots) == 839);
static_assert(DM_OFFSET(base.outputPaperSizeDots) == 847);
static_assert(DM_OFFSET(base.reservedGeometry) == 855);
static_assert(DM_OFFSET(base.maxCopies) == 871);
static_assert(DM_OFFSET(base.ZoomCheck) == 873);
static_assert(DM_OFFSET(base.Zoom) == 874);
static_assert(DM_OFFSET(base.lpBorder) == 876);
static_assert(DM_OFFSET(base.lpBooklet) == 878);
static_assert(DM_OFFSET(base.lpOverlay) == 879);
static_assert(DM_OFFSET(base.bOverlayIndex) == 880);
static_assert(DM_OFFSET(base.OverlayPrompt) == 881);
static_assert(DM_OFFSET(base.formFilePath) == 882);
static_assert(DM_OFFSET(base.formFileSize) == 1402);
static_assert(DM_OFFSET(base.lpWatermarkOrder) == 1406);
static_assert(DM_OFFSET(base.Watermark_Use) == 1407);
static_assert(DM_OFFSET(base.watermarkIndex) == 1408);
static_assert(DM_OFFSET(base.FirstPageOnly) == 1409);
static_assert(DM_OFFSET(base.lpPDLType) == 1410);
static_assert(DM_OFFSET(base.FontUseFlg) == 1411);
static_assert(DM_OFFSET(base.lpFontSubTable) == 1412);
static_assert(DM_OFFSET(ext.marker4321) == 1416);
static_assert(DM_OFFSET(ext.lpLayout_Select) == 1420);
static_assert(DM_OFFSET(ext.Sort_Check) == 1421);
static_assert(DM_OFFSET(ext.Collate_Check) == 1422);
static_assert(DM_OFFSET(ext.Layout_Check2) == 1423);
static_assert(DM_OFFSET(ext.Nup_Check) == 1424);
static_assert(DM_OFFSET(ext.lpBorder2) == 1425);
static_assert(DM_OFFSET(ext.Duplex_Check) == 1426);
static_assert(DM_OFFSET(ext.lpDuplex) == 1427);
static_assert(DM_OFFSET(ext.Staple_Check) == 1428);
static_assert(DM_OFFSET(ext.lpStaple) == 1429);
static_assert(DM_OFFSET(ext.Punch_Check) == 1430);
static_assert(DM_OFFSET(ext.lpPunch) == 1431);
static_assert(DM_OFFSET(ext.lpPunchHoles) == 1432);
static_assert(DM_OFFSET(ext.Booklet_Check) == 1433);
static_assert(DM_OFFSET(ext.lpBookletMode) == 1434);
static_assert(DM_OFFSET(ext.EngBooklet_Check) == 1435);
static_assert(DM_OFFSET(ext.lpEngBooklet) == 1436);
static_assert(DM_OFFSET(ext.lpBooklet2) == 1437);
static_assert(DM_OFFSET(ext.BindMargin_Check) == 1438);
static_assert(DM_OFFSET(ext.fMargin) == 1439);
static_assert(DM_OFFSET(ext.lpBindMargin) == 1440);
static_assert(DM_OFFSET(ext.bMargin) == 1441);
static_assert(DM_OFFSET(ext.MarginEqual_Check) == 1442);
static_assert(DM_OFFSET(ext.lpMarginMode) == 1443);
static_assert(DM_OFFSET(ext.lpWaitMode) == 1444);
static_assert(DM_OFFSET(ext.lpErrDiffMode) == 1445);
static_assert(DM_OFFSET(ext.lpJobMode) == 1446);
static_assert(DM_OFFSET(ext.lpOhpIntlvType) == 1447);
static_assert(DM_OFFSET(ext.option131Choice) == 1448);
static_assert(DM_OFFSET(ext.UnDisplayPassword_Check) == 1449);
static_assert(DM_OFFSET(ext.Password_Check) == 1450);
static_assert(DM_OFFSET(ext.confidentialId) == 1451);
static_assert(DM_OFFSET(ext.confidentialPassword) == 1473);
static_assert(DM_OFFSET(ext.userId) == 1495);
static_assert(DM_OFFSET(ext.boxNumber) == 1517);
static_assert(DM_OFFSET(ext.paperSizeSeen) == 1537);
static_assert(DM_OFFSET(ext.PaperLess_Check) == 1539);
static_assert(DM_OFFSET(ext.option203Number) == 1540);
static_assert(DM_OFFSET(ext.option204Number) == 1541);
static_assert(DM_OFFSET(ext.lpWidePaperPos) == 1542);
static_assert(DM_OFFSET(ext.defaultSourceCopy) == 1543);
static_assert(DM_OFFSET(ext.lpOutputTray) == 1545);
static_assert(DM_OFFSET(ext.outputPaperWidth) == 1547);
static_assert(DM_OFFSET(ext.outputPaperLength) == 1549);
static_assert(DM_OFFSET(ext.userPaperWidth) == 1551);
static_assert(DM_OFFSET(ext.userPaperLength) == 1553);
static_assert(DM_OFFSET(ext.lpUDPaperUnit) == 1555);
static_assert(DM_OFFSET(ext.UDMediaWidth) == 1556);
static_assert(DM_OFFSET(ext.UDMediaLength) == 1558);
static_assert(DM_OFFSET(ext.lpUDMediaUnit) == 1560);
static_assert(DM_OFFSET(ext.lpOutputOrder) == 1561);
static_assert(DM_OFFSET(ext.lpOIPaperTray) == 1562);
static_assert(DM_OFFSET(ext.lpUDPaperType) == 1564);
static_assert(DM_OFFSET(ext.lpUDMediaType) == 1566);
static_assert(DM_OFFSET(ext.lpOutputMethod) == 1568);
static_assert(DM_OFFSET(ext.Set_CenterFinish_Check) == 1569);
static_assert(DM_OFFSET(ext.lpFrontCover) == 1570);
static_assert(DM_OFFSET(ext.lpFrontCoverTray) == 1571);
static_assert(DM_OFFSET(ext.lpBackCover) == 1573);
static_assert(DM_OFFSET(ext.lpBackCoverTray) == 1574);
static_assert(DM_OFFSET(ext.lpMediaType) == 1576);
static_assert(DM_OFFSET(ext.lpCoverMediaType) == 1577);
static_assert(DM_OFFSET(ext.lpCoverSource) == 1578);
static_assert(DM_OFFSET(ext.option1000Flag) == 1580);
static_assert(DM_OFFSET(ext.option1001Choice) == 1581);
static_assert(DM_OFFSET(ext.InterSheet_Check) == 1583);
static_assert(DM_OFFSET(ext.FrontCoverSheet_Check) == 1584);
static_assert(DM_OFFSET(ext.lpFrontPITray) == 1585);
static_assert(DM_OFFSET(ext.BackCoverSheet_Check) == 1587);
static_assert(DM_OFFSET(ext.lpBackPITray) == 1588);
static_assert(DM_OFFSET(ext.InsertCoverSheet_Check) == 1590);
static_assert(DM_OFFSET(ext.lpInsertPITray) == 1591);
static_assert(DM_OFFSET(ext.Mixplex_Check) == 1593);
static_assert(DM_OFFSET(ext.lpCoverSheetTray) == 1594);
// 1595 + 488 = 2083, the offset checked next, so this pair of lines also fixes the length of the
// block.
static_assert(DM_OFFSET(ext.pagenumStr) == 1595);
static_assert(DM_OFFSET(ext.lpInterSheetList) == 2083);
static_assert(DM_OFFSET(ext.lpInterSheetListPRNType) == 2084);
static_assert(DM_OFFSET(ext.lpInterSheetListTray) == 2085);
static_assert(DM_OFFSET(ext.lpInterSheetListBinding) == 2087);
static_assert(DM_OFFSET(ext.PrnTabIndex) == 2088);
static_assert(DM_OFFSET(ext.tabIndexNumber) == 2089);
static_assert(DM_OFFSET(ext.lpTabTextOrient) == 2090);
static_assert(DM_OFFSET(ext.lpTabTextAlign) == 2091);
static_assert(DM_OFFSET(ext.POD_Check) == 2092);
static_assert(DM_OFFSET(ext.POD_Nup_Check) == 2093);
static_assert(DM_OFFSET(ext.POD_OnePerSheet_Check) == 2094);
static_assert(DM_OFFSET(ext.lpPOD_OnePerSheet) == 2095);
static_assert(DM_OFFSET(ext.POD_Duplex_Check) == 2096);
static_assert(DM_OFFSET(ext.POD_Booklet_Check) == 2097);
static_assert(DM_OFFSET(ext.lpPOD_Booklet) == 2098);
static_assert(DM_OFFSET(ext.Chapter_Check) == 2099);
static_assert(DM_OFFSET(ext.POD_BindMargin_Check) == 2100);
static_assert(DM_OFFSET(ext.CenterFinish_Check) == 2101);
static_assert(DM_OFFSET(ext.lpCenterFinish) == 2102);
static_assert(DM_OFFSET(ext.POD_Staple_Check) == 2103);
static_assert(DM_OFFSET(ext.POD_Punch_Check) == 2104);
static_assert(DM_OFFSET(ext.WaitMode_Check) == 2105);
static_assert(DM_OFFSET(ext.TandemMode_Check) == 2106);
static_assert(DM_OFFSET(ext.lpTandemMode) == 2107);
static_assert(DM_OFFSET(ext.JobComb_Check) == 2108);
static_assert(DM_OFFSET(ext.UnDisplayJob_Check) == 2109);
static_assert(DM_OFFSET(ext.jobId) == 2110);
static_assert(DM_OFFSET(ext.lpJobCombType) == 2132);
static_assert(DM_OFFSET(ext.lpJobModeSpl) == 2133);
static_assert(DM_OFFSET(ext.ImageShift_Check) == 2134);
static_assert(DM_OFFSET(ext.lpImgShiftMode) == 2135);
static_assert(DM_OFFSET(ext.lpImgShiftDirectLRF) == 2136);
static_assert(DM_OFFSET(ext.lpImgShiftDirectUDF) == 2137);
static_assert(DM_OFFSET(ext.ImgShiftValueLRF) == 2138);
static_assert(DM_OFFSET(ext.ImgShiftValueUDF) == 2140);
static_assert(DM_OFFSET(ext.ImgShiftPageIntervalF) == 2142);
static_assert(DM_OFFSET(ext.lpImgShiftDirectLRB) == 2144);
static_assert(DM_OFFSET(ext.lpImgShiftDirectUDB) == 2145);
static_assert(DM_OFFSET(ext.ImgShiftValueLRB) == 2146);
static_assert(DM_OFFSET(ext.ImgShiftValueUDB) == 2148);
static_assert(DM_OFFSET(ext.ImgShiftPageIntervalB) == 2150);
static_assert(DM_OFFSET(ext.ImgShiftBackAuto_Check) == 2152);
static_assert(DM_OFFSET(ext.OverlayOrder_Check) == 2153);
static_assert(DM_OFFSET(ext.lpDither) == 2154);
static_assert(DM_OFFSET(ext.SaveToner) == 2155);
static_assert(DM_OFFSET(ext.Intensity) == 2156);
static_assert(DM_OFFSET(ext.lpSmoothing) == 2158);
static_assert(DM_OFFSET(ext.EngSaveToner_Check) == 2159);
static_assert(DM_OFFSET(ext.lpDitherType) == 2160);
static_assert(DM_OFFSET(ext.PrintCAD_Check) == 2161);
static_assert(DM_OFFSET(ext.lpPrintCADMode) == 2162);
static_assert(DM_OFFSET(ext.f1Plane1Bit_Check) == 2163);
static_assert(DM_OFFSET(ext.Density) == 2164);
static_assert(DM_OFFSET(ext.option227Choice) == 2166);
static_assert(DM_OFFSET(ext.lpOutput) == 2167);
static_assert(DM_OFFSET(ext.lpQuality) == 2168);
static_assert(DM_OFFSET(ext.CoverSheet) == 2170);
static_assert(DM_OFFSET(ext.option71Flag) == 2171);
static_assert(DM_OFFSET(ext.option72Flag) == 2172);
static_assert(DM_OFFSET(ext.reservedText) == 2173);
static_assert(DM_OFFSET(ext.destinationCount) == 2209);
// The description in settings/destlist.h names bytes 2209 and 2211 as numbers, so a move here has
// to be carried over there.
static_assert(DM_OFFSET(ext.destListId) == 2211);
static_assert(DM_OFFSET(ext.EcmTab) == 2215);
static_assert(DM_OFFSET(ext.IntlComTab) == 2216);
static_assert(DM_OFFSET(ext.FaxV34_CheckTab) == 2217);
static_assert(DM_OFFSET(ext.SubAddress) == 2218);
static_assert(DM_OFFSET(ext.szSubAddress) == 2219);
static_assert(DM_OFFSET(ext.SenderID) == 2261);
static_assert(DM_OFFSET(ext.szSenderID) == 2262);
static_assert(DM_OFFSET(ext.bTimeH) == 2304);
static_assert(DM_OFFSET(ext.bTimeM) == 2305);
static_assert(DM_OFFSET(ext.FaxCover_Subject) == 2306);
static_assert(DM_OFFSET(ext.FaxCover_ReceiveName) == 2307);
static_assert(DM_OFFSET(ext.FaxCover_ReceiveCompany1) == 2308);
static_assert(DM_OFFSET(ext.FaxCover_ReceiveCompany2) == 2309);
static_assert(DM_OFFSET(ext.FaxCover_ReceiveSetup) == 2310);
static_assert(DM_OFFSET(ext.FaxCover_ReceivePersonal) == 2311);
static_assert(DM_OFFSET(ext.FaxCover_ReceiveFaxnum) == 2312);
static_assert(DM_OFFSET(ext.FaxCover_SenderName) == 2313);
static_assert(DM_OFFSET(ext.FaxCover_SenderCompany1) == 2314);
static_assert(DM_OFFSET(ext.FaxCover_SenderCompany2) == 2315);
static_assert(DM_OFFSET(ext.FaxCover_SenderTelnum) == 2316);
static_assert(DM_OFFSET(ext.FaxCover_SenderFaxnum) == 2317);
static_assert(DM_OFFSET(ext.FaxCover_SenderEmail) == 2318);
static_assert(DM_OFFSET(ext.FaxCover_Date) == 2319);
static_assert(DM_OFFSET(ext.FaxCover_Pagenum) == 2320);
static_assert(DM_OFFSET(ext.FaxCover_Image) == 2321);
static_assert(DM_OFFSET(ext.FaxCover_Zoom) == 2322);
static_assert(DM_OFFSET(ext.FaxCover_A4PFix) == 2323);
static_assert(DM_OFFSET(ext.lpSourceUnit) == 2324);
static_assert(DM_OFFSET(ext.lpOutputUnit) == 2325);
static_assert(DM_OFFSET(ext.lpHardDisk) == 2326);
static_assert(DM_OFFSET(ext.lpFAXUnit) == 2327);
static_assert(DM_OFFSET(ext.lpMemory) == 2328);
static_assert(DM_OFFSET(ext.lpNetworkCard) == 2329);
static_assert(DM_OFFSET(ext.lpCopierHardDisk) == 2330);
static_assert(DM_OFFSET(ext.lpFoldUnit) == 2331);
static_assert(DM_OFFSET(ext.lpAutoDuplexUnit) == 2332);
static_assert(DM_OFFSET(ext.lpSaddleUnit) == 2333);
static_assert(DM_OFFSET(ext.lpTandem) == 2334);
static_assert(DM_OFFSET(ext.lpEngine) == 2335);
static_assert(DM_OFFSET(ext.lpFinisher) == 2336);
static_assert(DM_OFFSET(ext.lpTrimmer) == 2337);
static_assert(DM_OFFSET(ext.lpLargeCapacityTray) == 2338);
static_assert(DM_OFFSET(ext.lpPunchKit) == 2339);
static_assert(DM_OFFSET(ext.lpPunchZFold) == 2340);
static_assert(DM_OFFSET(ext.networkAddress) == 2341);
static_assert(DM_OFFSET(ext.userPaperPrintableDots) == 2373);
static_assert(DM_OFFSET(ext.reserved2389) == 2389);
static_assert(DM_OFFSET(ext.outputPrintableArea) == 2407);
static_assert(DM_OFFSET(ext.ZTOutputPaperSize) == 2423);
static_assert(DM_OFFSET(ext.param231) == 2425);
static_assert(DM_OFFSET(ext.userName) == 2427);
static_assert(DM_OFFSET(ext.userNameSum) == 2559);
static_assert(DM_OFFSET(ext.userNameLength) == 2563);
static_assert(DM_OFFSET(ext.savedZoomSwitch) == 2564);
static_assert(DM_OFFSET(ext.lpResolution) == 2565);
static_assert(DM_OFFSET(ext.param233List) == 2567);
static_assert(DM_OFFSET(ext.option116to122Flags) == 2571);
static_assert(DM_OFFSET(ext.option213Flag) == 2578);
static_assert(DM_OFFSET(ext.param235) == 2579);
static_assert(DM_OFFSET(ext.option215Flag) == 2580);
static_assert(DM_OFFSET(ext.param239) == 2581);
static_assert(DM_OFFSET(ext.option229Choice) == 2582);
static_assert(DM_OFFSET(ext.option230Choice) == 2583);
static_assert(DM_OFFSET(ext.option228Flag) == 2584);
static_assert(DM_OFFSET(ext.reserved2585) == 2585);
static_assert(DM_OFFSET(ext.modelId) == 2593);
// 2611 + 4 = 2615, the total size, so nothing can follow the marker without a change of
// kDmTotalSize.
static_assert(DM_OFFSET(ext.marker1234) == 2611);
