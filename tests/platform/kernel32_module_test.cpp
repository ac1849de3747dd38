/*
 * Checks how modules are found, loaded, counted and released, then the clock, version and debug
 * output calls. The module tests each build their own temporary machine and, where a real module
 * is needed, copy the built test DLL into one of its directories before loading it. The DLL
 * reports attach and detach through the debug output, which the tests read back to see when
 * loading and unloading really happen. Clock, version and debug text are set or cleared through
 * the Plat calls, so a test has to prepare them before it compares.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/text.h"
#include "support/machine.h"
#include "win/kernel32.h"
#include "win/platctl.h"

namespace {

// Copies the built test module to a Windows path of the machine.
void Install(const std::u16string& winPath) {
  // A failed assertion here returns from Install only; the calling test goes on and then fails at
  // its own load.
  char host[4096];
  ASSERT_NE(PlatMapPath(winPath.c_str(), host, sizeof host), 0u);
  std::filesystem::path target(host);
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(std::string(ZT_BIN_DIR) + "/ZTK32TST.DLL", target,
                             std::filesystem::copy_options::overwrite_existing);
}

const std::u16string kDriverDir = u"C:\\WINNT\\system32\\spool\\drivers\\w32x86\\2\\";

TEST(Kernel32Module, LoadsABareNameFromTheDriverDirectoryWithUseCounts) {
  zttest::TempMachine m;
  Install(kDriverDir + u"ZTK32TST.DLL");
  // Emptied first because the attach text below is compared whole, so earlier output would break
  // the match.
  PlatDebugClear();
  HMODULE a = LoadLibraryW(u"ztk32tst.dll");
  ASSERT_NE(a, nullptr) << GetLastError();
  HMODULE b = LoadLibraryW(u"C:\\WINNT\\system32\\spool\\drivers\\w32x86\\2\\ZTK32TST.DLL");
  EXPECT_EQ(a, b);  // the same module, counted twice, attached once
  // One line after two loads shows a single attach. The path is the directory found plus the name
  // as first requested, in lower case, not the upper case it was installed under.
  EXPECT_EQ(std::string(PlatDebugOutput()),
            "attach C:\\WINNT\\system32\\spool\\drivers\\w32x86\\2\\ztk32tst.dll\n");

  auto add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(a, "K32TestAdd")));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  // Only the module's own exports: not those of the platform it links to, nor ordinals.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(a, "GetLastError"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(a, "NoSuchExport"), nullptr);
  // A name pointer with the small value 1 is an ordinal, so it must not be read as a string.
  EXPECT_EQ(GetProcAddress(a, reinterpret_cast<LPCSTR>(1)), nullptr);

  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(a, path, MAX_PATH);
  EXPECT_EQ(std::u16string(path, n), kDriverDir + u"ztk32tst.dll");
  WCHAR small[6];
  // Five characters and the terminator fill the six units, yet the result is the buffer size 6,
  // not the length 5.
  EXPECT_EQ(GetModuleFileNameW(a, small, 6), 6u);  // cut and terminated
  EXPECT_EQ(std::u16string(small), u"C:\\WI");
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);

  // Two loads need two frees: the first leaves a count of one and no detach, the second detaches,
  // and a third is refused.
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(std::string(PlatDebugOutput()).find("detach"), std::string::npos);
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_NE(std::string(PlatDebugOutput()).find("detach\n"), std::string::npos);
  EXPECT_FALSE(FreeLibrary(b));
}

TEST(Kernel32Module, SearchOrderAndFailures) {
  zttest::TempMachine m;
  // The system directory is searched after the driver directory; ".DLL" is added to a name without one.
  Install(u"C:\\WINNT\\system32\\ZTK32TST.DLL");
  HMODULE h = LoadLibraryW(u"ZTK32TST");
  ASSERT_NE(h, nullptr);
  WCHAR path[MAX_PATH];
  GetModuleFileNameW(h, path, MAX_PATH);
  EXPECT_EQ(std::u16string(path), u"C:\\WINNT\\system32\\ZTK32TST.DLL");
  FreeLibrary(h);

  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"NOSUCH.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
  // A file that is no module.
  HANDLE f = CreateFileW(u"C:\\WINNT\\system32\\JUNK.DLL", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD w;
  WriteFile(f, "not a module", 12, &w, nullptr);
  CloseHandle(f);
  // The file is found this time, so the error differs from that of a missing module.
  EXPECT_EQ(LoadLibraryW(u"JUNK.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(GetProcAddress(nullptr, "K32TestAdd"), nullptr);
}

TEST(Kernel32Module, SystemModuleNamesGiveThePlatformItself) {
  zttest::TempMachine m;
  // The driver looks SetPrinterDataExW up in the spooler's module at run time.
  for (const char16_t* name : {u"WINSPOOL.DRV", u"C:\\WINNT\\system32\\winspool.drv"}) {
    // Nothing was installed on this machine, so a handle can't come from a copied file.
    HMODULE h = LoadLibraryW(name);
    ASSERT_NE(h, nullptr) << GetLastError();
    EXPECT_NE(GetProcAddress(h, "SetPrinterDataExW"), nullptr);
    FreeLibrary(h);
  }
  HMODULE k = LoadLibraryW(u"kernel32");
  ASSERT_NE(k, nullptr);
  EXPECT_NE(GetProcAddress(k, "GetTempPathW"), nullptr);
  FreeLibrary(k);
  EXPECT_EQ(LoadLibraryW(u"NOTASYSTEMMODULE.DRV"), nullptr);
}

TEST(Kernel32System, ClockVersionAndDebugOutput) {
  // The third field is the day of the week, given as 0 (Sunday) on purpose of the check below: the
  // 6 read back must be worked out from the date.
  SYSTEMTIME set{2001, 2, 0, 3, 4, 5, 6, 7};
  PlatSetLocalTime(&set);
  SYSTEMTIME st;
  GetLocalTime(&st);
  EXPECT_EQ(st.wYear, 2001);
  EXPECT_EQ(st.wDay, 3);
  EXPECT_EQ(st.wHour, 4);
  EXPECT_EQ(st.wMilliseconds, 7);
  EXPECT_EQ(st.wDayOfWeek, 6);  // 3 February 2001 was a Saturday
  PlatSetLocalTime(nullptr);
  GetLocalTime(&st);
  EXPECT_GE(st.wYear, 2024);

  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExW(&v));
  EXPECT_EQ(v.dwMajorVersion, 4u);
  EXPECT_EQ(v.dwBuildNumber, 1381u);
  EXPECT_EQ(v.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
  PlatSetVersion(5, 1, 2600);
  ASSERT_TRUE(GetVersionExW(&v));
  EXPECT_EQ(v.dwMinorVersion, 1u);
  PlatSetVersion(0, 0, 0);
  // Twelve bytes is less than the structure needs, so the call is refused.
  v.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&v));

  PlatDebugClear();
  OutputDebugStringW(u"UI:\u3042\n");
  // The bytes 82 A0 are U+3042 in code page 932; both calls must therefore log the same UTF-8
  // bytes, E3 81 82.
  OutputDebugStringA("A:\x82\xA0\n");
  EXPECT_EQ(std::string(PlatDebugOutput()), "UI:\xE3\x81\x82\nA:\xE3\x81\x82\n");
  PlatDebugClear();
  EXPECT_EQ(std::string(PlatDebugOutput()), "");
}

}  // namespace
