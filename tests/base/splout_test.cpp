// Command records as they reach the spooler: buffer splits, failures and the
// records that open a job.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/pdev.h"
#include "base/splout.h"
#include "pdl/zqcmn/streamnt.h"

namespace {

// Stands in for EngWritePrinter: keeps every record and takes `limit` bytes
// of each (all when negative).
struct Sink {
  std::vector<std::vector<uint8_t>> records;
  long limit = -1;
  BOOL fail = FALSE;
  HANDLE printer = nullptr;

  // The write callback receives no context pointer, so the active sink has to be reachable through
  // a static.
  static Sink* current;
  static BOOL Write(HANDLE printer, LPVOID buf, DWORD cb, LPDWORD written) {
    Sink& s = *current;
    s.printer = printer;
    auto* p = static_cast<uint8_t*>(buf);
    // The bytes are copied before the failure check, so a refused record is also listed and the
    // sender may reuse its buffer.
    s.records.emplace_back(p, p + cb);
    if (s.fail) return FALSE;
    *written = s.limit < 0 ? cb : static_cast<DWORD>(std::min<long>(s.limit, cb));
    // A short write still reports success; the count in *written is the only sign that part of the
    // record was not taken.
    return TRUE;
  }
};
Sink* Sink::current = nullptr;

// Device block whose records end in a Sink instead of a spooler. Each test drives the output
// functions and then reads the sink's records together with the block's flags and buffer count.
class SplOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sink::current = &sink;
    block.reset(new PdevBlock());
    pdev = &block->image;
    PdevInitImage(pdev);
    InitOutputBuffer(pdev);
    Native(pdev).writePrinter = Sink::Write;
    Native(pdev).printer = reinterpret_cast<HANDLE>(0x1234);
    // Set by hand because most tests write data without SendJobOpenRecords, which would otherwise
    // leave this command in place.
    pdev->splCommand = SPL_CMD_DATA;
  }
  // The sink is a member and dies with the fixture, so the static pointer must not outlive it.
  void TearDown() override { Sink::current = nullptr; }

  // Checks each record's four-byte header and returns the payload sizes. Byte 1 is the header
  // length, bytes 2 and 3 the payload length, low byte first: 4092 is 0x0FFC, stored as FC 0F. Use
  // it only where all records are data records.
  std::vector<size_t> DataSizes() const {
    std::vector<size_t> sizes;
    for (const auto& r : sink.records) {
      EXPECT_EQ(r[0], SPL_CMD_DATA);
      EXPECT_EQ(r[1], 4);
      EXPECT_EQ(r[2] | (r[3] << 8), static_cast<int>(r.size() - 4));
      sizes.push_back(r.size() - 4);
    }
    return sizes;
  }
  std::vector<uint8_t> Kinds() const {
    std::vector<uint8_t> kinds;
    for (const auto& r : sink.records) kinds.push_back(r[0]);
    return kinds;
  }

  Sink sink;
  std::unique_ptr<PdevBlock> block;
  PDEV* pdev = nullptr;
};

// The step of 7 is odd, so values repeat only after 256 bytes. As 4092 is no multiple of 256,
// neighbouring full records differ and a swap shows up.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

TEST_F(SplOutTest, FullBufferPlusOneByteSendsOneFullRecord) {
  auto bytes = Pattern(4093);
  ASSERT_TRUE(SplBufferWrite(pdev, bytes.data(), 4092));
  // A buffer that is exactly full stays unsent; the next byte triggers the record and becomes the
  // first byte of the emptied buffer.
  EXPECT_TRUE(sink.records.empty());
  ASSERT_TRUE(SplBufferWrite(pdev, bytes.data() + 4092, 1));
  ASSERT_EQ(DataSizes(), std::vector<size_t>{4092});
  EXPECT_EQ(sink.records[0].size(), 4096u);
  EXPECT_EQ(sink.printer, reinterpret_cast<HANDLE>(0x1234));
  EXPECT_EQ(0, std::memcmp(sink.records[0].data() + 4, bytes.data(), 4092));
  EXPECT_EQ(pdev->bufferCount, 1u);
  EXPECT_EQ(pdev->dataBuffer[0], bytes[4092]);
}

TEST_F(SplOutTest, LongWriteIsSplitIntoFullRecordsInOrder) {
  auto bytes = Pattern(10000);
  ASSERT_TRUE(SplBufferWrite(pdev, bytes.data(), 10000));
  ASSERT_TRUE(FlushOutputBuffer(pdev));
  // 10000 = 4092 + 4092 + 1816, the last part leaving only with the flush.
  ASSERT_EQ(DataSizes(), (std::vector<size_t>{4092, 4092, 1816}));
  std::vector<uint8_t> joined;
  for (const auto& r : sink.records) joined.insert(joined.end(), r.begin() + 4, r.end());
  EXPECT_EQ(joined, bytes);
}

TEST_F(SplOutTest, LongWriteBehindBufferedBytesFlushesThemFirst) {
  auto bytes = Pattern(5000);
  ASSERT_TRUE(SplBufferWrite(pdev, "ab", 2));
  ASSERT_TRUE(SplBufferWrite(pdev, bytes.data(), 5000));
  ASSERT_TRUE(FlushOutputBuffer(pdev));
  // The two waiting bytes are not topped up from the long write but leave as a record of their
  // own; 5000 then splits into 4092 + 908.
  EXPECT_EQ(DataSizes(), (std::vector<size_t>{2, 4092, 908}));
}

TEST_F(SplOutTest, FlushOfEmptyBufferSendsNothing) {
  EXPECT_TRUE(FlushOutputBuffer(pdev));
  EXPECT_TRUE(sink.records.empty());
}

TEST_F(SplOutTest, SuppressedPageTakesNothing) {
  pdev->flags = PDEV_PAGE_SUPPRESSED;
  // The call reports success although nothing is kept, so a caller carries on through a suppressed
  // page.
  EXPECT_TRUE(SplBufferWrite(pdev, "abc", 3));
  EXPECT_EQ(pdev->bufferCount, 0u);
}

TEST_F(SplOutTest, PartlyTakenDataRecordStopsOutputButNotControlRecords) {
  auto bytes = Pattern(5000);
  sink.limit = 100;
  // The first record has 4096 bytes and the sink takes 100. That sets the failure flag, and the
  // remaining 908 bytes are dropped instead of being buffered.
  EXPECT_FALSE(SplBufferWrite(pdev, bytes.data(), 5000));
  EXPECT_TRUE(pdev->flags & PDEV_OUTPUT_FAILED);
  EXPECT_EQ(pdev->bufferCount, 0u);
  sink.limit = -1;
  // The flag outlasts the cause: data is refused even though the sink takes everything again.
  EXPECT_FALSE(SplBufferWrite(pdev, "x", 1));
  EXPECT_TRUE(FlushOutputBuffer(pdev));  // nothing buffered, nothing to send
  // Control records ignore the flag, so a job whose data failed can still be finished and closed.
  EXPECT_TRUE(SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_JOB_TRAILER));
  EXPECT_TRUE(SendRecord(pdev, SPL_CMD_OUTPUT));
  EXPECT_TRUE(SendRecord(pdev, SPL_CMD_CLOSE));
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{SPL_CMD_DATA, SPL_CMD_SECTION, SPL_CMD_OUTPUT, SPL_CMD_CLOSE}));
}

TEST_F(SplOutTest, FailedWriteIsPermanentShortControlRecordIsNot) {
  // One byte less than the four of a close record.
  sink.limit = 3;
  EXPECT_FALSE(SendRecord(pdev, SPL_CMD_CLOSE));
  EXPECT_FALSE(pdev->flags & PDEV_OUTPUT_FAILED);
  EXPECT_EQ(pdev->splCommand, SPL_CMD_DATA);
  sink.limit = -1;
  sink.fail = TRUE;
  // Three bytes fit in the buffer, so the write itself succeeds and the refusal surfaces only at
  // the flush.
  ASSERT_TRUE(SplBufferWrite(pdev, "abc", 3));
  EXPECT_FALSE(FlushOutputBuffer(pdev));
  EXPECT_TRUE(pdev->flags & PDEV_OUTPUT_FAILED);
}

TEST_F(SplOutTest, ControlRecordImages) {
  ASSERT_TRUE(SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_PAGE_END));
  ASSERT_TRUE(SendRecord(pdev, SPL_CMD_INSERT_FILE));
  ASSERT_TRUE(SendRecord(pdev, SPL_CMD_OUTPUT));
  ASSERT_TRUE(SendRecord(pdev, SPL_CMD_CLOSE));
  ASSERT_EQ(sink.records.size(), 4u);
  // Byte 1 counts the header plus the fixed fields: 4 + 2 for a section record, whose code follows
  // low byte first, and 4 for records without fields.
  EXPECT_EQ(sink.records[0], (std::vector<uint8_t>{2, 6, 0, 0, 4, 0}));
  EXPECT_EQ(sink.records[1], (std::vector<uint8_t>{6, 4, 0, 0}));
  EXPECT_EQ(sink.records[2], (std::vector<uint8_t>{4, 4, 0, 0}));
  EXPECT_EQ(sink.records[3], (std::vector<uint8_t>{5, 4, 0, 0}));
}

// The language layer's document start, standing in for the real one.
BOOL WriteHello(PDEV* pdev, LPCWSTR) {
  StreamPrintf(pdev, "rem %s;\n", "hello");
  return TRUE;
}
// The hook has no context argument, so its calls are counted in a global that each case resets.
int g_rawModeCalls = 0;
BOOL CountRawMode(PDEV*) {
  ++g_rawModeCalls;
  return TRUE;
}

TEST_F(SplOutTest, JobOpenSequence) {
  struct Case {
    uint8_t splOutputMode, lpOverlay, wantMode, wantFileMode;
    bool jobOpen;
    int wantRawMode;
  };
  const Case cases[] = {
      {1, 1, SPL_OUT_DIRECT, SPL_FILE_NONE, false, 0},
      {4, 1, SPL_OUT_BOOKLET, SPL_FILE_NONE, false, 0},
      {2, 3, SPL_OUT_DIRECT, SPL_FILE_READ_FORM, true, 0},
      {1, 2, SPL_OUT_DIRECT, SPL_FILE_WRITE_FORM, false, 1},
      {1, 0, SPL_OUT_DIRECT, SPL_FILE_NONE, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.splOutputMode) << " overlay " << int(c.lpOverlay));
    sink.records.clear();
    g_rawModeCalls = 0;
    // Assigned outright, because the block is shared by all cases and the previous one left
    // PDEV_JOB_OPEN set.
    pdev->flags = c.jobOpen ? PDEV_JOB_OPEN : 0;
    pdev->devmode.base.splOutputMode = c.splOutputMode;
    pdev->devmode.base.lpOverlay = c.lpOverlay;
    pdev->devmode.base.formFilePath.Set(u"C:\\forms\\a.qmr");
    // Four different bytes, so that the check at the record's end also proves the byte order.
    pdev->devmode.base.formFileSize = 0x01020304;
    PdlHooks hooks{};
    hooks.startDoc = WriteHello;
    hooks.setRawMode = CountRawMode;
    // The hooks live for one pass of the loop, so the pointer is set anew before each use.
    Native(pdev).pdl = &hooks;

    ASSERT_TRUE(SendJobOpenRecords(pdev));

    std::vector<uint8_t> want = {SPL_CMD_OPEN, SPL_CMD_SECTION, SPL_CMD_DATA};
    // A job that is still open is closed before the new one is opened, which shifts the later
    // records by one.
    if (c.jobOpen) want.insert(want.begin(), SPL_CMD_CLOSE);
    ASSERT_EQ(Kinds(), want);
    const auto& open = sink.records[c.jobOpen ? 1 : 0];
    // 4 header bytes, 5 bytes of modes and constants, 260 path units of 2 bytes and a 4-byte size:
    // 4 + 5 + 520 + 4 = 533. The length in byte 1 has room for the low eight bits only, 533 - 512
    // = 21.
    ASSERT_EQ(open.size(), 533u);
    EXPECT_EQ((std::vector<uint8_t>(open.begin(), open.begin() + 9)),
              (std::vector<uint8_t>{1, 21, 0, 0, c.wantMode, 0, 1, 0, c.wantFileMode}));
    EXPECT_EQ(open[9], 'C');
    EXPECT_EQ(open[10], 0);
    EXPECT_EQ(open[9 + 2 * 14], 0);  // terminator after the 14 units of the path
    EXPECT_EQ((std::vector<uint8_t>(open.begin() + 529, open.end())), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(sink.records[c.jobOpen ? 2 : 1], (std::vector<uint8_t>{2, 6, 0, 0, 1, 0}));
    const auto& data = sink.records.back();
    // The hook only buffers its text, so finding it here shows that SendJobOpenRecords flushes
    // before it returns.
    EXPECT_EQ(std::string(data.begin() + 4, data.end()), "rem hello;\n");
    EXPECT_EQ(pdev->fileMode, c.wantFileMode);
    EXPECT_TRUE(pdev->flags & PDEV_JOB_OPEN);
    EXPECT_EQ(pdev->splCommand, SPL_CMD_DATA);
    EXPECT_EQ(g_rawModeCalls, c.wantRawMode);
  }
}

TEST_F(SplOutTest, OpenRecordCutsAnUnterminatedFormPath) {
  auto& path = pdev->devmode.base.formFilePath;
  // Fills all 260 units and leaves no terminator. In the record, units 0 to 258 survive and unit
  // 259, bytes 527 and 528, is forced to zero.
  for (size_t i = 0; i < 260; ++i) ImgPutU16(path.b, 2 * i, u'x');
  ASSERT_TRUE(SendJobOpenRecords(pdev));
  const auto& open = sink.records[0];
  EXPECT_EQ(open[9 + 2 * 258], 'x');
  EXPECT_EQ(open[9 + 2 * 259], 0);
  EXPECT_EQ(open[10 + 2 * 259], 0);
}

}  // namespace
