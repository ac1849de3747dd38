// The fax cover sheet's logo file checks of the apply-time notices.
#include "ui/rules/faxcoverfile.h"

#include <cstring>

#include "settings/listgroup.h"
#include "settings/uicontext.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"

FaxCoverSettings* GetFaxCoverSettings(UiContext* ctx) {
  if (!ctx || !ctx->listGroup) return nullptr;
  return ctx->listGroup->faxCover;
}

int FileExistsOrBusy(LPCWSTR path, UiContext*) {
  HANDLE h = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return 1;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 0;
}

int CheckFaxCoverFile(UiContext* ctx) {
  FaxCoverSettings* s = GetFaxCoverSettings(ctx);
  if (!s) return 0;
  // The field is read terminated inside its own bounds.
  WCHAR name[sizeof s->Filename / sizeof(WCHAR)];
  std::memcpy(name, s->Filename, sizeof name);
  name[sizeof name / sizeof(WCHAR) - 1] = 0;
  if (!name[0]) return 1;
  return FileExistsOrBusy(name, ctx);
}

int GetFaxCoverFileName(UiContext* ctx, LPWSTR buffer, DWORD byteCount) {
  FaxCoverSettings* s = GetFaxCoverSettings(ctx);
  if (!s || !buffer) return 0;
  // Never more than the field holds.
  DWORD n = byteCount < sizeof s->Filename ? byteCount : static_cast<DWORD>(sizeof s->Filename);
  std::memcpy(buffer, s->Filename, n);
  return 1;
}
