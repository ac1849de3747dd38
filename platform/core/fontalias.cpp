#include "platform/core/fontalias.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/text.h"

namespace plat {
namespace {

constexpr FontAlias kAliases[] = {
    {u"ＭＳ Ｐゴシック", "IPAPGothic", false},
    {u"ＭＳ ゴシック", "IPAGothic", true},
    {u"ＭＳ Ｐ明朝", "IPAPMincho", false},
    {u"ＭＳ 明朝", "IPAMincho", true},
    {u"HGPゴシックB", "IPAPGothic", false},
    {u"HGゴシックB", "IPAGothic", true},
    {u"HGP明朝L", "IPAPMincho", false},
    {u"HG明朝L", "IPAMincho", true},
};

// Each alias prefers its IPA family, then any Japanese face of its kind, so
// that a machine without the IPA fonts still draws Japanese glyphs.
std::string AliasConfig() {
  std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  for (const FontAlias& a : kAliases) {
    std::string generic = std::string(a.family).find("Mincho") != std::string::npos ? "serif" : "sans-serif";
    xml += "  <alias binding=\"same\"><family>" + ToUtf8(a.face) + "</family><prefer><family>" + a.family +
           "</family></prefer><default><family>" + generic + "</family></default></alias>\n";
  }
  xml += "</fontconfig>\n";
  return xml;
}

}  // namespace

const FontAlias* FontAliases(size_t* count) {
  if (count) *count = sizeof(kAliases) / sizeof(kAliases[0]);
  return kAliases;
}

bool EnsureFontAliases() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    if (!FcInit()) return;
    // fontconfig's caches go with the process, not reported as leaks.
    std::atexit([] { FcFini(); });
    std::string xml = AliasConfig();
    ok = FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(xml.c_str()),
                                        FcTrue) == FcTrue;
  });
  return ok;
}

}  // namespace plat
