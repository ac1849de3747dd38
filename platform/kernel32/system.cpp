// Time, version, process ids, debug output and the machine's folders.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/codepage.h"
#include "platform/core/path.h"
#include "platform/core/text.h"
#include "platform/kernel32/internal.h"
#include "win/platctl.h"

namespace k32 {

// The result tells the caller whether the copy was made: the length without the terminator on
// success, or the size needed with it when the buffer is null or short. For a 10-character string,
// cch 11 copies and returns 10, while cch 10 writes nothing and returns 11.
DWORD CopyOut(const std::u16string& s, LPWSTR buf, DWORD cch) {
  if (!buf || cch < s.size() + 1) return static_cast<DWORD>(s.size() + 1);
  s.copy(buf, s.size());
  buf[s.size()] = 0;
  return static_cast<DWORD>(s.size());
}

}  // namespace k32

namespace {

// Guards the set time, the bias, the version and the debug text; the tick count is atomic and does
// without it. It is not recursive, so code holding it must not call Now, Debug or BiasAt.
std::mutex g_mutex;
std::optional<SYSTEMTIME> g_localTime;  // set by tests; null: the real clock
std::optional<LONG> g_bias;             // minutes west of UTC set by tests; null: the machine's zone
std::atomic<int64_t> g_tickCount{-1};   // the tick count held still by tests; -1: the running clock
DWORD g_version[3] = {4, 0, 1381};
std::string g_debug;

SYSTEMTIME FromTm(const std::tm& tm, unsigned ms) {
  SYSTEMTIME st;
  // std::tm counts years from 1900 and months from 0, so tm_year 99 and tm_mon 11 become 1999 and
  // 12. The weekday needs no shift: both count from Sunday as 0.
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec);
  st.wMilliseconds = static_cast<WORD>(ms);
  return st;
}

// The set local time as a host time (seconds) and milliseconds.
std::time_t SetTimeAsTimeT(const SYSTEMTIME& st) {
  std::tm tm{};
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  // -1 makes mktime work out whether daylight saving applied on that date. The fields are read in
  // the machine's zone, whatever g_bias holds.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

void Now(std::time_t& t, unsigned& ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_localTime) {
    // The set time is local. As host seconds it takes the same path as the real clock: Clock turns
    // it back into local fields with localtime_r, or into universal ones with gmtime_r.
    t = SetTimeAsTimeT(*g_localTime);
    ms = g_localTime->wMilliseconds;
    return;
  }
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto total = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  t = static_cast<std::time_t>(total / 1000);
  ms = static_cast<unsigned>(total % 1000);
}

void Debug(const std::string& utf8) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_debug += utf8;
  // Written under the lock, so text from several threads has the same order on stderr as in
  // g_debug.
  if (const char* env = std::getenv("ZT735_DEBUG"); env && *env) std::fputs(utf8.c_str(), stderr);
}

// The clock (or the time set for tests) as local or universal time.
void Clock(LPSYSTEMTIME st, bool universal) {
  if (!st) return;
  std::time_t t;
  unsigned ms;
  Now(t, ms);
  std::tm tm{};
  if (universal) gmtime_r(&t, &tm);
  else localtime_r(&t, &tm);
  *st = FromTm(tm, ms);
}

}  // namespace

namespace k32 {

FILETIME FileTimeOf(const struct timespec& ts) {
  // 100-ns intervals since 1601-01-01.
  uint64_t t = (static_cast<uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull + static_cast<uint64_t>(ts.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)};
}

}  // namespace k32

namespace {

constexpr uint64_t kTicksPerSecond = 10000000ull;
constexpr int64_t kEpochSeconds = 11644473600ll;  // 1601-01-01 to 1970-01-01

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Ticks(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
FILETIME FromTicks(uint64_t t) { return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)}; }

// Minutes west of UTC at a moment: the bias set for tests, else the machine's zone.
LONG BiasAt(int64_t unixSeconds) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_bias) return *g_bias;
  }
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  // tm_gmtoff is seconds east of UTC and the bias is minutes west, hence the sign: 3600 gives -60.
  return static_cast<LONG>(-tm.tm_gmtoff / 60);
}

}  // namespace

extern "C" BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  if (!utc || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t t = Ticks(*utc);
  // The bias is looked up at the file time's own moment, so a summer time gets the summer offset
  // even in winter. A bias of 300 gives a shift of -180,000,000,000 ticks, five hours back.
  int64_t shift = -static_cast<int64_t>(BiasAt(static_cast<int64_t>(t / kTicksPerSecond) - kEpochSeconds)) * 60 *
                  static_cast<int64_t>(kTicksPerSecond);
  // Tested before the addition, since an unsigned sum would wrap silently below 1601 or past 64
  // bits. On failure *local stays untouched.
  if ((shift < 0 && t < static_cast<uint64_t>(-shift)) || (shift > 0 && t > UINT64_MAX - static_cast<uint64_t>(shift))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *local = FromTicks(t + static_cast<uint64_t>(shift));
  return TRUE;
}

extern "C" BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
  // Windows refuses times with the top bit set (beyond the year 30827).
  if (!ft || !st || (ft->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t t = Ticks(*ft);
  int64_t secs = static_cast<int64_t>(t / kTicksPerSecond);
  // A millisecond is 10,000 ticks; a remainder of 1,234,567 ticks gives 123 and the rest is
  // dropped.
  unsigned ms = static_cast<unsigned>((t % kTicksPerSecond) / 10000);
  // Days since 1601-01-01 (a Monday) split into a civil date.
  int64_t days = secs / 86400, rem = secs % 86400;
  int64_t z = days - 134774;  // days from 1970-01-01
  // Moves day zero to 1 March of year 0. With years that start in March the leap day comes last,
  // so month lengths follow one formula.
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  // Day within the 400-year cycle of 146,097 days. For 1601-01-01, z is 584694, era 4 and doe 306;
  // then yoe is 0, doy 306, mp 10, and the date comes out as day 1, month 1, year 1601.
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  // Day 0 was a Monday, which SYSTEMTIME numbers 1.
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
  st->wHour = static_cast<WORD>(rem / 3600);
  st->wMinute = static_cast<WORD>(rem % 3600 / 60);
  st->wSecond = static_cast<WORD>(rem % 60);
  st->wMilliseconds = static_cast<WORD>(ms);
  return TRUE;
}

// The value is copied, and null returns to the machine's zone. Only BiasAt reads it, so
// GetLocalTime is not affected.
extern "C" void PlatSetTimeZoneBias(const LONG* biasMinutes) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (biasMinutes) g_bias = *biasMinutes;
  else g_bias.reset();
}

extern "C" void GetLocalTime(LPSYSTEMTIME st) { Clock(st, false); }
extern "C" void GetSystemTime(LPSYSTEMTIME st) { Clock(st, true); }

extern "C" DWORD GetTickCount(void) {
  if (const int64_t held = g_tickCount.load(); held >= 0) return static_cast<DWORD>(held);
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned
  // subtraction of two counts still gives the right interval.
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

extern "C" void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

extern "C" void OutputDebugStringW(LPCWSTR text) {
  if (text) Debug(plat::ToUtf8(text));
}

extern "C" void OutputDebugStringA(LPCSTR text) {
  if (text) Debug(plat::ToUtf8(plat::AnsiToWide(std::string_view(text))));
}

extern "C" BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The basic structure and the extended one (which adds 8 bytes at the end) are accepted.
  if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) + 8) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  info->dwMajorVersion = g_version[0];
  info->dwMinorVersion = g_version[1];
  info->dwBuildNumber = g_version[2];
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // No service pack is reported. The 8 further bytes of the extended structure are left as the
  // caller had them.
  info->szCSDVersion[0] = 0;
  return TRUE;
}

extern "C" DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }
extern "C" DWORD GetCurrentThreadId(void) { return static_cast<DWORD>(syscall(SYS_gettid)); }

extern "C" UINT GetSystemDirectoryW(LPWSTR buf, UINT cch) { return k32::CopyOut(k32::kSystemDir, buf, cch); }
extern "C" UINT GetWindowsDirectoryW(LPWSTR buf, UINT cch) { return k32::CopyOut(k32::kWindowsDir, buf, cch); }

extern "C" DWORD GetTempPathW(DWORD cch, LPWSTR buf) {
  std::string host;
  // Done before the copy, so the folder is made even when the call only asks for the size.
  if (k32::MapName(k32::kTempDir, host)) plat::MakeDirs(host);  // the folder exists once it is asked for
  return k32::CopyOut(k32::kTempDir, buf, cch);
}

extern "C" void PlatSetLocalTime(const SYSTEMTIME* st) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (st) g_localTime = *st;
  else g_localTime.reset();
}

// Widening to 64 bits keeps a held count of 0xFFFFFFFF apart from the -1 that means the running
// clock.
extern "C" void PlatSetTickCount(const DWORD* ms) { g_tickCount = ms ? static_cast<int64_t>(*ms) : -1; }

extern "C" void PlatSetVersion(DWORD major, DWORD minor, DWORD build) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (major == 0) {  // back to Windows NT 4.0
    g_version[0] = 4;
    g_version[1] = 0;
    g_version[2] = 1381;
  } else {
    g_version[0] = major;
    g_version[1] = minor;
    g_version[2] = build;
  }
}

extern "C" const char* PlatDebugOutput(void) {
  // One copy per thread: the pointer stays good while other threads add or clear text, until this
  // thread calls again.
  static thread_local std::string copy;
  std::lock_guard<std::mutex> lock(g_mutex);
  copy = g_debug;
  return copy.c_str();
}

extern "C" void PlatDebugClear(void) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_debug.clear();
}
