// The settings object: made from a DEVMODE, cloned, copied, written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/destlist.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/geometry.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam_names.h"
#include "support/machine.h"
#include "settings/test_printer.h"
#include "win/winspool.h"

namespace {

// Checks the settings object through its life: made from a DEVMODE, changed by name or by field,
// cloned, copied over another, written back and freed. SetUp prepares a complete default DEVMODE,
// dm, with its page geometry, and the tests build their objects from it. RoundTrip and Changed use
// a short-lived object of their own, while ctx belongs to the test and is destroyed in TearDown,
// before the resource handle and the printer are closed. Many checks compare whole DEVMODEs byte
// by byte, so a field lost on the way in or out shows up even when no test names it.
class UiContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTestPrinter(name, &printer);
    if (HasFatalFailure()) return;
    h = StrDllOpen();
    ASSERT_NE(h, nullptr);
    // Runs after StrDllOpen because both calls take the handle. The geometry is worked out from
    // the DEVMODE that the first call fills.
    PrinterDefaultDevmode(printer, &dm, nullptr, h);
    CalcPageGeometry(h, &dm, printer);
  }
  void TearDown() override {
    UiContextDestroy(&ctx);
    StrDllClose(h);
    if (printer) ClosePrinter(printer);
  }

  // Loads a DEVMODE into a new settings object and writes it back.
  DriverDevmode RoundTrip(const DriverDevmode& in) {
    // A copy, because UiContextCreate may change the DEVMODE it is given, for example by clearing
    // the destination fields.
    DriverDevmode work = in;
    UiContext* c = nullptr;
    EXPECT_EQ(UiContextCreate(h, &c, &work, 0, printer), 1);
    // The writer starts from the loaded DEVMODE, so what it does not write keeps its value.
    DriverDevmode out = work;
    if (c) UiContextToDevmode(c, &out, h);
    UiContextDestroy(&c);
    return out;
  }

  // A DEVMODE with settings changed through a settings object.
  DriverDevmode Changed(const std::vector<std::pair<const char*, const char*>>& sets) {
    DriverDevmode work = dm;
    UiContext* c = nullptr;
    EXPECT_EQ(UiContextCreate(h, &c, &work, 0, printer), 1);
    for (auto& [k, v] : sets) EXPECT_EQ(ParamSetByName(c, k, v), PARAMSET_OK) << k << "=" << v;
    UiContextToDevmode(c, &work, h);
    UiContextDestroy(&c);
    // Paper and orientation may just have changed, so the geometry is worked out anew to make the
    // DEVMODE consistent again.
    CalcPageGeometry(h, &work, printer);
    return work;
  }

  zttest::TempMachine machine;
  WCHAR name[16] = u"ZD Printer";
  HANDLE printer = nullptr;
  StrDllHandle h = nullptr;
  DriverDevmode dm{};
  UiContext* ctx = nullptr;
};

void ExpectSameBytes(const DriverDevmode& a, const DriverDevmode& b) {
  const auto* pa = reinterpret_cast<const uint8_t*>(&a);
  const auto* pb = reinterpret_cast<const uint8_t*>(&b);
  // Stops at the first difference and names its offset, which a single memcmp could not tell.
  for (size_t i = 0; i < sizeof a; ++i) ASSERT_EQ(pa[i], pb[i]) << "DEVMODE byte " << i;
}

}  // namespace

TEST_F(UiContextTest, DevmodeRoundTripsThroughTheSettingsObject) {
  ExpectSameBytes(RoundTrip(dm), dm);

  // Front_Check goes on together with lpFrontCover: for a cover switched off the writer stores 1,
  // and the 3 expected below would be lost.
  DriverDevmode changed = Changed({{"Copies", "3"},
                                   {"lpOrientation", "2"},
                                   {"Layout_Check2", "1"},
                                   {"Duplex_Check", "1"},
                                   {"lpDuplex", "3"},
                                   {"Front_Check", "1"},
                                   {"lpFrontCover", "3"},
                                   {"lpMediaSize", "513"},
                                   {"lpResolution", "400"},
                                   {"Intensity", "-2"},
                                   {"szSenderID", "S-123"}});
  EXPECT_EQ(changed.pub.dmCopies, 3);
  EXPECT_EQ(changed.pub.dmOrientation, 2);
  EXPECT_EQ(changed.pub.dmDuplex, 3);
  EXPECT_EQ(changed.ext.lpFrontCover, 3);
  EXPECT_EQ(changed.pub.dmPaperSize, 513);
  EXPECT_EQ(changed.pub.dmFields & kDmUserPaperFields, kDmUserPaperFields);
  EXPECT_EQ(changed.pub.dmPrintQuality, 400);
  EXPECT_EQ(static_cast<int16_t>(changed.ext.Intensity), -2);
  EXPECT_EQ(changed.ext.szSenderID.Str(), u"S-123");
  // Makes sure the second round trip carries something other than the defaults.
  EXPECT_NE(std::memcmp(&changed, &dm, sizeof dm), 0);
  ExpectSameBytes(RoundTrip(changed), changed);

  // The scrambled password fills its 11 units with no terminator; it is
  // copied as it is and the user id after it stays whole.
  WCHAR plain[] = u"ABCDEFGHIJK", scrambled[11];
  ScramblePassword(plain, scrambled);
  // Copied as raw bytes, since a text copy would look for a terminator that the 11 units do not
  // have.
  std::memcpy(changed.ext.confidentialPassword.b, scrambled, sizeof scrambled);
  changed.ext.userId.Set(u"next");
  DriverDevmode back = RoundTrip(changed);
  EXPECT_EQ(std::memcmp(back.ext.confidentialPassword.b, changed.ext.confidentialPassword.b, 22), 0);
  EXPECT_EQ(back.ext.userId.Str(), u"next");
}

TEST_F(UiContextTest, CloneIsIndependentAndCopyIsFull) {
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
  UiContext* clone = UiContextClone(ctx);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->varArea, ctx->varArea);
  EXPECT_NE(clone->lpMediaSize, ctx->lpMediaSize);  // its own lists
  EXPECT_EQ(std::u16string(clone->printerName), std::u16string(ctx->printerName));

  // Both start from the same dm, so a difference can come only from the two objects.
  DriverDevmode fromSource = dm, fromClone = dm;
  UiContextToDevmode(ctx, &fromSource, h);
  UiContextToDevmode(clone, &fromClone, h);
  ExpectSameBytes(fromClone, fromSource);

  ASSERT_EQ(ParamSetByName(clone, "Copies", "7"), PARAMSET_OK);
  ASSERT_EQ(ParamSetByName(clone, "lpOrientation", "2"), PARAMSET_OK);
  // Written straight into the clone's text: were the buffer shared, the source's name would change
  // as well.
  clone->printerName[0] = u'X';
  EXPECT_EQ(ctx->Copies.committed, dm.pub.dmCopies);
  EXPECT_EQ(ctx->lpOrientation->committed, dm.pub.dmOrientation);
  EXPECT_EQ(ctx->printerName[0], u'Z');

  // Copy over the source: the same values, its own blocks kept.
  uint8_t* var = ctx->varArea;
  ASSERT_EQ(UiContextCopy(ctx, clone), 1);
  EXPECT_EQ(ctx->varArea, var);
  EXPECT_EQ(ctx->Copies.committed, 7);
  EXPECT_EQ(ctx->lpOrientation->committed, 2);
  // The list must lie equally far from the start of its own object in both. A pointer copied over
  // unchanged would still lead into the clone and give another distance.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(ctx->lpOrientation) - reinterpret_cast<uint8_t*>(ctx),
            reinterpret_cast<uint8_t*>(clone->lpOrientation) - reinterpret_cast<uint8_t*>(clone));

  // Freeing the clone leaves the source whole (the sanitizers watch).
  UiContextFree(&clone);
  EXPECT_EQ(clone, nullptr);
  DriverDevmode after = dm;
  // Written after the clone is gone, so a pointer in ctx that still led into it would be a read of
  // freed memory.
  EXPECT_EQ(UiContextToDevmode(ctx, &after, h), 1);
  EXPECT_EQ(after.pub.dmCopies, 7);

  UiContext* other = UiContextClone(ctx);
  ASSERT_NE(other, nullptr);
  // A differing fixed size stands for another layout, which the copy refuses with 0. The size is
  // put back before the object is freed.
  other->fixedSize += 4;  // a different printer's object
  EXPECT_EQ(UiContextCopy(ctx, other), 0);
  other->fixedSize -= 4;
  UiContextFree(&other);
}

// A kept clone made a clone of another object in its own blocks: the other's
// values, its own variable area (and lists), the other untouched.
TEST_F(UiContextTest, CloneIntoReusesTheClonesBlocks) {
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
  UiContext* kept = UiContextClone(ctx);
  UiContext* other = UiContextClone(ctx);
  ASSERT_TRUE(kept && other);
  // Both objects are changed, so the checks can tell the other's values from those kept had
  // before.
  ASSERT_EQ(ParamSetByName(kept, "Copies", "5"), PARAMSET_OK);
  ASSERT_EQ(ParamSetByName(other, "lpOrientation", "2"), PARAMSET_OK);
  uint8_t* var = kept->varArea;
  ListGroup* group = kept->listGroup;

  ASSERT_EQ(UiContextCloneInto(kept, other), 1);
  EXPECT_EQ(kept->varArea, var);
  EXPECT_EQ(kept->listGroup, group);
  EXPECT_EQ(kept->Copies.current, other->Copies.current);
  EXPECT_EQ(kept->lpOrientation->current, 2);
  // Its lists point into its own blocks, not into the other's.
  const auto* list = reinterpret_cast<const uint8_t*>(kept->lpOrientation);
  const auto* fixed = reinterpret_cast<const uint8_t*>(kept);
  // The list may lie in either block of the object, so both address ranges are accepted.
  EXPECT_TRUE((list >= fixed && list < fixed + kept->fixedSize) || (list >= var && list < var + kept->varSize));
  ASSERT_EQ(ParamSetByName(kept, "lpOrientation", "1"), PARAMSET_OK);
  EXPECT_EQ(other->lpOrientation->current, 2);

  other->fixedSize += 4;  // another printer's object
  EXPECT_EQ(UiContextCloneInto(kept, other), 0);
  other->fixedSize -= 4;
  // The refused call left kept alone: it still has its own 1, where other has 2.
  EXPECT_EQ(kept->lpOrientation->current, 1);
  UiContextFree(&other);
  UiContextFree(&kept);
}

TEST_F(UiContextTest, MissingDestinationFileClearsTheJobsDestinations) {
  // An id with no file behind it on this fresh machine. Creating the object clears the id and the
  // count in the caller's DEVMODE too, not just in the object.
  dm.ext.destListId = 0x1234;
  dm.ext.destinationCount = 3;
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
  EXPECT_EQ(ctx->destCount, 0u);
  EXPECT_EQ(dm.ext.destListId, 0u);
  EXPECT_EQ(dm.ext.destinationCount, 0);
  // The mirror carries the printer name and version; the driver directory has
  // no trailing backslash.
  EXPECT_EQ(dm.base.mirror.dmDeviceName[0], u'Z');
  EXPECT_EQ(dm.base.mirror.dmDriverVersion, dm.pub.dmDriverVersion);
  std::u16string dir(ctx->driverDir);
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), u'\\');
  EXPECT_NE(ctx->paramDefaults, nullptr);
}

TEST_F(UiContextTest, DestinationsLoadAndSaveThroughTheirFile) {
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
  ctx->destCount = 2;
  std::u16string a = u"Alpha", b = u"Beta";
  // The byte count is units plus terminator, times two: "Alpha" takes (5 + 1) * 2 = 12 bytes.
  std::memcpy(ctx->destText[2][0], a.c_str(), (a.size() + 1) * 2);
  std::memcpy(ctx->destText[2][1], b.c_str(), (b.size() + 1) * 2);
  ctx->destOption[1][1].committed = 1;
  DriverDevmode out = dm;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.ext.destinationCount, 2);
  // The id is how a later object finds the saved file, so it must not be 0 once destinations were
  // written.
  ASSERT_NE(out.ext.destListId, 0u);

  // A second object made from the written DEVMODE, so the texts and the option have to come back
  // from the file. It is destroyed here because TearDown handles ctx alone.
  UiContext* again = nullptr;
  ASSERT_EQ(UiContextCreate(h, &again, &out, 0, printer), 1);
  EXPECT_EQ(again->destCount, 2u);
  EXPECT_EQ(std::u16string(again->destText[2][1]), u"Beta");
  EXPECT_EQ(again->destOption[1][1].committed, 1);
  UiContextDestroy(&again);
}

TEST_F(UiContextTest, WriterDerivesTheFieldsThatBelongTogether) {
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
  // The same DEVMODE is written again and again below, so each step also shows that the writer
  // replaces what an earlier step left. The committed values are set directly, without the checks
  // of ParamSetByName.
  DriverDevmode out = dm;

  // Without zoom the output paper is the document paper.
  ctx->ZoomCheck.committed = 0;
  // Differs from the document paper on purpose: 9 is written while zoom is off and 12 once it is
  // on.
  ctx->lpOutputPaper->committed = 12;
  ctx->lpMediaSize->committed = 9;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.base.lpOutputPaper, 9);
  EXPECT_EQ(out.ext.paperSizeSeen, 9);
  ctx->ZoomCheck.committed = 1;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.base.lpOutputPaper, 12);

  // A cover switched off is stored as 1 whatever its choice.
  ctx->Front_Check.committed = 0;
  ctx->lpFrontCover->committed = 3;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.ext.lpFrontCover, 1);

  // A fax job without destinations prints at the printing resolution.
  ctx->lpOutput->committed = 1;
  // The two resolutions differ, so the 600 written below shows which of them was taken.
  ctx->lpQuality->committed = 200;
  ctx->lpResolution->committed = 600;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.pub.dmPrintQuality, 600);
  EXPECT_EQ(out.pub.dmYResolution, 600);
  EXPECT_EQ(out.ext.lpResolution, 600);

  // User paper sets the paper-size bits; a table paper clears them again.
  ctx->lpMediaSize->committed = 513;
  ctx->UDPaperWidth.committed = 1000;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.pub.dmFields & kDmUserPaperFields, kDmUserPaperFields);
  EXPECT_EQ(out.pub.dmPaperWidth, 1000);
  ctx->lpMediaSize->committed = 9;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.pub.dmFields & kDmUserPaperFields, 0u);
  PaperSize a4{};
  OptGetPaperSizeByCode(h, 9, &a4);
  // The option table's width is ten times finer than dmPaperWidth, hence the division. The 1000 of
  // the user paper must be gone.
  EXPECT_EQ(out.pub.dmPaperWidth, static_cast<int16_t>(a4.width / 10));

  // Graphics mode derived from dither type, graphics mode and dither.
  struct {
    uint16_t ditherType, graphics, dither;
    uint8_t mode;
  } modes[] = {{1, 1, 2, 6}, {2, 1, 2, 2}, {2, 2, 2, 3}, {2, 2, 4, 4}, {2, 2, 1, 2}};
  for (auto& m : modes) {
    ctx->lpDitherType->committed = m.ditherType;
    ctx->lpGraphicsMode->committed = m.graphics;
    ctx->lpDither->committed = m.dither;
    UiContextToDevmode(ctx, &out, h);
    EXPECT_EQ(out.base.derivedGraphicsMode, m.mode) << m.ditherType << m.graphics << m.dither;
  }

  // Overlay off clears the path; modes 2 and 3 without a form list take the default form.
  ctx->lpOverlay->committed = 3;
  ctx->bOverlayIndex = 2;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.base.bOverlayIndex, 2);
  EXPECT_EQ(out.base.formFilePath.Str(), u"QX_DEFAULT");
  // Follows a write that filled the index and the path, so the empty results come from clearing
  // and not from a fresh DEVMODE.
  ctx->lpOverlay->committed = 1;
  UiContextToDevmode(ctx, &out, h);
  EXPECT_EQ(out.base.bOverlayIndex, 0);
  EXPECT_EQ(out.base.formFilePath.Str(), u"");
}

TEST_F(UiContextTest, SettingsByNameAreCheckedAgainstTheOptionTables) {
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
  // Text that is no number is a bad value, while a number outside the setting's choices is
  // refused, as is a text that is too long (21 characters here). Names match without regard to
  // case, as "copies" shows.
  struct {
    const char* name;
    const char* value;
    ParamSetResult result;
  } cases[] = {
      {"copies", "2", PARAMSET_OK},         {"NoSuchSetting", "1", PARAMSET_UNKNOWN_NAME},
      {"lpOrientation", "9", PARAMSET_REFUSED}, {"Copies", "many", PARAMSET_BAD_VALUE},
      {"Staple_Check", "2", PARAMSET_REFUSED},  {"Intensity", "3", PARAMSET_REFUSED},
      {"szSenderID", "012345678901234567890", PARAMSET_REFUSED}, {"lpStaple", "5", PARAMSET_OK},
  };
  for (auto& c : cases) EXPECT_EQ(ParamSetByName(ctx, c.name, c.value), c.result) << c.name << "=" << c.value;
  EXPECT_EQ(ctx->lpStaple->committed, 5);
  // Setting by name must move the list's index along with the committed value, so the item it
  // points at holds the same 5.
  EXPECT_EQ(ctx->lpStaple->Items()[ctx->lpStaple->currentIndex].value, 5);
  // The lookup works both ways: from a name to its item number, and from a number back to the
  // name.
  EXPECT_EQ(FindParamByName("lpTandem"), 131);
  EXPECT_STREQ(ParamNameOf(1), "Copies");
}
