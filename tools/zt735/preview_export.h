// The page-layout or machine picture of a job's settings as a PNG file, for
// the front end, which links this unit (it is no export of the module).
#pragma once
#include "ui/entry/entry.h"

// Which picture ZtPreview draws.
enum ZtPreviewKind { ZT_PREVIEW_LAYOUT = 0, ZT_PREVIEW_MACHINE = 1 };

// Draws the picture of the settings in `devmode` (the driver's DEVMODE of
// `size` bytes, as DrvDocumentProperties gives it) at its control size,
// enlarged `scale` times (1..8), into the PNG file at host path `png`.
// 1 on success; 0 with a message in `err`.
int ZtPreview(HANDLE printer, const void* devmode, int size, int kind, int scale, const char* png, char* err,
              int errSize);
