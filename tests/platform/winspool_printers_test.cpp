// Printers, their driver and their data as the driver sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/registry_util.h"
#include "platform/winspool/printer_internal.h"
#include "support/machine.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winspool.h"

namespace {

// The printer name doubles as its registry key and as the stem of its default port file. The
// second constant and several literals in the tests below spell the same name out, so a change
// here has to be made in all of them.
constexpr char16_t kPrinter[] = u"ZD-735 Office";
constexpr char16_t kDataPath[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\ZD-735 Office\\PrinterDriverData";

// Fields other than the three set here stay zero: no DEVMODE is handed over, and a null port asks
// for the default one. The handle belongs to the caller, who closes it. It carries enough access
// to write printer data and delete the printer, which later tests rely on. On refusal the result
// is null and the last error tells why.
HANDLE Add(const char16_t* name, const char16_t* port = nullptr) {
  PRINTER_INFO_2W pi{};
  pi.pPrinterName = const_cast<LPWSTR>(name);
  pi.pDriverName = const_cast<LPWSTR>(u"VARDEN TRUSELO ZD-735");
  pi.pPortName = const_cast<LPWSTR>(port);
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&pi));
}

// With access 0 no PRINTER_DEFAULTSW is passed at all, which opens the printer for plain use.
// Failure gives null and leaves the last error for the caller to check.
HANDLE Open(const char16_t* name, DWORD access = 0) {
  PRINTER_DEFAULTSW d{nullptr, nullptr, access};
  HANDLE h = nullptr;
  return OpenPrinterW(const_cast<LPWSTR>(name), &h, access ? &d : nullptr) ? h : nullptr;
}

// GetPrinterW / GetPrinterDriverW into a buffer of exactly the reported size.
template <typename Fn>
std::vector<BYTE> Fetch(Fn call) {
  // The callback is run three times: with no buffer, with one a byte too short, and with an exact
  // one. It must therefore be a query that can be repeated without changing its answer. The last
  // error is cleared first, so that the code checked below comes from this call.
  DWORD needed = 0;
  SetLastError(0);
  EXPECT_FALSE(call(nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // The 16 extra bytes are a guard zone, and 0xEE marks every byte as unwritten. If 300 bytes were
  // needed, the buffer has 316, and bytes 300 to 315 must still be 0xEE after the successful call.
  std::vector<BYTE> buf(needed + 16, 0xEE);
  // One byte short: still refused, buffer untouched.
  EXPECT_FALSE(call(buf.data(), needed - 1, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  for (BYTE b : buf) EXPECT_EQ(b, 0xEE);
  // The size passed here is the one the refused call above reported again, so a short call that
  // left a wrong size behind would show up here.
  EXPECT_TRUE(call(buf.data(), needed, &needed));
  // Nothing is written past the reported size.
  for (size_t i = needed; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xEE);
  // Shrinking a vector does not move its storage, and returning it hands the same block on. This
  // matters because the structure at the front holds pointers into this very block; a copy of the
  // vector would leave them pointing at the old one.
  buf.resize(needed);
  return buf;
}

// Tells whether the address p starts within the buffer, the end being excluded. It is used to show
// that strings and DEVMODEs handed back lie in the caller's own memory.
bool Inside(const std::vector<BYTE>& buf, const void* p) {
  auto* b = static_cast<const BYTE*>(p);
  return b >= buf.data() && b < buf.data() + buf.size();
}

TEST(Winspool, AddOpenAndClosePrinters) {
  zttest::TempMachine m;
  HANDLE h = Add(kPrinter);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(ClosePrinter(h));
  SetLastError(0);
  EXPECT_FALSE(ClosePrinter(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

  // Names are compared without regard to case, so this one collides with kPrinter, which still
  // exists although its handle is closed.
  EXPECT_EQ(Add(u"zd-735 OFFICE"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PRINTER_ALREADY_EXISTS));
  // A name is one line of text that is not only spaces, as the spooler takes it.
  for (const char16_t* bad : {u"", u"a\\b", u"a,b", u"a\tb", u"a\nb", u"a\rb", u"   ", u"a\x7f", u"a\x85"}) {
    // Besides the separators, the list has control characters from both ranges: tab and the line
    // breaks below 0x20, then 0x7F and 0x85 above the printable ASCII ones.
    EXPECT_EQ(Add(bad), nullptr) << plat::ToUtf8(bad);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  }
  for (const char16_t* good : {u" lead", u"trail ", u"in side"}) {
    HANDLE g = Add(good);
    EXPECT_NE(g, nullptr) << plat::ToUtf8(good);
    ClosePrinter(g);
  }
  // A printer stored with such a name before is still found.
  RegCloseKey(regtest::Create(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\old\ttab"));
  h = Open(u"old\ttab");
  EXPECT_NE(h, nullptr);
  ClosePrinter(h);
  // An unknown name gives the same error as a malformed one, so callers cannot tell the two apart
  // by the code.
  EXPECT_EQ(Open(u"No such printer"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));

  // Opened by another case, the printer keeps its own name.
  h = Open(u"zd-735 office");
  ASSERT_NE(h, nullptr);
  std::u16string name;
  // The handle resolves to the spelling stored when the printer was added, not to the one passed
  // to OpenPrinterW.
  EXPECT_TRUE(plat::PrinterFromHandle(h, name));
  EXPECT_EQ(name, kPrinter);
  EXPECT_EQ(plat::PrinterHandleAccess(h), DWORD(PRINTER_ACCESS_USE));
  ClosePrinter(h);
}

TEST(Winspool, GetPrinterPacksStringsIntoTheCallersBuffer) {
  zttest::TempMachine m;
  HANDLE h = Add(kPrinter);
  ASSERT_NE(h, nullptr);
  auto buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) { return GetPrinterW(h, 2, b, cb, need); });
  ASSERT_GT(buf.size(), sizeof(PRINTER_INFO_2W));
  PRINTER_INFO_2W pi;
  // The byte buffer is copied into a real structure before its fields are read, but only the
  // structure is copied: its string pointers still lead into buf, so buf has to stay as it is
  // while pi is in use.
  std::memcpy(&pi, buf.data(), sizeof pi);
  EXPECT_EQ(std::u16string(pi.pPrinterName), kPrinter);
  EXPECT_EQ(std::u16string(pi.pDriverName), u"VARDEN TRUSELO ZD-735");
  // Add passed no port, so this path was made from the printer's name.
  EXPECT_EQ(std::u16string(pi.pPortName), u"C:\\PORTS\\ZD-735 Office.prn");
  EXPECT_TRUE(Inside(buf, pi.pPrinterName) && Inside(buf, pi.pPortName) && Inside(buf, pi.pDriverName));
  EXPECT_EQ(pi.pDevMode, nullptr);  // none stored, and no driver module here to make one
  EXPECT_TRUE(pi.Attributes & PRINTER_ATTRIBUTE_LOCAL);
  // The port's folder is ready for the first job.
  EXPECT_TRUE(std::filesystem::is_directory(m.path("C/PORTS")));

  // Refilling buf gives up the block the strings of pi point into. From here pi must not be read
  // until it is copied afresh further down.
  buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) { return GetPrinterW(h, 1, b, cb, need); });
  PRINTER_INFO_1W p1;
  std::memcpy(&p1, buf.data(), sizeof p1);
  EXPECT_EQ(std::u16string(p1.pName), kPrinter);
  DWORD needed = 0;
  // Level 7 is refused for the level itself, even though a call with no buffer would otherwise end
  // in ERROR_INSUFFICIENT_BUFFER.
  EXPECT_FALSE(GetPrinterW(h, 7, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));
  ClosePrinter(h);

  // A given port and DEVMODE are kept as they are.
  DEVMODEW dm{};
  // dmDriverExtra stays 0, so the whole DEVMODE is exactly sizeof dm bytes, the length compared at
  // the end of the test.
  dm.dmSize = sizeof dm;
  dm.dmSpecVersion = 0x401;
  PRINTER_INFO_2W in{};
  in.pPrinterName = const_cast<LPWSTR>(u"Second");
  in.pDriverName = const_cast<LPWSTR>(u"VARDEN TRUSELO ZD-735");
  in.pPortName = const_cast<LPWSTR>(u"D:\\out\\second.prn");
  in.pDevMode = &dm;
  h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&in));
  ASSERT_NE(h, nullptr);
  buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) { return GetPrinterW(h, 2, b, cb, need); });
  std::memcpy(&pi, buf.data(), sizeof pi);
  EXPECT_EQ(std::u16string(pi.pPortName), u"D:\\out\\second.prn");
  ASSERT_NE(pi.pDevMode, nullptr);
  EXPECT_TRUE(Inside(buf, pi.pDevMode));
  EXPECT_EQ(std::memcmp(pi.pDevMode, &dm, sizeof dm), 0);
  ClosePrinter(h);
}

// SetPrinterW level 2 as an application uses it: GetPrinterW, change the
// DEVMODE (and a text), SetPrinterW; what is left null stays, and a refused
// call changes nothing.
TEST(Winspool, SetPrinterKeepsTheDefaultDevmode) {
  zttest::TempMachine m;
  HANDLE h = Add(kPrinter);
  ASSERT_NE(h, nullptr);
  ClosePrinter(h);
  // Both handles name the same printer and differ only in access, so a refusal through the second
  // one can only come from its rights.
  HANDLE admin = Open(kPrinter, PRINTER_ALL_ACCESS), user = Open(kPrinter);
  ASSERT_NE(admin, nullptr);
  // Fetches level 2 into the caller's buffer, because the structure returned points into it. Each
  // call replaces the buffer and so invalidates the pointers of the structure fetched before.
  auto info = [&](std::vector<BYTE>& buf) {
    buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) { return GetPrinterW(admin, 2, b, cb, need); });
    PRINTER_INFO_2W pi;
    std::memcpy(&pi, buf.data(), sizeof pi);
    return pi;
  };
  std::vector<BYTE> buf;
  PRINTER_INFO_2W pi = info(buf);
  ASSERT_EQ(pi.pDevMode, nullptr);
  // A whole DEVMODE is dmSize plus dmDriverExtra bytes. The 0x5A filler gives the 12 private bytes
  // a content that can be recognised, so storing only the public part would fail the comparison
  // below.
  std::vector<BYTE> dm(sizeof(DEVMODEW) + 12, 0x5A);  // a driver's private part behind the public one
  auto* given = reinterpret_cast<DEVMODEW*>(dm.data());
  given->dmSize = sizeof(DEVMODEW);
  given->dmDriverExtra = 12;
  given->dmCopies = 3;
  // The rest of pi is as GetPrinterW gave it, with strings still inside buf; buf may be refilled
  // only after SetPrinterW has returned.
  pi.pDevMode = given;
  pi.pComment = const_cast<LPWSTR>(u"third floor");
  ASSERT_TRUE(SetPrinterW(admin, 2, reinterpret_cast<LPBYTE>(&pi), 0)) << GetLastError();
  pi = info(buf);
  ASSERT_NE(pi.pDevMode, nullptr);
  EXPECT_EQ(std::memcmp(pi.pDevMode, dm.data(), dm.size()), 0);
  EXPECT_EQ(std::u16string(pi.pComment), u"third floor");
  EXPECT_EQ(std::u16string(pi.pPortName), u"C:\\PORTS\\ZD-735 Office.prn");

  // Refused, with the printer as it was: each call changes the comment too.
  DEVMODEW shortHeader{};
  // 40 bytes would end inside the device name, the first 64 bytes of the structure, so the header
  // does not even reach its own dmSize field.
  shortHeader.dmSize = 40;
  PRINTER_INFO_2W renamed{}, moved{}, cut{};
  renamed.pPrinterName = const_cast<LPWSTR>(u"Elsewhere");
  moved.pPortName = const_cast<LPWSTR>(u"C:\\PORTS\\other.prn");
  cut.pDevMode = &shortHeader;
  struct Case {
    HANDLE h;
    DWORD level, command;
    PRINTER_INFO_2W* in;
    DWORD error;
  };
  // On an otherwise good call, cut gives ERROR_INVALID_PARAMETER. The rows that pair it with a
  // wrong level, a plain-use handle or a null handle expect those errors instead, which fixes the
  // order: level, access and handle are judged before the DEVMODE.
  for (const Case& c : {Case{admin, 1, 0, &cut, ERROR_INVALID_LEVEL}, Case{admin, 2, 1, &cut, ERROR_INVALID_PARAMETER},
                        Case{admin, 2, 0, nullptr, ERROR_INVALID_PARAMETER}, Case{user, 2, 0, &cut, ERROR_ACCESS_DENIED},
                        Case{admin, 2, 0, &cut, ERROR_INVALID_PARAMETER}, Case{admin, 2, 0, &renamed, ERROR_NOT_SUPPORTED},
                        Case{admin, 2, 0, &moved, ERROR_NOT_SUPPORTED},
                        Case{nullptr, 2, 0, &cut, ERROR_INVALID_HANDLE}}) {
    // The new comment is the telltale of a partial store: if a refused call wrote its texts before
    // finding the fault, the comment read back below would be "changed".
    if (c.in) c.in->pComment = const_cast<LPWSTR>(u"changed");
    SetLastError(0);
    EXPECT_FALSE(SetPrinterW(c.h, c.level, reinterpret_cast<LPBYTE>(c.in), c.command));
    EXPECT_EQ(GetLastError(), c.error);
  }
  pi = info(buf);
  EXPECT_EQ(std::u16string(pi.pComment), u"third floor");
  ASSERT_NE(pi.pDevMode, nullptr);
  EXPECT_EQ(pi.pDevMode->dmCopies, 3);

  // All left null (the name in another case): everything stays.
  PRINTER_INFO_2W none{};
  none.pPrinterName = const_cast<LPWSTR>(u"zd-735 office");
  // Numbers have no null to mean "leave it", so the current priority and attributes are passed
  // back.
  none.Priority = pi.Priority;
  none.Attributes = pi.Attributes;
  ASSERT_TRUE(SetPrinterW(admin, 2, reinterpret_cast<LPBYTE>(&none), 0)) << GetLastError();
  pi = info(buf);
  EXPECT_EQ(std::u16string(pi.pComment), u"third floor");
  ASSERT_NE(pi.pDevMode, nullptr);
  EXPECT_EQ(std::memcmp(pi.pDevMode, dm.data(), dm.size()), 0);

  // A stored value that is no whole DEVMODE counts as none.
  HKEY k = regtest::Create(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\ZD-735 Office");
  ASSERT_NE(k, nullptr);
  // 100 bytes are fewer than the dmSize and dmDriverExtra inside them add up to, so the value is
  // cut short although its start looks right.
  ASSERT_EQ(regtest::SetBytes(k, u"Default DevMode", std::string(reinterpret_cast<const char*>(dm.data()), 100)),
            ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(info(buf).pDevMode, nullptr);
  ClosePrinter(admin);
  ClosePrinter(user);
}

// What the printer keeps as its default DEVMODE is told as it stands: none,
// one kept, or a damaged value (of another type or size), in whose place
// PRINTER_INFO_2 hands over none (here no driver makes one).
TEST(Winspool, TheKeptDefaultDevmodeIsToldAsItStands) {
  zttest::TempMachine m;
  HANDLE h = Add(kPrinter);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(PlatPrinterDevmodeState(h), PLAT_PRINTER_DEVMODE_NONE);
  std::string dm(sizeof(DEVMODEW), '\0');
  reinterpret_cast<DEVMODEW*>(dm.data())->dmSize = sizeof(DEVMODEW);
  PRINTER_INFO_2W pi{};
  // This points into dm's own storage. The same pi is used again after the loop to repair the
  // value, so dm must not be changed or reallocated in between; the damaged variants are separate
  // strings.
  pi.pDevMode = reinterpret_cast<DEVMODEW*>(dm.data());
  ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&pi), 0)) << GetLastError();
  EXPECT_EQ(PlatPrinterDevmodeState(h), PLAT_PRINTER_DEVMODE_KEPT);
  HKEY k = regtest::Create(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\ZD-735 Office");
  ASSERT_NE(k, nullptr);
  // Size and type are both tested: a value cut to 100 bytes, one of double length, and the right
  // bytes stored under string types. Each one exists in the registry, so it must be told as
  // damaged and not as none.
  const std::pair<std::string, DWORD> damaged[] = {
      {dm.substr(0, 100), REG_BINARY}, {dm + dm, REG_BINARY}, {"", REG_BINARY}, {dm, REG_SZ}, {dm, REG_MULTI_SZ}};
  for (const auto& [bytes, type] : damaged) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " bytes of type " + std::to_string(type));
    ASSERT_EQ(regtest::SetBytes(k, u"Default DevMode", bytes, type), ERROR_SUCCESS);
    EXPECT_EQ(PlatPrinterDevmodeState(h), PLAT_PRINTER_DEVMODE_DAMAGED);
    const std::vector<BYTE> buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) { return GetPrinterW(h, 2, b, cb, need); });
    EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(buf.data())->pDevMode, nullptr);
  }
  RegCloseKey(k);
  // Setting the DEVMODE again replaces the damaged value, type included: the last row left it as
  // REG_MULTI_SZ.
  ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&pi), 0)) << GetLastError();
  EXPECT_EQ(PlatPrinterDevmodeState(h), PLAT_PRINTER_DEVMODE_KEPT) << "put back whole";
  SetLastError(0);
  EXPECT_EQ(PlatPrinterDevmodeState(nullptr), -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  ASSERT_TRUE(DeletePrinter(h));
  // The handle is still open but its printer is gone, so the error speaks of the name, unlike the
  // null handle above.
  EXPECT_EQ(PlatPrinterDevmodeState(h), -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  ClosePrinter(h);
}

// Reads the port through a fresh handle. The buffer is made of 64-bit words to be aligned for the
// structure, and the division is rounded up: 301 bytes needed give 37 + 1 = 38 words, or 304
// bytes. The port is copied out before the buffer goes. A missing printer gives a text that no
// expected port equals.
std::u16string PortOf(const char16_t* printer) {
  HANDLE h = Open(printer);
  if (!h) return u"(no printer)";
  DWORD needed = 0;
  GetPrinterW(h, 2, nullptr, 0, &needed);
  std::vector<uint64_t> buf(needed / 8 + 1);
  PRINTER_INFO_2W pi{};
  std::u16string port;
  if (GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buf.data()), static_cast<DWORD>(buf.size() * 8), &needed)) {
    std::memcpy(&pi, buf.data(), sizeof pi);
    port = pi.pPortName;
  }
  ClosePrinter(h);
  return port;
}

// Printers added without a port get a file named after them; names that
// make the same file name (characters a file name cannot hold, or only the
// case) never share one, while a port given twice stays shared.
TEST(Winspool, PrintersAddedWithoutAPortNeverShareOne) {
  zttest::TempMachine m;
  // The order of the rows matters, as each default depends on the ports already taken. a/b takes
  // a_b.prn; a:b maps to the same file and gets (2); A_b differs only in case and gets (3) in its
  // own spelling. The fourth printer is given (4) outright, so a|b has to skip it and take (5).
  // The last one names a_b.prn itself and shares it.
  const struct {
    const char16_t* printer;
    const char16_t* port;  // given; null: the default
    const char16_t* expected;
  } kCases[] = {
      {u"a/b", nullptr, u"C:\\PORTS\\a_b.prn"},
      {u"a:b", nullptr, u"C:\\PORTS\\a_b (2).prn"},
      {u"A_b", nullptr, u"C:\\PORTS\\A_b (3).prn"},
      {u"given", u"C:\\PORTS\\a_b (4).prn", u"C:\\PORTS\\a_b (4).prn"},
      {u"a|b", nullptr, u"C:\\PORTS\\a_b (5).prn"},
      {u"twice", u"C:\\PORTS\\a_b.prn", u"C:\\PORTS\\a_b.prn"},
  };
  for (const auto& c : kCases) {
    HANDLE h = Add(c.printer, c.port);
    ASSERT_NE(h, nullptr) << plat::ToUtf8(c.printer);
    ClosePrinter(h);
  }
  // Checked in a second pass, once all printers exist, so that a later addition changing an
  // earlier printer's port would be noticed too.
  for (const auto& c : kCases) EXPECT_EQ(PortOf(c.printer), c.expected) << plat::ToUtf8(c.printer);
}

TEST(Winspool, DriverFilesLiveInTheVersionFolder) {
  zttest::TempMachine m;
  HANDLE h = Add(kPrinter);
  ASSERT_NE(h, nullptr);
  auto buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) { return GetPrinterDriverW(h, nullptr, 2, b, cb, need); });
  DRIVER_INFO_2W di;
  std::memcpy(&di, buf.data(), sizeof di);
  char16_t sys[MAX_PATH];
  GetSystemDirectoryW(sys, MAX_PATH);
  // The last folder is the driver version, the same 2 that cVersion reports. The trailing
  // backslash lets file names be appended directly.
  const std::u16string dir = std::u16string(sys) + u"\\spool\\drivers\\w32x86\\2\\";
  EXPECT_EQ(di.cVersion, 2u);
  EXPECT_EQ(std::u16string(di.pName), u"VARDEN TRUSELO ZD-735");
  EXPECT_EQ(std::u16string(di.pEnvironment), u"Windows NT x86");
  EXPECT_EQ(std::u16string(di.pDriverPath), dir + u"ZT735DD1.DLL");
  EXPECT_EQ(std::u16string(di.pConfigFile), dir + u"ZT735UI1.DLL");
  std::u16string data = di.pDataFile;
  // Only the folder of the data file is fixed here, not its name. Adding 1 keeps the backslash, to
  // match the end of dir.
  EXPECT_EQ(data.substr(0, data.rfind(u'\\') + 1), dir);

  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(h, const_cast<LPWSTR>(u"Windows 4.0"), 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ENVIRONMENT));

  buf = Fetch([&](LPBYTE b, DWORD cb, LPDWORD need) {
    return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, b, cb, need);
  });
  // The directory call stops above the version folder, so the version has to be added before the
  // two paths agree.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf.data())) + u"\\2\\", dir);
  ClosePrinter(h);
}

TEST(Winspool, PrinterDataIsTheRegistryKey) {
  zttest::TempMachine m;
  ClosePrinter(Add(kPrinter));
  HANDLE admin = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(admin, nullptr);
  const std::string devmode(2615, '\x5c');
  ASSERT_EQ(SetPrinterDataW(admin, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY,
                            reinterpret_cast<LPBYTE>(const_cast<char*>(devmode.data())), 2615),
            DWORD(ERROR_SUCCESS));

  // What winspool wrote, the registry shows, and the other way round.
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDataPath, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  std::string got;
  DWORD type = 0;
  // The value was written as "TAMOR NT"; registry value names are found without regard to case.
  ASSERT_EQ(regtest::Get(k, u"tamor nt", got, &type), ERROR_SUCCESS);
  EXPECT_EQ(got, devmode);
  EXPECT_EQ(type, DWORD(REG_BINARY));
  const char16_t um[] = u"ZT735UM1.DLL";
  // sizeof um counts the terminator: 13 characters of 2 bytes make 26. The size reported and the
  // string read back below both depend on it being stored.
  ASSERT_EQ(RegSetValueExW(k, u"SPLUserModePrinterDriver", 0, REG_SZ, reinterpret_cast<const BYTE*>(um), sizeof um),
            ERROR_SUCCESS);

  HANDLE user = Open(kPrinter);  // plain use access, as an application opens it
  char16_t name[64];
  std::memset(name, 0x11, sizeof name);
  DWORD needed = 0;
  // 8 bytes cannot hold the 26 stored, so the call fails but still reports the full size. The
  // printer data functions return their error code directly, so GetLastError is not consulted.
  EXPECT_EQ(GetPrinterDataW(user, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), &type,
                            reinterpret_cast<LPBYTE>(name), 8, &needed),
            DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(needed, DWORD(sizeof um));
  EXPECT_EQ(name[0], char16_t(0x1111));  // untouched
  EXPECT_EQ(GetPrinterDataW(user, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), &type,
                            reinterpret_cast<LPBYTE>(name), sizeof name, &needed),
            DWORD(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(name), um);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(GetPrinterDataW(user, const_cast<LPWSTR>(u"UDPaper1"), &type, reinterpret_cast<LPBYTE>(name),
                            sizeof name, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));

  // Writing needs administer access; a probe value comes and goes.
  DWORD zero = 0;
  EXPECT_EQ(SetPrinterDataW(user, const_cast<LPWSTR>(u"DUMMY"), REG_DWORD, reinterpret_cast<LPBYTE>(&zero), 4),
            DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(SetPrinterDataW(admin, const_cast<LPWSTR>(u"DUMMY"), REG_DWORD, reinterpret_cast<LPBYTE>(&zero), 4),
            DWORD(ERROR_SUCCESS));
  EXPECT_EQ(DeletePrinterDataW(admin, const_cast<LPWSTR>(u"DUMMY")), DWORD(ERROR_SUCCESS));
  // The second deletion proves that the first one really removed the value.
  EXPECT_EQ(DeletePrinterDataW(admin, const_cast<LPWSTR>(u"DUMMY")), DWORD(ERROR_FILE_NOT_FOUND));

  // The Ex calls name a key below PrinterDriverData; "PrinterDriverData" is the key itself.
  BYTE one = 1;
  // Nothing made the DsDriver key before this, so the call has to create it. Opening it relative
  // to k afterwards shows that it lies directly below PrinterDriverData.
  EXPECT_EQ(SetPrinterDataExW(admin, u"DsDriver", u"printDuplexSupported", REG_BINARY, &one, 1),
            DWORD(ERROR_SUCCESS));
  HKEY ds = nullptr;
  ASSERT_EQ(RegOpenKeyExW(k, u"DsDriver", 0, KEY_READ, &ds), ERROR_SUCCESS);
  ASSERT_EQ(regtest::Get(ds, u"printDuplexSupported", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "\x01");
  EXPECT_EQ(GetPrinterDataExW(user, u"PrinterDriverData", u"SPLUserModePrinterDriver", &type,
                              reinterpret_cast<LPBYTE>(name), sizeof name, &needed),
            DWORD(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(name), um);
  RegCloseKey(ds);
  RegCloseKey(k);
  ClosePrinter(user);
  ClosePrinter(admin);
}

TEST(Winspool, DeletePrinterRemovesItsKeysAndRunsJobCleanup) {
  zttest::TempMachine m;
  HANDLE h = Add(kPrinter);
  ASSERT_NE(h, nullptr);
  BYTE b = 1;
  // Creates two nested keys below the printer's data key. A registry key with subkeys cannot be
  // removed by a plain RegDeleteKeyW, so deleting the printer has to clear the whole tree.
  ASSERT_EQ(SetPrinterDataExW(h, u"DsDriver\\Deeper", u"x", REG_BINARY, &b, 1), DWORD(ERROR_SUCCESS));
  HANDLE user = Open(kPrinter);
  SetLastError(0);
  EXPECT_FALSE(DeletePrinter(user));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

  static int cleaned = 0;
  // The cleanup lambda is passed without captures and so can only reach a static counter. A static
  // keeps its value when the test is repeated in one process, hence the reset.
  cleaned = 0;
  int state = 7;
  // state is passed by address and must outlive the handle, since the cleanup reads it later.
  EXPECT_TRUE(plat::SetPrinterHandleJob(user, &state, [](void* p) { cleaned += *static_cast<int*>(p); }));
  EXPECT_EQ(plat::PrinterHandleJob(user), &state);

  EXPECT_TRUE(DeletePrinter(h));
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\ZD-735 Office",
                          0, KEY_READ, &k),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(kPrinter), nullptr);
  // Open handles stay closable but find no printer.
  DWORD needed = 0;
  // This handle was opened before the deletion; it must fail by name rather than as an invalid
  // handle, and so must h below.
  EXPECT_FALSE(GetPrinterW(user, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"x"), REG_BINARY, &b, 1), DWORD(ERROR_INVALID_PRINTER_NAME));
  EXPECT_TRUE(ClosePrinter(user));
  // Exactly one cleanup has run by the time the handle is closed: it adds state, 7, to 0, whereas
  // a second run would make 14.
  EXPECT_EQ(cleaned, 7);
  EXPECT_TRUE(ClosePrinter(h));
}

}  // namespace
