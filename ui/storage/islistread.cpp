// The print-time readers of the saved insert lists: each reads all ten lists
// of the printer from the registry into a temporary table and copies the
// wanted value out. They see what was last written, never unapplied edits.
#include <cstring>

#include "ui/storage/lists.h"

namespace {

// Reads the printer's lists and hands list n (1..10) to `take`; 0 when the
// table cannot be made, the read is refused, n is out of range or there is
// nowhere to put the value.
template <class F>
int WithList(LPCWSTR printerName, int n, const void* out, F take) {
  if (n < 1 || n > kISListCount || !out) return 0;
  SchemaSlice slice{};
  ISListSchemaCreate(&slice);
  ISListTable* t = ISListCreate();
  int ok = t && ISListRegRead(t, &slice, printerName);
  if (ok) take(t->lists[n - 1]);
  ISListFree(&t);
  ISListSchemaFree(&slice.rows);
  return ok ? 1 : 0;
}

}  // namespace

int ISListReadPageCount(LPCWSTR printerName, int n, uint32_t* count) {
  return WithList(printerName, n, count, [&](const ISNamedList& l) { *count = l.pageCount; });
}

int ISListReadPage(LPCWSTR printerName, int n, int p, InsertEntry* row) {
  if (p < 0 || p >= kISPageRows) return 0;
  return WithList(printerName, n, row, [&](const ISNamedList& l) { std::memcpy(row, &l.rows[p], sizeof *row); });
}

int ISListReadTabSettings(LPCWSTR printerName, int n, TabSettingRec* out) {
  return WithList(printerName, n, out, [&](const ISNamedList& l) { std::memcpy(out, l.tabSetting, sizeof *out); });
}

int ISListReadMixplex(LPCWSTR printerName, int n, uint32_t* out) {
  return WithList(printerName, n, out, [&](const ISNamedList& l) { *out = l.Mixplex; });
}
