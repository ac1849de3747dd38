// The defaults of the driver DEVMODE that come straight from a device
// option: byte offset, width and the option whose default the field takes.
// Fields whose default is derived from other fields are set by
// DevmodeBuildDefault itself; every byte not named stays 0.
#include "settings/devmode_default_table.h"

const std::array<DevmodeDefaultRow, kDevmodeDefaultRowCount> kDevmodeDefaultRows = {{
    {76, 2, 3},  // dmOrientation
    {78, 2, 0},  // dmPaperSize
    {86, 2, 2},  // dmCopies
    {90, 2, 5},  // dmPrintQuality
    {92, 2, 87},  // dmColor
    {778, 1, 53},  // lpGraphicsMode
    {781, 1, 29},  // Layout_Check
    {782, 1, 12},  // lpLayout
    {783, 1, 31},  // lpOrder
    {873, 1, 25},  // ZoomCheck
    {874, 2, 26},  // Zoom
    {878, 1, 32},  // lpBooklet
    {879, 1, 47},  // lpOverlay
    {881, 1, 48},  // OverlayPrompt
    {1406, 1, 51},  // lpWatermarkOrder
    {1407, 1, 49},  // Watermark_Use
    {1409, 1, 50},  // FirstPageOnly
    {1411, 1, 59},  // FontUseFlg
    {1420, 1, 30},  // lpLayout_Select
    {1421, 1, 90},  // Sort_Check
    {1422, 1, 36},  // Collate_Check
    {1423, 1, 96},  // Layout_Check2
    {1424, 1, 92},  // Nup_Check
    {1425, 1, 133},  // lpBorder2
    {1426, 1, 95},  // Duplex_Check
    {1427, 1, 7},  // lpDuplex
    {1428, 1, 94},  // Staple_Check
    {1429, 1, 34},  // lpStaple
    {1430, 1, 97},  // Punch_Check
    {1431, 1, 134},  // lpPunch
    {1432, 1, 132},  // lpPunchHoles
    {1433, 1, 93},  // Booklet_Check
    {1434, 1, 185},  // lpBookletMode
    {1435, 1, 184},  // EngBooklet_Check
    {1436, 1, 187},  // lpEngBooklet
    {1437, 1, 186},  // lpBooklet2
    {1438, 1, 98},  // BindMargin_Check
    {1439, 1, 171},  // fMargin
    {1440, 1, 135},  // lpBindMargin
    {1441, 1, 172},  // bMargin
    {1442, 1, 114},  // MarginEqual_Check
    {1443, 1, 130},  // lpMarginMode
    {1444, 1, 125},  // lpWaitMode
    {1445, 1, 126},  // lpErrDiffMode
    {1446, 1, 128},  // lpJobMode
    {1447, 1, 129},  // lpOhpIntlvType
    {1448, 1, 131},  // option 131 choice
    {1449, 1, 112},  // UnDisplayPassword_Check
    {1450, 1, 37},  // Password_Check
    {1539, 1, 99},  // PaperLess_Check
    {1540, 1, 203},  // option 203 number
    {1541, 1, 204},  // option 204 number
    {1542, 1, 163},  // lpWidePaperPos
    {1543, 2, 27},  // default source copy
    {1545, 2, 28},  // lpOutputTray
    {1551, 2, 164},  // UDPaperWidth
    {1553, 2, 165},  // UDPaperLength
    {1555, 1, 88},  // lpUDPaperUnit
    {1556, 2, 164},  // UDMediaWidth
    {1558, 2, 165},  // UDMediaLength
    {1560, 1, 88},  // lpUDMediaUnit
    {1561, 1, 150},  // lpOutputOrder
    {1562, 2, 151},  // lpOIPaperTray
    {1564, 2, 152},  // lpUDPaperType
    {1566, 2, 153},  // lpUDMediaType
    {1568, 1, 189},  // lpOutputMethod
    {1569, 1, 106},  // Set_CenterFinish_Check
    {1571, 2, 140},  // lpFrontCoverTray
    {1574, 2, 140},  // lpBackCoverTray
    {1576, 1, 39},  // lpMediaType
    {1577, 1, 40},  // lpCoverMediaType
    {1578, 2, 182},  // lpCoverSource
    {1580, 1, 1000},  // option 1000 flag
    {1581, 2, 1001},  // option 1001 choice
    {1583, 1, 100},  // InterSheet_Check
    {1584, 1, 101},  // FrontCoverSheet_Check
    {1585, 2, 141},  // lpFrontPITray
    {1587, 1, 101},  // BackCoverSheet_Check
    {1588, 2, 141},  // lpBackPITray
    {1590, 1, 101},  // InsertCoverSheet_Check
    {1591, 2, 141},  // lpInsertPITray
    {1593, 1, 124},  // Mixplex_Check
    {1594, 1, 145},  // lpCoverSheetTray
    {2083, 1, 136},  // lpInterSheetList
    {2084, 1, 137},  // lpInterSheetListPRNType
    {2085, 2, 139},  // lpInterSheetListTray
    {2087, 1, 138},  // lpInterSheetListBinding
    {2088, 1, 123},  // PrnTabIndex
    {2090, 1, 216},  // lpTabTextOrient
    {2091, 1, 217},  // lpTabTextAlign
    {2092, 1, 102},  // POD_Check
    {2093, 1, 92},  // POD_Nup_Check
    {2094, 1, 103},  // POD_OnePerSheet_Check
    {2095, 1, 142},  // lpPOD_OnePerSheet
    {2096, 1, 95},  // POD_Duplex_Check
    {2097, 1, 104},  // POD_Booklet_Check
    {2098, 1, 143},  // lpPOD_Booklet
    {2099, 1, 105},  // Chapter_Check
    {2100, 1, 98},  // POD_BindMargin_Check
    {2101, 1, 106},  // CenterFinish_Check
    {2102, 1, 144},  // lpCenterFinish
    {2103, 1, 94},  // POD_Staple_Check
    {2104, 1, 97},  // POD_Punch_Check
    {2105, 1, 107},  // WaitMode_Check
    {2106, 1, 1004},  // TandemMode_Check
    {2107, 1, 1003},  // lpTandemMode
    {2108, 1, 108},  // JobComb_Check
    {2109, 1, 113},  // UnDisplayJob_Check
    {2132, 1, 225},  // lpJobCombType
    {2133, 1, 226},  // lpJobModeSpl
    {2134, 1, 109},  // ImageShift_Check
    {2135, 1, 157},  // lpImgShiftMode
    {2136, 1, 158},  // lpImgShiftDirectLRF
    {2137, 1, 159},  // lpImgShiftDirectUDF
    {2138, 2, 173},  // ImgShiftValueLRF
    {2140, 2, 174},  // ImgShiftValueUDF
    {2142, 2, 175},  // ImgShiftPageIntervalF
    {2144, 1, 160},  // lpImgShiftDirectLRB
    {2145, 1, 161},  // lpImgShiftDirectUDB
    {2146, 2, 176},  // ImgShiftValueLRB
    {2148, 2, 177},  // ImgShiftValueUDB
    {2150, 2, 178},  // ImgShiftPageIntervalB
    {2152, 1, 162},  // ImgShiftBackAuto_Check
    {2153, 1, 91},  // OverlayOrder_Check
    {2154, 1, 55},  // lpDither
    {2155, 1, 52},  // SaveToner
    {2156, 2, 56},  // Intensity
    {2158, 1, 57},  // lpSmoothing
    {2159, 1, 110},  // EngSaveToner_Check
    {2161, 1, 111},  // PrintCAD_Check
    {2162, 1, 127},  // lpPrintCADMode
    {2163, 1, 115},  // f1Plane1Bit_Check
    {2164, 2, 170},  // Density
    {2166, 1, 227},  // option 227 choice
    {2167, 1, 66},  // lpOutput
    {2168, 2, 67},  // lpQuality
    {2170, 1, 68},  // CoverSheet
    {2171, 1, 71},  // option 71 flag
    {2172, 1, 72},  // option 72 flag
    {2215, 1, 69},  // EcmTab
    {2216, 1, 70},  // IntlComTab
    {2217, 1, 183},  // FaxV34_CheckTab
    {2218, 1, 211},  // SubAddress
    {2261, 1, 212},  // SenderID
    {2324, 1, 60},  // lpSourceUnit
    {2325, 1, 61},  // lpOutputUnit
    {2326, 1, 62},  // lpHardDisk
    {2327, 1, 63},  // lpFAXUnit
    {2328, 1, 64},  // lpMemory
    {2329, 1, 65},  // lpNetworkCard
    {2330, 1, 148},  // lpCopierHardDisk
    {2331, 1, 181},  // lpFoldUnit
    {2332, 1, 205},  // lpAutoDuplexUnit
    {2333, 1, 214},  // lpSaddleUnit
    {2334, 1, 1002},  // lpTandem
    {2335, 1, 149},  // lpEngine
    {2336, 1, 1005},  // lpFinisher
    {2337, 1, 146},  // lpTrimmer
    {2338, 1, 188},  // lpLargeCapacityTray
    {2339, 1, 180},  // lpPunchKit
    {2340, 1, 147},  // lpPunchZFold
    {2564, 1, 156},  // saved zoom switch
    {2565, 2, 5},  // lpResolution
    {2578, 1, 213},  // option 213 flag
    {2579, 1, 58},  // parameter 235 value
    {2580, 1, 215},  // option 215 flag
    {2581, 1, 148},  // parameter 239 value
    {2582, 1, 229},  // option 229 choice
    {2583, 1, 230},  // option 230 choice
    {2584, 1, 228},  // option 228 flag
    {2306, 1, 190},  // FaxCover_Subject
    {2307, 1, 191},  // FaxCover_ReceiveName
    {2308, 1, 192},  // FaxCover_ReceiveCompany1
    {2309, 1, 193},  // FaxCover_ReceiveCompany2
    {2310, 1, 210},  // FaxCover_ReceiveSetup
    {2311, 1, 195},  // FaxCover_ReceivePersonal
    {2312, 1, 194},  // FaxCover_ReceiveFaxnum
    {2313, 1, 196},  // FaxCover_SenderName
    {2314, 1, 197},  // FaxCover_SenderCompany1
    {2315, 1, 198},  // FaxCover_SenderCompany2
    {2316, 1, 199},  // FaxCover_SenderTelnum
    {2317, 1, 200},  // FaxCover_SenderFaxnum
    {2318, 1, 201},  // FaxCover_SenderEmail
    {2319, 1, 206},  // FaxCover_Date
    {2320, 1, 207},  // FaxCover_Pagenum
    {2321, 1, 208},  // FaxCover_Image
    {2322, 1, 209},  // FaxCover_Zoom
    {2323, 1, 202},  // FaxCover_A4PFix
    {2423, 2, 11},  // ZTOutputPaperSize (257 kept)
    {2571, 1, 116},  // option 116 flag
    {2572, 1, 117},  // option 117 flag
    {2573, 1, 118},  // option 118 flag
    {2574, 1, 119},  // option 119 flag
    {2575, 1, 120},  // option 120 flag
    {2576, 1, 121},  // option 121 flag
    {2577, 1, 122},  // option 122 flag
}};
