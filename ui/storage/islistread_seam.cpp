// Stand-in for the print-time readers of the saved insert lists until the
// inter-sheet list unit provides them: each reads all ten lists of the
// printer into a temporary table and copies the wanted value out.
#include <cstring>

#include "ui/entry/docevent.h"
#include "ui/storage/lists.h"

namespace {

// Reads the printer's lists and hands list n (1..10) to `take`; 0 when the
// table cannot be made, the read is refused or n is out of range.
template <class F>
int WithList(LPCWSTR printerName, int n, F take) {
  if (n < 1 || n > kISListCount) return 0;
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
  return WithList(printerName, n, [&](const ISNamedList& l) { *count = l.pageCount; });
}

int ISListReadPage(LPCWSTR printerName, int n, int p, InsertEntry* row) {
  if (p < 0 || p >= kISPageRows) return 0;
  return WithList(printerName, n, [&](const ISNamedList& l) { std::memcpy(row, &l.rows[p], sizeof *row); });
}

int ISListReadTabSettings(LPCWSTR printerName, int n, TabSettingRec* out) {
  return WithList(printerName, n, [&](const ISNamedList& l) { std::memcpy(out, l.tabSetting, sizeof *out); });
}

int ISListReadMixplex(LPCWSTR printerName, int n, uint32_t* out) {
  return WithList(printerName, n, [&](const ISNamedList& l) { *out = l.Mixplex; });
}
