// The settings-file engine: the walk over the key table that reads, writes or
// copies a settings object key group by key group, the per-type value forms
// and the check of the values read against the option tables.
#include "ui/storage/usetfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/byteimage.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/regschema.h"
#include "settings/strres.h"
#include "settings/udpaper.h"
#include "settings/uicontext.h"
#include "settings/uicontext_services.h"
#include "settings/usetkey_ids.h"
#include "ui/storage/listpaths.h"
#include "ui/storage/lists.h"
#include "ui/storage/regwalk.h"
#include "ui/storage/usetknown.h"
#include "ui/storage/usetlibrary.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

constexpr char16_t kMissing[] = u"error";
constexpr int kValueUnits = kUsetLongestValue + 1;

bool IsValueSlot(uint32_t type) {
  return type == UIPARAM_OPTION_LIST || type == UIPARAM_COMPACT_LIST || type == UIPARAM_CHECK ||
         type == UIPARAM_NUMBER;
}

// The pattern with its first "%d" replaced by the number.
void FormatIndexed(const WCHAR* pattern, unsigned number, WCHAR* out, size_t units) {
  std::u16string s;
  bool done = false;
  for (size_t i = 0; i < 64 && pattern[i]; ++i) {
    if (!done && pattern[i] == u'%' && i + 1 < 64 && pattern[i + 1] == u'd') {
      for (char c : std::to_string(number)) s.push_back(static_cast<char16_t>(c));
      ++i;
      done = true;
    } else {
      s.push_back(pattern[i]);
    }
  }
  size_t n = s.size() < units ? s.size() : units - 1;
  std::memcpy(out, s.data(), n * sizeof(WCHAR));
  out[n] = 0;
}

int RowOfKey(const UiContext* ctx, uint16_t keyId) {
  if (!ctx || !ctx->keyRt || keyId == 0) return -1;
  for (int r = 0; r < ctx->keyRtCount; ++r)
    if (ctx->keyRt[r].def.keyId == keyId) return r;
  return -1;
}

// A number of the field read by its type: one- and two-byte unsigned fields
// zero-extended, two-byte signed ones sign-extended, four-byte fields whole.
int64_t ReadFieldNumber(const uint8_t* p, uint16_t type) {
  switch (type) {
    case FT_U8: return p[0];
    case FT_U16: return ImgGetU16(p, 0);
    case FT_I16: return static_cast<int16_t>(ImgGetU16(p, 0));
    case FT_U32A: return static_cast<int32_t>(ImgGetU32(p, 0));
    case FT_U32:
    case FT_U32B: return ImgGetU32(p, 0);
    default: return 0;
  }
}

void CopyDefault(const UsetKeyField& f) {
  if (!f.def) return;
  size_t width = FieldTypeWidth(f.type);
  if (width) {
    if (width <= f.size) std::memcpy(f.addr, f.def, width);
    return;
  }
  if (f.type != FT_TEXT || f.size < 2) return;
  std::memset(f.addr, 0, f.size);
  const WCHAR* text = reinterpret_cast<const WCHAR*>(f.def);
  size_t units = f.size / 2;
  for (size_t i = 0; i + 1 < units && text[i]; ++i) ImgPutU16(f.addr, i * 2, text[i]);
}

// Values of one section waiting to be written.
struct PendingSection {
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
};

struct Walk {
  UiContext* ctx;
  UiContext* source;
  UsetLoadedFile* file;
  LPCWSTR path;
  int mode;
  uint32_t written;
  std::vector<PendingSection> pending;
  UsetValueFault* fault;  // where a read notes the first value it does not take; null: nowhere
  bool failed = false;    // a write: a value the file did not take
};

size_t Units(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Keeps the first fault of a read.
void NoteFault(UsetValueFault* fault, int kind, LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  if (!fault || fault->kind != USETFAULT_NONE) return;
  fault->kind = kind;
  CopyText16(fault->section, kUsetSectionNameUnits, section);
  CopyText16(fault->key, kUsetSectionNameUnits, key);
  CopyText16(fault->value, kUsetFaultValueUnits, value);
}

// The file's bytes of a section or key name, as the reader widens them, cut to the fault's field.
void WidenName(const std::string& bytes, WCHAR* out) {
  const int n = bytes.empty() ? 0
                              : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out,
                                                    kUsetSectionNameUnits - 1);
  out[n > 0 ? n : 0] = 0;
}

// The first line of the file that the reader would not take, as the read's fault.
void NoteLineFault(UsetValueFault* fault, const UsetLoadedFile* file) {
  UsetLineFault line{};
  if (!fault || fault->kind != USETFAULT_NONE || !UsetFindLineFault(file, &line)) return;
  static constexpr int kKinds[] = {USETFAULT_NONE,          USETFAULT_LINE_TOO_LONG, USETFAULT_KEY_TWICE,
                                   USETFAULT_SECTION_TWICE, USETFAULT_LINE_UNENDED,  USETFAULT_NUL,
                                   USETFAULT_LONE_CR,       USETFAULT_BOM};
  static_assert(std::size(kKinds) == USETLINE_BOM + 1);
  *fault = UsetValueFault{};
  fault->kind = kKinds[line.kind];
  fault->line = line.line;
  fault->earlierLine = line.earlierLine;
  WidenName(line.section, fault->section);
  WidenName(line.key, fault->key);
}

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

// The text without the blanks and tabs at either end.
std::u16string Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

// A line's key, as the profile functions take it: without the blanks around it.
std::u16string KeyOf(const std::u16string& line) { return Trimmed(std::u16string_view(line).substr(0, line.find(u'='))); }

// Without its settings section a file gives none of its settings: the
// fault, with the first header no reader reads (a misspelt one) as a hint.
void NoteNoSettings(UsetValueFault* fault, const UsetLoadedFile* file) {
  if (!fault || fault->kind != USETFAULT_NONE || UsetFindSection(kUsetUiParamSection, file)) return;
  *fault = UsetValueFault{};
  fault->kind = USETFAULT_NO_SETTINGS;
  for (const UsetUnreadLine& u : UsetFindUnreadLines(file))
    if (u.header) {
      fault->line = u.line;
      WidenName(u.section, fault->section);
      break;
    }
}

// Writes the waiting values section by section into the file, keeping the
// other keys of each section. A write of a whole section replaces one write
// per key: a settings file of several hundred keys is written in a few steps.
bool FlushPending(Walk& w) {
  bool ok = true;
  for (const PendingSection& sec : w.pending) {
    std::vector<std::u16string> lines;
    std::vector<WCHAR> buf(4096);
    DWORD n = 0;
    for (;;) {
      n = GetPrivateProfileSectionW(sec.name.c_str(), buf.data(), static_cast<DWORD>(buf.size()), w.path);
      if (n + 2 < buf.size() || buf.size() >= (1u << 24)) break;
      buf.resize(buf.size() * 4);
    }
    for (const WCHAR* p = buf.data(); n && *p; p += std::char_traits<char16_t>::length(p) + 1) lines.emplace_back(p);
    for (const auto& [key, value] : sec.pairs) {
      std::u16string line = key + u"=" + value;
      bool replaced = false;
      for (auto& old : lines)
        if (lstrcmpiW(KeyOf(old).c_str(), key.c_str()) == 0) {
          old = line;
          replaced = true;
          break;
        }
      if (!replaced) lines.push_back(line);
    }
    std::u16string block;
    for (const auto& l : lines) block += l + u'\0';
    block += u'\0';
    ok = WritePrivateProfileSectionW(sec.name.c_str(), block.c_str(), w.path) && ok;
  }
  w.pending.clear();
  if (!ok) w.failed = true;
  return ok;
}

void AddPending(Walk& w, LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  PendingSection* sec = w.pending.empty() || w.pending.back().name != section ? nullptr : &w.pending.back();
  for (size_t i = 0; !sec && i < w.pending.size(); ++i)
    if (w.pending[i].name == section) sec = &w.pending[i];
  if (!sec) {
    w.pending.push_back(PendingSection{section, {}});
    sec = &w.pending.back();
  }
  sec->pairs.emplace_back(key, value);
}

// Reads or writes one key. 1 when the field was set from the file (read) or
// the value handed to the file (write).
int KeyIo(Walk& w, UsetKeyPos* pos, uint16_t keyId, LPCWSTR section, LPCWSTR key, const UsetKeyField& f) {
  if (w.mode == USETWALK_WRITE) {
    WCHAR text[kValueUnits];
    size_t width = FieldTypeWidth(f.type);
    if (width) {
      if (width > f.size) return 0;
      int64_t v = ReadFieldNumber(f.addr, f.type);
      std::string s = std::to_string(v);
      size_t i = 0;
      for (; i < s.size(); ++i) text[i] = static_cast<WCHAR>(s[i]);
      text[i] = 0;
    } else if (f.type == FT_TEXT) {
      size_t units = f.size / 2;
      size_t i = 0;
      for (; i < units && i + 1 < kValueUnits; ++i) {
        text[i] = ImgGetU16(f.addr, i * 2);
        if (!text[i]) break;
      }
      text[i < kValueUnits ? i : kValueUnits - 1] = 0;
    } else {
      return 0;
    }
    pos->written = 1;
    w.written = 1;
    if (!UsetCodecMarks(keyId)) {
      AddPending(w, section, key, text);
      return 1;
    }
    // Marked and numbered-line texts go through their own form, after what waits.
    FlushPending(w);
    if (UsetWriteKeyText(keyId, section, key, text, w.path)) return 1;
    w.failed = true;
    return 0;
  }

  WCHAR text[kValueUnits];
  UsetReadKeyText(pos, keyId, section, key, kMissing, text, sizeof text, w.file);
  if (std::char_traits<char16_t>::compare(text, kMissing, std::size(kMissing)) == 0) {
    CopyDefault(f);
    return 0;
  }
  size_t width = FieldTypeWidth(f.type);
  if (width) {
    if (width > f.size) return 0;
    // A number is read without the blanks around it, as the profile functions read it.
    if (ParseSignedValue(f.addr, f.type, Trimmed(text).c_str())) return 1;
    NoteFault(w.fault, USETFAULT_NOT_A_NUMBER, section, key, text);
    return 0;
  }
  if (f.type != FT_TEXT || f.size < 2) return 0;
  std::memset(f.addr, 0, f.size);
  size_t units = f.size / 2;
  if (Units(text) >= units) NoteFault(w.fault, USETFAULT_TOO_LONG, section, key, text);
  for (size_t i = 0; i + 1 < units && text[i]; ++i) ImgPutU16(f.addr, i * 2, text[i]);
  return 1;
}

int Dispatch(Walk& w, uint16_t row, LPCWSTR section, LPCWSTR key, UsetKeyPos* pos) {
  UsetKeyField target{};
  if (!UsetLocateKeyField(row, pos, w.ctx, &target)) return 0;
  uint16_t keyId = w.ctx->keyRt[row].def.keyId;
  if (w.mode != USETWALK_COPY) return KeyIo(w, pos, keyId, section, key, target);
  UsetKeyField src{};
  if (!UsetLocateKeyField(row, pos, w.source, &src)) return 0;
  if (src.size > target.size) return 0;
  return CopyTypedValueIn(target.addr, target.size, src.addr, src.size, src.type, target.type) == 0 ? 1 : 0;
}

// The count a counted row's range ends at: the count key's value at the
// position, or -1 when it cannot be read.
int64_t CountAt(UiContext* ctx, uint16_t countKey, const UsetKeyPos* pos) {
  int r = RowOfKey(ctx, countKey);
  if (r < 0) return -1;
  UsetKeyPos at = *pos;
  at.keyRow = static_cast<uint16_t>(r);
  at.keyIndex = ctx->keyRt[r].def.first;
  UsetKeyField f{};
  if (!UsetLocateKeyField(static_cast<uint16_t>(r), &at, ctx, &f) || !FieldTypeWidth(f.type)) return -1;
  return ReadFieldNumber(f.addr, f.type);
}

void StoreCount(UiContext* ctx, uint16_t countKey, const UsetKeyPos* pos, int64_t value) {
  int r = RowOfKey(ctx, countKey);
  if (r < 0) return;
  UsetKeyPos at = *pos;
  at.keyRow = static_cast<uint16_t>(r);
  at.keyIndex = ctx->keyRt[r].def.first;
  UsetKeyField f{};
  if (!UsetLocateKeyField(static_cast<uint16_t>(r), &at, ctx, &f)) return;
  uint32_t v = static_cast<uint32_t>(value);
  switch (FieldTypeWidth(f.type)) {
    case 1: f.addr[0] = static_cast<uint8_t>(v); break;
    case 2: ImgPutU16(f.addr, 0, static_cast<uint16_t>(v)); break;
    case 4: ImgPutU32(f.addr, 0, v); break;
    default: break;
  }
}

// The number of entries a count key may announce: the smallest table range
// of the rows it counts, less the entries their lists cannot hold.
int64_t CountCapacity(UiContext* ctx, uint16_t countKey, const UsetKeyPos* pos) {
  int64_t cap = -1;
  for (uint16_t r = 0; r < ctx->keyRtCount; ++r) {
    const UsetKeyDef& d = ctx->keyRt[r].def;
    if (d.countKey != countKey || !d.key[0]) continue;
    UsetKeyPos at = *pos;
    if (!UsetFindKeyLevels(d.keyId, &at, ctx)) continue;
    at.sectionIndex = pos->sectionIndex;
    int64_t n = static_cast<int64_t>(d.last) - d.first + 1;
    UsetKeyField f{};
    while (n > 0) {
      at.keyIndex = static_cast<uint16_t>(d.first + n - 1);
      if (UsetLocateKeyField(r, &at, ctx, &f)) break;
      --n;
    }
    if (cap < 0 || n < cap) cap = n;
  }
  return cap < 0 ? 0 : cap;
}

bool RowTaken(const UsetKeyRt& row, uint16_t group) {
  const UsetKeyDef& d = row.def;
  if (!d.key[0]) return false;
  if (group != USETGROUP_ALL && d.group != group) return false;
  return IsKeyCategoryEnabled(d.category) != 0;
}

// One row of the walk over all its section and key repeats.
void WalkRow(Walk& w, uint16_t r, int pass) {
  UiContext* ctx = w.ctx;
  UsetKeyRt& row = ctx->keyRt[r];
  const UsetKeyDef& d = row.def;
  UsetKeyPos pos{};
  if (!UsetFindKeyLevels(d.keyId, &pos, ctx)) return;
  const UsetKeyDef& sec = ctx->keyRt[pos.sectionRow].def;
  bool counted = d.countKey != 0;
  bool stopAtFailure = counted || row.countParent;
  // A key written as numbered lines is one value whatever its range.
  uint16_t lastKey = UsetCodecIsSplit(d.keyId) ? d.first : d.last;
  int lastOk = 0;
  int64_t transferred = 0;
  for (unsigned si = sec.first; si <= sec.last; ++si) {
    WCHAR section[kUsetSectionNameUnits];
    FormatIndexed(sec.section, si, section, kUsetSectionNameUnits);
    pos.sectionIndex = static_cast<uint16_t>(si);
    int64_t end = lastKey;
    if (counted && (w.mode == USETWALK_WRITE || row.countValid)) {
      UiContext* countFrom = w.mode == USETWALK_COPY ? w.source : ctx;
      int64_t count = CountAt(countFrom, d.countKey, &pos);
      if (count < 0) continue;
      end = count >= 1 ? d.first + count - 1 : static_cast<int64_t>(d.first) - 1;
      if (end > lastKey) end = lastKey;
    }
    transferred = 0;
    for (int64_t ki = d.first; ki <= end; ++ki) {
      WCHAR key[kUsetSectionNameUnits];
      FormatIndexed(d.key, static_cast<unsigned>(ki), key, kUsetSectionNameUnits);
      pos.keyIndex = static_cast<uint16_t>(ki);
      lastOk = Dispatch(w, r, section, key, &pos);
      if (!lastOk && stopAtFailure) break;
      if (lastOk) ++transferred;
    }
    if (pass == 1 && row.countParent && lastOk && w.mode != USETWALK_WRITE) {
      // A count read from a file never announces more entries than the lists hold.
      int64_t have = CountAt(ctx, d.keyId, &pos);
      int64_t cap = CountCapacity(ctx, d.keyId, &pos);
      if (have > cap) StoreCount(ctx, d.keyId, &pos, cap);
      if (have < 0) StoreCount(ctx, d.keyId, &pos, 0);
    }
  }
  if (w.mode == USETWALK_WRITE) return;
  if (pass == 1 && row.countParent) {
    row.countRead = lastOk ? 1 : 0;
    for (uint16_t k = 0; k < ctx->keyRtCount; ++k)
      if (ctx->keyRt[k].def.countKey == d.keyId) ctx->keyRt[k].countValid = row.countRead;
  } else if (pass == 2 && counted) {
    int cr = RowOfKey(ctx, d.countKey);
    if (cr >= 0 && !ctx->keyRt[cr].countRead && transferred != 0) StoreCount(ctx, d.countKey, &pos, transferred);
  }
}

}  // namespace

int UsetFindKeyLevels(uint16_t keyId, UsetKeyPos* pos, const UiContext* ctx) {
  int r = RowOfKey(ctx, keyId);
  if (r < 0 || !pos || !ctx->keyRt[r].def.key[0]) return 0;
  int s = r;
  while (s >= 0 && !ctx->keyRt[s].def.section[0]) --s;
  if (s < 0) return 0;
  pos->sectionRow = static_cast<uint16_t>(s);
  pos->keyRow = static_cast<uint16_t>(r);
  return 1;
}

int UsetLocateKeyField(uint16_t keyRow, const UsetKeyPos* pos, UiContext* ctx, UsetKeyField* out) {
  if (!ctx || !ctx->keyRt || !ctx->paramRt || !pos || !out || keyRow >= ctx->keyRtCount) return 0;
  *out = UsetKeyField{};
  const UsetKeyRt& key = ctx->keyRt[keyRow];
  if (key.descIndex == kNoIndex || key.descIndex >= ctx->paramRtCount) return 0;
  const UiParamRt& desc = ctx->paramRt[key.descIndex];

  RegSchemaSet set = ctx->schemaSet;
  if (desc.schemaItem != 0 && key.schemaIndex != kNoIndex) {
    if (!ctx->listGroup || !set.all.rows || key.schemaIndex >= set.all.count) return 0;
    const RegSchemaDef& item = set.all.rows[key.schemaIndex].def;
    ListGroup* g = ctx->listGroup;
    int ki = pos->keyIndex;
    int si = pos->sectionIndex;
    int ok = 0;
    switch (item.listId) {
      case LIST_INTERSHEET:
        if (key.def.keyId == USETKEY_IS_Name)
          ok = ISListGetField(item.itemId, ki - 1, 0, &out->addr, &out->size, &out->type, g->interSheet);
        else
          ok = ISListGetField(item.itemId, si - 1, ki, &out->addr, &out->size, &out->type, g->interSheet);
        break;
      case LIST_FORM: ok = FormListGetField(item.itemId, ki, 0, &out->addr, &out->size, &out->type, g->form); break;
      case LIST_WATERMARK:
        ok = WmListGetField(item.itemId, ki, &out->addr, &out->size, &out->type, g->watermark);
        break;
      case LIST_FAXCOVER: ok = FaxCoverGetField(item.itemId, &out->addr, &out->size, &out->type, g->faxCover); break;
      case LIST_UDPAPER:
        ok = g->udPaper && UdPaperGetField(item.itemId, ki - 1, &out->addr, &out->size, &out->type, g->udPaper);
        break;
      default: break;
    }
    if (!ok || !out->addr) return 0;
    // Texts whose defaults depend on the entry are resource texts.
    DWORD textId = 0;
    if (key.def.keyId == USETKEY_UD_Name) textId = 21550 + (ki - 1);
    else if (key.def.keyId == USETKEY_IS_Name) textId = 28587 + (ki - 1);
    else if (key.def.keyId == USETKEY_FCS_Fixedform) textId = 20703;
    if (textId) {
      out->def = reinterpret_cast<const uint8_t*>(StrGet(textId));
    } else {
      ListDefaultRef ref{};
      if (ListDefaultsFind(&set.all, key.schemaIndex, &ref, ctx->listDefaults) && ref.hasDefault) out->def = ref.ptr;
    }
    return 1;
  }

  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  if (!CallParamBinder(desc.paramId, key.descIndex, ctx, &slot, &size, &type) || !slot) return 0;
  if (IsValueSlot(desc.type)) {
    out->addr = slot + offsetof(CheckSlot, current);
    out->size = 2;
    out->type = FT_I16;
  } else {
    out->addr = slot;
    out->size = size;
    out->type = type;
  }
  ParamDefaultSlot def{};
  if (GetParamDefaultSlot(ctx->paramRt, key.descIndex, &def, ctx->paramDefaults) && def.hasDefault)
    out->def = def.address;
  return 1;
}

namespace {

int WalkKeys(UiContext* ctx, LPCWSTR path, UiContext* source, uint16_t group, int mode, UsetValueFault* fault) {
  if (!ctx || !ctx->keyRt) return 0;
  if ((mode == USETWALK_READ || mode == USETWALK_WRITE) && !path) return 0;
  if (mode == USETWALK_COPY && !source) return 0;
  if (mode < USETWALK_READ || mode > USETWALK_COPY) return 0;
  for (uint16_t r = 0; r < ctx->keyRtCount; ++r) ctx->keyRt[r].countRead = ctx->keyRt[r].countValid = 0;
  Walk w{ctx, source, nullptr, path, mode, 0, {}, fault};
  if (mode == USETWALK_READ) {
    w.file = UsetFileLoad(ctx, path);
    if (!w.file) return 0;
    NoteLineFault(fault, w.file);
    NoteNoSettings(fault, w.file);
  }
  StrDllLoad();
  for (int pass = mode == USETWALK_WRITE ? 2 : 1; pass <= 2; ++pass) {
    for (uint16_t r = 0; r < ctx->keyRtCount; ++r) {
      UsetKeyRt& row = ctx->keyRt[r];
      if (!RowTaken(row, group)) continue;
      if (mode != USETWALK_WRITE && (pass == 1) != (row.countParent != 0)) continue;
      WalkRow(w, r, pass);
    }
  }
  if (mode == USETWALK_WRITE) FlushPending(w);
  StrDllUnload();
  UsetFileFree(w.file);
  return mode == USETWALK_WRITE ? (w.failed ? 0 : static_cast<int>(w.written)) : 1;
}

// The section and key name of a parameter's key row, for a fault.
void NoteParamFault(UsetValueFault* fault, UiContext* ctx, const UsetKeyPos& pos, int64_t value) {
  if (!fault || fault->kind != USETFAULT_NONE) return;
  const UsetKeyDef& sec = ctx->keyRt[pos.sectionRow].def;
  const UsetKeyDef& key = ctx->keyRt[pos.keyRow].def;
  WCHAR section[kUsetSectionNameUnits], name[kUsetSectionNameUnits], text[24];
  FormatIndexed(sec.section, sec.first, section, kUsetSectionNameUnits);
  FormatIndexed(key.key, key.first, name, kUsetSectionNameUnits);
  std::string digits = std::to_string(value);
  size_t i = 0;
  for (; i < digits.size() && i + 1 < std::size(text); ++i) text[i] = static_cast<WCHAR>(digits[i]);
  text[i] = 0;
  NoteFault(fault, USETFAULT_OUT_OF_RANGE, section, name, text);
}

// A number out of its range: the value as the file holds it (an empty one,
// which reads as 0, stays empty), without the blanks around it that the
// reader leaves, in place of the number read.
void NoteFileValue(UsetValueFault& f, const UsetLoadedFile* file) {
  std::string bytes;
  if (!file || !UsetFindValueBytes(f.section, f.key, file, bytes)) return;
  const size_t first = bytes.find_first_not_of(" \t"), last = bytes.find_last_not_of(" \t");
  bytes = first == std::string::npos ? std::string() : bytes.substr(first, last - first + 1);
  // A number's text is ASCII: cutting it to the field cuts no character.
  bytes.resize(std::min<size_t>(bytes.size(), kUsetFaultValueUnits - 1));
  const int n = bytes.empty() ? 0
                              : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), f.value,
                                                    kUsetFaultValueUnits - 1);
  f.value[n > 0 ? n : 0] = 0;
}

void Validate(UiContext* ctx, uint16_t group, UsetValueFault* fault) {
  if (!ctx || !ctx->keyRt || !ctx->paramRt) return;
  StrDllHandle h = StrDllOpen();
  for (uint16_t r = 0; r < ctx->keyRtCount; ++r) {
    const UsetKeyRt& key = ctx->keyRt[r];
    if (!RowTaken(key, group) || key.descIndex == kNoIndex || key.descIndex >= ctx->paramRtCount) continue;
    const UiParamRt& desc = ctx->paramRt[key.descIndex];
    if (desc.schemaItem != 0 || desc.paramId >= kFirstListItemParam) continue;
    if (desc.optionId != kNoOption && IsValueSlot(desc.type)) {
      int16_t value = 0;
      uint32_t size = sizeof value;
      if (ParamGetValue(desc.paramId, &value, &size, FT_I16, nullptr, nullptr, nullptr, ctx, kParamCurrent) != 0)
        continue;
      uint32_t count = OptQuery(h, desc.optionId, OPTQ_COUNT, nullptr, 0, 0);
      if (count == 0) continue;
      bool valid = false;
      if (desc.type == UIPARAM_NUMBER) {
        int16_t lo = static_cast<int16_t>(OptQuery(h, desc.optionId, OPTQ_MIN, nullptr, 0, 0));
        int16_t hi = static_cast<int16_t>(OptQuery(h, desc.optionId, OPTQ_MAX, nullptr, 0, 0));
        valid = value >= lo && value <= hi;
      } else {
        for (uint32_t i = 0; i < count && !valid; ++i)
          valid = static_cast<uint16_t>(OptQuery(h, desc.optionId, OPTQ_VALUE, nullptr, static_cast<uint16_t>(i), 0)) ==
                  static_cast<uint16_t>(value);
      }
      if (valid) continue;
      // A choice the option does not offer is no fault: the driver itself
      // keeps such values (a follow-up choice of a setting that is off).
      UsetKeyPos at{};
      if (desc.type == UIPARAM_NUMBER && UsetFindKeyLevels(key.def.keyId, &at, ctx))
        NoteParamFault(fault, ctx, at, value);
      uint16_t def = static_cast<uint16_t>(OptQuery(h, desc.optionId, OPTQ_DEFAULT_VALUE, nullptr, 0, 0));
      ParamSetValue(desc.paramId, &def, sizeof def, FT_U16, ctx, kParamCurrent);
      continue;
    }
    const UiParamDefault* range = FindParamDefault(desc.paramId);
    if (!range || range->minimum == -1 || range->maximum == -1) continue;
    UsetKeyPos pos{};
    UsetKeyField f{};
    if (!UsetFindKeyLevels(key.def.keyId, &pos, ctx)) continue;
    pos.sectionIndex = ctx->keyRt[pos.sectionRow].def.first;
    pos.keyIndex = key.def.first;
    if (!UsetLocateKeyField(r, &pos, ctx, &f) || !FieldTypeWidth(f.type) || FieldTypeWidth(f.type) > f.size) continue;
    int64_t v = ReadFieldNumber(f.addr, f.type);
    if (v < range->minimum || v > range->maximum) {
      NoteParamFault(fault, ctx, pos, v);
      ParseSignedValue(f.addr, f.type, range->text);
    }
  }
  if (h) StrDllClose(h);
}

// Fresh empty lists in place of the context's, as a read of a whole file starts.
void FreshLists(UiContext* ctx) {
  const UiContextServices& s = GetUiContextServices();
  if (ctx->listGroup && s.listGroupCreate && s.listGroupCopy && s.listGroupFree) {
    ListGroup* fresh = s.listGroupCreate();
    if (fresh) {
      s.listGroupCopy(ctx->listGroup, fresh);
      s.listGroupFree(&fresh);
    }
  }
}

constexpr DWORD kStrDroppedPaths = 25728;  // "settings file "%s": these paths are not used ...\n%s"
constexpr DWORD kStrReadCaption = 21106;
constexpr DWORD kStrPathLine = 25727, kStrMoreLines = 25716;
constexpr int kShownPaths = 10;

std::u16string Replaced(std::u16string text, std::initializer_list<std::u16string> args) {
  size_t at = 0;
  for (const std::u16string& a : args) {
    at = text.find(u"%s", at);
    if (at == std::u16string::npos) break;
    text.replace(at, 2, a);
    at += a.size();
  }
  return text;
}

std::u16string ResText(DWORD id) {
  LPCWSTR s = StrGet(id);
  return s ? s : u"";
}

// Tells the user which paths of the settings file were not taken: the file's
// own name for its settings (or its file name) and the paths, one a line.
void TellDroppedPaths(LPCWSTR path, const std::u16string& dropped) {
  LPCWSTR file = path;
  for (LPCWSTR p = path; *p; ++p)
    if (*p == u'\\' || *p == u'/') file = p + 1;
  WCHAR name[kUsetNameUnits] = {};
  IniReadQuoted(kUsetNameSection, u"name", file, name, sizeof name, path);
  StrDllLoad();
  std::u16string lines;
  int shown = 0;
  for (size_t at = 0; at < dropped.size();) {
    size_t end = dropped.find(u'\n', at);
    if (end == std::u16string::npos) end = dropped.size();
    if (shown++ == kShownPaths) {
      lines += ResText(kStrMoreLines);
      break;
    }
    lines += Replaced(ResText(kStrPathLine), {dropped.substr(at, end - at)});
    at = end + 1;
  }
  const std::u16string text = Replaced(ResText(kStrDroppedPaths), {name, lines});
  const std::u16string caption = ResText(kStrReadCaption);
  MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
  StrDllUnload();
}

}  // namespace

int UsetWalkKeys(UiContext* ctx, LPCWSTR path, UiContext* source, uint16_t group, int mode) {
  return WalkKeys(ctx, path, source, group, mode, nullptr);
}

void UsetValidate(UiContext* ctx, uint16_t group) { Validate(ctx, group, nullptr); }

int UsetCheckFileValues(UiContext* model, LPCWSTR path, UsetValueFault* fault) {
  UsetValueFault none{};
  UsetValueFault& f = fault ? *fault : none;
  f = UsetValueFault{};
  UiContext* copy = model && path ? UiContextClone(model) : nullptr;
  if (!copy) return 0;
  FreshLists(copy);
  const int read = WalkKeys(copy, path, nullptr, USETGROUP_ALL, USETWALK_READ, &f);
  if (read) Validate(copy, USETGROUP_ALL, &f);
  UiContextFree(&copy);
  if (f.kind >= USETFAULT_NOT_A_NUMBER && f.kind <= USETFAULT_TOO_LONG) {
    // A value's fault names the line the value was read from.
    UsetLoadedFile* file = UsetFileLoad(nullptr, path);
    f.line = UsetFindKeyLine(f.section, f.key, file);
    if (f.kind == USETFAULT_OUT_OF_RANGE) NoteFileValue(f, file);
    UsetFileFree(file);
  }
  return read && f.kind == USETFAULT_NONE ? 1 : 0;
}

int UsetReadFile(UiContext* ctx, LPCWSTR path, uint16_t group) {
  int result = UsetWalkKeys(ctx, path, nullptr, group, USETWALK_READ);
  if (!result) return result;
  UsetValidate(ctx, group);
  // A path in a settings file came from elsewhere: what leads outside the
  // driver's places is dropped here, and the user is told.
  std::u16string dropped;
  if (ConfineListPaths(ctx, &dropped)) TellDroppedPaths(path, dropped);
  return result;
}

int UsetWriteFile(UiContext* ctx, LPCWSTR path, uint16_t group) {
  return UsetWalkKeys(ctx, path, nullptr, group, USETWALK_WRITE);
}

int UsetCopyContext(UiContext* target, UiContext* source, uint16_t group) {
  int result = UsetWalkKeys(target, nullptr, source, group, USETWALK_COPY);
  if (result) UsetValidate(target, group);
  return result;
}

int UsetReadAll(UiContext* ctx, LPCWSTR path) {
  if (!ctx) return 0;
  FreshLists(ctx);
  return UsetReadFile(ctx, path, USETGROUP_ALL);
}

int UsetWriteAll(UiContext* ctx, LPCWSTR path) { return UsetWriteFile(ctx, path, USETGROUP_ALL); }
