// The fields of the page-state escape payload and where they sit in the
// job-settings record.
#include <cstring>

#include "settings/escapes.h"

namespace {
constexpr uint16_t Dm(uint16_t devmodeOffset) { return static_cast<uint16_t>(6456 + devmodeOffset); }
}  // namespace

const PageStateField kPageStateFields[] = {
    {4, 4, 4},          // device block flags
    {8, 4156, 4},       // logical page counter
    {12, 4164, 2},      // OPEN copies
    {16, 4180, 4},      // N-up x offset
    {20, 4184, 4},      // N-up y offset
    {24, 5918, 1},      // file mode
    {25, 4160, 1},      // command of the next record
    {26, 4162, 2},      // OPEN output mode
    {28, 4166, 2},      // section of the next SECTION record
    {32, 4176, 4},      // N-up scale
    {36, Dm(76), 2},    // dmOrientation
    {40, Dm(78), 2},    // dmPaperSize
    {44, Dm(80), 2},    // dmPaperLength
    {48, Dm(82), 2},    // dmPaperWidth
    {52, Dm(84), 2},    // dmScale
    {56, Dm(86), 2},    // dmCopies
    {60, Dm(88), 2},    // dmDefaultSource
    {64, Dm(94), 2},    // dmDuplex
    {68, Dm(100), 2},   // dmCollate
    {72, Dm(96), 2},    // dmYResolution
    {76, 4161, 1},      // tone-conversion flag
    {77, 5919, 1},      // watermark flag
    {78, 5916, 2},      // document orientation
    {80, Dm(296), 2},   // mirror orientation
    {84, Dm(298), 2},   // mirror paper size
    {88, Dm(300), 2},   // mirror paper length
    {92, Dm(302), 2},   // mirror paper width
    {96, Dm(304), 2},   // mirror scale
    {100, Dm(306), 2},  // mirror copies
    {104, Dm(308), 2},  // mirror default source
    {108, Dm(314), 2},  // mirror duplex
    {112, Dm(320), 2},  // mirror collate
    {120, Dm(823), 16}, // output printable area in dots
    {136, Dm(2407), 16},// output printable area in 0.01 mm
    {152, Dm(807), 16}, // printable area in dots
    {168, Dm(791), 16}, // printable area in 0.01 mm
    {184, Dm(2373), 16},// document printable area copy
    {200, Dm(776), 2},  // lpOutputPaper
    {202, Dm(1543), 2}, // default-source copy
    {204, Dm(839), 8},  // paper size in dots
    {212, Dm(847), 8},  // output paper size in dots
    {220, Dm(1545), 2}, // lpOutputTray
    {222, Dm(1547), 2}, // output paper width
    {224, Dm(1549), 2}, // output paper length
    {226, Dm(781), 1},  // Layout_Check
    {227, Dm(782), 1},  // lpLayout
    {228, Dm(783), 1},  // lpOrder
    {229, Dm(788), 1},  // spooler output mode
    {230, Dm(1433), 1}, // Booklet_Check
    {231, Dm(873), 1},  // ZoomCheck
    {232, Dm(874), 2},  // Zoom
    {234, Dm(1420), 1}, // lpLayout_Select
    {235, Dm(879), 1},  // lpOverlay
    {236, Dm(880), 1},  // bOverlayIndex
    {237, Dm(881), 1},  // OverlayPrompt
    {238, Dm(1406), 4}, // watermark fields
    {242, Dm(1410), 1}, // lpPDLType
    {244, 4188, 1728},  // N-up layout block
};
const size_t kPageStateFieldCount = sizeof kPageStateFields / sizeof kPageStateFields[0];

void PageStateFromRecord(const uint8_t* record, uint8_t* state) {
  std::memcpy(state, record, 4);  // the signature travels along
  for (const PageStateField& f : kPageStateFields) std::memcpy(state + f.payload, record + f.record, f.width);
  std::memcpy(state + 116, record + Dm(316), 2);
}

void PageStateToRecord(const uint8_t* state, uint8_t* record) {
  for (const PageStateField& f : kPageStateFields) std::memcpy(record + f.record, state + f.payload, f.width);
}
