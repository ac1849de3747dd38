// Font enumeration: the Japanese face aliases and the installed scalable
// families as fontconfig lists them, reported the way a program sees them
// (TrueType faces, Japanese families with the Shift-JIS character set and
// their vertical "@" form).
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/fontalias.h"
#include "platform/core/text.h"
#include "platform/gdi32/gdi.h"

namespace gdi {
namespace {

struct Family {
  std::u16string name;
  bool japanese = false;
  bool fixed = false;
};

// The Japanese face names of the alias table first (the same on every
// machine), then every installed scalable family once, sorted by name so that
// enumeration is stable between runs. Listed once per process from a
// configuration of its own.
std::vector<Family> LoadFamilies() {
  std::vector<Family> out;
  std::set<std::u16string> seen;
  size_t aliasCount = 0;
  const plat::FontAlias* aliases = plat::FontAliases(&aliasCount);
  for (size_t i = 0; i < aliasCount; ++i) {
    out.push_back(Family{aliases[i].face, true, aliases[i].fixed});
    seen.insert(aliases[i].face);
  }
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(config, pat, os);
  std::vector<std::pair<std::u16string, Family>> sorted;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* fam = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch) continue;
    Family f;
    f.name = plat::FromUtf8(reinterpret_cast<const char*>(fam));
    if (f.name.empty() || f.name.size() >= LF_FACESIZE) continue;
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch)
      f.japanese = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    int spacing = 0;
    f.fixed = FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO;
    if (seen.insert(f.name).second) sorted.emplace_back(f.name, f);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  FcConfigDestroy(config);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& s : sorted) out.push_back(s.second);
  return out;
}

const std::vector<Family>& ListFamilies() {
  static const std::vector<Family> families = LoadFamilies();
  return families;
}

void Describe(const Family& f, bool vertical, LONG dpi, LOGFONTW* lf, TEXTMETRICW* tm) {
  *lf = LOGFONTW{};
  *tm = TEXTMETRICW{};
  std::u16string face = (vertical ? u"@" : u"") + f.name;
  for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i) lf->lfFaceName[i] = face[i];
  lf->lfHeight = dpi * 12 / 72;
  lf->lfWeight = FW_NORMAL;
  lf->lfCharSet = f.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  lf->lfOutPrecision = OUT_STROKE_PRECIS;
  lf->lfClipPrecision = CLIP_STROKE_PRECIS;
  lf->lfQuality = DRAFT_QUALITY;
  lf->lfPitchAndFamily = f.fixed ? FIXED_PITCH : VARIABLE_PITCH;
  tm->tmHeight = lf->lfHeight;
  tm->tmWeight = FW_NORMAL;
  tm->tmPitchAndFamily = static_cast<BYTE>(lf->lfPitchAndFamily | 0x04);  // TMPF_TRUETYPE
  tm->tmCharSet = lf->lfCharSet;
  tm->tmLastChar = 0xFFFF;
  tm->tmDefaultChar = 0x30FB;
  tm->tmBreakChar = 0x20;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" int EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  if (!lpProc) return 0;
  DcObj* dc = FindDc(hdc);
  LONG dpi = dc ? DpiOf(dc) : 96;
  std::u16string wanted = lpLogfont ? lpLogfont : u"";
  int result = 1;
  for (const Family& f : ListFamilies()) {
    for (int vertical = 0; vertical <= (f.japanese ? 1 : 0); ++vertical) {
      std::u16string face = (vertical ? u"@" : u"") + f.name;
      if (!wanted.empty() && !plat::EqualNoCase(face, wanted)) continue;
      LOGFONTW lf;
      TEXTMETRICW tm;
      Describe(f, vertical != 0, dpi, &lf, &tm);
      result = lpProc(&lf, &tm, TRUETYPE_FONTTYPE, lParam);
      if (!result) return 0;
    }
  }
  return result;
}
