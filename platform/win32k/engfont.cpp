// Fonts of the engine: faces found by fontconfig, glyphs and outlines from
// FreeType, the FONTOBJ, STROBJ and XFORMOBJ a driver reads, and the engine's
// own text drawing into bitmaps.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>
#include <mutex>

#include "platform/core/fontalias.h"
#include "platform/core/round.h"
#include "platform/core/text.h"
#include "platform/win32k/engine.h"
#include "platform/win32k/live.h"

namespace eng {

namespace {

constexpr char kFallbackFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The engine gives no glyph bitmap larger than this (a driver takes such a
// glyph as an outline), and keeps at most this much bitmap data per font, so
// a huge font costs no more memory than a normal one.
constexpr size_t kMaxGlyphBitsBytes = 4u << 20;
constexpr size_t kGlyphCacheBytes = 16u << 20;
// FreeType takes at most this many pixels per em.
constexpr double kMaxEmPixels = 65535;

std::recursive_mutex g_ft;
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l)) l = nullptr;
    return l;
  }();
  return lib;
}

// One FreeType face per font file, shared by every realisation of it: each
// realisation has a size object of its own on the face, made active before
// its glyphs are loaded, so a new size costs a size object rather than a
// second opening and parsing of the file. A face is closed with the last
// realisation that uses it, so open faces never outnumber live realisations.
// Guarded by g_ft.
struct SharedFace {
  FT_Face face = nullptr;
  size_t users = 0;
};
std::map<std::pair<std::string, int>, SharedFace>& SharedFaces() {
  static auto* faces = new std::map<std::pair<std::string, int>, SharedFace>;
  return *faces;
}

// The face of a font file with a new size of its own, made active (the
// caller sets it); false when the file cannot be opened.
bool OpenSized(const std::string& path, int index, FT_Face* face, FT_Size* size) {
  auto& faces = SharedFaces();
  auto it = faces.find({path, index});
  if (it == faces.end()) {
    FT_Face opened = nullptr;
    if (FT_New_Face(Library(), path.c_str(), index, &opened)) return false;
    it = faces.emplace(std::make_pair(path, index), SharedFace{opened, 0}).first;
  }
  FT_Size made = nullptr;
  if (FT_New_Size(it->second.face, &made) || FT_Activate_Size(made)) {
    if (made) FT_Done_Size(made);
    if (it->second.users == 0) {
      FT_Done_Face(it->second.face);
      faces.erase(it);
    }
    return false;
  }
  ++it->second.users;
  *face = it->second.face;
  *size = made;
  return true;
}

// Lets go of a size made by OpenSized, and of its face with its last size.
void CloseSized(FT_Face face, FT_Size size) {
  if (!face) return;
  if (size) FT_Done_Size(size);
  auto& faces = SharedFaces();
  for (auto it = faces.begin(); it != faces.end(); ++it) {
    if (it->second.face != face) continue;
    if (--it->second.users == 0) {
      FT_Done_Face(face);
      faces.erase(it);
    }
    return;
  }
}

struct FaceFile {
  std::string path;
  int index = 0;
  bool bold = false, italic = false;
  std::string family;
  std::vector<uint8_t> bytes;  // loaded on first use of FONTOBJ_pvTrueTypeFontFile
};

// Adds the weight, the slant, scalable outlines and (for `japanese`) a face
// that covers Japanese to a fontconfig pattern, then fontconfig's own
// substitutions and defaults.
void CompletePattern(FcPattern* pat, int weight, bool italic, bool japanese) {
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight ? weight : 400));
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  if (japanese) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
}

// The font file fontconfig chooses for a face name, weight and slant; a
// Japanese character set asks for a face that covers Japanese.
const FaceFile& MatchFile(const std::string& family, int weight, bool italic, bool japanese) {
  static std::map<std::tuple<std::string, int, bool, bool>, FaceFile> cache;
  auto key = std::make_tuple(family, weight, italic, japanese);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  FaceFile f;
  f.path = kFallbackFont;
  if (plat::EnsureFontAliases()) {
    FcPattern* pat = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    CompletePattern(pat, weight, italic, japanese);
    FcResult res;
    if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
      FcChar8* file = nullptr;
      int idx = 0, w = 0, slant = 0;
      if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) f.path = reinterpret_cast<char*>(file);
      if (FcPatternGetInteger(m, FC_INDEX, 0, &idx) == FcResultMatch) f.index = idx;
      if (FcPatternGetInteger(m, FC_WEIGHT, 0, &w) == FcResultMatch) f.bold = w >= FC_WEIGHT_DEMIBOLD;
      if (FcPatternGetInteger(m, FC_SLANT, 0, &slant) == FcResultMatch) f.italic = slant != FC_SLANT_ROMAN;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch) f.family = reinterpret_cast<char*>(fam);
      FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
  }
  return cache.emplace(key, std::move(f)).first->second;
}

// Whether a character is one of the Japanese scripts (kana, CJK ideographs
// and symbols, full-width forms), for which a Japanese face is preferred.
bool JapaneseScript(char16_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// The font file that lends character c to a face without it: the closest
// face fontconfig sorts for the weight and slant (Japanese faces first for
// Japanese scripts) whose character set has c. An empty path when no
// installed face has it.
const FaceFile& LenderFile(char16_t c, int weight, bool italic) {
  static std::map<std::tuple<char16_t, int, bool>, FaceFile> cache;
  auto key = std::make_tuple(c, weight, italic);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  FaceFile f;
  if (plat::EnsureFontAliases()) {
    FcPattern* pat = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pat, FC_CHARSET, chars);
    CompletePattern(pat, weight, italic, JapaneseScript(c));
    FcResult res;
    if (FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res)) {
      for (int i = 0; i < set->nfont && f.path.empty(); ++i) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c) ||
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
          continue;
        f.path = reinterpret_cast<char*>(file);
        int idx = 0, w = 0, slant = 0;
        if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &idx) == FcResultMatch) f.index = idx;
        if (FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &w) == FcResultMatch) f.bold = w >= FC_WEIGHT_DEMIBOLD;
        if (FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant) == FcResultMatch)
          f.italic = slant != FC_SLANT_ROMAN;
      }
      FcFontSetDestroy(set);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pat);
  }
  return cache.emplace(key, std::move(f)).first->second;
}

LiveSet<XFORMOBJ>& Xforms() {
  static auto* s = new LiveSet<XFORMOBJ>;
  return *s;
}
LiveSet<FONTOBJ>& Fonts() {
  static auto* s = new LiveSet<FONTOBJ>;
  return *s;
}
LiveSet<STROBJ>& Strings() {
  static auto* s = new LiveSet<STROBJ>;
  return *s;
}

// Ids of realisations (FONTOBJ iUniq) given so far, guarded by g_ft. An id
// names one realisation for the life of the process (a driver may keep what
// it made of a font's glyphs by it): once the ids run out, a realisation
// gets 0, which names none.
ULONG g_fontUniq = 0;

// Fonts ended so far: what was found of a font stays true until one ends
// (an ended font's address may come back for another).
std::atomic<uint64_t> g_fontsEnded{0};

using plat::RoundToLong;

// Turns each advance into the place before it, from `at`; answers the place
// after the last and widens [*lo, *hi] to every place after an advance.
// (A function of its own, so that the sums stay in registers.)
[[gnu::noinline]] double AdvancesToPlaces(double* steps, UINT n, double at, double* lo, double* hi) {
  double low = *lo, high = *hi;
  for (UINT k = 0; k < n; ++k) {
    const double step = steps[k];
    steps[k] = at;
    at += step;
    low = std::min(low, at);
    high = std::max(high, at);
  }
  *lo = low;
  *hi = high;
  return at;
}

}  // namespace

struct FontXform : Xform {
  FontXform() { Xforms().Add(this); }
  ~FontXform() { Xforms().Remove(this); }
  FontXform(const FontXform&) = delete;
  FontXform& operator=(const FontXform&) = delete;
};

struct RealFont : FONTOBJ {
  RealFont() : FONTOBJ{} { Fonts().Add(this); }
  ~RealFont() {
    g_fontsEnded.fetch_add(1, std::memory_order_acq_rel);
    Fonts().Remove(this);
    std::lock_guard<std::recursive_mutex> lock(g_ft);
    CloseSized(face, size);
    for (const Lender& l : lenders) CloseSized(l.face, l.size);
  }
  RealFont(const RealFont&) = delete;
  RealFont& operator=(const RealFont&) = delete;
  FT_Face face = nullptr;  // shared with the other realisations of its file
  FT_Size size = nullptr;  // this realisation's size on it
  FaceFile* file = nullptr;
  LOGFONTW lf{};
  double angle = 0;          // radians, counter-clockwise
  bool simBold = false, simItalic = false;
  std::vector<uint8_t> ifi;  // IFIMETRICS and its names
  FontXform xform;
  std::unordered_map<HGLYPH, std::vector<uint8_t>> bits;  // GLYPHBITS blocks
  size_t bitsBytes = 0;                          // their size together
  std::map<HGLYPH, std::unique_ptr<Path>> outlines;
  GLYPHDATA gd{};
  LONG ascent = 0, descent = 0;
  std::string cacheKey;      // the realization's key in the font cache, empty when not kept
  int users = 0;             // holders of a kept realization
  // A glyph's advance and the distances of its glyph data made from it.
  struct Step {
    std::pair<double, double> adv;
    FIX fxD;
    LONGLONG qx, qy;
  };
  std::unordered_map<HGLYPH, Step> steps;
  // The glyph data last asked for, by the glyph's low eight bits: its bits
  // (null: not yet made) and steps, both held by the maps above.
  struct Recent {
    HGLYPH g;
    GLYPHBITS* bits;
    const Step* step;
    RECTL ink;  // with bits: the bitmap's box about the origin
  };
  Recent recent[256] = {};
  // The glyphs of the first 256 characters, once looked up, and their
  // advances once asked for (a string's characters are mostly these).
  struct LatinCell {
    HGLYPH g;
    bool known, stepKnown;
    std::pair<double, double> adv;
  };
  LatinCell latin[256] = {};
  // Faces that lend the glyphs of characters this face lacks (Japanese text
  // in a Latin face), opened at the font's size when first needed. A glyph
  // handle's bits 16 and up name its face (0 this font's own, k lender k),
  // its low 16 bits the glyph in that face.
  struct Lender {
    FT_Face face;
    FT_Size size;
    std::string path;
  };
  std::vector<Lender> lenders;
  std::unordered_map<char16_t, HGLYPH> lent;  // characters looked up in the lenders
  double emX = 0, emY = 0;                    // the size in pixels every face is set to
  static constexpr size_t kMaxLenders = 8;

  // The face of a glyph with this font's size on it made active; null for a
  // glyph of no face.
  FT_Face FaceOf(HGLYPH g) const {
    const size_t k = g >> 16;
    FT_Face from = k == 0 ? face : k <= lenders.size() ? lenders[k - 1].face : nullptr;
    FT_Size sized = k == 0 ? size : k <= lenders.size() ? lenders[k - 1].size : nullptr;
    if (from && from->size != sized) FT_Activate_Size(sized);
    return from;
  }
  // The glyph of character c: this face's, else a lender's; 0 (the face's
  // missing-glyph box) when no installed face has it.
  HGLYPH GlyphOf(char16_t c) {
    if (c < 256 && latin[c].known) return latin[c].g;
    HGLYPH g = FindGlyph(c);
    if (c < 256) {
      latin[c].g = g;
      latin[c].known = true;
    }
    return g;
  }
  // The glyph and advance of a character below 256.
  const LatinCell& LatinOf(char16_t c) {
    LatinCell& cell = latin[c & 0xFF];
    if (!cell.stepKnown) {
      cell.adv = Advance(GlyphOf(c));
      cell.stepKnown = true;
    }
    return cell;
  }
  HGLYPH FindGlyph(char16_t c) {
    if (FT_UInt g = FT_Get_Char_Index(face, c); g != 0 || c < 0x20) return g;
    if (c >= 0xD800 && c <= 0xDFFF) return 0;  // one half of a pair: no character alone
    auto it = lent.find(c);
    if (it != lent.end()) return it->second;
    HGLYPH found = 0;
    for (size_t k = 0; k < lenders.size() && !found; ++k)
      if (FT_UInt g = FT_Get_Char_Index(lenders[k].face, c)) found = static_cast<HGLYPH>((k + 1) << 16 | g);
    if (!found && lenders.size() < kMaxLenders) {
      const int weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
      const FaceFile& lenderFile = LenderFile(c, weight, lf.lfItalic != 0);
      FT_Face lender = nullptr;
      FT_Size lenderSize = nullptr;
      if (!lenderFile.path.empty() && lenderFile.path != file->path &&
          OpenSized(lenderFile.path, lenderFile.index, &lender, &lenderSize)) {
        FT_Set_Char_Size(lender, static_cast<FT_F26Dot6>(emX * 64), static_cast<FT_F26Dot6>(emY * 64), 72, 72);
        lenders.push_back(Lender{lender, lenderSize, lenderFile.path});
        if (FT_UInt g = FT_Get_Char_Index(lender, c)) found = static_cast<HGLYPH>(lenders.size() << 16 | g);
      }
    }
    lent.emplace(c, found);
    return found;
  }

  // Loads a glyph with the font's transform and simulations applied to its
  // outline; the slot of the glyph's face, or null.
  FT_GlyphSlot Load(HGLYPH g) {
    FT_Face from = FaceOf(g);
    if (!from || FT_Load_Glyph(from, g & 0xFFFF, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return nullptr;
    FT_GlyphSlot slot = from->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    if (simItalic) {
      FT_Matrix shear{0x10000, 0x5800, 0, 0x10000};  // about 19 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (simBold) FT_Outline_Embolden(&slot->outline, from->size->metrics.y_ppem * 2);
    if (angle != 0) {
      FT_Matrix rot{static_cast<FT_Fixed>(std::cos(angle) * 0x10000), static_cast<FT_Fixed>(-std::sin(angle) * 0x10000),
                    static_cast<FT_Fixed>(std::sin(angle) * 0x10000), static_cast<FT_Fixed>(std::cos(angle) * 0x10000)};
      FT_Outline_Transform(&slot->outline, &rot);
    }
    return slot;
  }
  // The advance of a glyph in device pixels (x, y; y down).
  std::pair<double, double> Advance(HGLYPH g) { return StepOf(g).adv; }
  const Step& StepOf(HGLYPH g) {
    Recent& r = recent[g & 0xFF];
    if (r.g == g && r.step) return *r.step;
    const Step& step = FindStep(g);
    if (r.g != g) r = Recent{g, nullptr, &step, RECTL{}};
    else r.step = &step;
    return step;
  }
  const Step& FindStep(HGLYPH g) {
    auto it = steps.find(g);
    if (it != steps.end()) return it->second;
    std::pair<double, double> adv{0, 0};
    FT_Face from = FaceOf(g);
    if (from && !FT_Load_Glyph(from, g & 0xFFFF, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) {
      double a = from->glyph->advance.x / 64.0;
      adv = {a * std::cos(angle), -a * std::sin(angle)};
    }
    Step step{adv, static_cast<FIX>(std::lround(std::hypot(adv.first, adv.second) * 16)),
              static_cast<LONGLONG>(adv.first * 65536.0 * 16), static_cast<LONGLONG>(adv.second * 65536.0 * 16)};
    return steps.emplace(g, step).first->second;
  }
  std::vector<uint8_t>* Bits(HGLYPH g) {
    auto it = bits.find(g);
    if (it != bits.end()) return &it->second;
    FT_GlyphSlot slot = Load(g);
    if (!slot) return nullptr;
    // Too large a bitmap is refused before it is rendered.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double boxW = (static_cast<double>(box.xMax) - box.xMin) / 64 + 2;
    const double boxH = (static_cast<double>(box.yMax) - box.yMin) / 64 + 2;
    if ((boxW + 7) / 8 * boxH > kMaxGlyphBitsBytes) return nullptr;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return nullptr;
    const FT_Bitmap& bm = slot->bitmap;
    ULONG cx = bm.width, cy = bm.rows, row = (cx + 7) / 8;
    std::vector<uint8_t> block(offsetof(GLYPHBITS, aj) + std::max<size_t>(1, size_t(row) * cy) + 3, 0);
    // The cache starts again when it is full; glyph data lives only until the next request anyway.
    if (bitsBytes + block.size() > kGlyphCacheBytes) {
      bits.clear();
      bitsBytes = 0;
      for (Recent& r : recent) r.bits = nullptr;
    }
    bitsBytes += block.size();
    GLYPHBITS hdr{};
    hdr.ptlOrigin = POINTL{slot->bitmap_left, -slot->bitmap_top};
    hdr.sizlBitmap = SIZEL{static_cast<LONG>(cx), static_cast<LONG>(cy)};
    std::memcpy(block.data(), &hdr, offsetof(GLYPHBITS, aj));
    for (ULONG y = 0; y < cy; ++y)
      std::memcpy(block.data() + offsetof(GLYPHBITS, aj) + y * row, bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch,
                  row);
    return &bits.emplace(g, std::move(block)).first->second;
  }
  Path* Outline(HGLYPH g) {
    auto it = outlines.find(g);
    if (it != outlines.end()) return it->second.get();
    FT_GlyphSlot slot = Load(g);
    if (!slot) return nullptr;
    auto path = std::make_unique<Path>();
    struct Ctx {
      Path* p;
      FT_Vector last;
    } ctx{path.get(), {0, 0}};
    // FreeType's 26.6 units, y up, become 28.4 device units, y down.
    auto fx = [](const FT_Vector* v) { return POINTFIX{static_cast<FIX>(v->x / 4), static_cast<FIX>(-v->y / 4)}; };
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* u) -> int {
      auto* c = static_cast<Ctx*>(u);
      if (!c->p->records.empty()) PathClose(*c->p);
      PathMoveTo(*c->p, POINTFIX{static_cast<FIX>(to->x / 4), static_cast<FIX>(-to->y / 4)});
      c->last = *to;
      return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* u) -> int {
      auto* c = static_cast<Ctx*>(u);
      POINTFIX p{static_cast<FIX>(to->x / 4), static_cast<FIX>(-to->y / 4)};
      PathLineTo(*c->p, &p, 1);
      c->last = *to;
      return 0;
    };
    funcs.conic_to = [](const FT_Vector* ctrl, const FT_Vector* to, void* u) -> int {
      auto* c = static_cast<Ctx*>(u);
      // A quadratic curve as the equal cubic one.
      FT_Vector c1{c->last.x + 2 * (ctrl->x - c->last.x) / 3, c->last.y + 2 * (ctrl->y - c->last.y) / 3};
      FT_Vector c2{to->x + 2 * (ctrl->x - to->x) / 3, to->y + 2 * (ctrl->y - to->y) / 3};
      POINTFIX p[3] = {{static_cast<FIX>(c1.x / 4), static_cast<FIX>(-c1.y / 4)},
                       {static_cast<FIX>(c2.x / 4), static_cast<FIX>(-c2.y / 4)},
                       {static_cast<FIX>(to->x / 4), static_cast<FIX>(-to->y / 4)}};
      PathBezierTo(*c->p, p, 3);
      c->last = *to;
      return 0;
    };
    funcs.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* u) -> int {
      auto* c = static_cast<Ctx*>(u);
      POINTFIX p[3] = {{static_cast<FIX>(a->x / 4), static_cast<FIX>(-a->y / 4)},
                       {static_cast<FIX>(b->x / 4), static_cast<FIX>(-b->y / 4)},
                       {static_cast<FIX>(to->x / 4), static_cast<FIX>(-to->y / 4)}};
      PathBezierTo(*c->p, p, 3);
      c->last = *to;
      return 0;
    };
    (void)fx;
    FT_Outline_Decompose(&slot->outline, &funcs, &ctx);
    if (!path->records.empty()) PathClose(*path);
    return outlines.emplace(g, std::move(path)).first->second.get();
  }
};

// A string is alive (in the set) from MakeString to DeleteString; between
// them its object may wait among the spares for the next string.
struct EngString : STROBJ {
  EngString() : STROBJ{} {}
  ~EngString() { Strings().Remove(this); }
  EngString(const EngString&) = delete;
  EngString& operator=(const EngString&) = delete;
  std::vector<GLYPHPOS> pos;
  std::vector<GLYPHDEF> defs;
  std::vector<double> steps;  // advances, then places, of level text while the string is made
  std::u16string text;
  RealFont* font = nullptr;
  bool enumerated = false;
};

namespace {

void BuildIfi(RealFont& f, const std::u16string& family) {
  FT_Face face = f.face;
  std::u16string style = plat::FromUtf8(face->style_name ? face->style_name : "Regular");
  std::u16string faceName = family + (style == u"Regular" ? u"" : u" " + style);
  std::u16string names[4] = {family, style, faceName, faceName};
  size_t at = sizeof(IFIMETRICS);
  size_t total = at;
  for (auto& n : names) total += (n.size() + 1) * 2;
  f.ifi.assign(total, 0);
  IFIMETRICS ifi{};
  ifi.cjThis = static_cast<ULONG>(total);
  PTRDIFF* offs[4] = {&ifi.dpwszFamilyName, &ifi.dpwszStyleName, &ifi.dpwszFaceName, &ifi.dpwszUniqueName};
  for (int i = 0; i < 4; ++i) {
    *offs[i] = static_cast<PTRDIFF>(at);
    std::memcpy(f.ifi.data() + at, names[i].c_str(), (names[i].size() + 1) * 2);
    at += (names[i].size() + 1) * 2;
  }
  BYTE cs = f.lf.lfCharSet;
  if (cs == DEFAULT_CHARSET) {
    bool wide = false;
    for (char16_t c : family) wide |= c > 0x7F;
    cs = wide ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  }
  ifi.jWinCharSet = cs;
  ifi.jWinPitchAndFamily = f.lf.lfPitchAndFamily;
  ifi.usWinWeight = static_cast<USHORT>(f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL);
  ifi.lItalicAngle = f.lf.lfItalic ? -120 : 0;
  ifi.fwdUnitsPerEm = face->units_per_EM;
  ifi.fwdWinAscender = face->ascender;
  ifi.fwdWinDescender = -face->descender;
  ifi.fwdMacAscender = face->ascender;
  ifi.fwdMacDescender = face->descender;
  ifi.fwdTypoAscender = face->ascender;
  ifi.fwdTypoDescender = face->descender;
  ifi.fwdMacLineGap = face->height - (face->ascender - face->descender);
  ifi.fwdMaxCharInc = face->max_advance_width;
  ifi.fwdAveCharWidth = face->max_advance_width / 2;
  ifi.fwdUnderscoreSize = face->underline_thickness;
  ifi.fwdUnderscorePosition = face->underline_position;
  ifi.fwdStrikeoutSize = face->underline_thickness;
  ifi.fwdStrikeoutPosition = face->ascender / 3;
  ifi.chFirstChar = 0x20;
  ifi.chLastChar = 0xFF;
  ifi.chDefaultChar = '?';
  ifi.chBreakChar = ' ';
  ifi.wcFirstChar = 0x20;
  ifi.wcLastChar = 0xFFFF;
  ifi.wcDefaultChar = u'?';
  ifi.wcBreakChar = u' ';
  ifi.ptlBaseline = POINTL{1, 0};
  ifi.ptlAspect = POINTL{1, 1};
  ifi.ptlCaret = POINTL{0, 1};
  ifi.rclFontBox = RECTL{static_cast<LONG>(face->bbox.xMin), static_cast<LONG>(face->bbox.yMax),
                         static_cast<LONG>(face->bbox.xMax), static_cast<LONG>(face->bbox.yMin)};
  std::memcpy(f.ifi.data(), &ifi, sizeof ifi);
}

}  // namespace

namespace {

// Realized fonts kept for the next call with the same font and resolution, as
// a graphics engine keeps them: their metrics, advances and glyph images are
// made once. Unused realizations beyond the limit are let go.
constexpr size_t kKeptFonts = 32;
std::unordered_map<std::string, RealFont*>& KeptFonts() {
  static auto* m = new std::unordered_map<std::string, RealFont*>;
  return *m;
}

std::string FontKey(const LOGFONTW& lf, LONG dpiX, LONG dpiY) {
  std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
  key.append(reinterpret_cast<const char*>(&dpiX), sizeof dpiX);
  key.append(reinterpret_cast<const char*>(&dpiY), sizeof dpiY);
  return key;
}

void TrimKeptFonts() {
  auto& kept = KeptFonts();
  for (auto it = kept.begin(); it != kept.end() && kept.size() > kKeptFonts;) {
    if (it->second->users == 0) {
      delete it->second;
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
}

RealFont* NewRealFont(const LOGFONTW& lf, LONG dpiX, LONG dpiY);

}  // namespace

namespace {

// The font realized last (text comes in runs of one font): valid while no
// font has ended since, as a kept font ends only when it is let go.
struct LastRealized {
  LOGFONTW lf;
  LONG dpiX, dpiY;
  RealFont* font;
  uint64_t ended;
};
LastRealized g_lastRealized{};

}  // namespace

RealFont* RealizeFont(const LOGFONTW& lfIn, LONG dpiX, LONG dpiY) {
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  if (!Library()) return nullptr;
  // The face name up to its end and nothing after it, so that equal fonts meet.
  LOGFONTW lf = lfIn;
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  const size_t nameLength = std::char_traits<char16_t>::length(lf.lfFaceName);
  std::fill(lf.lfFaceName + nameLength, lf.lfFaceName + LF_FACESIZE, u'\0');
  LastRealized& last = g_lastRealized;
  if (last.font && last.ended == g_fontsEnded.load(std::memory_order_acquire) && last.dpiX == dpiX &&
      last.dpiY == dpiY && std::memcmp(&last.lf, &lf, sizeof lf) == 0) {
    ++last.font->users;
    return last.font;
  }
  std::string key = FontKey(lf, dpiX, dpiY);
  auto& kept = KeptFonts();
  auto it = kept.find(key);
  RealFont* f = nullptr;
  if (it != kept.end()) {
    f = it->second;
    ++f->users;
  } else {
    f = NewRealFont(lf, dpiX, dpiY);
    if (!f) return nullptr;
    f->cacheKey = key;
    f->users = 1;
    kept.emplace(std::move(key), f);
    TrimKeptFonts();
  }
  last = LastRealized{lf, dpiX, dpiY, f, g_fontsEnded.load(std::memory_order_acquire)};
  return f;
}

namespace {

RealFont* NewRealFont(const LOGFONTW& lf, LONG dpiX, LONG dpiY) {
  std::u16string faceName(lf.lfFaceName);
  bool vertical = !faceName.empty() && faceName[0] == u'@';
  std::string family = plat::ToUtf8(vertical ? faceName.substr(1) : faceName);
  int weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  FaceFile& file = const_cast<FaceFile&>(MatchFile(family, weight, lf.lfItalic != 0, lf.lfCharSet == SHIFTJIS_CHARSET));
  auto f = std::make_unique<RealFont>();
  if (!OpenSized(file.path, file.index, &f->face, &f->size) && !OpenSized(kFallbackFont, 0, &f->face, &f->size))
    return nullptr;
  f->file = &file;
  f->lf = lf;
  FT_Face face = f->face;
  double upem = face->units_per_EM ? face->units_per_EM : 2048;
  if (dpiY <= 0) dpiY = 96;
  if (dpiX <= 0) dpiX = dpiY;
  double em;
  if (lf.lfHeight < 0) em = -static_cast<double>(lf.lfHeight);
  else if (lf.lfHeight > 0) em = lf.lfHeight * upem / std::max<double>(1, face->ascender - face->descender);
  else em = 12.0 * dpiY / 72.0;
  double emX = lf.lfWidth > 0 ? lf.lfWidth * 2.0 : em * dpiX / dpiY;
  em = std::min(em, kMaxEmPixels);
  emX = std::min(emX, kMaxEmPixels);
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(emX * 64), static_cast<FT_F26Dot6>(em * 64), 72, 72);
  f->emX = emX;
  f->emY = em;
  f->angle = lf.lfEscapement / 10.0 * M_PI / 180.0;
  f->simBold = weight >= FW_SEMIBOLD && !file.bold;
  f->simItalic = lf.lfItalic && !file.italic;
  f->ascent = static_cast<LONG>(std::lround(face->ascender * em / upem));
  f->descent = static_cast<LONG>(std::lround(-face->descender * em / upem));
  BuildIfi(*f, faceName.empty() ? plat::FromUtf8(face->family_name ? face->family_name : "") : faceName);
  double sx = emX / upem, sy = em / upem, c = std::cos(f->angle), s = std::sin(f->angle);
  f->xform.m = XFORML{static_cast<FLOAT>(sx * c), static_cast<FLOAT>(-sx * s), static_cast<FLOAT>(sy * s),
                      static_cast<FLOAT>(sy * c), 0, 0};
  f->iUniq = g_fontUniq == ~ULONG{0} ? 0 : ++g_fontUniq;
  f->cxMax = static_cast<ULONG>(std::lround(face->max_advance_width * emX / upem));
  f->flFontType = FO_TYPE_TRUETYPE | (f->simBold ? FO_SIM_BOLD : 0) | (f->simItalic ? FO_SIM_ITALIC : 0);
  f->iTTUniq = f->iUniq;
  f->iFile = f->iUniq;
  f->sizLogResPpi = SIZE{dpiX, dpiY};
  f->pvProducer = f.get();
  return f.release();
}

}  // namespace

void DeleteFont(RealFont* f) {
  if (!f) return;
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  if (f->cacheKey.empty()) {
    delete f;
    return;
  }
  if (f->users > 0) --f->users;
  TrimKeptFonts();
}
FONTOBJ* FontObj(RealFont* f) { return f; }

SIZE TextExtent(RealFont* f, const WCHAR* text, UINT n, LONG* ascent) {
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  double w = 0;
  for (UINT i = 0; text && i < n; ++i) w += f->Advance(f->GlyphOf(text[i])).first;
  if (ascent) *ascent = f->ascent;
  return SIZE{static_cast<LONG>(std::lround(w)), f->ascent + f->descent};
}

void FontMetrics(RealFont* f, TEXTMETRICW* tm) {
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  *tm = TEXTMETRICW{};
  FT_Face face = f->face;
  double upem = face->units_per_EM ? face->units_per_EM : 2048;
  double em = f->size ? f->size->metrics.y_ppem : upem;
  tm->tmAscent = f->ascent;
  tm->tmDescent = f->descent;
  tm->tmHeight = f->ascent + f->descent;
  tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - static_cast<LONG>(std::lround(em)));
  tm->tmExternalLeading = std::max<LONG>(
      0, static_cast<LONG>(std::lround((face->height - (face->ascender - face->descender)) * em / upem)));
  // The average width of the lower-case Latin letters, as the classic metric is measured.
  double sum = 0;
  for (char16_t c = u'a'; c <= u'z'; ++c) sum += f->Advance(FT_Get_Char_Index(face, c)).first;
  tm->tmAveCharWidth = static_cast<LONG>(std::lround(sum / 26));
  tm->tmMaxCharWidth = static_cast<LONG>(std::lround(face->max_advance_width * em / upem));
  tm->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x30FB;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->lf.lfItalic;
  tm->tmUnderlined = f->lf.lfUnderline;
  tm->tmStruckOut = f->lf.lfStrikeOut;
  bool fixed = FT_IS_FIXED_WIDTH(face);
  // TMPF_FIXED_PITCH is set for a variable-pitch font; TMPF_VECTOR and TMPF_TRUETYPE for outlines.
  tm->tmPitchAndFamily = static_cast<BYTE>((f->lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : 0x01) | 0x02 | 0x04);
  tm->tmCharSet = f->lf.lfCharSet;
}

namespace {

// String objects let go, kept (with their memory) for the strings to come:
// text is drawn a string at a time, each like the last. Guarded by g_ft.
constexpr size_t kSpareStrings = 4;
constexpr size_t kSpareGlyphs = 4096;
std::vector<EngString*>& SpareStrings() {
  static auto* spares = new std::vector<EngString*>;
  return *spares;
}

}  // namespace

STROBJ* MakeString(RealFont* f, LONG x, LONG y, const WCHAR* text, UINT n, const INT* dx, bool glyphIndex) {
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  std::unique_ptr<EngString> s;
  if (auto& spares = SpareStrings(); !spares.empty()) {
    s.reset(spares.back());
    spares.pop_back();
    static_cast<STROBJ&>(*s) = STROBJ{};
    s->enumerated = false;
  } else {
    s = std::make_unique<EngString>();
  }
  Strings().Add(s.get());
  s->font = f;
  s->text.assign(text ? text : u"", text ? n : 0);
  n = static_cast<UINT>(s->text.size());
  s->pos.assign(n, GLYPHPOS{});
  s->defs.assign(n, GLYPHDEF{});
  // The cell's top-left is (x, y); glyph origins lie on the baseline.
  double c = std::cos(f->angle), sn = std::sin(f->angle);
  double ox = x + f->ascent * sn, oy = y + f->ascent * c;
  double minX = x, maxX = x;
  // Without rotation every step down is a zero: the baseline's row is one.
  const bool level = sn == 0;
  const LONG levelY = static_cast<LONG>(RoundToLong(oy));
  UINT i = 0;
  if (level && !dx && !glyphIndex) {
    // Level text at the glyphs' own advances (the usual string): the glyph
    // and advance of a Latin character in one look-up.
    // The look-ups first, then the places in a loop without calls.
    const char16_t* t = s->text.data();
    s->steps.resize(n);
    double* steps = s->steps.data();
    for (UINT k = 0; k < n; ++k) {
      HGLYPH g;
      if (t[k] < 256) {
        const RealFont::LatinCell& cell = f->LatinOf(t[k]);
        g = cell.g;
        steps[k] = cell.adv.first;
      } else {
        g = f->GlyphOf(t[k]);
        steps[k] = f->Advance(g).first;
      }
      s->pos[k].hg = g;
    }
    ox = AdvancesToPlaces(steps, n, ox, &minX, &maxX);
    GLYPHPOS* pos = s->pos.data();
    GLYPHDEF* defs = s->defs.data();
    for (; i < n; ++i) {
      pos[i].pgdf = &defs[i];
      pos[i].ptl = POINTL{static_cast<LONG>(RoundToLong(steps[i])), levelY};
    }
  }
  for (; i < n; ++i) {
    HGLYPH g = glyphIndex ? s->text[i] : f->GlyphOf(s->text[i]);
    s->pos[i].hg = g;
    s->pos[i].ptl = POINTL{static_cast<LONG>(RoundToLong(ox)), level ? levelY : static_cast<LONG>(RoundToLong(oy))};
    // A glyph's image is made when it is asked for (FONTOBJ_cGetGlyphs); a
    // driver that sends character codes never needs one.
    s->defs[i].pgb = nullptr;
    s->pos[i].pgdf = &s->defs[i];
    auto adv = f->Advance(g);
    if (dx) adv = {dx[i] * c, -dx[i] * sn};
    ox += adv.first;
    oy += adv.second;
    minX = std::min(minX, ox);
    maxX = std::max(maxX, ox);
  }
  s->cGlyphs = n;
  s->flAccel = (dx ? 0 : SO_FLAG_DEFAULT_PLACEMENT) | (f->angle == 0 ? SO_HORIZONTAL : 0) |
               (glyphIndex ? SO_GLYPHINDEX_TEXTOUT : 0);
  s->ulCharInc = 0;
  s->rclBkGround = RECTL{plat::ClampToInt32(std::floor(minX)), y, plat::ClampToInt32(std::ceil(maxX)),
                         y + f->ascent + f->descent};
  s->pgp = s->pos.data();
  s->pwszOrg = s->text.data();
  return s.release();
}

void DeleteString(STROBJ* s) {
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  if (!Strings().Has(s)) return;
  auto* str = static_cast<EngString*>(s);
  Strings().Remove(str);
  // A long string's memory is not held back.
  auto& spares = SpareStrings();
  if (spares.size() < kSpareStrings && str->text.capacity() <= kSpareGlyphs) spares.push_back(str);
  else delete str;
}

}  // namespace eng

namespace {

// Columns of a glyph image: `bytes` bytes a row from `bits`, rows `stride`
// bytes apart, `avail` bytes readable from `bits`; `cx` pixels wide.
struct GlyphColumns {
  const uint8_t* bits;
  size_t stride, bytes, avail;
  LONG cx, cy;
};

// Sets (set) or clears the pixels of a one-bit surface under the set bits of
// glyph columns whose top-left is at (left, top), within the rectangle k
// (inside the surface). Each glyph row is shifted to the surface's byte
// grid and merged; bits past the columns' width are ignored.
void BlitColumnsMono(SURFOBJ* pso, const GlyphColumns& gc, int64_t left, int64_t top, const RECTL& k, bool set) {
  const int64_t x0 = std::max<int64_t>(left, k.left), x1 = std::min<int64_t>(left + gc.cx, k.right);
  const int64_t y0 = std::max<int64_t>(top, k.top), y1 = std::min<int64_t>(top + gc.cy, k.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t row = gc.bytes;
  // Glyph bit j lands on surface pixel left + j: surface byte b takes glyph
  // bits from 8 * b - left, i.e. glyph bytes q - 1 and q shifted by `shift`.
  const int64_t origin = left >> 3;  // the surface byte of glyph bit 0 (floor)
  const unsigned shift = static_cast<unsigned>(left & 7);
  const int64_t stride = pso->lDelta < 0 ? -int64_t{pso->lDelta} : int64_t{pso->lDelta};
  if (row <= 7 && origin >= 0 && origin + 8 <= stride) {
    // At most 56 columns: each row is one 64-bit word, most significant bit
    // first as the surface stores pixels, merged into eight surface bytes.
    const unsigned p0 = static_cast<unsigned>(x0 - 8 * origin), p1 = static_cast<unsigned>(x1 - 8 * origin);
    const uint64_t mask = (~uint64_t{0} >> p0) & ~(~uint64_t{0} >> p1);
    // Rows with eight readable bytes from their start are read whole; the
    // bytes past the row fall outside the mask.
    for (int64_t y = y0; y < y1; ++y) {
      const size_t at = static_cast<size_t>(y - top) * gc.stride;
      const uint8_t* g = gc.bits + at;
      uint64_t w = 0;
      if (at + 8 <= gc.avail) {
        std::memcpy(&w, g, 8);
        w = __builtin_bswap64(w);
      } else {
        for (size_t q = 0; q < row; ++q) w = w << 8 | g[q];
        w <<= 64 - 8 * row;
      }
      w = w >> shift & mask;
      uint8_t* d = static_cast<uint8_t*>(pso->pvScan0) + static_cast<ptrdiff_t>(y) * pso->lDelta + origin;
      uint64_t dv;
      std::memcpy(&dv, d, 8);
      dv = __builtin_bswap64(dv);
      dv = set ? dv | w : dv & ~w;
      dv = __builtin_bswap64(dv);
      std::memcpy(d, &dv, 8);
    }
    return;
  }
  // At a surface edge: byte by byte; the end bytes only within x0 .. x1.
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - gc.cx % 8) % 8));
  const int64_t first = x0 >> 3, last = (x1 - 1) >> 3;
  const uint8_t headMask = static_cast<uint8_t>(0xFF >> (x0 & 7));
  const uint8_t tailMask = static_cast<uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* g = gc.bits + static_cast<size_t>(y - top) * gc.stride;
    uint8_t* d = static_cast<uint8_t*>(pso->pvScan0) + static_cast<ptrdiff_t>(y) * pso->lDelta;
    auto glyphByte = [&](int64_t q) -> unsigned {
      if (q < 0 || q >= static_cast<int64_t>(row)) return 0;
      return q == static_cast<int64_t>(row) - 1 ? (g[q] & lastMask) : g[q];
    };
    for (int64_t b = first; b <= last; ++b) {
      const int64_t q = b - origin;
      uint8_t v = static_cast<uint8_t>(((glyphByte(q - 1) << 8 | glyphByte(q)) >> shift) & 0xFF);
      if (b == first) v &= headMask;
      if (b == last) v &= tailMask;
      d[b] = set ? static_cast<uint8_t>(d[b] | v) : static_cast<uint8_t>(d[b] & ~v);
    }
  }
}

// A glyph image merged into a one-bit surface 56 columns at a time.
void BlitGlyphMono(SURFOBJ* pso, const GLYPHBITS* gb, int64_t left, int64_t top, const RECTL& k, bool set) {
  const LONG cx = gb->sizlBitmap.cx, cy = gb->sizlBitmap.cy;
  const size_t row = (static_cast<size_t>(cx) + 7) / 8;
  for (LONG c = 0; c < cx; c += 56) {
    const LONG width = std::min<LONG>(56, cx - c);
    const size_t skip = static_cast<size_t>(c) / 8;
    const GlyphColumns gc{gb->aj + skip, row, (static_cast<size_t>(width) + 7) / 8, row * cy - skip, width, cy};
    BlitColumnsMono(pso, gc, left + c, top, k, set);
  }
}

}  // namespace

using namespace eng;

extern "C" {

VOID STROBJ_vEnumStart(STROBJ* pstro) {
  if (Strings().Has(pstro)) static_cast<EngString*>(pstro)->enumerated = false;
}

BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) {
  if (!pc || !ppgpos) return FALSE;
  *pc = 0;
  *ppgpos = nullptr;
  if (!Strings().Has(pstro)) return FALSE;
  auto* s = static_cast<EngString*>(pstro);
  if (!s->enumerated) {
    *pc = static_cast<ULONG>(s->pos.size());
    *ppgpos = s->pos.data();
    s->enumerated = true;
  }
  return FALSE;
}

DWORD STROBJ_dwGetCodePage(STROBJ* pstro) {
  if (!Strings().Has(pstro)) return 0;
  auto* s = static_cast<EngString*>(pstro);
  const auto* ifi = reinterpret_cast<const IFIMETRICS*>(s->font->ifi.data());
  return ifi->jWinCharSet == SHIFTJIS_CHARSET ? 932 : ifi->jWinCharSet == ANSI_CHARSET ? 1252 : 0;
}

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* pfo) {
  if (!Fonts().Has(pfo)) return nullptr;
  return reinterpret_cast<IFIMETRICS*>(static_cast<RealFont*>(pfo)->ifi.data());
}

XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* pfo) {
  if (!Fonts().Has(pfo)) return nullptr;
  return &static_cast<RealFont*>(pfo)->xform;
}

ULONG FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, PVOID* ppvGlyph) {
  if (!Fonts().Has(pfo) || !phg || !ppvGlyph || cGlyph == 0) return 0;
  auto* f = static_cast<RealFont*>(pfo);
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  HGLYPH g = phg[0];
  GLYPHDATA& gd = f->gd;
  gd = GLYPHDATA{};
  gd.hg = g;
  RealFont::Recent& recent = f->recent[g & 0xFF];
  if (recent.g != g || !recent.step) recent = RealFont::Recent{g, nullptr, nullptr, RECTL{}};
  if (iMode == FO_GLYPHBITS) {
    if (!recent.bits) {
      std::vector<uint8_t>* block = f->Bits(g);
      if (!block) return 0;
      recent.bits = reinterpret_cast<GLYPHBITS*>(block->data());
      const GLYPHBITS* gb = recent.bits;
      recent.ink = RECTL{gb->ptlOrigin.x, gb->ptlOrigin.y, gb->ptlOrigin.x + gb->sizlBitmap.cx,
                         gb->ptlOrigin.y + gb->sizlBitmap.cy};
    }
    gd.gdf.pgb = recent.bits;
    gd.rclInk = recent.ink;
  } else if (iMode == FO_PATHOBJ) {
    Path* p = f->Outline(g);
    if (!p) return 0;
    gd.gdf.ppo = p;
  } else {
    return 0;
  }
  if (!recent.step) recent.step = &f->StepOf(g);
  const RealFont::Step& step = *recent.step;
  gd.fxD = step.fxD;
  gd.fxAB = gd.fxD;
  gd.fxInkTop = -f->ascent * 16;
  gd.fxInkBottom = f->descent * 16;
  gd.ptqD.x = step.qx;
  gd.ptqD.y = step.qy;
  *ppvGlyph = &gd;
  return 1;
}

PVOID FONTOBJ_pvTrueTypeFontFile(FONTOBJ* pfo, ULONG* pcjFile) {
  if (pcjFile) *pcjFile = 0;
  if (!Fonts().Has(pfo)) return nullptr;
  FaceFile* file = static_cast<RealFont*>(pfo)->file;
  std::lock_guard<std::recursive_mutex> lock(g_ft);
  if (file->bytes.empty()) {
    std::ifstream in(file->path, std::ios::binary);
    file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (file->bytes.empty()) return nullptr;
  if (pcjFile) *pcjFile = static_cast<ULONG>(file->bytes.size());
  return file->bytes.data();
}

VOID FONTOBJ_vGetInfo(FONTOBJ* pfo, ULONG cjSize, FONTINFO* pfi) {
  if (!pfi || cjSize == 0) return;
  FONTINFO fi{};
  fi.cjThis = sizeof fi;
  if (Fonts().Has(pfo)) {
    auto* f = static_cast<RealFont*>(pfo);
    fi.flCaps = FO_OUTLINE_CAPABLE;
    fi.cGlyphsSupported = static_cast<ULONG>(f->face->num_glyphs);
    ULONG cx = f->cxMax + 2, cy = static_cast<ULONG>(f->ascent + f->descent + 2);
    fi.cjMaxGlyph1 = static_cast<ULONG>(offsetof(GLYPHBITS, aj)) + ((cx + 7) / 8) * cy;
    fi.cjMaxGlyph4 = static_cast<ULONG>(offsetof(GLYPHBITS, aj)) + ((cx + 1) / 2) * cy;
    fi.cjMaxGlyph8 = static_cast<ULONG>(offsetof(GLYPHBITS, aj)) + cx * cy;
    fi.cjMaxGlyph32 = static_cast<ULONG>(offsetof(GLYPHBITS, aj)) + cx * cy * 4;
  }
  std::memcpy(pfi, &fi, std::min<size_t>(cjSize, sizeof fi));
}

ULONG XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) {
  if (!Xforms().Has(pxo)) return DDI_ERROR;
  const XFORML& m = static_cast<Xform*>(pxo)->m;
  if (pxform) *pxform = m;
  if (m.eM12 != 0 || m.eM21 != 0) return GX_GENERAL;
  if (m.eM11 != 1 || m.eM22 != 1) return GX_SCALE;
  return (m.eDx != 0 || m.eDy != 0) ? GX_OFFSET : GX_IDENTITY;
}

BOOL XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut) {
  if (!Xforms().Has(pxo) || !pvIn || !pvOut || iMode > XF_INV_FXTOL) return FALSE;
  const XFORML& m = static_cast<Xform*>(pxo)->m;
  double det = double(m.eM11) * m.eM22 - double(m.eM12) * m.eM21;
  bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
  if (inverse && det == 0) return FALSE;
  for (ULONG i = 0; i < cPoints; ++i) {
    const LONG* in = static_cast<const LONG*>(pvIn) + 2 * i;
    double x = in[0], y = in[1];
    if (iMode == XF_INV_FXTOL) {
      x /= 16;
      y /= 16;
    }
    double ox, oy;
    if (!inverse) {
      ox = x * m.eM11 + y * m.eM21 + m.eDx;
      oy = x * m.eM12 + y * m.eM22 + m.eDy;
    } else {
      x -= m.eDx;
      y -= m.eDy;
      ox = (x * m.eM22 - y * m.eM21) / det;
      oy = (y * m.eM11 - x * m.eM12) / det;
    }
    if (iMode == XF_LTOFX) {
      ox *= 16;
      oy *= 16;
    }
    LONG* out = static_cast<LONG*>(pvOut) + 2 * i;
    out[0] = static_cast<LONG>(std::lround(ox));
    out[1] = static_cast<LONG>(std::lround(oy));
  }
  return TRUE;
}

BOOL EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* /*pptlOrg*/, MIX mix) {
  if (!pso || !pso->pvScan0 || !pstro || !pfo) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECTL all{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
  std::vector<RECTL> clip = ClipRects(pco, all);
  auto fillRect = [&](const RECTL& r, BRUSHOBJ* b, ULONG rop3) {
    for (LONG y = r.top; y < r.bottom; ++y) FillSpans(pso, clip, b, rop3, y, r.left, r.right);
  };
  if (prclOpaque && pboOpaque) fillRect(*prclOpaque, pboOpaque, 0xF0);
  ULONG rop3 = Rop3FromRop2((mix & 0xFF) ? (mix & 0xFF) : R2_COPYPEN);
  // A solid colour copied into a one-bit surface: the glyph rows go in whole
  // words, shifted into place.
  const bool monoCopy =
      pso->iBitmapFormat == BMF_1BPP && rop3 == 0xF0 && (!pboFore || pboFore->iSolidColor != 0xFFFFFFFF);
  const bool setBits = monoCopy && pboFore && (pboFore->iSolidColor & 1);
  STROBJ_vEnumStart(pstro);
  ULONG c = 0;
  GLYPHPOS* gp = nullptr;
  BOOL more;
  do {
    more = STROBJ_bEnum(pstro, &c, &gp);
    for (ULONG i = 0; gp && i < c; ++i) {
      HGLYPH g = gp[i].hg;
      GLYPHDATA* gd = nullptr;
      if (FONTOBJ_cGetGlyphs(pfo, FO_GLYPHBITS, 1, &g, reinterpret_cast<PVOID*>(&gd)) != 1 || !gd) continue;
      const GLYPHBITS* gb = gd->gdf.pgb;
      const LONG cx = gb->sizlBitmap.cx, cy = gb->sizlBitmap.cy;
      if (cx <= 0 || cy <= 0) continue;
      const LONG row = (cx + 7) / 8;
      const int64_t left = int64_t(gp[i].ptl.x) + gb->ptlOrigin.x, top = int64_t(gp[i].ptl.y) + gb->ptlOrigin.y;
      if (monoCopy) {
        for (const RECTL& k : clip) BlitGlyphMono(pso, gb, left, top, k, setBits);
        continue;
      }
      // A glyph outside every clip rectangle (another band's) has no span to draw.
      bool reached = false;
      for (const RECTL& k : clip)
        reached = reached || (left < k.right && left + cx > k.left && top < k.bottom && top + cy > k.top);
      if (!reached) continue;
      // Each run of set bits of a glyph row is one span.
      auto bit = [&](LONG x, LONG y) { return (gb->aj[y * row + x / 8] >> (7 - x % 8)) & 1; };
      for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx;) {
          if (!(x & 7) && !gb->aj[y * row + x / 8]) {
            x += 8;  // a blank byte of the glyph row
            continue;
          }
          if (!bit(x, y)) {
            ++x;
            continue;
          }
          LONG end = x + 1;
          while (end < cx && bit(end, y)) ++end;
          LONG dx = static_cast<LONG>(left + x), dy = static_cast<LONG>(top + y);
          FillSpans(pso, clip, pboFore, rop3, dy, dx, dx + (end - x));
          x = end;
        }
    }
  } while (more);
  for (RECTL* r = prclExtra; r && (r->left | r->top | r->right | r->bottom); ++r) fillRect(*r, pboFore, rop3);
  return TRUE;
}

}  // extern "C"

namespace eng {
XFORMOBJ* IdentityXform() {
  static FontXform* x = new FontXform();
  return x;
}
}  // namespace eng
