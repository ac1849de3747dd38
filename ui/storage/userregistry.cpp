// Per-user registry housekeeping of a printer key.
#include "ui/storage/userregistry.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/oswrap.h"
#include "ui/storage/lists.h"
#include "ui/storage/listsetting.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

constexpr WCHAR kDriverVersionValue[] = u"DriverVersion";
constexpr int kSubkeyNameUnits = 260;

// Subkeys that outlive a driver-version change. Compared exactly: a key that
// differs only in letter case is not one of them.
constexpr const WCHAR* kKeptSubkeys[] = {u"ZD_UIPROFILE", u"BookMode", u"TempPlistID", u"Tempfile Count",
                                         u"Tempfile Name"};
static_assert(std::size(kKeptSubkeys) == 5);

bool SameText(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

bool IsKeptSubkey(const WCHAR* name) {
  for (const WCHAR* kept : kKeptSubkeys)
    if (SameText(name, kept)) return true;
  return false;
}

bool HasName(LPCWSTR printerName) { return printerName && *printerName; }

// Offsets inside the private part (DEVMODE offsets less 220).
constexpr size_t PrivOffset(size_t dmOffset) { return dmOffset - kDmPrivateOffset; }
constexpr size_t kPrivPrinterName = PrivOffset(DM_OFFSET(base.mirror.dmDeviceName));
constexpr size_t kPrivDriverVersion = PrivOffset(DM_OFFSET(base.mirror.dmDriverVersion));
constexpr size_t kPrivOverlay = PrivOffset(DM_OFFSET(base.lpOverlay));
constexpr size_t kPrivOverlayIndex = PrivOffset(DM_OFFSET(base.bOverlayIndex));
constexpr size_t kPrivWatermarkIndex = PrivOffset(DM_OFFSET(base.watermarkIndex));
static_assert(kPrivPrinterName == 0 && kPrivDriverVersion == 66);
static_assert(kPrivOverlay == 659 && kPrivOverlayIndex == 660 && kPrivWatermarkIndex == 1188);

// True when the keys "WaterMark\WMarkListData0" .. "WMarkListData<index>"
// all exist, i.e. the stored list reaches the chosen watermark.
bool WatermarkStored(LPCWSTR printerName, unsigned index) {
  for (unsigned i = 0; i <= index; ++i) {
    WCHAR sub[32];
    WCHAR path[kPrinterKeyPathUnits];
    wsprintfW(sub, u"WMarkListData%d", static_cast<int>(i));
    if (!BuildPrinterKeyPath(path, printerName, u"WaterMark", sub)) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(RegUserRoot(), path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
  }
  return true;
}

}  // namespace

int CheckDriverVersion(LPCWSTR printerName, uint16_t version) {
  if (!HasName(printerName)) return DRIVERVERSION_MISSING;
  WCHAR path[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(path, printerName, nullptr, nullptr)) return DRIVERVERSION_MISSING;
  DWORD stored = 0;
  if (!RegReadValue(RegUserRoot(), path, REG_DWORD, kDriverVersionValue, &stored, sizeof stored))
    return DRIVERVERSION_MISSING;
  return IsSameDriverVersion(stored, version) ? DRIVERVERSION_SAME : DRIVERVERSION_OTHER;
}

int WriteDriverVersion(LPCWSTR printerName, uint16_t version) {
  if (!HasName(printerName)) return 0;
  WCHAR path[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(path, printerName, nullptr, nullptr)) return 0;
  // The version and the lists reach the registry together: without the
  // version the next check tries again, so the lists wait too.
  RegWriteBatch batch;
  const DWORD value = version;
  if (!RegCreateKeyPath(RegUserRoot(), path) ||
      !RegWriteValue(RegUserRoot(), path, REG_DWORD, kDriverVersionValue, &value, sizeof value))
    return 0;
  RegSchemaSet set{};
  CreateListSchemaSet(&set);
  const bool written = ListsWriteDefaults(&set, printerName) != 0;
  FreeListSchemaSet(&set);
  return written && batch.Commit() ? 1 : 0;
}

int RegCleanPrinterKey(LPCWSTR printerName) {
  if (!HasName(printerName)) return 0;
  WCHAR path[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(path, printerName, nullptr, nullptr)) return 1;
  HKEY root = RegUserRoot();
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 1;
  // The names first, then the deletions: in a RegWriteBatch nothing goes
  // before the commit, so the subkeys never move up meanwhile.
  std::vector<std::u16string> names;
  for (DWORD index = 0;; ++index) {
    WCHAR name[kSubkeyNameUnits];
    DWORD units = kSubkeyNameUnits;
    if (RegEnumKeyExW(key, index, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // An empty name would make the path the printer key itself.
    if (*name && !IsKeptSubkey(name)) names.emplace_back(name);
  }
  RegCloseKey(key);
  int cleaned = 1;
  for (const std::u16string& name : names) {
    WCHAR sub[kPrinterKeyPathUnits];
    if (BuildPrinterKeyPath(sub, printerName, name.c_str(), nullptr) && !RegDeleteTree(root, printerName, sub))
      cleaned = 0;
  }
  return cleaned;
}

void PrepareUserRegistry(uint8_t* devmodePrivate) {
  if (!devmodePrivate) return;
  // The name field may fill all 32 units without a terminator.
  WCHAR printerName[CCHDEVICENAME + 1];
  ImgGetText(devmodePrivate, kPrivPrinterName, CCHDEVICENAME, printerName, CCHDEVICENAME + 1);
  // Without a name every path would be the product key shared by all printers.
  if (!*printerName) return;
  uint16_t version = ImgGetU16(devmodePrivate, kPrivDriverVersion);

  int state = CheckDriverVersion(printerName, version);
  if (state != DRIVERVERSION_SAME) {
    // The old lists go and the new ones come in one registry change.
    RegWriteBatch batch;
    const bool cleaned = state != DRIVERVERSION_OTHER || RegCleanPrinterKey(printerName);
    if (cleaned && WriteDriverVersion(printerName, version)) batch.Commit();
    ImgPutU8(devmodePrivate, kPrivOverlay, 1);
    ImgPutU8(devmodePrivate, kPrivOverlayIndex, 0);
    ImgPutU8(devmodePrivate, kPrivWatermarkIndex, 0);
  }

  unsigned wm = ImgGetU8(devmodePrivate, kPrivWatermarkIndex);
  // The list never holds more than kWmEntries watermarks, whatever keys exist.
  if (wm != 0 && (wm >= static_cast<unsigned>(kWmEntries) || !WatermarkStored(printerName, wm)))
    ImgPutU8(devmodePrivate, kPrivWatermarkIndex, 0);
}
