// Page geometry of the driver DEVMODE and the option lookups around it.
#include "settings/geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "settings/devmode_default.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/oswrap.h"
#include "settings/paper.h"
#include "settings/udpaper.h"
#include "settings/workmem.h"

namespace {

constexpr size_t kWorkCount = 256;              // u32 entries of the value-list work buffer

int32_t OptSigned(StrDllHandle h, uint16_t option, uint16_t op) {
  return static_cast<int32_t>(OptQuery(h, option, op, nullptr, 0, 0));
}

LONG Narrow(int64_t v) { return static_cast<LONG>(v); }

void PutRect(LeI32 (&dst)[4], const RECT& r) {
  dst[0] = r.left;
  dst[1] = r.top;
  dst[2] = r.right;
  dst[3] = r.bottom;
}

RECT GetRect(const LeI32 (&src)[4]) { return RECT{src[0], src[1], src[2], src[3]}; }

// Geometry of one paper: size in 0.1 mm, printable area in 0.01 mm and in
// dots, size in dots.
struct PaperGeometry {
  LONG width10 = 0, length10 = 0;
  RECT area{};
  RECT dots{};
  LONG dotsWidth = 0, dotsLength = 0;
};

// A paper of the option tables: option 0 gives size and area, option 22 the
// same in 300-dpi pixels, scaled to the resolution.
PaperGeometry FixedPaper(StrDllHandle h, int16_t code, LONG res) {
  PaperGeometry g;
  const uint16_t i = static_cast<uint16_t>(FindPaperIndex(h, code));
  uint32_t size[2] = {}, area[4] = {}, sizeDots[2] = {}, areaDots[4] = {};
  OptQuery(h, kOptPaper, OPTQ_PAPER_SIZE, size, i, 0);
  OptQuery(h, kOptPaper, OPTQ_PAPER_AREA, area, i, 0);
  OptQuery(h, kOptPaperDots, OPTQ_PAPER_SIZE, sizeDots, i, 0);
  OptQuery(h, kOptPaperDots, OPTQ_PAPER_AREA, areaDots, i, 0);
  auto scale = [res](uint32_t v) { return Narrow(static_cast<int64_t>(v) * res / 300); };
  g.width10 = static_cast<LONG>(size[0] / 10);
  g.length10 = static_cast<LONG>(size[1] / 10);
  g.area = RECT{static_cast<LONG>(area[0]), static_cast<LONG>(area[1]), static_cast<LONG>(area[2]),
                static_cast<LONG>(area[3])};
  g.dots = RECT{scale(areaDots[0]), scale(areaDots[1]), scale(areaDots[2]), scale(areaDots[3])};
  g.dotsWidth = scale(sizeDots[0]);
  g.dotsLength = scale(sizeDots[1]);
  return g;
}

// A user-defined paper of W x L (0.01 mm), centred in the printable area of
// the paper source. A side without a size (0 or less) takes the source's
// smallest custom size, so that a job never gets an empty page.
PaperGeometry UserPaper(int source, int variant, LONG w, LONG l, LONG res) {
  PaperGeometry g;
  const CustomSizeLimitRow* limits = GetCustomSizeLimits(source, variant);
  if (w <= 0) w = limits->minWidth * 100;
  if (l <= 0) l = limits->minLength * 100;
  LONG left = 0, top = 0, right = 0, bottom = 0;
  CalcCenteringMargins(source, variant, w, l, &left, &top, &right, &bottom);
  const int64_t pw = static_cast<int64_t>(w) - left - right;
  const int64_t pl = static_cast<int64_t>(l) - top - bottom;
  const LONG dl = Narrow((static_cast<int64_t>(left) * res + 1270) / 2540);
  const LONG dt = Narrow((static_cast<int64_t>(top) * res + 1270) / 2540);
  g.dots = RECT{dl, dt, Narrow(pw * res / 2540 + dl), Narrow(pl * res / 2540 + dt)};
  g.dotsWidth = Narrow(static_cast<int64_t>(w) * res / 2540);
  g.dotsLength = Narrow(static_cast<int64_t>(l) * res / 2540);
  g.area = RECT{left, top, Narrow(pw + left), Narrow(pl + top)};
  g.width10 = w / 10;
  g.length10 = l / 10;
  return g;
}

// Size of a user paper in 0.01 mm: user paper 10 of the document is the
// DEVMODE's own size, every other one the printer's stored size.
void UserPaperSize(const DriverDevmode* dm, int16_t code, bool fromDevmode, HANDLE printer,
                   LONG* w, LONG* l) {
  LONG w10 = 0, l10 = 0;
  if (fromDevmode) {
    w10 = dm->pub.dmPaperWidth;
    l10 = dm->pub.dmPaperLength;
  } else {
    GetDevmodeUdPaperSize(dm, code, &w10, &l10, printer);
  }
  *w = Narrow(static_cast<int64_t>(w10) * 10);
  *l = Narrow(static_cast<int64_t>(l10) * 10);
}

}  // namespace

int FindOptionValueIndex(StrDllHandle h, uint32_t* work, size_t workCount, uint16_t option,
                         const void* src, void* dst, int width) {
  if (!work || !src) return -1;
  const uint32_t count = OptQuery(h, option, OPTQ_COUNT, nullptr, 0, 0);
  if (count == 0 || count > workCount) return -1;
  OptQuery(h, option, OPTQ_VALUES, work, 0, 4);
  for (uint32_t i = 0; i < count; ++i) {
    bool same = false;
    if (width == 1) {
      uint16_t v;
      std::memcpy(&v, src, 2);
      same = static_cast<uint16_t>(work[i]) == v;
    } else if (width == 3) {
      uint8_t v;
      std::memcpy(&v, src, 1);
      same = static_cast<uint8_t>(work[i]) == v;
    } else {
      uint32_t v;
      std::memcpy(&v, src, 4);
      same = work[i] == v;
    }
    if (same) {
      if (dst) std::memmove(dst, src, width == 1 ? 2 : width == 3 ? 1 : 4);
      return static_cast<int>(i);
    }
  }
  return -1;
}

int FindPaperIndex(StrDllHandle h, int16_t code) {
  if (!h) return 0;
  WorkWords work(kWorkCount);
  if (!work) return 0;
  const int i = FindOptionValueIndex(h, work.data(), work.size(), kOptPaper, &code, nullptr, 1);
  return i < 0 ? 0 : i;
}

int32_t ClampOptionValue(StrDllHandle h, uint16_t option, int32_t value) {
  const int32_t lo = static_cast<int16_t>(OptSigned(h, option, OPTQ_MIN));
  const int32_t hi = static_cast<int16_t>(OptSigned(h, option, OPTQ_MAX));
  if (value >= lo && value <= hi) return value;
  return static_cast<int32_t>(OptGetDefault(h, option));
}

int CheckOptionRange(StrDllHandle h, uint16_t option, int16_t src, void* dst) {
  const int32_t lo = static_cast<int16_t>(OptSigned(h, option, OPTQ_MIN));
  const int32_t hi = static_cast<int16_t>(OptSigned(h, option, OPTQ_MAX));
  if (src < lo || src > hi) return 0;
  if (dst) std::memcpy(dst, &src, 2);
  return 1;
}

namespace {

LONG FitZoom(int64_t aw, int64_t al, int64_t bw, int64_t bl) {
  if (aw == 0 || al == 0) return 100;
  return Narrow(std::min(bw * 100 / aw, bl * 100 / al));
}

}  // namespace

LONG CalcFitZoomRect(const RECT& a, const RECT& b) {
  return FitZoom(static_cast<int64_t>(a.right) - a.left, static_cast<int64_t>(a.bottom) - a.top,
                 static_cast<int64_t>(b.right) - b.left, static_cast<int64_t>(b.bottom) - b.top);
}

LONG CalcFitZoomFromDevmode(const DriverDevmode* dm) {
  if (!dm) return 100;
  const DevmodeExtPart& x = dm->ext;
  const RECT a = GetRect(dm->base.printableArea);
  const RECT b = GetRect(x.outputPrintableArea);
  int64_t aw = static_cast<int64_t>(a.right) - a.left, al = static_cast<int64_t>(a.bottom) - a.top;
  int64_t bw = static_cast<int64_t>(b.right) - b.left, bl = static_cast<int64_t>(b.bottom) - b.top;

  const bool layoutDuplex =
      x.Layout_Check2 == 1 && (x.Duplex_Check == 1 || x.Booklet_Check == 1 || x.EngBooklet_Check == 1);
  const bool podDuplex = x.POD_Check == 1 && (x.POD_Duplex_Check == 1 || x.POD_Booklet_Check == 1);
  const bool twoSided = !(dm->pub.dmDuplex == 1 && !layoutDuplex && !podDuplex);

  // N-up layouts 5 and 8 turn the sheet over.
  int orientation = dm->pub.dmOrientation;
  const bool nup = (x.Layout_Check2 == 1 && x.Nup_Check == 1) || (x.POD_Check == 1 && x.POD_Nup_Check == 1);
  if (nup && (dm->base.lpLayout == 5 || dm->base.lpLayout == 8))
    orientation = orientation == 1 ? 2 : orientation == 2 ? 1 : orientation;
  if (orientation == 2) {
    std::swap(aw, al);
    std::swap(bw, bl);
  }

  const int64_t margin = (twoSided ? std::max(x.fMargin, x.bMargin) : x.fMargin) * int64_t{100};
  if (x.lpBindMargin == 1 || x.lpBindMargin == 2) bw -= margin;
  else if (x.lpBindMargin == 3 || x.lpBindMargin == 4) bl -= margin;
  return FitZoom(aw, al, bw, bl);
}

int GetUdPaperSize(int16_t code, LONG* width, LONG* length, HANDLE printer) {
  const int n = GetUdPaperIndex(code);
  if (n == 0) return 0;
  uint64_t w = kUdPaperFactoryWidth, l = kUdPaperFactoryLength;
  if (printer) {
    char16_t name[16];
    char narrow[16];
    std::snprintf(narrow, sizeof narrow, "UDPaper%d", n);
    for (size_t i = 0; i < sizeof narrow; ++i) name[i] = static_cast<unsigned char>(narrow[i]);
    UdPaperEntry e{};
    DWORD needed = 0;
    // Only a complete entry replaces the factory size.
    if (ReadPrinterData(printer, 0, name, reinterpret_cast<BYTE*>(&e), sizeof e, &needed) == 0 &&
        needed == sizeof e) {
      w = e.width;
      l = e.length;
    }
  }
  if (width) *width = Narrow(static_cast<int64_t>((w * 254 + 500) / 1000));
  if (length) *length = Narrow(static_cast<int64_t>((l * 254 + 500) / 1000));
  return 1;
}

int GetDevmodeUdPaperSize(const DriverDevmode*, int16_t code, LONG* width, LONG* length,
                          HANDLE printer) {
  return GetUdPaperSize(code, width, length, printer);
}

namespace {

// Resolution: a fax job with destinations sends at its fax quality; every
// other job prints at a resolution the device offers. (A fax job without
// destinations prints, and so gets its resolution checked as well.) True when
// a printed job's resolution differs from the one its zoom was set at.
bool SetResolution(StrDllHandle h, WorkWords& work, DriverDevmode* dm) {
  DEVMODEW& pub = dm->pub;
  DevmodeExtPart& x = dm->ext;
  const SHORT q0 = pub.dmPrintQuality;
  if (x.lpOutput == 1 && x.destinationCount != 0) {
    pub.dmPrintQuality = static_cast<SHORT>(static_cast<uint16_t>(x.lpQuality));
  } else {
    x.lpOutput = 2;
    SHORT q = pub.dmPrintQuality;
    if (FindOptionValueIndex(h, work.data(), work.size(), kOptResolution, &q, nullptr, 1) < 0)
      pub.dmPrintQuality = static_cast<SHORT>(OptGetDefault(h, kOptResolution));
  }
  pub.dmYResolution = pub.dmPrintQuality;
  if (x.lpOutput == 2) return static_cast<uint16_t>(pub.dmPrintQuality) != static_cast<uint16_t>(x.lpResolution);
  x.lpResolution = static_cast<uint16_t>(q0);
  return false;
}

// The document paper: its size, printable area and dots.
PaperGeometry SetDocumentPaper(StrDllHandle h, DriverDevmode* dm, HANDLE printer, LONG res) {
  DEVMODEW& pub = dm->pub;
  DevmodeBasePart& base = dm->base;
  DevmodeExtPart& x = dm->ext;
  PaperGeometry paper;
  if (!IsUdPaperCode(pub.dmPaperSize)) {
    paper = FixedPaper(h, pub.dmPaperSize, res);
    pub.dmPaperWidth = static_cast<SHORT>(paper.width10);
    pub.dmPaperLength = static_cast<SHORT>(paper.length10);
    x.userPaperWidth = static_cast<uint16_t>(ClampOptionValue(h, kOptUdWidth, 0));
    x.userPaperLength = static_cast<uint16_t>(ClampOptionValue(h, kOptUdLength, 0));
    pub.dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
  } else {
    LONG w = 0, l = 0;
    UserPaperSize(dm, pub.dmPaperSize, pub.dmPaperSize == DMPAPER_USER, printer, &w, &l);
    paper = UserPaper(x.defaultSourceCopy, x.lpSourceUnit, w, l, res);
    pub.dmPaperWidth = static_cast<SHORT>(ClampOptionValue(h, kOptUdWidth, w / 10));
    pub.dmPaperLength = static_cast<SHORT>(ClampOptionValue(h, kOptUdLength, l / 10));
    x.userPaperWidth = static_cast<uint16_t>(pub.dmPaperWidth);
    x.userPaperLength = static_cast<uint16_t>(pub.dmPaperLength);
    PutRect(x.userPaperPrintableDots, paper.dots);
    pub.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  PutRect(base.printableArea, paper.area);
  PutRect(base.printableAreaDots, paper.dots);
  base.paperSizeDots[0] = paper.dotsWidth;
  base.paperSizeDots[1] = paper.dotsLength;
  return paper;
}

// The output paper of a zoomed job, else the document paper itself.
void SetOutputPaper(StrDllHandle h, DriverDevmode* dm, HANDLE printer, const PaperGeometry& paper, LONG res) {
  DEVMODEW& pub = dm->pub;
  DevmodeBasePart& base = dm->base;
  DevmodeExtPart& x = dm->ext;
  const uint16_t paperCode = static_cast<uint16_t>(pub.dmPaperSize);
  PaperGeometry out = paper;
  if (base.ZoomCheck == 0 || base.lpOutputPaper == 0) {
    base.lpOutputPaper = paperCode;
    x.outputPaperWidth = static_cast<uint16_t>(pub.dmPaperWidth);
    x.outputPaperLength = static_cast<uint16_t>(pub.dmPaperLength);
    x.UDMediaWidth = static_cast<uint16_t>(x.userPaperWidth);
    x.UDMediaLength = static_cast<uint16_t>(x.userPaperLength);
  } else if (!IsUdPaperCode(static_cast<int16_t>(static_cast<uint16_t>(base.lpOutputPaper)))) {
    // The output paper follows the document paper's whole-sheet flag.
    const uint16_t code = static_cast<uint16_t>((base.lpOutputPaper & ~0x1000u) | (paperCode & 0x1000u));
    base.lpOutputPaper = code;
    out = FixedPaper(h, static_cast<int16_t>(code), res);
    x.outputPaperWidth = static_cast<uint16_t>(out.width10);
    x.outputPaperLength = static_cast<uint16_t>(out.length10);
    x.UDMediaWidth = 0;
    x.UDMediaLength = 0;
  } else {
    const int16_t code = static_cast<int16_t>(static_cast<uint16_t>(base.lpOutputPaper));
    LONG w = 0, l = 0;
    UserPaperSize(dm, code, false, printer, &w, &l);
    out = UserPaper(x.defaultSourceCopy, x.lpSourceUnit, w, l, res);
    x.outputPaperWidth = static_cast<uint16_t>(out.width10);
    x.outputPaperLength = static_cast<uint16_t>(out.length10);
    x.UDMediaWidth = static_cast<uint16_t>(ClampOptionValue(h, kOptUdWidth, w / 10));
    x.UDMediaLength = static_cast<uint16_t>(ClampOptionValue(h, kOptUdLength, l / 10));
  }
  PutRect(x.outputPrintableArea, out.area);
  PutRect(base.outputPrintableAreaDots, out.dots);
  base.outputPaperSizeDots[0] = out.dotsWidth;
  base.outputPaperSizeDots[1] = out.dotsLength;
}

// The zoom: one set at 300 dpi is kept for the same page at the new
// resolution; a new document paper fits the page to the output paper; a zoom
// outside the device's range falls back to its default.
void SetZoom(StrDllHandle h, DriverDevmode* dm, bool resolutionChanged, LONG res) {
  DevmodeBasePart& base = dm->base;
  DevmodeExtPart& x = dm->ext;
  if (resolutionChanged) {
    if (res == 300) {
      base.ZoomCheck = 1;
      base.Zoom = static_cast<uint16_t>(base.Zoom * 2);
    } else if (x.lpResolution == 300) {
      base.ZoomCheck = x.savedZoomSwitch;
      base.Zoom = static_cast<uint16_t>(base.Zoom / 2);
    }
    x.lpResolution = static_cast<uint16_t>(res);
  }
  if (base.ZoomCheck == 0) {
    base.Zoom = 100;
    return;
  }
  const uint16_t paperCode = static_cast<uint16_t>(dm->pub.dmPaperSize);
  const int32_t lo = OptSigned(h, kOptZoom, OPTQ_MIN);
  const int32_t hi = OptSigned(h, kOptZoom, OPTQ_MAX);
  int64_t zoom = base.Zoom;
  if (paperCode != static_cast<uint16_t>(x.paperSizeSeen)) {
    zoom = CalcFitZoomRect(GetRect(base.printableArea), GetRect(x.outputPrintableArea));
    x.paperSizeSeen = paperCode;
    x.savedZoomSwitch = 1;
  }
  const bool binding = (x.BindMargin_Check == 1 && x.Layout_Check2 == 1) ||
                       (x.POD_BindMargin_Check == 1 && x.POD_Check == 1);
  if (binding && x.lpMarginMode == 2) zoom = CalcFitZoomFromDevmode(dm);
  if (zoom < lo || zoom > hi) zoom = OptGetDefault(h, kOptZoom);
  base.Zoom = static_cast<uint16_t>(zoom);
}

// The copies of the public part and the layout fields the graphics module
// reads, and the form overlay: a form path that leads outside the driver's
// places turns the form off, and a form overlay without a form file is
// switched off.
void CompleteDerivedFields(StrDllHandle h, DriverDevmode* dm) {
  DevmodeBasePart& base = dm->base;
  std::memcpy(&base.mirror, &dm->pub, sizeof dm->pub);
  base.layout786 = base.layout784;
  base.graphicsModeClass = base.lpGraphicsMode == 1 ? 3 : 2;
  base.layout785 = 1;
  base.layout787 = 1;
  base.maxCopies = static_cast<uint16_t>(OptQuery(h, kOptCopies, OPTQ_MAX, nullptr, 0, 0));
  DevmodeConfineForm(dm);
  if (base.lpOverlay != 1) {
    const std::u16string path = base.formFilePath.Str();
    if (path.empty() || path == u"QX_DEFAULT") base.lpOverlay = 1;
  }
}

}  // namespace

int CalcPageGeometry(StrDllHandle h, DriverDevmode* dm, HANDLE printer) {
  if (!dm) return 0;
  DevmodeInitHeader(dm, nullptr);
  if (!h) return 0;
  WorkWords work(kWorkCount);
  if (!work) return 0;
  DevmodeExtPart& x = dm->ext;
  const bool resolutionChanged = SetResolution(h, work, dm);
  const LONG res = dm->pub.dmPrintQuality;
  const uint16_t paperCode = static_cast<uint16_t>(dm->pub.dmPaperSize);
  if (paperCode != static_cast<uint16_t>(x.paperSizeSeen) && x.ZTOutputPaperSize == kFollowDocumentPaper)
    dm->base.lpOutputPaper = paperCode;
  const PaperGeometry paper = SetDocumentPaper(h, dm, printer, res);
  SetOutputPaper(h, dm, printer, paper, res);
  SetZoom(h, dm, resolutionChanged, res);
  CompleteDerivedFields(h, dm);
  x.defaultSourceCopy = static_cast<uint16_t>(dm->pub.dmDefaultSource);
  return 1;
}
