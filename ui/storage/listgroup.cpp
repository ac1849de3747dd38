// The dispatch by list id and the operations of a whole list group.
#include <cstring>

#include "settings/oswrap.h"
#include "settings/strres.h"
#include "settings/udpaper.h"
#include "settings/uicontext.h"
#include "ui/storage/listpaths.h"
#include "ui/storage/listpattern.h"
#include "ui/storage/lists.h"
#include "ui/storage/listsetting.h"
#include "ui/storage/userregistry.h"

using namespace liststore;

// Brings the six kinds of list under one roof: field access is sent on by list id, and whole
// groups are created, copied, read, written and freed. Five lists live in the registry under the
// printer's name; user papers go through the printer handle by calls of their own. Reading fills
// the tables of an existing group, and writing gathers the five registry lists in a RegWriteBatch
// that takes effect only on Commit. The schema set must exist before either, as its slices
// describe the fields.
int ListGetField(uint16_t item, uint16_t listId, const RegWalkPos* pos, uint8_t** addr, uint32_t* size,
                 uint16_t* type, ListGroup* group) {
  if (!pos || !group) return 0;
  // Walk positions count from 1, while some lists count from 0. With i2 = 1 and i3 = 1 the
  // inter-sheet lists get list 0 and entry 1, the user papers get entry 0, and watermarks and font
  // substitutions take the number as it is.
  int i2 = pos->i2;
  int i3 = pos->i3;
  switch (listId) {
    case LIST_INTERSHEET: return ISListGetField(item, i2 - 1, i3, addr, size, type, group->interSheet);
    case LIST_FORM: return FormListGetField(item, i3, i3 - 1, addr, size, type, group->form);
    case LIST_WATERMARK: return WmListGetField(item, i2, addr, size, type, group->watermark);
    case LIST_FONTSUB: return FontSubGetField(item, i3, addr, size, type, group->fontSub);
    case LIST_FAXCOVER: return FaxCoverGetField(item, addr, size, type, group->faxCover);
    case LIST_UDPAPER:
      // A switched-off list reports success without a field: treat that as not found.
      if (!group->udPaper) return 0;
      return UdPaperGetField(item, i2 - 1, addr, size, type, group->udPaper);
    default: return 0;
  }
}

// Must turn positions into indexes exactly as ListGetField does, or the two would reach different
// entries. Here a missing argument or unknown list id gives -1, not 0.
int ListGetValue(uint16_t item, uint16_t listId, void* buf, uint32_t* sizeCell, uint16_t wantType,
                 const RegWalkPos* pos, uint8_t** addr, uint32_t* size, uint16_t* type, ListGroup* group) {
  if (!pos || !group) return -1;
  int i2 = pos->i2;
  int i3 = pos->i3;
  switch (listId) {
    case LIST_INTERSHEET:
      return ISListGetValue(item, buf, sizeCell, wantType, i2 - 1, i3, addr, size, type, group->interSheet);
    case LIST_FORM:
      return FormListGetValue(item, buf, sizeCell, wantType, i3, i3 - 1, addr, size, type, group->form);
    case LIST_WATERMARK: return WmListGetValue(item, buf, sizeCell, wantType, i2, addr, size, type, group->watermark);
    case LIST_FONTSUB: return FontSubGetValue(item, buf, sizeCell, wantType, i3, addr, size, type, group->fontSub);
    case LIST_FAXCOVER: return FaxCoverGetValue(item, buf, sizeCell, wantType, addr, size, type, group->faxCover);
    case LIST_UDPAPER:
      if (!group->udPaper) return -1;
      return UdPaperGetValue(item, buf, sizeCell, wantType, i2 - 1, addr, size, type, group->udPaper);
    default: return -1;
  }
}

int ListWalkOne(uint16_t listId, void* object, const SchemaSlice* slice, LPCWSTR printerName, int mode) {
  if (!object || !printerName || !*printerName || !slice || !slice->rows || slice->count == 0) return 0;
  // A group on the stack with just this one table lets a single list use the same walk as a whole
  // group. The table stays the caller's, and nothing is freed here. User papers are refused, since
  // they are not walked in the registry.
  ListGroup one{};
  switch (listId) {
    case LIST_INTERSHEET: one.interSheet = static_cast<ISListTable*>(object); break;
    case LIST_FORM: one.form = static_cast<FormListTable*>(object); break;
    case LIST_WATERMARK: one.watermark = static_cast<WmListTable*>(object); break;
    case LIST_FONTSUB: one.fontSub = static_cast<FontSubTable*>(object); break;
    case LIST_FAXCOVER: one.faxCover = static_cast<FaxCoverSettings*>(object); break;
    default: return 0;
  }
  return RegListWalk(&one, slice, listId, printerName, mode);
}

ListGroup* ListGroupCreate(void) {
  auto* g = AllocZeroed<ListGroup>();
  if (!g) return nullptr;
  // The results are stored unchecked, so a group can come back with a null member; code that uses
  // a member directly has to test it.
  g->interSheet = ISListCreate();
  g->form = FormListCreate();
  g->watermark = WmListCreate();
  g->fontSub = FontSubCreate();
  g->faxCover = FaxCoverCreate();
  g->udPaper = UdPaperCreate();
  return g;
}

// Frees the tables before the group that holds their pointers, then clears the caller's pointer,
// so a second call does nothing.
void ListGroupFree(ListGroup** group) {
  if (!group || !*group) return;
  ListGroup* g = *group;
  if (g->interSheet) ISListFree(&g->interSheet);
  if (g->form) FormListFree(&g->form);
  if (g->watermark) WmListFree(&g->watermark);
  if (g->fontSub) FontSubFree(&g->fontSub);
  if (g->faxCover) FaxCoverFree(&g->faxCover);
  if (g->udPaper) UdPaperFree(&g->udPaper);
  GlobalFree(g);
  *group = nullptr;
}

// The tables are handed over by value, so dst keeps its own and takes only contents; both groups
// are still freed separately.
void ListGroupCopy(ListGroup* dst, const ListGroup* src) {
  if (!dst || !src || dst == src) return;
  ISListCopy(dst->interSheet, src->interSheet);
  FormListCopy(dst->form, src->form);
  WmListCopy(dst->watermark, src->watermark);
  FontSubCopy(dst->fontSub, src->fontSub);
  FaxCoverCopy(dst->faxCover, src->faxCover);
  UdPaperCopy(dst->udPaper, src->udPaper);
}

int ListsRegRead(ListGroup* group, const RegSchemaSet* set, LPCWSTR printerName, HANDLE printer) {
  if (!group || !set) return 0;
  // The results of the single reads are dropped so that one unreadable list does not stop the
  // rest. The answer 1 means only that a group and a set were given.
  ISListRegRead(group->interSheet, &set->list[0], printerName);
  FormListRegRead(group->form, &set->list[1], printerName);
  WmListRegRead(group->watermark, &set->list[2], printerName);
  FontSubRegRead(group->fontSub, &set->list[3], printerName);
  FaxCoverRegRead(group->faxCover, &set->list[4], printerName);
  SchemaSlice udSlice = set->list[5];
  UdPaperDataRead(group->udPaper, udSlice.rows ? &udSlice : nullptr, printer);
  return 1;
}

// The lists are stored in one registry change: all of them, or (0, the last
// error set) none.
int ListsRegWrite(ListGroup* group, const RegSchemaSet* set, LPCWSTR printerName) {
  if (!group || !set) return 0;
  RegWriteBatch batch;
  // The chain ends at the first list that fails. Commit is then not reached and the batch drops
  // what the earlier lists wrote.
  const bool written = ISListRegWrite(group->interSheet, &set->list[0], printerName) &&
                       FormListRegWrite(group->form, &set->list[1], printerName) &&
                       WmListRegWrite(group->watermark, &set->list[2], printerName) &&
                       FontSubRegWrite(group->fontSub, &set->list[3], printerName) &&
                       FaxCoverRegWrite(group->faxCover, &set->list[4], printerName);
  return written && batch.Commit() ? 1 : 0;
}

int ListsWriteDefaults(const RegSchemaSet* set, LPCWSTR printerName) {
  if (!set) return 0;
  StrDllLoad();
  RegWriteBatch batch;
  // The result is kept in a variable so that StrDllUnload runs after a failure too. User papers
  // have no part in this.
  const bool stored = ISListWriteDefaults(&set->list[0], printerName) &&
                      FormListWriteDefaults(&set->list[1], printerName) &&
                      WmListWriteDefaults(&set->list[2], printerName) &&
                      FontSubWriteDefaults(&set->list[3], printerName) &&
                      FaxCoverWriteDefaults(&set->list[4], printerName) && batch.Commit();
  StrDllUnload();
  return stored ? 1 : 0;
}

// The settings object keeps its schema set in a 4-packed layout: the lists
// get an aligned copy of it. Stored paths that lead outside the driver's
// places are dropped as they are read (a form then counts as one that cannot
// be opened).
int ListGroupRegRead(UiContext* ctx) {
  if (!ctx || !ctx->listGroup) return 0;
  RegSchemaSet set = ctx->schemaSet;
  const int read = ListsRegRead(ctx->listGroup, &set, ctx->printerName, ctx->printer);
  ConfineListPaths(ctx, nullptr);
  return read;
}

int ListGroupRegWrite(UiContext* ctx) {
  if (!ctx || !ctx->listGroup) return 0;
  RegSchemaSet set = ctx->schemaSet;
  int stored = ListsRegWrite(ctx->listGroup, &set, ctx->printerName);
  // User papers are written last, and only when the five lists were stored. If they may not be
  // written, they are skipped and the answer is still 1. Called on its own, this function can
  // answer 0 with the five lists already stored, because ListsRegWrite has committed by then.
  if (stored && CanWriteUdPapers(ctx)) {
    SchemaSlice udSlice = set.list[5];
    stored = UdPaperDataWrite(ctx->listGroup->udPaper, udSlice.rows ? &udSlice : nullptr, ctx->printer);
  }
  return stored;
}

int ListGroupRegReplace(UiContext* ctx) {
  if (!ctx || !ctx->printerName) return 0;
  // The old lists go and the new ones come in one registry change: a failure
  // keeps the old ones.
  // A batch left without its commit stores nothing of it (joined to
  // another, nothing of that one either).
  RegWriteBatch batch;
  // Cleaning has to come first, or it would remove the new lists. If the write fails, for example
  // because ctx has no list group, the outer batch is not committed and the cleaning is dropped
  // with it.
  const bool written = RegCleanPrinterKey(ctx->printerName) && ListGroupRegWrite(ctx);
  return written && batch.Commit() ? 1 : 0;
}

// The slot number is the list's place in RegSchemaSet::list, which the read and write functions
// above use as a fixed index. A list moved here has to move there as well, and its create and free
// functions must stay in the same slot.
void ListSchemaSources(RuntimeTableSources* src) {
  if (!src) return;
  src->createSchema[0] = ISListSchemaCreate;
  src->createSchema[1] = FormListSchemaCreate;
  src->createSchema[2] = WmListSchemaCreate;
  src->createSchema[3] = FontSubSchemaCreate;
  src->createSchema[4] = FaxCoverSchemaCreate;
  src->createSchema[5] = UdPaperSchemaCreate;
  src->freeSchema[0] = ISListSchemaFree;
  src->freeSchema[1] = FormListSchemaFree;
  src->freeSchema[2] = WmListSchemaFree;
  src->freeSchema[3] = FontSubSchemaFree;
  src->freeSchema[4] = FaxCoverSchemaFree;
  src->freeSchema[5] = UdPaperSchemaFree;
}

void CreateListSchemaSet(RegSchemaSet* set) {
  RuntimeTableSources src{};
  ListSchemaSources(&src);
  CreateRegSchemaSet(set, src);
}

// Frees the one row block and clears the whole set, slices included. Copies of the set, such as
// the one ListGroupRegRead makes, hold the same row pointer, so none may be in use any more.
void FreeListSchemaSet(RegSchemaSet* set) {
  if (!set) return;
  if (set->all.rows) GlobalFree(set->all.rows);
  *set = RegSchemaSet{};
}

// Fills the outputs with the factory row and then overwrites them with the stored entry. After a
// failed read the caller thus gets 0 together with usable factory values; only an n out of range
// leaves the outputs untouched.
int UdPaperReadEntry(HANDLE printer, int n, uint32_t* width, uint32_t* length, LPWSTR name, uint32_t nameBytes) {
  if (n < 1 || n > kUdPaperCount) return 0;
  // The factory row first.
  const UdPaperDefault& d = GetUdPaperDefaults()[n - 1];
  if (width) *width = d.width;
  if (length) *length = d.length;
  // The size is given in bytes: 34 bytes hold 17 units, and a size of 0 or 1 leaves no room, so
  // the name is skipped.
  size_t nameUnits = nameBytes / 2;
  if (name && nameUnits) {
    StrDllLoad();
    CopyText16(name, nameUnits, StrGet(d.nameId));
    StrDllUnload();
  }
  UdPaperList* list = UdPaperCreate();
  if (!list) return 0;
  SchemaSlice slice{};
  UdPaperSchemaCreate(&slice);
  // Only an answer of exactly 1 counts as read; anything else keeps the factory values.
  int ok = slice.rows && UdPaperDataRead(list, &slice, printer) == 1;
  if (ok) {
    const UdPaperEntry& e = list->entry[n - 1];
    if (width) *width = e.width;
    if (length) *length = e.length;
    if (name && nameUnits) {
      // One unit longer than the stored field, so a name that fills the field completely still
      // ends in a zero.
      WCHAR text[WText<17>::kUnits + 1] = {};
      e.name.Get(text, WText<17>::kUnits + 1);
      CopyText16(name, nameUnits, text);
    }
  }
  // Runs on success and failure alike; the values have been copied out by now, so nothing points
  // into the temporary list.
  UdPaperSchemaFree(&slice.rows);
  UdPaperFree(&list);
  return ok ? 1 : 0;
}
