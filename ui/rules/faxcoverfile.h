// The fax cover sheet's logo file as the apply-time checks see it: whether
// the file can still be found, and its name for their notice.
#pragma once
#include "win/windef.h"

struct UiContext;
struct FaxCoverSettings;

// The record of the settings object's list group; null without one.
FaxCoverSettings* GetFaxCoverSettings(UiContext* ctx);
// 1 when the file opens for reading without sharing, or is held open by
// another program (a sharing violation); else 0.
int FileExistsOrBusy(LPCWSTR path, UiContext* ctx);
// 1 when the logo file name is empty or names a file that is there; 0 when
// the file cannot be found or there is no record.
int CheckFaxCoverFile(UiContext* ctx);
// Copies byteCount bytes of the logo file name (at most the whole field)
// into the buffer; 0 without a record.
int GetFaxCoverFileName(UiContext* ctx, LPWSTR buffer, DWORD byteCount);
