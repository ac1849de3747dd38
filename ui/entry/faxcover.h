// The fax cover sheet drawn at the start of every fax batch: the switch of
// the job's page set-up to the cover page and back, and the composer that
// draws the sheet with GDI on the printer DC from the printer's cover-sheet
// settings, the batch's destinations and the DEVMODE's switches.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/escapes.h"
#include "ui/entry/faxsend.h"
#include "win/windef.h"
#include "win/wingdi.h"

struct FaxCoverSettings;

inline constexpr int kCoverStyles = 5;
inline constexpr int kCoverSwitches = 18;
inline constexpr int kCoverTextUnits = 641;  // the comment text, terminator included

// What one cover page is drawn from.
struct FaxCoverLayout {
  HDC hdc;
  uint8_t sw[kCoverSwitches];  // the DEVMODE's FaxCover_* switches, in the order below
  int32_t resolution;          // dots per inch; effective after the zoom step
  int32_t zoom;                // percent
  int32_t printWidth, printLength;  // 0.01 mm
  int32_t originX, originY, marginX, marginY;
  int32_t logoZoom, logoX, logoY;
  WCHAR logoPath[261];
  int32_t style;               // 0..4
  const DestRecordW* dests;
  uint32_t destCount, first, end;
  RECT page, area;
  int32_t logoLeft, logoTop, logoScale, textScale;
  uint8_t dateOn;
  uint16_t date[4];            // year, month, 0, day
  FaxCoverSettings* settings;
  void* schema;                // the settings' run-time schema rows
};

// Indexes into FaxCoverLayout::sw.
enum CoverSwitch : int {
  CSW_SUBJECT, CSW_RECEIVE_NAME, CSW_RECEIVE_FAXNUM, CSW_RECEIVE_COMPANY1, CSW_RECEIVE_COMPANY2,
  CSW_RECEIVE_SETUP, CSW_RECEIVE_PERSONAL, CSW_SENDER_NAME, CSW_SENDER_COMPANY1, CSW_SENDER_COMPANY2,
  CSW_SENDER_TELNUM, CSW_SENDER_FAXNUM, CSW_SENDER_EMAIL, CSW_DATE, CSW_PAGENUM, CSW_IMAGE, CSW_ZOOM, CSW_A4PFIX,
};

// The layout with the printer's cover-sheet settings attached; null when the
// settings cannot be made (the product has no cover sheet, or no memory).
FaxCoverLayout* CreateFaxCoverLayout(const uint8_t* record);
void FreeFaxCoverLayout(FaxCoverLayout* layout);
int FillFaxCoverLayout(const uint8_t* record, FaxCoverLayout* layout, HDC hdc, const DestRecordWArray* dests,
                       uint32_t first, uint32_t end, const FaxSendDate* sendDate);
void DrawCoverSheet(FaxCoverLayout* layout);
// The date text of the header in the layout's style.
void FormatCoverDate(const FaxCoverLayout* layout, LPWSTR out, size_t units);
// Draws the logo bitmap; 1 when it was drawn.
int DrawCoverLogo(FaxCoverLayout* layout);

// A bitmap file read whole: its info header and pixels, checked against the
// file's size. Null (and nothing read out of bounds) for anything else, and
// for a path the driver does not take (settings/driverpath.h: a file of drive C:).
struct CoverBitmap {
  uint8_t* file;
  uint32_t size;
  const BITMAPINFO* info;
  const uint8_t* bits;
  int32_t width, height;
};
int LoadBitmapFile(LPCWSTR path, CoverBitmap* out);
// The same checks for bytes already in memory (the file's whole contents).
int ParseBitmapBytes(uint8_t* bytes, uint32_t size, CoverBitmap* out);
void FreeBitmapFile(CoverBitmap* bmp);

// The cover page's switch of the job's set-up.
void BuildPdevPageState(const uint8_t* record, PageState* state);
int SelectFaxCoverPaper(uint8_t* record, HDC hdc, const PageState* saved);
int SendPdevPageState(uint8_t* record, HDC hdc, const PageState* state);
int GetCoverSheetPaper(const uint8_t* record);
