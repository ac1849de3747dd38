// The page-layout or machine picture of a job's settings as a PNG file, drawn
// in the front end's process by the module's preview code that it links.
#pragma once
#include <string>
#include <vector>

#include "win/windef.h"

namespace zt {

enum class PreviewKind { Layout, Machine };

// Draws the picture of the settings in `devmode` (the driver's DEVMODE, as
// DrvDocumentProperties gives it) at its control size, enlarged `scale` times
// (1..8), into the PNG file at host path `png`. False with the reason.
bool DrawPreview(HANDLE printer, const std::vector<unsigned char>& devmode, PreviewKind kind, int scale,
                 const std::string& png, std::string& error);

}  // namespace zt
