// Whole-file I/O of the graphics module and the job files of a fax job sent
// in batches: the job is driven through the private escapes as the
// user-interface module drives it, and its output is what the block's write
// callback receives at the end of the document.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/kmsettings.h"
#include "base/pdev.h"
#include "customnt/ztddigfx/ztddigfx.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/quilmnt/zttextout.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/destlist.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/workmem.h"
#include "support/machine.h"
#include "win/kernel32.h"
#include "win/platctl.h"

namespace {

std::string HostFile(const std::u16string& win) {
  char host[4096];
  size_t n = PlatMapPath(win.c_str(), host, sizeof host);
  std::string bytes;
  if (std::FILE* f = std::fopen(std::string(host, n).c_str(), "rb")) {
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
    std::fclose(f);
  }
  return bytes;
}

std::string Read(const std::u16string& path) {
  void* data = nullptr;
  ULONG size = 0;
  if (!ReadJobFile(path.c_str(), &data, &size)) return "<unreadable>";
  std::string s(static_cast<const char*>(data), size);
  EngFreeMem(data);
  return s;
}

class WholeFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectoryW(u"C:\\JOBS", nullptr)); }
  zttest::TempMachine machine_;
};

TEST_F(WholeFiles, WriteReplacesAppendExtendsAndReadCopies) {
  const std::u16string f = u"C:\\JOBS\\a.tmp";
  // Blocks of the pool that cases before this one left in the process are theirs.
  const ULONG blocksBefore = PlatEngBlockCount(kDriverPoolTag);
  ASSERT_EQ(WriteWholeFile(f.c_str(), "0123456789", 10), 1u);
  EXPECT_EQ(Read(f), "0123456789");
  ASSERT_EQ(WriteWholeFile(f.c_str(), "abc", 3), 1u) << "a shorter write cuts the file";
  EXPECT_EQ(HostFile(f), "abc");
  ASSERT_EQ(AppendToFile(f.c_str(), "de", 2), 1u);
  EXPECT_EQ(HostFile(f), "abcde");
  // The job-file writer chooses by the bytes already in the file.
  ASSERT_EQ(WriteJobFile(f.c_str(), "fg", 2, 5), 1u);
  EXPECT_EQ(HostFile(f), "abcdefg");
  ASSERT_EQ(WriteJobFile(f.c_str(), "new", 3, 0), 1u);
  EXPECT_EQ(HostFile(f), "new");
  EXPECT_EQ(PlatEngBlockCount(kDriverPoolTag), blocksBefore) << "every copy is freed";
}

TEST_F(WholeFiles, RefusalsLeaveFilesAlone) {
  const std::u16string missing = u"C:\\JOBS\\missing.tmp", empty = u"C:\\JOBS\\empty.tmp";
  ASSERT_EQ(WriteWholeFile(empty.c_str(), "x", 1), 1u);
  HANDLE h = CreateFileW(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);

  PlatDebugClear();
  EXPECT_EQ(AppendToFile(missing.c_str(), "x", 1), 0u) << "appending never creates a file";
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(std::string(PlatDebugOutput()).find("ztfaxnt.cpp ("), std::string::npos);
  EXPECT_NE(std::string(PlatDebugOutput()).find("): EngLoadModule failed.\n"), std::string::npos);
  EXPECT_EQ(AppendToFile(empty.c_str(), "x", 1), 0u) << "an empty file is not appended to";
  EXPECT_EQ(HostFile(empty), "");

  void* data = reinterpret_cast<void*>(1);
  ULONG size = 7;
  EXPECT_EQ(ReadJobFile(empty.c_str(), &data, &size), 1u);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);

  EXPECT_EQ(WriteWholeFile(nullptr, "x", 1), 0u);
  EXPECT_EQ(WriteWholeFile(missing.c_str(), nullptr, 1), 0u);
  EXPECT_EQ(WriteWholeFile(missing.c_str(), "x", 0), 0u);
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

  // A failed copy allocation fails the read and the append, and the file stays.
  ASSERT_EQ(WriteWholeFile(empty.c_str(), "keep", 4), 1u);
  PlatEngFailAllocAfter(0);
  EXPECT_EQ(ReadJobFile(empty.c_str(), &data, &size), 0u);
  EXPECT_EQ(AppendToFile(empty.c_str(), "x", 1), 0u);
  PlatEngFailAllocAfter(-1);
  EXPECT_EQ(HostFile(empty), "keep");
}

// What the block's write callback received, one entry per call.
std::vector<std::string> g_writes;
BOOL CaptureWrite(PDEV*, const void* bytes, ULONG length) {
  g_writes.emplace_back(static_cast<const char*>(bytes), length);
  return TRUE;
}

// A fax job that writes job files: the default DEVMODE with `lpOutput` 1 and
// `CoverSheet` 1, a started job and two destinations.
class FaxJobFiles : public WholeFiles {
 protected:
  void SetUp() override {
    WholeFiles::SetUp();
    block_.reset(new PdevBlock());
    pdev = &block_->image;
    StrDllHandle h = StrDllOpenKernel();
    ASSERT_EQ(DevmodeBuildDefault(h, &pdev->devmode, u"ZD-735", nullptr), 1);
    StrDllCloseKernel(h);
    PdevInitImage(pdev);
    pdev->devmode.ext.lpOutput = 1;
    pdev->devmode.ext.CoverSheet = 1;
    Native(pdev).write = CaptureWrite;
    Native(pdev).streamOut = PdlWrite;
    JobStart(pdev, u"fax");
    so_.dhpdev = reinterpret_cast<DHPDEV>(pdev);
    g_writes.clear();
    SetUpFiles();
    SetName(1, u"qmc1.tmp");
    std::vector<uint8_t> common(kEscJobFileNameBytes, 0);
    std::memcpy(common.data(), u"qmj.tmp", 14);
    ASSERT_EQ(Esc(ESC_FAX_SET_COMMON_FILE, common), 1u);
    ASSERT_EQ(Esc(ESC_FAX_SET_DEST_COUNT, Dword(2)), 1u);
    ASSERT_EQ(Esc(ESC_FAX_SET_BATCH_COUNT, Dword(2)), 1u);
  }
  void TearDown() override {
    if (!ended_) JobEnd(pdev);
  }

  // Two destinations, the job-file folder and the first batch file's name.
  void SetUpFiles() {
    std::vector<uint8_t> dests(kDestListFileSize, 0);
    dests[0] = 2;
    ASSERT_EQ(Esc(ESC_FAX_SET_DESTINATIONS, dests), 1u);
    std::vector<uint8_t> dir(kEscPathBytes, 0);
    std::memcpy(dir.data(), u"C:\\JOBS\\", 16);
    ASSERT_EQ(Esc(ESC_FAX_SET_FILE_DIR, dir), 1u);
    SetName(0, u"qmc0.tmp");
  }
  ULONG Esc(ULONG code, std::vector<uint8_t> in) {
    return CustomEscape(&so_, code, static_cast<ULONG>(in.size()), in.empty() ? nullptr : in.data(), 0, nullptr);
  }
  static std::vector<uint8_t> Dword(uint32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  }
  void SetName(uint32_t i, const std::u16string& name) {
    std::vector<uint8_t> in(4 + kEscJobFileNameBytes, 0);
    std::memcpy(in.data(), &i, 4);
    std::memcpy(in.data() + 4, name.data(), name.size() * 2);
    ASSERT_EQ(Esc(ESC_FAX_SET_BATCH_FILE, in), 1u);
  }
  // Selects the batch file of batch i (or, with i < 0, the common file) and writes a line there.
  void WriteTo(int i, const char* line) {
    if (i >= 0) {
      ASSERT_EQ(Esc(ESC_FAX_SET_BATCH_INDEX, Dword(static_cast<uint32_t>(i))), 1u);
    }
    ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {static_cast<uint8_t>(i >= 0 ? 1 : 2)}), 1u);
    StreamPrintf(pdev, "%s", line);
  }
  // Ends the document as the client does, and answers everything sent.
  std::string Finish() {
    EXPECT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {0}), 1u);
    GetJobState(pdev)->headerWritten = 1;
    Esc(ESC_FAX_END_DOC, {});
    JobEnd(pdev);
    ended_ = true;
    std::string all;
    for (const std::string& w : g_writes) all += w;
    return all;
  }

  std::unique_ptr<PdevBlock> block_;
  PDEV* pdev = nullptr;
  SURFOBJ so_{};
  bool ended_ = false;
};

TEST_F(FaxJobFiles, EveryBatchIsFollowedByTheCommonFile) {
  WriteTo(0, "ini 0;\n");
  WriteTo(-1, "common;\n");
  WriteTo(1, "ini 1;\n");
  EXPECT_TRUE(g_writes.empty()) << "nothing reaches the spooler before the end";
  EXPECT_EQ(HostFile(u"C:\\JOBS\\qmc0.tmp"), "ini 0;\n");
  EXPECT_EQ(Finish(), "ini 0;\ncommon;\nini 1;\ncommon;\n");
}

TEST_F(FaxJobFiles, SelectionsAppendOrStartAgainAndNoneDiscards) {
  WriteTo(0, "a;\n");
  StreamPrintf(pdev, "b;\n");
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {1}), 1u);  // flush, the count of bytes in the file starts again
  StreamPrintf(pdev, "c;\n");
  WriteTo(-1, "x;\n");
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {0}), 1u);
  StreamPrintf(pdev, "dropped;\n");  // buffered with no file selected
  EXPECT_EQ(HostFile(u"C:\\JOBS\\qmc0.tmp"), "c;\n") << "a new selection writes its file afresh";
  WriteTo(1, "d;\n");
  StreamPrintf(pdev, "e;\n");
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {0}), 1u);
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {1}), 1u);
  StreamPrintf(pdev, "f;\n");
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {1}), 1u);
  EXPECT_EQ(HostFile(u"C:\\JOBS\\qmc1.tmp"), "f;\n");
  EXPECT_EQ(Finish(), "c;\nx;\nf;\nx;\n");
}

TEST_F(FaxJobFiles, AClearedBatchIsSkippedButItsCommonFileIsSent) {
  WriteTo(0, "one;\n");
  WriteTo(-1, "common;\n");
  WriteTo(1, "two;\n");
  ASSERT_EQ(Esc(ESC_FAX_CLEAR_BATCH_FILE, {0, 0}), 1u);
  EXPECT_EQ(Finish(), "common;\ntwo;\ncommon;\n");
}

TEST_F(FaxJobFiles, AFullBufferIsWrittenAndTheRestAppended) {
  ASSERT_EQ(Esc(ESC_FAX_SET_BATCH_INDEX, Dword(0)), 1u);
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {1}), 1u);
  std::string big(kJobFileBufferSize + 5000, 'q');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
  RouteOutput(pdev, big.data(), static_cast<ULONG>(big.size()));
  EXPECT_EQ(HostFile(u"C:\\JOBS\\qmc0.tmp").size(), kJobFileBufferSize) << "written when the buffer was full";
  WriteTo(-1, "c;\n");
  EXPECT_EQ(HostFile(u"C:\\JOBS\\qmc0.tmp"), big);
  GetJobState(pdev)->faxBatchCount = 1;
  std::string out = Finish();
  EXPECT_EQ(out, big + "c;\n");
  // Files go out in pieces of 16,384 bytes; the last piece has the rest.
  ASSERT_GE(g_writes.size(), 2u);
  EXPECT_EQ(g_writes[0].size(), kFileSendChunk);
  EXPECT_EQ(g_writes[g_writes.size() - 2].size(), big.size() % kFileSendChunk);
}

TEST_F(FaxJobFiles, NothingIsAssembledWithoutBatchesOrDestinations) {
  WriteTo(0, "a;\n");
  GetJobState(pdev)->faxBatchCount = 0;
  EXPECT_EQ(Finish(), "");
}

TEST_F(FaxJobFiles, WithoutABufferTheBytesAreOnlyCounted) {
  FaxJobBufferFree(pdev);
  PlatEngFailAllocAfter(0);
  FaxJobPrepare(pdev);
  PlatEngFailAllocAfter(-1);
  EXPECT_EQ(Native(pdev).job.jobFileBuffer, nullptr);
  SetUpFiles();
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {1}), 1u);
  StreamPrintf(pdev, "lost;\n");
  EXPECT_EQ(GetJobState(pdev)->jobFileBytes, 6u);
  ASSERT_EQ(Esc(ESC_FAX_SELECT_OUTPUT, {0}), 1u);
  EXPECT_EQ(GetJobState(pdev)->jobFileBytes, 0u);
  EXPECT_EQ(GetFileAttributesW(u"C:\\JOBS\\qmc0.tmp"), INVALID_FILE_ATTRIBUTES);
}

// A file of exactly one piece goes in one call; one byte more makes two.
TEST_F(FaxJobFiles, SendFileToOutputPieces) {
  for (ULONG size : {kFileSendChunk, kFileSendChunk + 1}) {
    std::string bytes(size, 'z');
    ASSERT_EQ(WriteWholeFile(u"C:\\JOBS\\send.tmp", bytes.data(), size), 1u);
    g_writes.clear();
    ASSERT_EQ(SendFileToOutput(pdev, u"C:\\JOBS\\send.tmp"), 1u);
    std::vector<size_t> sizes;
    for (const std::string& w : g_writes) sizes.push_back(w.size());
    std::vector<size_t> want = {kFileSendChunk};
    if (size > kFileSendChunk) want.push_back(1);
    EXPECT_EQ(sizes, want) << size;
  }
  EXPECT_EQ(SendFileToOutput(pdev, u"C:\\JOBS\\none.tmp"), 0u);
}

}  // namespace
