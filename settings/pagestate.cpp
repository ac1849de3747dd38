// The fields of the page-state escape payload and where they sit in the
// job-settings record.
#include <cstring>

#include "settings/devmode_default.h"
#include "settings/escapes.h"

namespace {
constexpr uint16_t Dm(uint16_t devmodeOffset) { return static_cast<uint16_t>(kJobRecordDevmodeOffset + devmodeOffset); }
}  // namespace

// {payload offset, record offset, width} of a PageState field.
#define FIELD(name, record) {offsetof(PageState, name), record, sizeof(PageState::name)}

const PageStateField kPageStateFields[] = {
    FIELD(flags, 4),                                   // device block flags
    FIELD(pageCounter, 4156),                          // logical page counter
    FIELD(openCopies, 4164),                           // OPEN copies
    FIELD(nupOffsetX, 4180),                           // N-up x offset
    FIELD(nupOffsetY, 4184),                           // N-up y offset
    FIELD(fileMode, 5918),                             // file mode
    FIELD(nextCommand, 4160),                          // command of the next record
    FIELD(openOutputMode, 4162),                       // OPEN output mode
    FIELD(sectionKind, 4166),                          // section of the next SECTION record
    FIELD(nupScale, 4176),                             // N-up scale
    FIELD(dmOrientation, Dm(76)),                      // dmOrientation
    FIELD(dmPaperSize, Dm(78)),                        // dmPaperSize
    FIELD(dmPaperLength, Dm(80)),                      // dmPaperLength
    FIELD(dmPaperWidth, Dm(82)),                       // dmPaperWidth
    FIELD(dmScale, Dm(84)),                            // dmScale
    FIELD(dmCopies, Dm(86)),                           // dmCopies
    FIELD(dmDefaultSource, Dm(88)),                    // dmDefaultSource
    FIELD(dmDuplex, Dm(94)),                           // dmDuplex
    FIELD(dmCollate, Dm(100)),                         // dmCollate
    FIELD(dmYResolution, Dm(96)),                      // dmYResolution
    FIELD(toneConversion, 4161),                       // tone-conversion flag
    FIELD(watermarkDrawing, 5919),                     // watermark flag
    FIELD(docOrientation, kJobRecordDocOrientationOffset),  // document orientation
    FIELD(mirrorOrientation, Dm(296)),                 // mirror orientation
    FIELD(mirrorPaperSize, Dm(298)),                   // mirror paper size
    FIELD(mirrorPaperLength, Dm(300)),                 // mirror paper length
    FIELD(mirrorPaperWidth, Dm(302)),                  // mirror paper width
    FIELD(mirrorScale, Dm(304)),                       // mirror scale
    FIELD(mirrorCopies, Dm(306)),                      // mirror copies
    FIELD(mirrorDefaultSource, Dm(308)),               // mirror default source
    FIELD(mirrorDuplex, Dm(314)),                      // mirror duplex
    FIELD(mirrorCollate, Dm(320)),                     // mirror collate
    FIELD(outputPrintDots, Dm(823)),                   // output printable area in dots
    FIELD(outputPrintMm, Dm(2407)),                    // output printable area in 0.01 mm
    FIELD(printDots, Dm(807)),                         // printable area in dots
    FIELD(printMm, Dm(791)),                           // printable area in 0.01 mm
    FIELD(documentPrintCopy, Dm(2373)),                // document printable area copy
    FIELD(outputPaper, Dm(776)),                       // lpOutputPaper
    FIELD(defaultSourceCopy, Dm(1543)),                // default-source copy
    FIELD(paperDots, Dm(839)),                         // paper size in dots
    FIELD(outputPaperDots, Dm(847)),                   // output paper size in dots
    FIELD(outputTray, Dm(1545)),                       // lpOutputTray
    FIELD(outputWidth, Dm(1547)),                      // output paper width
    FIELD(outputLength, Dm(1549)),                     // output paper length
    FIELD(layoutCheck, Dm(781)),                       // Layout_Check
    FIELD(layout, Dm(782)),                            // lpLayout
    FIELD(order, Dm(783)),                             // lpOrder
    FIELD(splOutputMode, Dm(788)),                     // spooler output mode
    FIELD(bookletCheck, Dm(1433)),                     // Booklet_Check
    FIELD(zoomCheck, Dm(873)),                         // ZoomCheck
    FIELD(zoom, Dm(874)),                              // Zoom
    FIELD(layoutSelect, Dm(1420)),                     // lpLayout_Select
    FIELD(overlay, Dm(879)),                           // lpOverlay
    FIELD(overlayIndex, Dm(880)),                      // bOverlayIndex
    FIELD(overlayPrompt, Dm(881)),                     // OverlayPrompt
    FIELD(watermark, Dm(1406)),                        // watermark fields
    FIELD(pdlType, Dm(1410)),                          // lpPDLType
    FIELD(nup, 4188),                                  // N-up layout block
};
#undef FIELD
const size_t kPageStateFieldCount = sizeof kPageStateFields / sizeof kPageStateFields[0];

void PageStateFromRecord(const uint8_t* record, uint8_t* state) {
  std::memcpy(state, record, sizeof(PageState::signature));  // the signature travels along
  for (const PageStateField& f : kPageStateFields) std::memcpy(state + f.payload, record + f.record, f.width);
  std::memcpy(state + offsetof(PageState, mirrorYResolution), record + Dm(316), sizeof(PageState::mirrorYResolution));
}

void PageStateToRecord(const uint8_t* state, uint8_t* record) {
  for (const PageStateField& f : kPageStateFields) std::memcpy(record + f.record, state + f.payload, f.width);
}
