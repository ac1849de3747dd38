// The code-page calls of kernel32 (the work is done in platform/core/codepage).
#include "platform/core/codepage.h"
#include "win/kernel32.h"

// Arguments go on unchecked and the result comes back as it is, so any handling of null buffers,
// counts or flags belongs in the core function.
extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR mb, int cbMb, LPWSTR wc, int cchWc) {
  return plat::MbToWide(codePage, flags, mb, cbMb, wc, cchWc);
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wc, int cchWc, LPSTR mb, int cbMb,
                                   LPCSTR defaultChar, LPBOOL usedDefault) {
  return plat::WideToMb(codePage, flags, wc, cchWc, mb, cbMb, defaultChar, usedDefault);
}

// Returns the core's own constant, so the number is not repeated here.
extern "C" UINT GetACP(void) { return plat::kAnsiCodePage; }
