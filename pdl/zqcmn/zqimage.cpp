#include "pdl/zqcmn/zqimage.h"

#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pdl/zqcmn/bitreverse.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "settings/workmem.h"

namespace {

struct RopRow {
  uint8_t rop3;
  uint8_t rop2;
  uint8_t forMask;
};
// The ROP3 codes that use only pattern and destination.
constexpr RopRow kRopTable[] = {
    {0x00, 1, 0x00},  {0x05, 2, 0x01},  {0x0A, 3, 0x02},  {0x0F, 4, 0x03},  {0x50, 5, 0x54},  {0x55, 6, 0x55},
    {0x5A, 7, 0x56},  {0x5F, 8, 0x57},  {0xA0, 9, 0xA8},  {0xA5, 10, 0xA9}, {0xAA, 11, 0xAA}, {0xAF, 12, 0xAB},
    {0xF0, 13, 0xFC}, {0xF5, 14, 0xFD}, {0xFA, 15, 0xFE}, {0xFF, 16, 0xFF},
};
static_assert(std::size(kRopTable) == 16);

const RopRow* FindRop(ULONG rop3) {
  for (const RopRow& row : kRopTable)
    if (row.rop3 == rop3) return &row;
  return nullptr;
}


constexpr uint8_t kDither8[8][8] = {
    {226, 170, 70, 22, 30, 94, 202, 234},   {186, 138, 118, 78, 86, 126, 146, 194},
    {50, 106, 158, 222, 182, 134, 98, 42},  {10, 58, 214, 254, 246, 166, 34, 2},
    {26, 90, 206, 238, 230, 174, 66, 18},   {82, 122, 150, 198, 190, 142, 114, 74},
    {178, 130, 102, 46, 54, 110, 154, 218}, {241, 162, 38, 6, 14, 62, 210, 250},
};

constexpr uint8_t kDitherA[8][8] = {
    {199, 225, 243, 251, 249, 235, 213, 183}, {169, 197, 223, 241, 233, 211, 181, 157},
    {147, 167, 195, 221, 209, 179, 155, 139}, {133, 145, 165, 193, 177, 153, 137, 129},
    {121, 107, 85, 55, 57, 87, 109, 123},     {105, 83, 53, 29, 31, 59, 89, 111},
    {81, 51, 27, 11, 13, 33, 61, 91},         {49, 25, 9, 1, 3, 15, 35, 63},
};
constexpr uint8_t kDitherB[8][8] = {
    {65, 37, 17, 5, 7, 23, 47, 79},           {93, 67, 39, 19, 21, 45, 77, 103},
    {113, 95, 69, 41, 43, 75, 101, 119},      {125, 115, 97, 71, 73, 99, 117, 127},
    {135, 151, 175, 207, 191, 163, 143, 131}, {149, 173, 205, 231, 219, 189, 161, 141},
    {171, 203, 229, 247, 239, 217, 187, 159}, {201, 227, 245, 255, 253, 237, 215, 185},
};

// The 16 x 16 matrix is A B over B A.
struct Dither16 {
  uint8_t m[16][16];
  constexpr Dither16() : m{} {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) m[r][c] = ((r < 8) == (c < 8)) ? kDitherA[r % 8][c % 8] : kDitherB[r % 8][c % 8];
  }
};
constexpr Dither16 kDither16;

// Rows a dither keeps in view: its matrix height and one more.
constexpr int kDitherSlots = 17;

// A page position's place in a dither matrix of `size` (never negative).
int DitherWrap(LONG v, int size) { return static_cast<int>(((v % size) + size) % size); }

// Largest data block an image command may announce ("%d" of a 32-bit value).
constexpr uint64_t kMaxImageBytes = 0x7FFFFFFF;

// Pool tag of the image blocks: the bytes "Dzth" in memory order.
constexpr ULONG kImagePoolTag = static_cast<ULONG>('D') | static_cast<ULONG>('z') << 8 |
                                static_cast<ULONG>('t') << 16 | static_cast<ULONG>('h') << 24;

// Bit k: row[at + k] == row[at + k + 1], for the (at most 64) bytes from
// `at` that have a successor in the row; 0 past them.
inline uint64_t EqualNeighbours(const uint8_t* row, ULONG length, ULONG at) {
  uint64_t m = 0;
  ULONG k = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time while their successors are in the row.
  for (; k < 64 && at + k + 17 <= length; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at + k + 1));
    m |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)))} << k;
  }
#endif
  for (; k < 64 && at + k + 1 < length; ++k) m |= uint64_t{row[at + k] == row[at + k + 1]} << k;
  return m;
}

// Codes row[from .. to) as one run (of equal bytes) or one literal stretch,
// in units of at most 128.
inline uint8_t* CodeUnit(const uint8_t* row, ULONG length, ULONG from, ULONG to, bool literal, uint8_t* out) {
  if (to - from <= 16 && from + 16 <= length) {
    // A short unit (the common case in photographs, where short runs and
    // literals take turns) the same way whichever it is, without a branch to
    // mispredict: the count, then 16 bytes from the row, of which a run keeps
    // its first and a literal its n. What is written past the unit stays
    // within the 2 x length of room, beyond the code.
    const ULONG n = to - from;
    out[0] = static_cast<uint8_t>(literal ? n - 1 : 1 - n);
    uint64_t a, b;
    std::memcpy(&a, row + from, 8);
    std::memcpy(&b, row + from + 8, 8);
    std::memcpy(out + 1, &a, 8);
    std::memcpy(out + 9, &b, 8);
    return out + (literal ? n + 1 : 2);
  }
  if (!literal) {
    const uint8_t b = row[from];
    ULONG n = to - from;
    for (; n > 128; n -= 128) {
      out[0] = static_cast<uint8_t>(1 - 128);
      out[1] = b;
      out += 2;
    }
    out[0] = static_cast<uint8_t>(1 - static_cast<int>(n));
    out[1] = b;
    return out + 2;
  }
  while (from < to) {
    const ULONG take = to - from < 128 ? to - from : 128;
    *out++ = static_cast<uint8_t>(take - 1);
    std::memcpy(out, row + from, take);
    out += take;
    from += take;
  }
  return out;
}

// PackBits encoder into `out`, which holds at least 2 x length bytes (a unit
// of the code never takes more than twice the bytes it stands for); returns
// the coded size. The row opens with a run (of one byte, if need be); a run
// goes on while the byte repeats; the literal stretch after it ends where
// two equal bytes meet, which open the next run. The row is cut into these
// stretches 64 bytes at a time from a mask of equal neighbours, so that
// finding the next cut is a bit scan rather than a byte-by-byte walk.
ULONG PackBitsInto(const uint8_t* row, ULONG length, uint8_t* out) {
  uint8_t* const first = out;
  if (length == 0) return 0;
  // A row of one byte value (a blank row of a page) is one run.
  if (std::memcmp(row, row + 1, length - 1) == 0)
    return static_cast<ULONG>(CodeUnit(row, length, 0, length, false, out) - first);
  ULONG cur = 0;  // the stretch being coded starts here; the row opens with a run
  bool curLiteral = false;
  uint64_t eqCarry = 0, litCarry = 0;  // the last bits of the previous 64 bytes' masks
  for (ULONG base = 0; base < length; base += 64) {
    const ULONG n = length - base < 64 ? length - base : 64;
    const uint64_t valid = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    // eq: the byte equals the next; lit: the byte is a literal (equal to
    // neither neighbour, and not the row's first byte).
    const uint64_t eq = EqualNeighbours(row, length, base);
    const uint64_t eqBefore = eq << 1 | eqCarry;
    uint64_t lit = ~eq & ~eqBefore & valid;
    if (base == 0) lit &= ~uint64_t{1};
    const uint64_t litBefore = lit << 1 | litCarry;
    // A stretch starts where a pair starts after a byte that is not part of
    // it, and where literals start after a run.
    uint64_t starts = ((eq & ~eqBefore) | (lit & ~litBefore)) & valid;
    if (base == 0) starts &= ~uint64_t{1};
    while (starts) {
      const unsigned k = static_cast<unsigned>(__builtin_ctzll(starts));
      starts &= starts - 1;
      out = CodeUnit(row, length, cur, base + k, curLiteral, out);
      cur = base + k;
      curLiteral = (lit >> k) & 1;
    }
    eqCarry = eq >> 63;
    litCarry = lit >> 63;
  }
  out = CodeUnit(row, length, cur, length, curLiteral, out);
  return static_cast<ULONG>(out - first);
}

bool Positive(LONG w, LONG h, LONG dw, LONG dh) { return w > 0 && h > 0 && dw > 0 && dh > 0; }

// The codes of small images already written in this job (glyph images come
// again and again): rows of up to kCodedMax bytes in all, by content, in a
// direct-mapped table of fixed size held for the job. A hit gives the same
// bytes the encoder would. Beside the code each slot keeps the whole image
// command as last written (command line, data and end of block) with the
// values it was written for, so that a glyph that comes again is one copy.
constexpr ULONG kCodedMax = 512;
constexpr ULONG kCodedSlots = 2048;
// "bmm 8 2147483647 ... <!" has at most 3 + 7 x 12 + 2 characters.
constexpr ULONG kCommandMax = 96;
constexpr char kImageEnd[] = "!>;\n";
constexpr ULONG kImageEndLen = sizeof kImageEnd - 1;
// "mta -2147483648 -2147483648;\n" has 29 characters.
constexpr ULONG kPlaceRoom = 32;
struct CodedImage {
  uint64_t hash;
  ULONG bpr, h;
  ULONG rawLen;   // 0: empty slot
  ULONG codeLen;  // >= rawLen: the rows go as they are
  uint8_t raw[kCodedMax];
  uint8_t code[kCodedMax];
  // The written command: valid when blockLen > 0 and made for these values.
  // It starts kPlaceRoom bytes into `text`, and each write puts the place
  // line in front of it, so that both go out from here in one piece.
  LONG blockDepth, blockW, blockDw, blockDh;
  ULONG blockLen;
  uint8_t text[kPlaceRoom + kCommandMax + kCodedMax + kImageEndLen];
  uint8_t* Block() { return text + kPlaceRoom; }
};
// Where the rows of an image were found last: an image drawn again from the
// same memory (the engine keeps a font's glyph bitmaps) is looked for in
// that slot first, and found there only if its bytes are the same.
constexpr ULONG kPlaceHints = 1024;
struct PlaceHint {
  const uint8_t* rows;
  ULONG slot;
};
// Glyph images written so far, by the realised font (its engine id, never
// given to another realisation) and the glyph: the glyph's origin and its
// image command as written, with room for the place line in front. A glyph
// drawn again is that place and command, without its bits being fetched,
// hashed or compared. The commands lie one after the other in an arena in
// the order the glyphs first came, so that the glyphs of a page share a
// few pages of memory; a full arena starts a new round, and entries of an
// earlier round are gone. Entries come in sets of two.
constexpr ULONG kKeptGlyphSetBits = 9;
constexpr ULONG kKeptGlyphSets = 1u << kKeptGlyphSetBits;
constexpr ULONG kGlyphArenaBytes = 256 * 1024;
constexpr ULONG kKeptBlockMax = kPlaceRoom + kCommandMax + kCodedMax + kImageEndLen;
struct KeptGlyph {
  uint64_t round;  // the arena round it was kept in; 0: empty
  ULONG font;
  HGLYPH glyph;
  ULONG at;  // its room and command in the arena
  LONG originX, originY;
  uint16_t len;  // of the command
  bool blank;    // an image of nothing (a space): nothing is written
};
static_assert(sizeof(KeptGlyph) == 32 && kKeptBlockMax < 65536);
struct KeptGlyphs {
  KeptGlyph entry[2 * kKeptGlyphSets];
  uint64_t round;  // the arena's round (from 1)
  ULONG used;      // bytes of the arena taken in this round
  uint8_t arena[kGlyphArenaBytes];
};
struct CodedImages {
  CodedImage slot[kCodedSlots];
  PlaceHint hint[kPlaceHints];
  KeptGlyphs glyphs;
};

// The job's table of small images, made on first use; null without memory.
CodedImages* ImageTable(PDEV* pdev) {
  PdevNative& nat = Native(pdev);
  if (!nat.codedImages) nat.codedImages = EngAllocMem(FL_ZERO_MEMORY, sizeof(CodedImages), kImagePoolTag);
  return static_cast<CodedImages*>(nat.codedImages);
}

// The set of two entries where a glyph is kept.
KeptGlyph* KeptGlyphSet(KeptGlyphs& kept, ULONG font, HGLYPH glyph) {
  const uint64_t key = uint64_t{font} << 32 | glyph;
  return &kept.entry[2 * ((key * 0x9E3779B97F4A7C15ull) >> (64 - kKeptGlyphSetBits))];
}

// The glyph's entry of this round, or null.
const KeptGlyph* FindKeptGlyph(KeptGlyphs& kept, ULONG font, HGLYPH glyph) {
  const KeptGlyph* set = KeptGlyphSet(kept, font, glyph);
  for (int i = 0; i < 2; ++i)
    if (set[i].font == font && set[i].glyph == glyph && set[i].round == kept.round) return &set[i];
  return nullptr;
}

// Keeps a glyph (command `block` of `len` bytes; none for a blank glyph),
// unless it is kept already. The newer entry of a set is the first.
void KeepGlyph(KeptGlyphs& kept, ULONG font, HGLYPH glyph, LONG originX, LONG originY, const uint8_t* block,
               ULONG len) {
  if (kept.round == 0) kept.round = 1;
  if (FindKeptGlyph(kept, font, glyph) || len > kKeptBlockMax - kPlaceRoom) return;
  ULONG at = 0;
  if (block) {
    const ULONG need = (kPlaceRoom + len + 7) & ~7u;
    if (kept.used + need > kGlyphArenaBytes) {
      ++kept.round;
      kept.used = 0;
    }
    at = kept.used;
    std::memcpy(kept.arena + at + kPlaceRoom, block, len);
    kept.used += need;
  }
  KeptGlyph* set = KeptGlyphSet(kept, font, glyph);
  set[1] = set[0];
  set[0] = KeptGlyph{kept.round, font, glyph, at, originX, originY, static_cast<uint16_t>(len), block == nullptr};
}

bool SameImage(const CodedImage& e, const uint8_t* flat, uint64_t raw, ULONG bpr, LONG h) {
  return e.rawLen == raw && e.bpr == bpr && e.h == ULONG(h) && std::memcmp(e.raw, flat, raw) == 0;
}

// Four lanes of 8 bytes each, so that the multiplications of a lane do not
// wait for those of the others.
uint64_t HashBytes(const uint8_t* p, ULONG n) {
  uint64_t lane[4] = {0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  for (; n >= 32; p += 32, n -= 32)
    for (int i = 0; i < 4; ++i) {
      uint64_t w;
      std::memcpy(&w, p + 8 * i, 8);
      lane[i] = (lane[i] ^ w) * 0xFF51AFD7ED558CCDull;
      lane[i] ^= lane[i] >> 32;
    }
  uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, n);
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// The slot of a small image with its code, coded now if it was not there;
// null when the image is not small or there is no memory for the table.
CodedImage* CodeSmallImage(PDEV* pdev, const uint8_t* rows, LONG h, LONG stride, ULONG bpr) {
  const uint64_t raw = uint64_t(bpr) * ULONG(h);
  if (raw == 0 || raw > kCodedMax) return nullptr;
  CodedImages* table = ImageTable(pdev);
  if (!table) return nullptr;
  // Rows that follow each other (a glyph's bitmap) are taken where they are.
  uint8_t copy[kCodedMax];
  const uint8_t* flat = rows;
  if (stride < 0 || ULONG(stride) != bpr) {
    for (LONG r = 0; r < h; ++r) std::memcpy(copy + size_t(r) * bpr, rows + ptrdiff_t(r) * stride, bpr);
    flat = copy;
  }
  PlaceHint& hint = table->hint[(reinterpret_cast<uintptr_t>(rows) >> 4) % kPlaceHints];
  if (hint.rows == rows && SameImage(table->slot[hint.slot], flat, raw, bpr, h)) return &table->slot[hint.slot];
  const uint64_t hash = HashBytes(flat, static_cast<ULONG>(raw));
  const ULONG at = static_cast<ULONG>(hash % kCodedSlots);
  CodedImage& e = table->slot[at];
  hint = PlaceHint{rows, at};
  if (e.hash == hash && SameImage(e, flat, raw, bpr, h)) return &e;
  uint8_t code[2 * kCodedMax];
  ULONG packed = 0;
  for (LONG r = 0; r < h; ++r) packed += PackBitsInto(flat + size_t(r) * bpr, bpr, code + packed);
  e.hash = hash;
  e.bpr = bpr;
  e.h = ULONG(h);
  e.rawLen = static_cast<ULONG>(raw);
  std::memcpy(e.raw, flat, raw);
  e.codeLen = packed < raw ? packed : static_cast<ULONG>(raw);
  if (packed < raw) std::memcpy(e.code, code, packed);
  e.blockLen = 0;
  return &e;
}

// The image command line up to its data: "imm 1 39 63 5 315 <!" and the
// like (stretched: "bmm" with the target size).
ULONG ImageCommand(char* out, int depth, LONG w, LONG h, LONG dw, LONG dh, ULONG bpr, LONG n, bool compress) {
  const bool stretched = dw != w || dh != h;
  const char* cmd = stretched ? (compress ? "bmt" : "bmm") : (compress ? "imt" : "imm");
  char* p = out;
  std::memcpy(p, cmd, 3);
  p += 3;
  LONG values[7] = {depth, w, h, dw, dh, static_cast<LONG>(bpr), n};
  for (int i = 0; i < 7; ++i) {
    if (!stretched && (i == 3 || i == 4)) continue;
    *p++ = ' ';
    p = PutDecimal(p, values[i]);
  }
  std::memcpy(p, " <!", 3);
  p += 3;
  return static_cast<ULONG>(p - out);
}

// The characters PutDecimal writes for v.
ULONG DecimalLength(int32_t v) {
  const uint32_t m = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  ULONG n = 1;
  for (uint32_t bound = 10; n < 10 && m >= bound; bound *= 10) ++n;
  return n + (v < 0 ? 1 : 0);
}

// Writes the place line and the image command `block` behind it in one
// piece: the line is made where it goes, in the kPlaceRoom bytes in front
// of the block (at most 29: "mta -2147483648 -2147483648;\n"). `road`, when
// given, takes the piece instead of StreamWrite.
void WritePlaced(PDEV* pdev, uint8_t* block, ULONG blockLen, LONG x, LONG y, PdevWriteFn road = nullptr) {
  const ULONG at = 4 + DecimalLength(x) + 1 + DecimalLength(y) + 2;
  char* p = reinterpret_cast<char*>(block - at);
  std::memcpy(p, "mta ", 4);
  p = PutDecimal(p + 4, x);
  *p++ = ' ';
  p = PutDecimal(p, y);
  p[0] = ';';
  p[1] = '\n';
  if (road && at + blockLen <= kMaxRoadWrite)
    road(pdev, block - at, at + blockLen);
  else
    StreamWrite(pdev, block - at, at + blockLen);
}

// Writes the image command, its rows (packed when that is smaller) and the
// end of the block. Answers the table slot whose block was written (a small
// image), else null.
CodedImage* WriteImage(PDEV* pdev, int depth, const uint8_t* rows, LONG w, LONG h, LONG stride, ULONG bpr, LONG x,
                       LONG y, LONG dw, LONG dh) {
  uint64_t raw = uint64_t(bpr) * ULONG(h);
  // A small image seen before: the place and the command kept for it, in one write.
  if (CodedImage* known = CodeSmallImage(pdev, rows, h, stride, bpr)) {
    if (known->blockLen == 0 || known->blockDepth != depth || known->blockW != w || known->blockDw != dw ||
        known->blockDh != dh) {
      const bool compress = known->codeLen < known->rawLen;
      const ULONG n = compress ? known->codeLen : known->rawLen;
      uint8_t* block = known->Block();
      ULONG len = ImageCommand(reinterpret_cast<char*>(block), depth, w, h, dw, dh, bpr, static_cast<LONG>(n),
                               compress);
      std::memcpy(block + len, compress ? known->code : known->raw, n);
      len += n;
      std::memcpy(block + len, kImageEnd, kImageEndLen);
      known->blockLen = len + kImageEndLen;
      known->blockDepth = depth;
      known->blockW = w;
      known->blockDw = dw;
      known->blockDh = dh;
    }
    WritePlaced(pdev, known->Block(), known->blockLen, x, y);
    return known;
  }
  // The rows are coded once: a small image into a local block, a large one
  // into the job's work memory. (No thread-local buffer: this module is
  // loaded at run time, where dynamic thread storage defeats the leak
  // checker.)
  constexpr uint64_t kSmallImage = 4096;
  uint8_t block[2 * kSmallImage + 64];
  const bool small = raw <= kSmallImage;
  const uint8_t* out = nullptr;
  uint64_t packed = raw;
  if (uint8_t* work = small ? block : ImageWorkMemory(pdev, 1, 2 * raw)) {
    // Without memory for the code the rows go as they are.
    out = work;
    packed = 0;
    for (LONG r = 0; r < h; ++r) packed += PackBitsInto(rows + ptrdiff_t(r) * stride, bpr, work + packed);
  }
  StreamPrintf(pdev, "mta %d %d;\n", x, y);
  bool compress = packed < raw;
  LONG n = static_cast<LONG>(compress ? packed : raw);
  char command[kCommandMax];
  StreamWrite(pdev, command, ImageCommand(command, depth, w, h, dw, dh, bpr, n, compress));
  if (compress) {
    StreamWrite(pdev, out, static_cast<ULONG>(packed));
  } else if (small && ULONG(stride) == bpr) {
    StreamWrite(pdev, rows, static_cast<ULONG>(raw));
  } else {
    for (LONG r = 0; r < h; ++r) StreamWrite(pdev, rows + ptrdiff_t(r) * stride, bpr);
  }
  StreamWrite(pdev, kImageEnd, kImageEndLen);
  return nullptr;
}

void Marked(PDEV* pdev, ULONG verdict) {
  if (verdict == 0) GetJobState(pdev)->pageUntouched = 0;
}

// Dithers an ink image into a one-bit image anchored to page positions;
// false when it cannot (no memory).
// The rows come from rowAt(r, slot), asked for in order from row 0: the
// row's bytes, which stay readable while the next `size` rows are asked for
// (slot: r modulo size + 1, for a source that keeps that many rows).
template <class RowAt>
bool DitherRows(PDEV* pdev, LONG w, LONG h, LONG x, LONG y, RowAt rowAt, ULONG* verdict) {
  int dither = pdev->devmode.ext.lpDither;
  ULONG bpr = (ULONG(w) + 7) / 8;
  uint64_t total = uint64_t(bpr) * ULONG(h);
  if (total > kMaxImageBytes) return false;
  auto* bits = static_cast<uint8_t*>(EngAllocMem(0, static_cast<ULONG>(total), kDriverPoolTag));
  if (!bits) return false;
  Native(pdev).pdl->setImageColours(pdev, 0x000000, 0xFFFFFF);
  // Each output byte from eight pixels against the matrix row laid out again
  // and again, so that the thresholds of a byte (or of two bytes) are always
  // in one stretch; the column moves on by eight per byte. Bits past the
  // width stay clear. A row equal to the row one matrix height above it
  // meets the same thresholds, so its bits are those of that row.
  const int size = dither == 3 ? 8 : 16;
  const int startX = DitherWrap(x, size);
  const ULONG span = ULONG(w);
  uint8_t wide[48];
  const uint8_t* recent[kDitherSlots] = {};
  for (LONG r = 0; r < h; ++r) {
    const int slot = static_cast<int>(r % (size + 1));
    const uint8_t* src = rowAt(r, slot);
    const uint8_t* above = recent[(slot + 1) % (size + 1)];  // row r - size
    recent[slot] = src;
    uint8_t* dst = bits + size_t(r) * bpr;
    if (r >= size && std::memcmp(src, above, span) == 0) {
      std::memcpy(dst, dst - size_t(size) * bpr, bpr);
      continue;
    }
    const int my = DitherWrap(y + r, size);
    const uint8_t* matrixRow = size == 8 ? kDither8[my] : kDither16.m[my];
    for (size_t at = 0; at < sizeof wide; at += size_t(size)) std::memcpy(wide + at, matrixRow, size_t(size));
    int mx = startX;
    LONG b = 0;
    const LONG whole = w / 8;
#if defined(__SSE2__)
    // Sixteen pixels at a time: src >= t where max(src, t) == src.
    for (; b + 2 <= whole; b += 2, src += 16) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wide + mx));
      const unsigned set = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(s, t), s)));
      dst[b] = kBitReverse[set & 0xFF];
      dst[b + 1] = kBitReverse[set >> 8];
      mx = (mx + 16) & (size - 1);
    }
#endif
    for (; b < whole; ++b, src += 8) {
      const uint8_t* t = wide + mx;
      dst[b] = static_cast<uint8_t>((src[0] >= t[0]) << 7 | (src[1] >= t[1]) << 6 | (src[2] >= t[2]) << 5 |
                                    (src[3] >= t[3]) << 4 | (src[4] >= t[4]) << 3 | (src[5] >= t[5]) << 2 |
                                    (src[6] >= t[6]) << 1 | (src[7] >= t[7]));
      mx = (mx + 8) & (size - 1);
    }
    if (const LONG rest = w - whole * 8; rest > 0) {
      uint8_t last = 0;
      for (LONG k = 0; k < rest; ++k)
        if (src[k] >= wide[mx + k]) last |= static_cast<uint8_t>(0x80 >> k);
      dst[whole] = last;
    }
  }
  *verdict = OutputImage1(pdev, bits, w, h, static_cast<LONG>(bpr), x, y, w, h);
  EngFreeMem(bits);
  return true;
}

bool OutputDithered(PDEV* pdev, const uint8_t* bytes, LONG w, LONG h, LONG stride, LONG x, LONG y, ULONG* verdict) {
  return DitherRows(
      pdev, w, h, x, y, [&](LONG r, int) { return bytes + ptrdiff_t(r) * stride; }, verdict);
}

// Whether an eight-bit image of w x h drawn at dw x dh goes out dithered.
bool GoesDithered(PDEV* pdev, LONG w, LONG h, LONG dw, LONG dh) {
  const auto& ext = pdev->devmode.ext;
  return dw == w && dh == h && ext.lpDitherType != 1 && (ext.lpDither == 3 || ext.lpDither == 4);
}

void MapTarget(PDEV* pdev, ULONG rop3, LONG* x, LONG* y, LONG* dw, LONG* dh) {
  RECTL r{*x, *y, *x + *dw, *y + *dh};
  if (IsOpaqueRop3(rop3))
    MapRectOpaque(pdev, &r);
  else
    MapRect(pdev, &r);
  *x = r.left;
  *y = r.top;
  *dw = r.right - r.left;
  *dh = r.bottom - r.top;
}

}  // namespace

uint8_t DitherThreshold(int dither, LONG x, LONG y) {
  int size = dither == 3 ? 8 : 16;
  return size == 8 ? kDither8[DitherWrap(y, size)][DitherWrap(x, size)]
                   : kDither16.m[DitherWrap(y, size)][DitherWrap(x, size)];
}

uint8_t* ImageWorkMemory(PDEV* pdev, int slot, uint64_t size) {
  PdevNative& nat = Native(pdev);
  if (slot < 0 || slot > 1 || size > 0xFFFFFFFFu) return nullptr;
  if (nat.imageWork[slot] && nat.imageWorkSize[slot] >= size) return static_cast<uint8_t*>(nat.imageWork[slot]);
  EngFreeMem(nat.imageWork[slot]);
  nat.imageWork[slot] = EngAllocMem(0, static_cast<ULONG>(size), kImagePoolTag);
  nat.imageWorkSize[slot] = nat.imageWork[slot] ? static_cast<ULONG>(size) : 0;
  return static_cast<uint8_t*>(nat.imageWork[slot]);
}

ULONG PackBitsEncode(const uint8_t* row, ULONG length, uint8_t* out) { return PackBitsInto(row, length, out); }

ULONG PackBitsSize(const uint8_t* row, ULONG length) {
  std::vector<uint8_t> coded(2 * size_t(length));
  return PackBitsInto(row, length, coded.data());
}

void PackBitsRow(PDEV* pdev, const uint8_t* row, ULONG length) {
  std::vector<uint8_t> coded(2 * size_t(length));
  StreamWrite(pdev, coded.data(), PackBitsInto(row, length, coded.data()));
}

namespace {

// OutputImage1, answering also the table slot whose block went out.
ULONG OutputImage1At(PDEV* pdev, const uint8_t* bits, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw, LONG dh,
                     CodedImage** kept) {
  if (!pdev || !bits || !Positive(w, h, dw, dh)) return 1;
  ULONG bpr = (ULONG(w) + 7) / 8;
  if (uint64_t(bpr) * ULONG(h) > kMaxImageBytes || (stride >= 0 && ULONG(stride) < bpr)) return 1;
  CodedImage* slot = WriteImage(pdev, 1, bits, w, h, stride, bpr, x, y, dw, dh);
  if (kept) *kept = slot;
  ULONG verdict = InkCheckImage1(pdev, bits, stride, bpr, static_cast<ULONG>(h));
  Marked(pdev, verdict);
  return verdict;
}

}  // namespace

ULONG OutputImage1(PDEV* pdev, const uint8_t* bits, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw, LONG dh) {
  return OutputImage1At(pdev, bits, w, h, stride, x, y, dw, dh, nullptr);
}

ULONG OutputGlyphImage1(PDEV* pdev, ULONG font, HGLYPH glyph, const uint8_t* bits, LONG w, LONG h, LONG stride,
                        LONG x, LONG y, LONG originX, LONG originY) {
  CodedImage* slot = nullptr;
  const ULONG verdict = OutputImage1At(pdev, bits, w, h, stride, x + originX, y + originY, w, h, &slot);
  if (font != 0 && slot)
    KeepGlyph(static_cast<CodedImages*>(Native(pdev).codedImages)->glyphs, font, glyph, originX, originY,
              slot->Block(), slot->blockLen);
  return verdict;
}

void KeepBlankGlyph(PDEV* pdev, ULONG font, HGLYPH glyph) {
  CodedImages* table = ImageTable(pdev);
  if (font != 0 && table) KeepGlyph(table->glyphs, font, glyph, 0, 0, nullptr, 0);
}

bool OutputKeptGlyph(PDEV* pdev, ULONG font, HGLYPH glyph, LONG x, LONG y, PdevWriteFn road) {
  auto* table = static_cast<CodedImages*>(Native(pdev).codedImages);
  if (font == 0 || !table) return false;
  KeptGlyphs& kept = table->glyphs;
  const KeptGlyph* k = FindKeptGlyph(kept, font, glyph);
  if (!k) return false;
  if (k->blank) return true;
  // The ink check of a page not drawn on yet reads the bits: such a glyph
  // is drawn as a new one. A page drawn on already stays so.
  if (GetJobState(pdev)->pageUntouched != 0) return false;
  WritePlaced(pdev, kept.arena + k->at + kPlaceRoom, k->len, x + k->originX, y + k->originY, road);
  return true;
}

ULONG OutputImage8(PDEV* pdev, const uint8_t* bytes, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw, LONG dh) {
  if (!pdev || !bytes || !Positive(w, h, dw, dh)) return 1;
  ULONG bpr = ULONG(w);
  if (uint64_t(bpr) * ULONG(h) > kMaxImageBytes || (stride >= 0 && ULONG(stride) < bpr)) return 1;
  if (GoesDithered(pdev, w, h, dw, dh)) {
    ULONG verdict = 1;
    if (OutputDithered(pdev, bytes, w, h, stride, x, y, &verdict)) return verdict;
  }
  WriteImage(pdev, 8, bytes, w, h, stride, bpr, x, y, dw, dh);
  ULONG verdict = 1;
  for (LONG r = 0; r < h && verdict; ++r)
    verdict = InkCheckImage8(pdev, bytes + ptrdiff_t(r) * stride, bpr);
  Marked(pdev, verdict);
  return verdict;
}

bool InkImageGoesDithered(PDEV* pdev, LONG w, LONG h, LONG x, LONG y, LONG dw, LONG dh, ULONG rop3) {
  if (!pdev) return false;
  MapTarget(pdev, rop3, &x, &y, &dw, &dh);
  return Positive(w, h, dw, dh) && uint64_t(w) * ULONG(h) <= kMaxImageBytes && GoesDithered(pdev, w, h, dw, dh);
}

bool OutputInkRowsDithered(PDEV* pdev, LONG w, LONG h, LONG x, LONG y, LONG dw, LONG dh, ULONG rop3, InkRowFill fill,
                           void* context) {
  if (!fill || !InkImageGoesDithered(pdev, w, h, x, y, dw, dh, rop3)) return false;
  MapTarget(pdev, rop3, &x, &y, &dw, &dh);
  // Rows live in a ring as long as the dither looks back at them.
  auto* ring = static_cast<uint8_t*>(EngAllocMem(0, static_cast<ULONG>(size_t(w) * kDitherSlots), kImagePoolTag));
  if (!ring) return false;
  ULONG verdict = 1;
  const bool done = DitherRows(
      pdev, w, h, x, y,
      [&](LONG r, int slot) {
        uint8_t* row = ring + size_t(slot) * ULONG(w);
        fill(context, r, row);
        return static_cast<const uint8_t*>(row);
      },
      &verdict);
  EngFreeMem(ring);
  return done;
}

ULONG OutputImage1Scaled(PDEV* pdev, const uint8_t* bits, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw,
                         LONG dh, ULONG rop3) {
  if (!pdev) return 1;
  MapTarget(pdev, rop3, &x, &y, &dw, &dh);
  return OutputImage1(pdev, bits, w, h, stride, x, y, dw, dh);
}

ULONG OutputImage8Scaled(PDEV* pdev, const uint8_t* bytes, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw,
                         LONG dh, ULONG rop3) {
  if (!pdev) return 1;
  MapTarget(pdev, rop3, &x, &y, &dw, &dh);
  return OutputImage8(pdev, bytes, w, h, stride, x, y, dw, dh);
}

BOOL OutputRcr(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom) {
  if (!pdev || left >= right || top >= bottom) return TRUE;
  StreamPrintf(pdev, "rcr %d %d %d %d;\n", left, top, right - left + 1, bottom - top + 1);
  return TRUE;
}

BOOL OutputSba(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom) {
  if (!pdev || left >= right || top >= bottom) return TRUE;
  if (bottom - top == 1)
    StreamPrintf(pdev, "sba %d %d %d;\n", left, top, right - left);
  else
    StreamPrintf(pdev, "sba %d %d %d %d;\n", left, top, right - left, bottom - top);
  return TRUE;
}

namespace {
RECTL MappedForRop2(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG rop2) {
  RECTL r{left, top, right, bottom};
  if (IsOpaqueRop2(rop2))
    MapRectOpaque(pdev, &r);
  else
    MapRect(pdev, &r);
  return r;
}
}  // namespace

BOOL OutputRcrScaled(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG rop2) {
  if (!pdev) return TRUE;
  RECTL r = MappedForRop2(pdev, left, top, right, bottom, rop2);
  return OutputRcr(pdev, r.left, r.top, r.right, r.bottom);
}

BOOL OutputSbaScaled(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG rop2) {
  if (!pdev) return TRUE;
  RECTL r = MappedForRop2(pdev, left, top, right, bottom, rop2);
  return OutputSba(pdev, r.left, r.top, r.right, r.bottom);
}

bool IsOpaqueRop2(ULONG rop2) { return rop2 == 1 || rop2 == 4 || rop2 == 13 || rop2 == 16; }

// A ROP3 ignores the destination when its truth table is the same for D = 0
// and D = 1: those are the codes built from the nibbles 0, 3, C and F.
bool IsOpaqueRop3(ULONG rop3) {
  if (rop3 > 0xFF) return false;
  auto ok = [](ULONG nibble) { return nibble == 0x0 || nibble == 0x3 || nibble == 0xC || nibble == 0xF; };
  return ok(rop3 & 0xF) && ok(rop3 >> 4);
}

void MapRect(PDEV* pdev, RECTL* rect) {
  LONG scale = static_cast<LONG>(static_cast<uint32_t>(pdev->nupScale));
  if (scale == 10000) return;
  auto map = [scale](LONG v, LONG offset) { return static_cast<LONG>(int64_t(v) * scale / 10000 + offset); };
  LONG ox = pdev->nupOffsetX, oy = pdev->nupOffsetY;
  rect->left = map(rect->left, ox);
  rect->top = map(rect->top, oy);
  rect->right = map(rect->right, ox);
  rect->bottom = map(rect->bottom, oy);
}

void MapRectOpaque(PDEV* pdev, RECTL* rect) {
  if (static_cast<uint32_t>(pdev->nupScale) == 10000) return;
  MapRect(pdev, rect);
  if (rect->right == rect->left) rect->right = rect->left + 1;
  if (rect->bottom == rect->top) rect->bottom = rect->top + 1;
}

void ScaleTable(ULONG* table, ULONG source, ULONG target) {
  if (!table || source == 0) return;
  uint64_t s = source, t = target;
  if (s >= t) {
    for (uint64_t i = 0; i < s; ++i) table[i] = static_cast<ULONG>(t * (i + 1) / s - t * i / s);
    return;
  }
  uint64_t before = 0;
  for (uint64_t i = 0; i < s; ++i) {
    uint64_t at = (s / 2 + t * (i + 1)) / s;
    table[i] = static_cast<ULONG>(at - before);
    before = at;
  }
}

void ExpandBits1(int mode, const uint8_t* source, uint8_t* target, ULONG count, const ULONG* table) {
  if (!source || !target || !table) return;
  uint64_t out = 0;
  for (ULONG i = 0; i < count; ++i) {
    bool bit = (source[i >> 3] >> (7 - (i & 7))) & 1;
    ULONG n = table[i];
    if (n == 0 && mode == 1) {
      if (bit) target[out >> 3] |= static_cast<uint8_t>(0x80 >> (out & 7));
      continue;
    }
    for (ULONG k = 0; k < n; ++k, ++out)
      if (bit) target[out >> 3] |= static_cast<uint8_t>(0x80 >> (out & 7));
  }
}

ULONG Rop3ToRop2(ULONG rop3) {
  const RopRow* row = FindRop(rop3);
  return row ? row->rop2 : 0;
}

ULONG Rop3ForMask(ULONG rop3) {
  const RopRow* row = FindRop(rop3);
  return row ? row->forMask : 0;
}
