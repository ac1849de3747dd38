// The drawing trace: blits with their source bitmap's resource id and text
// calls with their font, kept while a test asks for them.
#include <mutex>
#include <vector>

#include "platform/gdi32/gdi.h"
#include "win/platdraw.h"

namespace gdi {
namespace {

// Records blits and text calls in a list that a test reads back by index. Drawing code calls
// TraceBlit or TraceText, which return early when tracing is off and otherwise fill an entry for
// Keep to append. One mutex guards both the flag and the list. Stopping keeps the entries for
// reading; starting again clears them.
std::mutex g_mutex;
bool g_on = false;
std::vector<PLAT_DRAWOP>& Ops() {
  static auto* v = new std::vector<PLAT_DRAWOP>();
  return *v;
}

void Keep(const PLAT_DRAWOP& op) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Checks the flag again because tracing may have stopped since the caller asked Tracing().
  if (g_on) Ops().push_back(op);
}

template <size_t N>
void CopyUnits(WCHAR (&to)[N], const WCHAR* from, size_t n) {
  size_t k = 0;
  // Stops at n units, at a zero or one short of the array, leaving room for the terminator. A null
  // source gives an empty string.
  for (; from && k < n && k + 1 < N && from[k]; ++k) to[k] = from[k];
  to[k] = 0;
}

}  // namespace

bool Tracing() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_on;
}

void TraceBlit(HDC hdc, RECT dst, DWORD rop, HDC source) {
  if (!Tracing()) return;
  PLAT_DRAWOP op{};
  op.kind = PLAT_DRAW_BLIT;
  op.hdc = hdc;
  op.rect = dst;
  op.rop = rop;
  // An unknown source DC leaves the id at 0, as does a bitmap that isn't a resource.
  if (DcObj* s = FindDc(source)) op.bitmapId = PlatBitmapResourceId(s->bitmap);
  Keep(op);
}

void TraceText(HDC hdc, int x, int y, const RECT* clip, const WCHAR* text, UINT n) {
  if (!Tracing()) return;
  DcObj* dc = FindDc(hdc);
  if (!dc) return;
  PLAT_DRAWOP op{};
  op.kind = PLAT_DRAW_TEXT;
  op.hdc = hdc;
  if (clip) op.rect = *clip;
  op.pt = POINT{x, y};
  CopyUnits(op.text, text, n);
  const LOGFONTW& lf = FontOf(dc);
  CopyUnits(op.face, lf.lfFaceName, LF_FACESIZE);
  op.height = lf.lfHeight;
  op.escapement = lf.lfEscapement;
  Keep(op);
}

}  // namespace gdi

extern "C" void PlatDrawTraceStart(void) {
  std::lock_guard<std::mutex> lock(gdi::g_mutex);
  gdi::Ops().clear();
  gdi::g_on = true;
}

extern "C" void PlatDrawTraceStop(void) {
  std::lock_guard<std::mutex> lock(gdi::g_mutex);
  gdi::g_on = false;
}

extern "C" UINT PlatDrawTraceCount(void) {
  std::lock_guard<std::mutex> lock(gdi::g_mutex);
  return static_cast<UINT>(gdi::Ops().size());
}

extern "C" BOOL PlatDrawTraceEntry(UINT index, PLAT_DRAWOP* op) {
  std::lock_guard<std::mutex> lock(gdi::g_mutex);
  if (!op || index >= gdi::Ops().size()) return FALSE;
  *op = gdi::Ops()[index];
  return TRUE;
}

extern "C" DWORD PlatBitmapResourceId(HBITMAP bitmap) {
  auto* b = plat::GdiFindAs<plat::BitmapObject>(bitmap, plat::GdiKind::Bitmap);
  return b ? b->resourceId : 0;
}
