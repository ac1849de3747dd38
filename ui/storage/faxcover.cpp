// The fax cover-sheet settings: one record of texts and layout values. The
// product feature table switches this list off, so its object is never made
// here; the members keep the layout for the products that have it.
#include <cstddef>

#include "settings/strres.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/lists.h"

using namespace liststore;

namespace {

constexpr uint32_t kFixedformString = 20703;

// Offset and size come from the struct itself, so the table follows a change of a member. The
// offset has to fit 16 bits.
#define FIELD(item, member, type) \
  RecordField { item, static_cast<uint16_t>(offsetof(FaxCoverSettings, member)), \
                sizeof(FaxCoverSettings::member), type }
// Rows are found by item number, not by place, so order and gaps do not matter: 81 stands before
// 80, and 90 has no row. Item 70 is missing because FaxCoverGetField answers it itself.
constexpr RecordField kFields[] = {
    FIELD(71, Subject, FT_TEXT),         FIELD(72, Fixedform, FT_TEXT),
    FIELD(73, ReceiptCompany1, FT_TEXT), FIELD(74, ReceiptCompany2, FT_TEXT),
    FIELD(75, ReceiptName, FT_TEXT),     FIELD(76, ReceiptFaxnum, FT_TEXT),
    FIELD(77, SenderCompany1, FT_TEXT),  FIELD(78, SenderCompany2, FT_TEXT),
    FIELD(79, SenderName, FT_TEXT),      FIELD(81, SenderTelnum, FT_TEXT),
    FIELD(80, SenderFaxnum, FT_TEXT),    FIELD(82, SenderEmail, FT_TEXT),
    FIELD(83, Pagenum, FT_U32),          FIELD(84, Style, FT_U32),
    FIELD(85, FCSPaper, FT_U32),         FIELD(86, Filename, FT_TEXT),
    FIELD(87, Zoom, FT_U32),             FIELD(88, XPosition, FT_U32),
    FIELD(89, YPosition, FT_U32),        FIELD(91, LineNum, FT_U32),
    FIELD(92, Text, FT_TEXT),
};
#undef FIELD

}  // namespace

int FaxCoverGetField(uint16_t item, uint8_t** addr, uint32_t* size, uint16_t* type, FaxCoverSettings* s) {
  if (!s) return 0;
  // Item 70 stands for the whole record, handed out as one block.
  if (item == 70) return FieldOut(addr, size, type, s, sizeof *s, FT_BLOCK);
  const RecordField* f = FindRecordField(kFields, item);
  if (!f) return 0;
  // The address points into the caller's record, so it is good only as long as that record lives.
  return FieldOut(addr, size, type, reinterpret_cast<uint8_t*>(s) + f->offset, f->size, f->type);
}

int FaxCoverGetValue(uint16_t item, void* buf, uint32_t* sizeCell, uint16_t wantType, uint8_t** addr,
                     uint32_t* size, uint16_t* type, FaxCoverSettings* s) {
  // Gives ValueVia the field lookup with item and record already bound; an unknown item or a null
  // record makes it return 0.
  auto locate = [&](uint8_t** fa, uint32_t* fs, uint16_t* ft) {
    return FaxCoverGetField(item, fa, fs, ft, s);
  };
  return ValueVia(locate, buf, sizeCell, wantType, addr, size, type);
}

FaxCoverSettings* FaxCoverCreate(void) {
  // Callers must expect null, since a switched-off list gets no record.
  if (!Enabled(LIST_FAXCOVER)) return nullptr;
  return AllocZeroed<FaxCoverSettings>();
}

// Clears the caller's pointer after the free, so a second call does nothing.
void FaxCoverFree(FaxCoverSettings** s) {
  if (!Enabled(LIST_FAXCOVER) || !s || !*s) return;
  GlobalFree(*s);
  *s = nullptr;
}

// Copying a record onto itself returns 0, just as a null pointer or a switched-off list does.
int FaxCoverCopy(FaxCoverSettings* dst, const FaxCoverSettings* src) {
  if (!Enabled(LIST_FAXCOVER) || !dst || !src || dst == src) return 0;
  *dst = *src;
  return 1;
}

int FaxCoverRegRead(FaxCoverSettings* s, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_FAXCOVER, s, slice, printerName, REGWALK_READ);
}

int FaxCoverRegWrite(FaxCoverSettings* s, const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWalk(LIST_FAXCOVER, s, slice, printerName, REGWALK_WRITE);
}

// The fixed-form text comes from the counted load of the resource module,
// which the caller holds; the fields not named here stay as they are.
int FaxCoverSetDefaults(FaxCoverSettings* s) {
  // The switch is tested before the pointer, because FaxCoverCreate returns null for a
  // switched-off list and that counts as success here.
  if (!Enabled(LIST_FAXCOVER)) return 1;
  if (!s) return 0;
  CopyText16(s->Fixedform, kFaxLineUnits, StrGet(kFixedformString));
  s->Pagenum = 1;
  s->Style = 1;
  s->FCSPaper = 5;
  s->Zoom = 100;
  s->XPosition = 0;
  s->YPosition = 0;
  return 1;
}

// Hands over the functions that make, fill and free a record, so the caller needs none of its own
// to write the defaults.
int FaxCoverWriteDefaults(const SchemaSlice* slice, LPCWSTR printerName) {
  return MemberWriteDefaults<FaxCoverSettings>(LIST_FAXCOVER, FaxCoverCreate, FaxCoverSetDefaults, FaxCoverFree,
                                               slice, printerName);
}

uint16_t FaxCoverSchemaCount(SchemaSlice* out) { return MemberSchemaCount(LIST_FAXCOVER, kFaxCoverSchema, out); }
void FaxCoverSchemaCreate(SchemaSlice* out) { MemberSchemaCreate(LIST_FAXCOVER, kFaxCoverSchema, out); }
void FaxCoverSchemaFree(RegSchemaRt** rows) { SchemaRowsFree(rows); }
