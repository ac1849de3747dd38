// The drawing trace of the stand-in machine: tests read back where pictures
// and texts were drawn (not a Windows interface).
#pragma once
#include "win/wingdi.h"

#define PLAT_DRAW_BLIT 1   // BitBlt, StretchBlt, StretchDIBits, SetDIBitsToDevice
#define PLAT_DRAW_TEXT 2   // ExtTextOutW, TextOutW (and DrawTextW through them)

typedef struct _PLAT_DRAWOP {
  UINT kind;           // PLAT_DRAW_*
  HDC hdc;
  RECT rect;           // blit: the destination rectangle; text: the clip rectangle or empty
  DWORD rop;           // blit: the raster operation
  DWORD bitmapId;      // blit: the resource id of the source bitmap (LoadBitmapW), else 0
  POINT pt;            // text: the reference point given
  WCHAR text[256];     // text: the string (cut to 255 units)
  WCHAR face[32];      // text: the selected font's face name
  LONG height;         // text: the font's lfHeight
  LONG escapement;     // text: the font's lfEscapement (tenths of a degree)
} PLAT_DRAWOP;

extern "C" {
// Starts (clearing what was kept) or stops keeping the trace.
void PlatDrawTraceStart(void);
void PlatDrawTraceStop(void);
UINT PlatDrawTraceCount(void);
BOOL PlatDrawTraceEntry(UINT index, PLAT_DRAWOP* op);
// The resource id a bitmap was loaded with (LoadBitmapW), 0 for any other.
DWORD PlatBitmapResourceId(HBITMAP bitmap);
}
