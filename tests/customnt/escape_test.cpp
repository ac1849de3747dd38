// The private escapes of the graphics module, called as GDI calls them: the
// entry layer's escape with a surface whose dhpdev is the device block.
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
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"

namespace {

// Shared by the whole file because the write callback is a plain function with no fixture to
// reach. SetUp empties it after JobStart, and tests that compare its whole content empty it again
// first, so they see just the bytes of the call under test.
std::string g_written;  // what the job wrote, through the block's write callback

// Appending by length, not up to a zero byte, keeps binary data whole. TRUE tells the caller that
// the write succeeded.
BOOL CaptureWrite(PDEV*, const void* bytes, ULONG length) {
  g_written.append(static_cast<const char*>(bytes), length);
  return TRUE;
}

// A device block with the driver's default DEVMODE and a started job.
class Escapes : public ::testing::Test {
 protected:
  // The callbacks go into the block before JobStart, so anything written at the start of the job
  // already lands in g_written; the clear at the end then drops it. The image pointer, not the
  // PdevBlock itself, is what becomes dhpdev, and the escapes find the block through it.
  void SetUp() override {
    block.reset(new PdevBlock());
    pdev = &block->image;
    StrDllHandle h = StrDllOpenKernel();
    ASSERT_EQ(DevmodeBuildDefault(h, &pdev->devmode, u"ZD-735", nullptr), 1);
    StrDllCloseKernel(h);
    PdevInitImage(pdev);
    Native(pdev).write = CaptureWrite;
    Native(pdev).streamOut = PdlWrite;
    Native(pdev).pdl = &kPdlHooks;
    JobStart(pdev, u"doc");
    so.dhpdev = reinterpret_cast<DHPDEV>(pdev);
    g_written.clear();
  }
  // The font substitution table is a separate allocation hanging off the block, so releasing the
  // PdevBlock would not free it. It exists when a test sent ESC_SET_FONT_SUBST_TABLE with success,
  // hence the null test, and it goes after JobEnd so that the job still has it while ending.
  void TearDown() override {
    JobEnd(pdev);
    if (Native(pdev).fontSubTable) EngFreeMem(Native(pdev).fontSubTable);
  }

  // A missing vector becomes size 0 with a null pointer, so size and pointer agree here. Tests
  // that need a real size with a null pointer call CustomEscape directly.
  ULONG Esc(ULONG code, std::vector<uint8_t>* in = nullptr, std::vector<uint8_t>* out = nullptr) {
    return CustomEscape(&so, code, in ? static_cast<ULONG>(in->size()) : 0, in ? in->data() : nullptr,
                        out ? static_cast<ULONG>(out->size()) : 0, out ? out->data() : nullptr);
  }
  // Taken before and after a call, two such copies show whether the call changed the block. Memory
  // that the block merely points to is not compared.
  std::vector<uint8_t> Image() const { return std::vector<uint8_t>(PdevBytes(pdev), PdevBytes(pdev) + kPdevSize); }
  // Bare offsets used with this pointer, such as 936 or 1452, count from the job state and not
  // from the start of the block.
  uint8_t* Js() { return PdevBytes(pdev) + kJobStateOffset; }

  // Owns the memory; pdev and so.dhpdev are borrowed pointers into it and become invalid with it.
  std::unique_ptr<PdevBlock> block;
  PDEV* pdev = nullptr;
  SURFOBJ so{};
};

// Builds an input of any size whose first dword is v and whose rest is zero. With size 510 and v
// 0x41 it is the wide text "A" with its terminator; with size 3 the copy stops after three bytes,
// and with size 0 the vector stays empty.
std::vector<uint8_t> Dword(uint32_t v, size_t size = 4) {
  std::vector<uint8_t> b(size, 0);
  if (size) std::memcpy(b.data(), &v, std::min<size_t>(4, size));
  return b;
}

// The private escapes with the sizes each takes.
constexpr ULONG kAny = ~0u;  // answer not checked
// A size of 0 means that the escape has no buffer on that side, so no shorter or longer variant is
// tried for it. If both sizes are 0, less and more are not used at all.
struct EscapeSizes {
  ULONG code, in, out, first;  // first: the input's first dword
  ULONG ok, less, more;        // answers with the right size, one byte less, one byte more
};
// The rows run in this order on one block, and some depend on earlier ones: ESC_SET_INSERT_TABLE
// is refused until ESC_SET_INSERT_COUNT has stored a count, and the tab escapes need the table of
// ESC_TAB_SET_ROW_COUNT until ESC_TAB_FREE drops it. Keep such pairs in order when adding rows.
constexpr EscapeSizes kEscapeSizes[] = {
    {ESC_GET_JOB_SETTINGS, 0, 9071, 0, 1, 0, 0},
    {ESC_GET_JOB_STATE, 0, 28044, 0, 1, 0, 0},
    {ESC_SET_USER_NAME, 510, 0, 0x41, 1, 0, 0},
    {ESC_SET_OUTPUT_SUPPRESSED, 1, 0, 0, 1, 0, 0},
    {ESC_CANCEL_FORM_MODE, 0, 0, 0, 1, 0, 0},
    {ESC_SET_USER_PAPER_SIZES, 80, 0, 2100, 1, 0, 1},
    {ESC_SET_PAGE_SETUP_FLAG, 1, 0, 1, 1, 0, 0},
    {ESC_FAX_SET_PAGE_STATE, 1972, 0, 0, 1, 0, 0},
    {ESC_FAX_GET_DEST_FILE_ID, 0, 4, 0, 1, 0, 0},
    {ESC_FAX_CLEAR_DEST_FILE_ID, 0, 0, 0, 1, 0, 0},
    {ESC_FAX_SET_DESTINATIONS, 18004, 0, 1, 1, 0, 0},
    {ESC_FAX_SET_BATCH_FIRST, 4, 0, 1, 1, 0, 0},
    {ESC_FAX_SET_BATCH_END, 4, 0, 2, 1, 0, 0},
    {ESC_FAX_SET_DEST_COUNT, 4, 0, 3, 1, 0, 0},
    {ESC_FAX_SET_BATCH_COUNT, 4, 0, 4, 1, 0, 0},
    {ESC_FAX_SET_BATCH_INDEX, 4, 0, 5, 1, 0, 0},
    {ESC_FAX_START_BATCH, 520, 0, 0x44, 1, 0, 0},
    {ESC_FAX_SELECT_OUTPUT, 1, 0, 2, 1, 0, 0},
    {ESC_FAX_RESET_JOB, 0, 0, 0, 1, 0, 0},
    {ESC_FAX_GET_DOC_NAME, 0, 520, 0, 1, 0, 0},
    {ESC_FAX_SET_DOC_NAME, 520, 0, 0x44, 1, 0, 0},
    {ESC_FAX_GET_STATUS, 0, 16, 0, 1, 0, 0},
    {ESC_FAX_SET_SEND_TIME, 10, 0, 2024, 1, 0, 0},
    {ESC_FAX_DROP_DESTINATIONS, 0, 0, 0, 1, 0, 0},
    {ESC_FAX_GET_CONFIRM_TEXT, 0, 88, 0, 1, 0, 0},
    {ESC_FAX_GET_SEND_TIME, 0, 10, 0, 1, 0, 0},
    {ESC_FAX_END_DOC, 0, 0, 0, 1, 0, 0},
    {ESC_FAX_CLEAR_BATCH_FILE, 2, 0, 3, 1, 0, 0},
    {ESC_FAX_CLEAR_COMMON_FILE, 0, 0, 0, 1, 0, 0},
    {ESC_SET_RESERVATION_TIME, 10, 0, 2024, 1, 0, 0},
    {ESC_FAX_SET_FILE_DIR, 520, 0, 0x43, 1, 0, 0},
    {ESC_FAX_SET_BATCH_FILE, 64, 0, 7, 1, 0, 0},
    {ESC_FAX_SET_COMMON_FILE, 60, 0, 0x41, 1, 0, 0},
    {ESC_FAX_SAVE_PAGE_STATE, 0, 48, 0, 1, 0, 0},
    {ESC_FAX_RESTORE_PAGE_STATE, 48, 0, 9, 1, 0, 0},
    {ESC_SET_INSERT_COUNT, 4, 0, 1, 1, 1, 1},  // other sizes: answered, nothing stored
    {ESC_SET_INSERT_TABLE, 476, 0, 0x55, 1, 1, 1},
    {ESC_SET_INSERT_LIST_HEADER, 8, 0, 0x66, 1, 1, 0},
    {ESC_SET_INSERT_LIST_VALUE, 4, 0, 6, 1, 1, 1},
    {ESC_QUERY_PAGE_PLAN, 2, 2, 1, 1, 0, 0},
    {ESC_TAB_SET_ROW_COUNT, 4, 0, 2, 1, 0, 1},
    {ESC_TAB_CAPTURE_BEGIN, 0, 0, 0, 1, 0, 0},
    {ESC_TAB_CAPTURE_END, 0, 0, 0, 1, 0, 0},
    {ESC_TAB_GET_ROW_COUNT, 0, 4, 0, 1, 0, 0},
    {ESC_TAB_HAS_TABLE, 0, 4, 0, 1, 0, 0},
    {ESC_TAB_SET_ROW_NUMBER, 4, 0, 5, 1, 0, 0},
    {ESC_TAB_STORE_PASS1, 0, 0, 0, 1, 0, 0},
    {ESC_TAB_STORE_PASS2, 0, 0, 0, 1, 0, 0},
    {ESC_TAB_NEXT_ROW, 0, 0, 0, 1, 0, 0},
    {ESC_TAB_SET_READY, 0, 0, 0, 1, 0, 0},
    {ESC_TAB_GET_READY, 0, 4, 0, 1, 0, 0},
    {ESC_GET_IMAGE_SHIFT, 0, 8, 0, 1, 0, 0},
    {ESC_TAB_FREE, 0, 0, 0, 1, 0, 0},
    {ESC_BUILD_PAGE_PLAN, 0, 0, 0, kAny, 0, 0},
    {ESC_CHECK_USER_NAME, 0, 0, 0, 1, 0, 0},
    {ESC_GET_TIMER_TIME, 0, 10, 0, 1, 0, 0},
    {ESC_GET_OUTPUT_METHOD, 0, 1, 0, 1, 0, 0},
    {ESC_CLEAR_PAGE_STAGE_PATH, 0, 0, 0, 1, 0, 0},
    {ESC_SET_PAGE_STAGE_PATH, 520, 0, 0x45, 1, 0, 0},
    {ESC_SET_WATERMARK_GREY, 3, 0, 0, 1, 1, 1},
    {ESC_SET_FONT_SUBST_TABLE, 264, 0, 0, 1, 0, 0},
    {ESC_FLUSH_BAND, 0, 0, 0, 1, 1, 1},
    {ESC_END_WATERMARK, 0, 0, 0, 1, 1, 1},
    {ESC_BEGIN_WATERMARK, 4, 0, 2, 1, 0, 1},
    {ESC_GET_DEVMODE, 0, 2615, 0, 1, 0, 1},
    {0x6FFFFE01, 0, 0, 0, 0, 0, 0},  // codes without a handler
    {0x6FFFFE0B, 4, 0, 0, 0, 0, 0},
    {0x6FFFFD07, 0, 4, 0, 0, 0, 0},
};

// Every code with the sizes of its row, a byte less and a byte more. Buffers
// are heap blocks of exactly the size passed, so a read or write past them is
// caught by the sanitizer.
TEST_F(Escapes, EveryCodeTakesItsSizesAndNoOther) {
  // The delta moves both sides at once where both are in use: ESC_QUERY_PAGE_PLAN with 2 and 2 is
  // called with 1 and 1, then with 3 and 3. A side given as 0 stays empty and is passed as null.
  auto call = [&](const EscapeSizes& c, long delta) {
    std::vector<uint8_t> in = Dword(c.first, c.in ? c.in + delta : 0);
    std::vector<uint8_t> out(c.out ? c.out + delta : 0, 0xA5);
    return CustomEscape(&so, c.code, static_cast<ULONG>(in.size()), in.empty() ? nullptr : in.data(),
                        static_cast<ULONG>(out.size()), out.empty() ? nullptr : out.data());
  };
  for (const EscapeSizes& c : kEscapeSizes) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    if (c.in || c.out) {
      // Wrong sizes come before the right one. The font table, for example, can be set once per
      // block, so after a successful call a refusal would no longer show that the size was the
      // cause.
      for (long delta : {-1L, 1L}) {
        std::vector<uint8_t> before = Image();
        ULONG r = call(c, delta);
        EXPECT_EQ(r, delta < 0 ? c.less : c.more) << "size delta " << delta;
        // These two answer 1 even for a wrong size, so the answer alone can't show that nothing
        // was stored and the block is compared as well. Other rows that accept a wrong size are
        // not compared.
        bool storesNothing = c.code == ESC_SET_INSERT_COUNT || c.code == ESC_SET_INSERT_LIST_VALUE;
        if (r == 0 || storesNothing) {
          EXPECT_TRUE(Image() == before) << "a refused call changed the block";
        }
      }
    }
    ULONG r = call(c, 0);
    if (c.ok != kAny) {
      EXPECT_EQ(r, c.ok);
    }
  }
  // The ones that need a whole DEVMODE of this driver.
  std::vector<uint8_t> dm(PdevBytes(pdev) + kPdevDevmodeOffset, PdevBytes(pdev) + kPdevDevmodeOffset + 2615);
  // The block's own DEVMODE serves as a valid one of 2615 bytes; removing its last byte is then
  // enough to have it refused.
  EXPECT_EQ(Esc(ESC_SET_DEVMODE, &dm), 1u);
  dm.pop_back();
  EXPECT_EQ(Esc(ESC_SET_DEVMODE, &dm), 0u);
}

// The sizes here are the accepted ones, apart from SETCOPYCOUNT with 0, so the result comes from
// the null pointer and not from the size check.
TEST_F(Escapes, AbsentBuffersAreRefusedOrAnsweredAsDocumented) {
  EXPECT_EQ(CustomEscape(&so, ESC_GET_JOB_SETTINGS, 0, nullptr, 9071, nullptr), 0u);
  EXPECT_EQ(CustomEscape(&so, ESC_SET_USER_NAME, 510, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(CustomEscape(&so, ESC_SET_USER_PAPER_SIZES, 80, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(CustomEscape(&so, ESC_SET_DEVMODE, 2615, nullptr, 0, nullptr), 1u);  // nothing to take
  EXPECT_EQ(CustomEscape(&so, ESC_GET_DEVMODE, 0, nullptr, 2615, nullptr), 1u);
  EXPECT_EQ(CustomEscape(&so, ESC_BEGIN_WATERMARK, 4, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(CustomEscape(&so, SETCOPYCOUNT, 0, nullptr, 0, nullptr), static_cast<ULONG>(-1));
  // A block without its signature answers nothing.
  pdev->signature2 = 0;
  std::vector<uint8_t> out(9071);
  EXPECT_EQ(Esc(ESC_GET_JOB_SETTINGS, nullptr, &out), 0u);
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  // TearDown still runs JobEnd on this block, so the signature has to be valid again.
  pdev->signature2 = kPdevSignature;
}

// Setting the counter through the struct and reading it back at byte 4156 of the copy ties the
// field to its place in the record. The dword at offset 4 of the job state holds 9071, the size of
// the job settings record.
TEST_F(Escapes, GetJobSettingsAndStateCopyTheBlock) {
  pdev->pageCounter = 7;
  std::vector<uint8_t> rec(9071), state(28044);
  ASSERT_EQ(Esc(ESC_GET_JOB_SETTINGS, nullptr, &rec), 1u);
  ASSERT_EQ(Esc(ESC_GET_JOB_STATE, nullptr, &state), 1u);
  EXPECT_EQ(0, std::memcmp(rec.data(), PdevBytes(pdev), 9071));
  EXPECT_EQ(ImgGetU32(rec.data(), 4156), 7u);
  EXPECT_EQ(ImgGetU32(state.data(), 4), 9071u);
}

// The name starts at 936, its sum of character codes is at 1448 and its length byte at 1452. "Ab"
// gives length 2 and sum 65 + 98 = 163.
TEST_F(Escapes, UserNameIsStoredWithSumAndLengthAndAlwaysTerminated) {
  std::vector<uint8_t> in(510, 0);
  ImgPutText(in.data(), 0, 255, u"Ab");
  ASSERT_EQ(Esc(ESC_SET_USER_NAME, &in), 1u);
  EXPECT_EQ(ImgGetU16(Js(), 936), u'A');
  EXPECT_EQ(Js()[1452], 2);
  EXPECT_EQ(ImgGetU32(Js(), 1448), uint32_t{u'A' + u'b'});

  // Bytes of 0x31 make units of 0x3131, so the sum is 255 * 12593 = 3211215. A length of 255 just
  // fits the byte, and the terminator goes to 936 + 510 = 1446, the last unit before the sum.
  std::fill(in.begin(), in.end(), 0x31);  // 255 units, no terminator
  ASSERT_EQ(Esc(ESC_SET_USER_NAME, &in), 1u);
  EXPECT_EQ(Js()[1452], 255);
  EXPECT_EQ(ImgGetU32(Js(), 1448), 255u * 0x3131);
  EXPECT_EQ(ImgGetU16(Js(), 936 + 510), 0);

  // An empty name has to replace the long one completely: the sum and length return to 0 and do
  // not keep the previous values.
  std::fill(in.begin(), in.end(), 0);
  ASSERT_EQ(Esc(ESC_SET_USER_NAME, &in), 1u);
  EXPECT_EQ(Js()[1452], 0);
  EXPECT_EQ(ImgGetU32(Js(), 1448), 0u);
  EXPECT_EQ(ImgGetU16(Js(), 936), 0);
}

// The result code lands at 1454: 1 for no names at all, 2 for a match, 3 for a user without an
// owner, 4 for an owner without a user, 5 for a mismatch. Results 1 and 2 set the four option
// flags to 1, the others set them to 0.
TEST_F(Escapes, JobUserCheckDecidesTheUserOptions) {
  struct Case {
    const char16_t* owner;
    // Added to the correct sum, not used in its place. In the last case "kim" is stored with 321 +
    // 1 = 322, so equal text still gives result 5: the sum counts in the comparison too.
    uint32_t ownerSum;
    const char16_t* user;  // null: no print-time name was sent
    USHORT result;
  } cases[] = {
      {u"", 0, nullptr, 1},         {u"kim", 0, u"kim", 2},     {u"", 0, u"kim", 3},
      {u"kim", 0, nullptr, 4},      {u"kim", 0, u"lee", 5},     {u"kim", 1, u"kim", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.result));
    DevmodeExtPart& ext = pdev->devmode.ext;
    // The owner's text is cleared first so that nothing of the previous case's owner is left
    // behind.
    std::memset(&ext.userName, 0, sizeof ext.userName);
    ImgPutText(&ext.userName, 0, 66, c.owner);
    uint32_t sum = 0, len = 0;
    for (const char16_t* p = c.owner; *p; ++p, ++len) sum += *p;
    ext.userNameSum = sum + c.ownerSum;
    ext.userNameLength = static_cast<uint8_t>(len);
    // For a null user an all-zero name is still sent, which overwrites the name left by the
    // previous case.
    std::vector<uint8_t> name(510, 0);
    if (c.user) ImgPutText(name.data(), 0, 255, c.user);
    ASSERT_EQ(Esc(ESC_SET_USER_NAME, &name), 1u);
    // 7 is neither of the expected values, so a flag that the check fails to write shows up.
    for (size_t off : {1456, 1460, 1464, 1468}) ImgPutU32(Js(), off, 7);
    EXPECT_EQ(Esc(ESC_CHECK_USER_NAME), 1u);
    EXPECT_EQ(ImgGetU16(Js(), 1454), c.result);
    uint32_t flag = c.result <= 2 ? 1 : 0;
    for (size_t off : {1456, 1460, 1464, 1468}) EXPECT_EQ(ImgGetU32(Js(), off), flag) << off;
  }
}

TEST_F(Escapes, StandardEscapesAndTheLanguageLayersPathEscapes) {
  struct Query {
    // Code 17 is SETCOPYCOUNT, and its answer is the highest copy count rather than a plain yes.
    // The path escapes 4096 and 4097 and the private codes are reported as 0 although they work
    // when called.
    ULONG code, answer;
  } queries[] = {{17, 999}, {8, 1}, {4096, 0}, {4097, 0}, {ESC_GET_DEVMODE, 0}, {ESC_GET_JOB_SETTINGS, 0}};
  for (const Query& q : queries) {
    std::vector<uint8_t> in = Dword(q.code);
    EXPECT_EQ(Esc(QUERYESCSUPPORT, &in), q.answer) << q.code;
  }
  struct Copies {
    // Signed, because a negative request is part of the test. Counts are held to 1 through 999:
    // 5000 becomes 999, while 0 and -4 become 1. The kept value goes both into the block and back
    // to the caller.
    int32_t asked;
    uint32_t kept;
  } copies[] = {{5000, 999}, {0, 1}, {-4, 1}, {12, 12}, {999, 999}};
  for (const Copies& c : copies) {
    std::vector<uint8_t> in = Dword(static_cast<uint32_t>(c.asked)), out(4, 0xEE);
    EXPECT_EQ(Esc(SETCOPYCOUNT, &in, &out), 1u);
    EXPECT_EQ(static_cast<uint32_t>(pdev->copyCount), c.kept) << c.asked;
    EXPECT_EQ(ImgGetU32(out.data(), 0), c.kept);
  }

  EXPECT_EQ(Esc(BEGIN_PATH), 1u);
  // Dword serves here just to make a two-byte buffer; the next line replaces its content with mode
  // 0. Mode 0 sets the dword at 27240 to 1, mode 1 sets it back to 0, mode 2 writes the clip
  // commands and mode 3 is refused.
  std::vector<uint8_t> mode = Dword(CLIP_TO_PATH, 2);
  ImgPutU16(mode.data(), 0, 0);
  EXPECT_EQ(Esc(CLIP_TO_PATH, &mode), 1u);
  EXPECT_EQ(ImgGetU32(Js(), 27240), 1u);
  ImgPutU16(mode.data(), 0, 1);
  EXPECT_EQ(Esc(CLIP_TO_PATH, &mode), 1u);
  EXPECT_EQ(ImgGetU32(Js(), 27240), 0u);
  g_written.clear();
  ImgPutU16(mode.data(), 0, 2);
  EXPECT_EQ(Esc(CLIP_TO_PATH, &mode), 1u);
  EXPECT_EQ(g_written, "cpp 3 3 e;\ncps 3;\nphd 3;\n") << "the clip of path 3 is selected";
  ImgPutU16(mode.data(), 0, 3);
  EXPECT_EQ(Esc(CLIP_TO_PATH, &mode), 0u);
  // Clearing the last error first proves that the code read below was set by this call and not by
  // an earlier refusal.
  EngSetLastError(0);
  EXPECT_EQ(Esc(CLIP_TO_PATH), 0u);
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Esc(END_PATH), 1u);
}

// Both escapes return their value as the result of the call, without an output buffer. The two
// orientations are set to different values so the answer shows which one was used: the DEVMODE's 2
// with lpLayout 1, the document's 1 with lpLayout 3.
TEST_F(Escapes, PageNumberAndOrientationAreTheAnswersThemselves) {
  pdev->pageCounter = 42;
  EXPECT_EQ(Esc(ESC_GET_PAGE_NUMBER), 42u);
  pdev->devmode.base.mirror.dmOrientation = 2;
  pdev->docOrientation = 1;
  pdev->devmode.base.lpLayout = 1;
  EXPECT_EQ(Esc(ESC_GET_ORIENTATION), 2u);
  pdev->devmode.base.lpLayout = 3;
  EXPECT_EQ(Esc(ESC_GET_ORIENTATION), 1u);
}

TEST_F(Escapes, PageStateReachesTheBlockAndItsDevmode) {
  // The fields cover the payload in order, without overlap, up to its end.
  size_t end = 4;
  // Each field must start at or after the end of the one before, so gaps pass but overlaps and
  // wrong order fail. The last field has to end exactly at kPageStateSize.
  for (size_t i = 0; i < kPageStateFieldCount; ++i) {
    EXPECT_GE(kPageStateFields[i].payload, end) << i;
    end = kPageStateFields[i].payload + kPageStateFields[i].width;
  }
  EXPECT_EQ(end, kPageStateSize);

  std::vector<uint8_t> record(9071);
  // The pattern repeats only after 256 bytes, since 7 and 256 share no factor, so a field copied
  // from a nearby wrong offset gets a different value.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 7 + 3);
  std::vector<uint8_t> state(kPageStateSize, 0);
  PageStateFromRecord(record.data(), state.data());
  // The DEVMODE starts at 6456 in the record and ends with it, as 6456 + 2615 = 9071. Its
  // orientation at byte 76 is therefore at 6532, the offset used again below.
  EXPECT_EQ(ImgGetU16(state.data(), 36), ImgGetU16(record.data(), 6456 + 76));
  ASSERT_EQ(Esc(ESC_FAX_SET_PAGE_STATE, &state), 1u);
  const uint8_t* b = PdevBytes(pdev);
  EXPECT_EQ(ImgGetU32(b, 4156), ImgGetU32(record.data(), 4156));             // page counter
  EXPECT_EQ(static_cast<uint16_t>(pdev->devmode.pub.dmOrientation), ImgGetU16(record.data(), 6532));
  EXPECT_EQ(pdev->devmode.ext.lpOutputTray, ImgGetU16(record.data(), 6456 + 1545));
  EXPECT_EQ(0, std::memcmp(b + 4188, record.data() + 4188, 1728));
  EXPECT_EQ(ImgGetU32(b, 0), kPdevSignature) << "the signature is not taken";
}

TEST_F(Escapes, DevmodeExchangeKeepsTheBlocksFontTableLink) {
  // Three rows of 132 bytes go in with zero in their first dwords. The stored copy has them
  // numbered 1 and 2, with 0 in the last row, while the text from byte 4 on is kept.
  std::vector<uint8_t> rows(3 * 132, 0);
  rows[4] = 'A';
  ASSERT_EQ(Esc(ESC_SET_FONT_SUBST_TABLE, &rows), 1u);
  const uint8_t* t = static_cast<const uint8_t*>(Native(pdev).fontSubTable);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(ImgGetU32(t, 0), 1u);
  EXPECT_EQ(ImgGetU32(t, 132), 2u);
  EXPECT_EQ(ImgGetU32(t, 264), 0u);
  EXPECT_EQ(t[4], 'A');
  EXPECT_EQ(Esc(ESC_SET_FONT_SUBST_TABLE, &rows), 0u) << "once per block";
  uint32_t link = pdev->devmode.base.lpFontSubTable;
  EXPECT_NE(link, 0u);

  std::vector<uint8_t> dm(2615);
  ASSERT_EQ(Esc(ESC_GET_DEVMODE, nullptr, &dm), 1u);
  // Byte 1412 is the font table link, and a value from the caller must not replace the block's
  // own. Changing lpOutputMethod in the same buffer shows that the DEVMODE was really taken and
  // just the link held back.
  ImgPutU32(dm.data(), 1412, 0x12345678);
  dm[1568] = 4;  // lpOutputMethod
  ASSERT_EQ(Esc(ESC_SET_DEVMODE, &dm), 1u);
  EXPECT_EQ(pdev->devmode.ext.lpOutputMethod, 4);
  EXPECT_EQ(static_cast<uint32_t>(pdev->devmode.base.lpFontSubTable), link);

  std::vector<uint8_t> foreign = dm;
  // Byte 70 is dmDriverExtra. The buffer still has the accepted length of 2615, so it is this
  // field, 100 in place of 2395, that causes the refusal.
  ImgPutU16(foreign.data(), 70, 100);  // another driver's private size
  EXPECT_EQ(Esc(ESC_SET_DEVMODE, &foreign), 0u);
  EXPECT_EQ(pdev->devmode.pub.dmDriverExtra, 2395);

  // Any program may send one: a form path outside the driver's places turns
  // the form off before the job can use it.
  dm[879] = 2;  // lpOverlay: create a form
  ImgPutText(dm.data(), 882, 260, u"Z:\\tmp\\victim.txt");
  ASSERT_EQ(Esc(ESC_SET_DEVMODE, &dm), 1u);
  // The call still answers 1, since the DEVMODE is accepted with its form switched off: lpOverlay
  // goes from 2 to 1 and the path becomes empty.
  EXPECT_EQ(pdev->devmode.base.lpOverlay, 1);
  EXPECT_EQ(pdev->devmode.base.formFilePath.Str(), u"");
}

TEST_F(Escapes, FixedSizeNamesAreStoredTerminated) {
  // 520 bytes are 260 units with no terminator among them. Units 0 to 258 can hold text, and the
  // last one, 259, is forced to zero.
  std::vector<uint8_t> path(520, 0x41);
  ASSERT_EQ(Esc(ESC_FAX_SET_FILE_DIR, &path), 1u);
  ASSERT_EQ(Esc(ESC_SET_PAGE_STAGE_PATH, &path), 1u);
  ASSERT_EQ(Esc(ESC_FAX_SET_DOC_NAME, &path), 1u);
  for (size_t off : {20516, 88, 1752}) {
    EXPECT_EQ(ImgGetU16(Js(), off + 2 * 258), 0x4141) << off;
    EXPECT_EQ(ImgGetU16(Js(), off + 2 * 259), 0) << off;
  }
  std::vector<uint8_t> out(520);
  ASSERT_EQ(Esc(ESC_FAX_GET_DOC_NAME, nullptr, &out), 1u);
  EXPECT_EQ(ImgGetU16(out.data(), 518), 0);

  // A dword index followed by a 60-byte name. Slots are 60 bytes apart from 21096, so index 99
  // starts at 27036; the name's last byte is replaced by zero. Index 100 is past the last slot,
  // and neither setting nor clearing it may change the block.
  std::vector<uint8_t> batch(64, 'x');
  ImgPutU32(batch.data(), 0, 99);
  ASSERT_EQ(Esc(ESC_FAX_SET_BATCH_FILE, &batch), 1u);
  EXPECT_EQ(Js()[21096 + 60 * 99 + 58], 'x');
  EXPECT_EQ(Js()[21096 + 60 * 99 + 59], 0);
  std::vector<uint8_t> before = Image();
  ImgPutU32(batch.data(), 0, 100);
  EXPECT_EQ(Esc(ESC_FAX_SET_BATCH_FILE, &batch), 1u) << "accepted and ignored";
  EXPECT_TRUE(Image() == before);
  std::vector<uint8_t> clear = Dword(100, 2);
  EXPECT_EQ(Esc(ESC_FAX_CLEAR_BATCH_FILE, &clear), 1u);
  EXPECT_TRUE(Image() == before);

  // The confirmation text: 44 ANSI bytes of the first destination, at most 43 characters out.
  std::memset(Js() + 2560, 'n', 44);
  std::vector<uint8_t> text(88, 0xEE);
  ASSERT_EQ(Esc(ESC_FAX_GET_CONFIRM_TEXT, nullptr, &text), 1u);
  EXPECT_EQ(ImgGetU16(text.data(), 2 * 42), u'n');
  EXPECT_EQ(ImgGetU16(text.data(), 2 * 43), 0);
}

TEST_F(Escapes, FaxDestinationsAndSendTime) {
  // The buffer has its accepted size in both calls, so the refusal comes from the count of 101
  // alone.
  std::vector<uint8_t> list(18004, 0);
  ImgPutU32(list.data(), 0, 101);
  EXPECT_EQ(Esc(ESC_FAX_SET_DESTINATIONS, &list), 0u) << "more than 100 destinations";
  ImgPutU32(list.data(), 0, 2);
  ASSERT_EQ(Esc(ESC_FAX_SET_DESTINATIONS, &list), 1u);
  std::vector<uint8_t> time(10);
  for (int i = 0; i < 5; ++i) ImgPutU16(time.data(), 2 * i, static_cast<uint16_t>(2024 + i));
  ASSERT_EQ(Esc(ESC_FAX_SET_SEND_TIME, &time), 1u);
  std::vector<uint8_t> back(10), status(16, 0xEE);
  ASSERT_EQ(Esc(ESC_FAX_GET_SEND_TIME, nullptr, &back), 1u);
  EXPECT_TRUE(back == time);
  ASSERT_EQ(Esc(ESC_FAX_GET_STATUS, nullptr, &status), 1u);
  EXPECT_EQ(ImgGetU32(status.data(), 4), 2u);
  EXPECT_EQ(status[0], pdev->devmode.ext.lpOutput);
  EXPECT_EQ(Esc(ESC_FAX_DROP_DESTINATIONS), 1u);
  EXPECT_EQ(ImgGetU32(Js(), 2512), 0u);

  // The 0xEE filling shows which words the escape writes: the hour goes to word 3 and the minute
  // to word 4.
  std::vector<uint8_t> timer(10, 0xEE);
  pdev->devmode.ext.option203Number = 13;
  pdev->devmode.ext.option204Number = 45;
  ASSERT_EQ(Esc(ESC_GET_TIMER_TIME, nullptr, &timer), 1u);
  EXPECT_EQ(ImgGetU16(timer.data(), 0), 0xEEEE) << "words 0 to 2 stay as passed";
  EXPECT_EQ(ImgGetU16(timer.data(), 6), 13);
  EXPECT_EQ(ImgGetU16(timer.data(), 8), 45);
}

TEST_F(Escapes, InsertTableAndTabCaptureKeepToTheirBounds) {
  std::vector<uint8_t> rows(476, 1);
  EXPECT_EQ(Esc(ESC_SET_INSERT_TABLE, &rows), 0u) << "before the row count";
  std::vector<uint8_t> count = Dword(1);
  ASSERT_EQ(Esc(ESC_SET_INSERT_COUNT, &count), 1u);
  // A row takes 476 bytes and the limit is 128 rows: 128 * 476 = 60928 is accepted, one byte more
  // is not. The stored row count of 1 does not limit the size here.
  std::vector<uint8_t> big(60929, 1);
  EXPECT_EQ(Esc(ESC_SET_INSERT_TABLE, &big), 0u);
  big.pop_back();
  EXPECT_EQ(Esc(ESC_SET_INSERT_TABLE, &big), 1u);
  std::vector<uint8_t> header(9, 1);
  EXPECT_EQ(Esc(ESC_SET_INSERT_LIST_HEADER, &header), 0u);

  std::vector<uint8_t> n = Dword(129);
  EXPECT_EQ(Esc(ESC_TAB_SET_ROW_COUNT, &n), 0u);
  n = Dword(1);
  ASSERT_EQ(Esc(ESC_TAB_SET_ROW_COUNT, &n), 1u);
  n = Dword(128);  // a later, larger count stays within the table
  ASSERT_EQ(Esc(ESC_TAB_SET_ROW_COUNT, &n), 1u);
  // The row index starts at 0, so 127 steps bring it to 127, the last row of 128. One more would
  // make it 128 and is refused.
  for (int i = 0; i < 127; ++i) ASSERT_EQ(Esc(ESC_TAB_NEXT_ROW), 1u) << i;
  EXPECT_EQ(Esc(ESC_TAB_NEXT_ROW), 0u) << "the next index would reach the count";
  std::vector<uint8_t> row = Dword(9);
  EXPECT_EQ(Esc(ESC_TAB_SET_ROW_NUMBER, &row), 1u);

  // Capture diverts the job's output until the pass is stored.
  ASSERT_EQ(Esc(ESC_TAB_CAPTURE_BEGIN), 1u);
  g_written.clear();
  PdlWrite(pdev, "tab", 3);
  EXPECT_EQ(g_written, "");
  // The captured length: the three bytes of "tab" are held back instead of reaching the write
  // callback. Storing the pass sets it to 0, after which "page" goes straight out again.
  EXPECT_EQ(ImgGetU32(Js(), 27152), 3u);
  ASSERT_EQ(Esc(ESC_TAB_CAPTURE_END), 1u);
  ASSERT_EQ(Esc(ESC_TAB_STORE_PASS1), 1u);
  EXPECT_EQ(ImgGetU32(Js(), 27152), 0u);
  PdlWrite(pdev, "page", 4);
  EXPECT_EQ(g_written, "page");

  ASSERT_EQ(Esc(ESC_TAB_FREE), 1u);
  std::vector<uint8_t> has(4, 0xEE);
  ASSERT_EQ(Esc(ESC_TAB_HAS_TABLE, nullptr, &has), 1u);
  EXPECT_EQ(ImgGetU32(has.data(), 0), 0u);
  EXPECT_EQ(Esc(ESC_TAB_STORE_PASS2), 0u) << "no table";
  EXPECT_EQ(Esc(ESC_TAB_SET_ROW_NUMBER, &row), 0u);
}

// Twenty dwords are stored from 27160, the last at + 76 with 1000 + 19 = 1019. The short buffer
// holds zeros, so finding 1000 still in the first place shows that it was refused before anything
// was copied.
TEST_F(Escapes, UserPaperSizesNeedTheirEightyBytes) {
  std::vector<uint8_t> sizes(80);
  for (int i = 0; i < 20; ++i) ImgPutU32(sizes.data(), 4 * i, 1000u + i);
  ASSERT_EQ(Esc(ESC_SET_USER_PAPER_SIZES, &sizes), 1u);
  EXPECT_EQ(ImgGetU32(Js(), 27160 + 76), 1019u);
  std::vector<uint8_t> shortBuf(40, 0);
  EXPECT_EQ(Esc(ESC_SET_USER_PAPER_SIZES, &shortBuf), 0u);
  EXPECT_EQ(ImgGetU32(Js(), 27160), 1000u);
}

}  // namespace
