// Display texts from the resource module: the id range, the counted load and
// the text cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/strres.h"
#include "support/driverdir.h"
#include "support/machine.h"

namespace {

std::u16string S(LPCWSTR p) { return p ? std::u16string(p) : u"<null>"; }

// A machine whose driver directory holds the test resource module under the
// resource module's name; the counted load is taken for the test's length.
class StrGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zttest::InstallModule("ZTTESTRES.DLL", u"ZT735SR1.DLL"));
    module_ = StrDllLoad();
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { StrDllUnload(); }
  zttest::TempMachine machine_;
  HMODULE module_ = nullptr;
};

TEST_F(StrGetTest, AnswersOnlyInsideTheIdRangeAndNeverFor21200) {
  // StrGetLength does not hide 21200: it measures what the module holds.
  struct Case { DWORD id; const char16_t* text; int length; } cases[] = {
      {19999, u"", 0}, {20000, u"first", 5}, {64000, u"last", 4}, {64001, u"", 0}, {21200, u"", 6},
      {0, u"", 0},     {0xFFFFFFFFu, u"", 0}, {20001, u"", 0} /* missing from the module */};
  for (const Case& c : cases) {
    EXPECT_EQ(S(StrGet(c.id)), c.text) << c.id;
    EXPECT_EQ(StrGetLength(c.id), c.length) << c.id;
  }
}

TEST_F(StrGetTest, TextsOfAThousandUnitsOrMoreAreNotHandedOut) {
  EXPECT_EQ(S(StrGet(30000)), std::u16string(999, u'a'));
  EXPECT_EQ(S(StrGet(30001)), u"");
  EXPECT_EQ(S(StrGet(30002)), u"");
  // The length is counted in a 2000-unit buffer, without the cache's limit.
  EXPECT_EQ(StrGetLength(30001), 1000);
  EXPECT_EQ(StrGetLength(30002), 1999);
}

TEST_F(StrGetTest, CachedTextsStayPutWhileThePoolGrows) {
  LPCWSTR first = StrGet(20000);
  EXPECT_EQ(StrGet(20000), first);  // second call answers from the cache
  std::vector<LPCWSTR> held;
  for (DWORD i = 0; i < 300; ++i) held.push_back(StrGet(40000 + i));  // ~540 KB of text
  EXPECT_EQ(S(first), u"first");
  for (DWORD i = 0; i < 300; ++i) {
    ASSERT_EQ(S(held[i]), std::u16string(900, static_cast<char16_t>(u'A' + i % 26))) << i;
    EXPECT_EQ(StrGet(40000 + i), held[i]);
  }
  // A missing string never enters the cache: it stays empty on every call.
  EXPECT_EQ(S(StrGet(20001)), u"");
  EXPECT_EQ(S(StrGet(20001)), u"");
}

TEST_F(StrGetTest, UnloadEmptiesTheCacheButKeepsAModuleStillInUse) {
  EXPECT_EQ(S(StrGet(20000)), u"first");
  EXPECT_EQ(StrDllLoad(), module_);  // second use: the same module
  StrDllUnload();                     // back to one use: the cache is emptied
  EXPECT_EQ(S(StrGet(20000)), u"first");  // the module is still there; the cache refills
  EXPECT_EQ(S(StrGet(64000)), u"last");
}

TEST(StrGetMissingModule, GivesEmptyTextsAndNoFailures) {
  zttest::TempMachine machine;  // no resource module in the driver directory
  EXPECT_EQ(StrDllLoad(), nullptr);
  EXPECT_EQ(S(StrGet(20000)), u"");
  EXPECT_EQ(StrGetLength(20000), 0);
  StrDllUnload();
  EXPECT_EQ(S(StrGet(20000)), u"");  // nothing loaded at all

  StrDllHandle cell = StrDllOpen();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, nullptr);
  StrDllClose(cell);
  StrDllClose(nullptr);
}

TEST(StrGetUnbalanced, AnExtraUnloadDoesNotKeepTheModuleForever) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZTTESTRES.DLL", u"ZT735SR1.DLL"));
  StrDllUnload();  // nothing to give back
  ASSERT_NE(StrDllLoad(), nullptr);
  StrDllUnload();  // the only use: the module goes
  EXPECT_EQ(S(StrGet(20000)), u"");
}

TEST(StrDllOpen, HoldsItsOwnModuleIndependentOfTheCountedLoad) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  StrDllHandle cell = StrDllOpen();
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(*cell, nullptr);
  WCHAR buf[16] = {};
  EXPECT_GT(LoadModuleString(*cell, 21110, buf, 16), 0);
  EXPECT_EQ(S(StrGet(21110)), u"");  // the counted load is not taken by it
  StrDllClose(cell);
}

}  // namespace
