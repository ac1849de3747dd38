// A stand-in driver for the print-system tests: the graphics module's DDI
// functions and the user-interface module's DrvDocumentEvent, in one module
// that a test installs under either name.
//
// Every call it receives is written as one line with OutputDebugStringW, so a
// test reads the whole road of a job, in order, from the debug capture.
//
// Once a test takes its record (StubDrvReset), the module also plays the
// graphics module of the document-event tests: it holds a job-settings record
// and a job state that the test fills, answers the private escapes with the
// sizes they must have, and writes every escape and every text into a log of
// its own (StubDrvLog). Before that, every escape answers 7 and writes 0x1234
// into an output of at least 4 bytes.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "win/kernel32.h"
#include "win/winddi.h"
#include "win/winddiui.h"

namespace {

constexpr size_t kRecord = 9071, kState = 28044, kDevmode = 2615, kDmAt = 6456;

struct Fixture {
  bool taken = false;  // a test holds the record
  std::vector<uint8_t> record = std::vector<uint8_t>(kRecord);
  std::vector<uint8_t> state = std::vector<uint8_t>(kState);
  std::string log;
  std::set<ULONG> refused;
  int page = 0;
  int orientation = 1;
  uint32_t tabReady = 0;
  std::map<ULONG, std::vector<uint8_t>> answers;  // canned outputs of other escapes
} g;

struct Pdev {
  HDEV hdev = nullptr;
  HSURF surface = nullptr;
  HANDLE printer = nullptr;
};

// One line of the road into the debug capture.
void Trace(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::u16string w;
  for (const char* p = buf; *p; ++p) w += static_cast<char16_t>(static_cast<unsigned char>(*p));
  w += u"\n";
  OutputDebugStringW(w.c_str());
}

// One line of the escape log.
void Log(const std::string& line) { g.log += line + "\n"; }

std::string Hex(ULONG v) {
  char b[16];
  snprintf(b, sizeof b, "%08x", v);
  return b;
}

DHPDEV DdiEnablePDEV(DEVMODEW* pdm, LPWSTR, ULONG cPat, HSURF*, ULONG cjCaps, ULONG* caps, ULONG cjDevInfo,
                     DEVINFO* pdi, HDEV hdev, LPWSTR, HANDLE hDriver) {
  Trace("EnablePDEV dm=%d pat=%u caps=%u devinfo=%d printer=%d", pdm ? pdm->dmSize : 0, cPat, cjCaps,
        cjDevInfo == sizeof(DEVINFO), hDriver != nullptr);
  GDIINFO gi{};
  gi.ulVersion = 0x400;
  gi.ulTechnology = DT_RASPRINTER;
  gi.ulHorzRes = 400;
  gi.ulVertRes = 300;
  gi.cBitsPixel = 24;
  gi.cPlanes = 1;
  gi.ulLogPixelsX = gi.ulLogPixelsY = 96;
  memcpy(caps, &gi, cjCaps < sizeof gi ? cjCaps : sizeof gi);
  pdi->flGraphicsCaps = GCAPS_BEZIERS;
  pdi->hpalDefault = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  auto* p = new Pdev;
  p->hdev = hdev;
  p->printer = hDriver;
  return reinterpret_cast<DHPDEV>(p);
}
VOID DdiCompletePDEV(DHPDEV, HDEV) { Trace("CompletePDEV"); }
VOID DdiDisablePDEV(DHPDEV d) {
  Trace("DisablePDEV");
  delete reinterpret_cast<Pdev*>(d);
}
HSURF DdiEnableSurface(DHPDEV d) {
  auto* p = reinterpret_cast<Pdev*>(d);
  p->surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(p), SIZEL{400, 300}, BMF_24BPP);
  EngAssociateSurface(p->surface, p->hdev, HOOK_BITBLT | HOOK_TEXTOUT | HOOK_FILLPATH | HOOK_STROKEPATH);
  Trace("EnableSurface");
  return p->surface;
}
VOID DdiDisableSurface(DHPDEV d) {
  Trace("DisableSurface");
  EngDeleteSurface(reinterpret_cast<Pdev*>(d)->surface);
}
BOOL DdiResetPDEV(DHPDEV, DHPDEV) {
  Trace("ResetPDEV");
  return TRUE;
}
BOOL DdiStartDoc(SURFOBJ* pso, LPWSTR name, DWORD job) {
  std::string n;
  for (LPWSTR p = name; p && *p; ++p) n += static_cast<char>(*p);
  Trace("StartDoc %s job=%u pdev=%d", n.c_str(), job, pso->dhpdev != nullptr);
  DWORD w = 0;
  char head[] = "HEAD";
  EngWritePrinter(reinterpret_cast<Pdev*>(pso->dhpdev)->printer, head, 4, &w);
  return TRUE;
}
BOOL DdiEndDoc(SURFOBJ*, FLONG fl) {
  Trace("EndDoc %u", fl);
  return TRUE;
}
BOOL DdiStartPage(SURFOBJ*) {
  Trace("StartPage");
  ++g.page;
  return TRUE;
}
BOOL DdiSendPage(SURFOBJ*) {
  Trace("SendPage");
  return TRUE;
}

// With the record taken, answers like the real module: 1 taken, 0 refused
// (sizes that do not match included).
ULONG RecordEscape(ULONG code, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  std::string line = "esc " + Hex(code) + " in=" + std::to_string(cjIn);
  if (cjIn == 4 && pvIn) {
    uint32_t v;
    memcpy(&v, pvIn, 4);
    line += " =" + std::to_string(v);
  } else if (cjIn == 1 && pvIn) {
    line += " =" + std::to_string(*static_cast<uint8_t*>(pvIn));
  }
  Log(line);
  if (g.refused.count(code)) return 0;
  auto out = [&](const void* src, size_t n) -> ULONG {
    if (cjOut != n || !pvOut) return 0;
    memcpy(pvOut, src, n);
    return 1;
  };
  switch (code) {
    case 0x6FFFFF00: return out(g.record.data(), kRecord);
    case 0x6FFFFF01: return out(g.state.data(), kState);
    case 0x7FFFFFFF: return out(g.record.data() + kDmAt, kDevmode);
    case 0x7FFFFFFA:
      if (cjIn != kDevmode || !pvIn) return 0;
      memcpy(g.record.data() + kDmAt, pvIn, kDevmode);
      return 1;
    case 0x7FFFFFFD: return static_cast<ULONG>(g.page);
    case 0x7FFFFFFE: return static_cast<ULONG>(g.orientation);
    case 0x6FFFFF04:  // no form, no question
      g.record[kDmAt + 879] = 1;
      g.record[kDmAt + 881] = 0;
      return 1;
    case 0x6FFFFD0E: g.tabReady = 1; return 1;
    case 0x6FFFFD0F: return out(&g.tabReady, 4);
    case 0x6FFFFC01: {
      uint16_t t[5] = {0, 0, 0, g.record[kDmAt + 1540], g.record[kDmAt + 1541]};
      return out(t, 10);
    }
    default: {
      auto it = g.answers.find(code);
      return it == g.answers.end() ? 1 : out(it->second.data(), it->second.size());
    }
  }
}

ULONG DdiEscape(SURFOBJ*, ULONG code, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  Trace("Escape %u in=%u out=%u", code, cjIn, cjOut);
  if (g.taken) return RecordEscape(code, cjIn, pvIn, cjOut, pvOut);
  if (pvOut && cjOut >= 4) *static_cast<ULONG*>(pvOut) = 0x1234;
  return 7;
}

BOOL DdiFillPath(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix, FLONG mode) {
  std::string pts;
  PATHDATA pd;
  BOOL more;
  PATHOBJ_vEnumStart(ppo);
  do {
    more = PATHOBJ_bEnum(ppo, &pd);
    pts += " [" + std::to_string(pd.flags) + "]";
    for (ULONG i = 0; i < pd.count; ++i)
      pts.append(" ").append(std::to_string(pd.pptfx[i].x / 16)).append(",").append(std::to_string(pd.pptfx[i].y / 16));
  } while (more);
  Trace("FillPath colour=%06x mix=%04x mode=%u clip=%d%s", pbo->iSolidColor, mix, mode, pco->iDComplexity,
        pts.c_str());
  return TRUE;
}
BOOL DdiStrokePath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ* pbo, POINTL*, LINEATTRS* la, MIX) {
  Trace("StrokePath colour=%06x width=%d", pbo->iSolidColor, la->elWidth.l);
  return TRUE;
}
BOOL DdiTextOut(SURFOBJ*, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ* fore, BRUSHOBJ*, POINTL*,
                MIX) {
  ULONG c = 0;
  GLYPHPOS* gp = nullptr;
  STROBJ_vEnumStart(pstro);
  STROBJ_bEnum(pstro, &c, &gp);
  IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
  std::string fam;
  for (auto* p = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + ifi->dpwszFamilyName); *p; ++p)
    fam += static_cast<char>(*p);
  GLYPHDATA* gd = nullptr;
  HGLYPH hg = c ? gp[0].hg : 0;
  ULONG got = c ? FONTOBJ_cGetGlyphs(pfo, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)) : 0;
  Trace("TextOut glyphs=%u family=%s x0=%d ascending=%d bits=%d colour=%06x", pstro->cGlyphs, fam.c_str(),
        c ? gp[0].ptl.x : -1, c > 1 && gp[1].ptl.x > gp[0].ptl.x, got == 1 && gd->gdf.pgb->sizlBitmap.cx > 0,
        fore->iSolidColor);
  if (g.taken) {
    std::string text;
    for (ULONG i = 0; pstro->pwszOrg && i < pstro->cGlyphs; ++i) text += static_cast<char>(pstro->pwszOrg[i]);
    char colour[16];
    snprintf(colour, sizeof colour, "%06x", fore ? fore->iSolidColor : 0);
    Log("text " + text + " colour=" + colour);
  }
  return TRUE;
}
BOOL DdiBitBlt(SURFOBJ*, SURFOBJ* src, SURFOBJ*, CLIPOBJ*, XLATEOBJ* pxlo, RECTL* r, POINTL*, POINTL*, BRUSHOBJ*,
               POINTL*, ROP4 rop) {
  Trace("BitBlt %d,%d,%d,%d rop=%04x src=%d first=%06x", r->left, r->top, r->right, r->bottom, rop,
        src ? src->iType : -1, src ? XLATEOBJ_iXlate(pxlo, *static_cast<ULONG*>(src->pvScan0) & 0xFFFFFF) : 0);
  return TRUE;
}

DRVFN g_fns[] = {
    {INDEX_DrvEnablePDEV, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiEnablePDEV))},
    {INDEX_DrvCompletePDEV, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiCompletePDEV))},
    {INDEX_DrvDisablePDEV, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiDisablePDEV))},
    {INDEX_DrvEnableSurface, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiEnableSurface))},
    {INDEX_DrvDisableSurface, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiDisableSurface))},
    {INDEX_DrvResetPDEV, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiResetPDEV))},
    {INDEX_DrvStartDoc, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiStartDoc))},
    {INDEX_DrvEndDoc, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiEndDoc))},
    {INDEX_DrvStartPage, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiStartPage))},
    {INDEX_DrvSendPage, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiSendPage))},
    {INDEX_DrvEscape, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiEscape))},
    {INDEX_DrvFillPath, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiFillPath))},
    {INDEX_DrvStrokePath, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiStrokePath))},
    {INDEX_DrvTextOut, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiTextOut))},
    {INDEX_DrvBitBlt, reinterpret_cast<PFN>(reinterpret_cast<void*>(&DdiBitBlt))},
};

}  // namespace

ZT_DLLEXPORT BOOL DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded) {
  Trace("EnableDriver %x %d", iEngineVersion, cj >= sizeof(DRVENABLEDATA));
  if (iEngineVersion < DDI_DRIVER_VERSION_NT4 || cj < sizeof(DRVENABLEDATA)) return FALSE;
  pded->iDriverVersion = DDI_DRIVER_VERSION_NT4;
  pded->c = sizeof g_fns / sizeof g_fns[0];
  pded->pdrvfn = g_fns;
  return TRUE;
}

// The user-interface side: logs each event; ENDPAGE escapes on the DC itself,
// as a page handler does.
ZT_DLLEXPORT int DrvDocumentEvent(HANDLE, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  Trace("Event %d", iEsc);
  if (iEsc == DOCUMENTEVENT_ENDPAGE) {
    char in[4] = {};
    ExtEscape(hdc, 0x6fffff00, 4, in, 0, nullptr);
  }
  return DOCUMENTEVENT_SUCCESS;
}

// The test's handles on the record. StubDrvReset takes it (empty).
ZT_DLLEXPORT void StubDrvReset() {
  g = Fixture{};
  g.taken = true;
}
ZT_DLLEXPORT uint8_t* StubDrvRecord() { return g.record.data(); }
ZT_DLLEXPORT uint8_t* StubDrvState() { return g.state.data(); }
ZT_DLLEXPORT const char* StubDrvLog() { return g.log.c_str(); }
ZT_DLLEXPORT void StubDrvRefuse(ULONG code) { g.refused.insert(code); }
ZT_DLLEXPORT void StubDrvSetOrientation(int o) { g.orientation = o; }
ZT_DLLEXPORT void StubDrvAnswer(ULONG code, const uint8_t* bytes, size_t n) {
  g.answers[code].assign(bytes, bytes + n);
}
