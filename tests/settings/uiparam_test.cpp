// The descriptor table, the binders, the typed copy and parameter access.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "settings/option_engine.h"
#include "settings/param_ids.h"
#include "settings/uiparam_names.h"
#include "settings/usetkey_ids.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "settings/uiparam_rt.h"
#include "settings/uictx_fixture.h"

namespace {

// One expected mapping from a parameter id to its DEVMODE bytes. EveryRowMapsTheSameBytes uses the
// two tables of these twice: to fill a DEVMODE, then to check what the binders and the settings
// object make of it. Ids may share bytes (20 and 21 both sit at 1570), so the fill has to depend
// on the offset and not on the id, or a later row would spoil an earlier one.
struct DmField {
  uint16_t param;
  uint16_t offset;
  // In bytes: 1 or 2 in kValueFields, up to 488 in kDataFields.
  uint16_t size;
};

// Where each value-slot parameter is stored in the DEVMODE (byte offset, width).
const DmField kValueFields[] = {
    {1, 86, 2}, {2, 76, 2}, {3, 78, 2}, {4, 776, 2}, {5, 873, 1}, {6, 874, 2}, {7, 88, 2}, {8, 781, 1}, {9, 1420, 1},
    {10, 783, 1}, {11, 782, 1}, {12, 878, 1}, {13, 876, 2}, {14, 1429, 1}, {15, 1427, 1}, {16, 1545, 2},
    {17, 1421, 1}, {18, 1422, 1}, {19, 1450, 1}, {20, 1570, 1}, {21, 1570, 1}, {22, 1573, 1}, {23, 1573, 1},
    {24, 1578, 2}, {25, 1577, 1}, {26, 1576, 1}, {27, 1580, 1}, {28, 1581, 2}, {29, 2160, 1}, {30, 2154, 1},
    {31, 2155, 1}, {32, 2156, 2}, {33, 778, 1}, {34, 2158, 1}, {35, 879, 1}, {36, 881, 1}, {37, 1407, 1},
    {38, 1409, 1}, {39, 1406, 1}, {40, 2324, 1}, {41, 2325, 1}, {42, 2326, 1}, {43, 2327, 1}, {44, 2328, 1},
    {45, 2329, 1}, {46, 2167, 1}, {47, 2168, 2}, {48, 2215, 1}, {49, 2216, 1}, {50, 2217, 1}, {51, 2170, 1},
    {52, 2171, 1}, {53, 2172, 1}, {54, 2218, 1}, {55, 2261, 1}, {56, 1424, 1}, {57, 1433, 1}, {58, 1435, 1},
    {59, 1428, 1}, {60, 1426, 1}, {61, 1423, 1}, {62, 1430, 1}, {63, 1438, 1}, {64, 1539, 1}, {65, 1569, 1},
    {66, 1583, 1}, {67, 1584, 1}, {68, 1587, 1}, {69, 1590, 1}, {70, 2092, 1}, {71, 2093, 1}, {72, 2094, 1},
    {73, 2100, 1}, {74, 2096, 1}, {75, 2097, 1}, {76, 2099, 1}, {77, 2101, 1}, {78, 2103, 1}, {79, 2104, 1},
    {80, 2105, 1}, {81, 2108, 1}, {82, 2134, 1}, {83, 2106, 1}, {84, 2159, 1}, {85, 2161, 1}, {86, 2153, 1},
    {87, 1449, 1}, {88, 2109, 1}, {89, 1442, 1}, {90, 2163, 1}, {91, 2088, 1}, {92, 1593, 1}, {93, 1444, 1},
    {94, 1445, 1}, {95, 1446, 1}, {96, 1447, 1}, {97, 2162, 1}, {98, 1410, 1}, {99, 1443, 1}, {100, 1448, 1},
    {101, 1434, 1}, {102, 1432, 1}, {103, 1425, 1}, {104, 1437, 1}, {105, 1436, 1}, {106, 1431, 1}, {107, 1561, 1},
    {108, 1440, 1}, {109, 1571, 2}, {110, 1574, 2}, {111, 1585, 2}, {112, 1588, 2}, {113, 1591, 2}, {114, 2083, 1},
    {115, 2095, 1}, {116, 2098, 1}, {117, 2102, 1}, {118, 2107, 1}, {119, 2336, 1}, {120, 2338, 1}, {121, 1594, 1},
    {122, 2337, 1}, {123, 2339, 1}, {124, 2340, 1}, {125, 2331, 1}, {126, 2335, 1}, {127, 2330, 1}, {128, 2332, 1},
    {129, 2333, 1}, {130, 2565, 2}, {131, 2334, 1}, {132, 1562, 2}, {133, 2084, 1}, {134, 2087, 1}, {135, 2085, 2},
    {136, 2090, 1}, {137, 2091, 1}, {140, 1564, 2}, {141, 1566, 2}, {142, 1564, 2}, {143, 1542, 1}, {144, 1568, 1},
    {145, 2164, 2}, {146, 1439, 1}, {147, 1441, 1}, {148, 1540, 1}, {149, 1541, 1}, {151, 1551, 2}, {152, 1553, 2},
    {153, 1556, 2}, {154, 1558, 2}, {155, 1551, 2}, {156, 1553, 2}, {157, 1555, 1}, {158, 1560, 1}, {159, 2306, 1},
    {160, 2307, 1}, {161, 2308, 1}, {162, 2309, 1}, {163, 2310, 1}, {164, 2311, 1}, {165, 2312, 1}, {166, 2313, 1},
    {167, 2314, 1}, {168, 2315, 1}, {169, 2316, 1}, {170, 2317, 1}, {171, 2318, 1}, {172, 2319, 1}, {173, 2320, 1},
    {174, 2321, 1}, {175, 2322, 1}, {176, 2323, 1}, {177, 2571, 1}, {178, 2572, 1}, {179, 2573, 1}, {180, 2574, 1},
    {181, 2575, 1}, {182, 2576, 1}, {183, 2577, 1}, {186, 2089, 1}, {191, 2135, 1}, {192, 2136, 1}, {193, 2137, 1},
    {194, 2144, 1}, {195, 2145, 1}, {196, 2138, 2}, {197, 2140, 2}, {198, 2142, 2}, {199, 2146, 2}, {200, 2148, 2},
    {201, 2150, 2}, {202, 2152, 1}, {203, 1411, 1}, {234, 2578, 1}, {236, 2132, 1}, {237, 2133, 1}, {238, 2580, 1},
    {240, 2166, 1}, {241, 2584, 1}, {242, 2582, 1}, {243, 2583, 1},
};

// The data parameters' DEVMODE fields.
const DmField kDataFields[] = {
    {210, 1451, 22}, {211, 1473, 22}, {212, 880, 1},   {213, 2341, 32},  {217, 2304, 1}, {218, 2305, 1},
    {219, 2219, 42}, {220, 2262, 42}, {221, 1495, 22}, {222, 1517, 20},  {223, 1595, 488}, {224, 2110, 22},
    {225, 2559, 4},  {226, 2559, 4},  {227, 2563, 1},  {228, 2563, 1},   {229, 2427, 132}, {230, 2423, 2},
    {231, 2425, 2},  {232, 2564, 1},  {233, 2567, 4},  {235, 2579, 1},   {239, 2581, 1},
};

// A marker per DEVMODE offset: never 1 or 2, so no load rule rewrites it.
uint16_t Marker(uint16_t off, uint16_t size) {
  // One byte gives 20 to 219, two bytes give at least 256. Offset 782 gives 182 + 20 = 202; offset
  // 76 gives 228 | 256 = 484. Byte markers repeat every 200 offsets (2582 also gives 202), so a
  // matching value alone does not prove the right field; the pointer comparison in the test does.
  return size == 1 ? static_cast<uint16_t>(off % 200 + 20) : static_cast<uint16_t>(((off * 3) & 0xFFFF) | 0x100);
}

// Builds the number low byte first. The size may be 4 at most, as the result has 32 bits and a
// larger shift would be undefined.
uint32_t ReadLe(const uint8_t* p, uint16_t size) {
  uint32_t v = 0;
  for (uint16_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

uint16_t RowOf(const TestUiContext& t, uint16_t param) { return UiContextFindRow(t.ctx, param); }

// A byte view, so that the tests can reach fields by the raw offsets of the tables.
uint8_t* Dm(DriverDevmode& dm) { return reinterpret_cast<uint8_t*>(&dm); }

}  // namespace

TEST(UiParamTable, RowCountsAndIds) {
  std::map<uint32_t, int> perType;
  std::set<uint16_t> ids, keys;
  size_t rows = 0;
  // The table ends at a row with parameter id 0, which is not counted.
  for (const UiParamDesc* d = kUiParamDescs; d->paramId; ++d, ++rows) {
    EXPECT_TRUE(ids.insert(d->paramId).second) << d->paramId;
    ++perType[d->type];
    // The id alone splits the rows into two kinds: from kFirstListItemParam on, a row names a
    // schema item and has no binder; below it, a row has a binder and no schema item.
    bool listItem = d->paramId >= kFirstListItemParam;
    EXPECT_EQ(d->binder == nullptr, listItem) << d->paramId;
    EXPECT_EQ(d->schemaItem != 0, listItem) << d->paramId;
    // Key id 0 means that the row has no settings key. It may occur many times, so it must stay
    // out of the uniqueness check.
    if (d->keyId) {
      EXPECT_TRUE(keys.insert(d->keyId).second) << "key " << d->keyId;
    }
  }
  EXPECT_EQ(rows, kUiParamDescCount);
  EXPECT_EQ(CountParamDescs(kUiParamDescs), kUiParamDescCount);
  // The counts add up to 322, which is 243 + 79, the sizes of the two id ranges checked below. As
  // the ids are distinct and both ranges are complete, no id outside them can exist. A new
  // parameter needs its type count and its range changed together.
  std::map<uint32_t, int> expected = {{1, 66}, {2, 32}, {4, 87}, {8, 25}, {64, 8}, {256, 18},
                                      {512, 2}, {0x1000000, 1}, {0x2000000, 4 + 79}};
  EXPECT_EQ(perType, expected);
  for (uint16_t id = 1; id <= 243; ++id) EXPECT_TRUE(ids.count(id)) << id;
  for (uint16_t id = 10000; id <= 10078; ++id) EXPECT_TRUE(ids.count(id)) << id;
  // 201 settings keys, the two unbound ids of 231 and 232, and the list keys.
  EXPECT_TRUE(keys.count(kUsetKeyIdUnbound231) && keys.count(kUsetKeyIdUnbound232));
  EXPECT_EQ(kUiParamDescs[0].keyId, USETKEY_Copies);

  size_t defaults = 0;
  for (const UiParamDefault* d = kUiParamDefaults; d->paramId; ++d) ++defaults;
  EXPECT_EQ(defaults, kUiParamDefaultCount);
  ASSERT_NE(FindParamDefault(230), nullptr);
  EXPECT_EQ(std::u16string(FindParamDefault(230)->text), u"257");
  EXPECT_EQ(FindParamDefault(207)->minimum, 1);
  EXPECT_EQ(FindParamDefault(207)->maximum, 10);
  // A parameter without an entry in the defaults table gives null, so callers have to test the
  // result before they use it.
  EXPECT_EQ(FindParamDefault(1), nullptr);
}

namespace {

// Every parameter id's name is the one its settings-file key gives it, and
// every named parameter has one.
void ExpectParamName(const char* constant, uint16_t id, const char* key, size_t& named) {
  // Names the constant in a failure message, since the checks below would otherwise report the
  // same helper line for each parameter.
  SCOPED_TRACE(constant);
  if (key) {
    // Counted before the assertion, which leaves this helper on failure; a missing name is then
    // reported once and does not also upset the caller's total.
    ++named;
    ASSERT_NE(ParamNameOf(id), nullptr);
    EXPECT_STREQ(ParamNameOf(id), key);
  } else {
    EXPECT_EQ(ParamNameOf(id), nullptr);
  }
}

}  // namespace

TEST(UiParamTable, EveryParameterIdIsNamedAsItsKey) {
  // The id list expands to one ExpectParamName call per entry. The final count catches what those
  // calls cannot: a name in the name table whose id is absent from the list.
  size_t named = 0;
#define ZT_EXPECT_PARAM_NAME(name, id, key) ExpectParamName("kParamId" #name, id, key, named);
  ZT_PARAM_IDS(ZT_EXPECT_PARAM_NAME)
#undef ZT_EXPECT_PARAM_NAME
  EXPECT_EQ(named, kUiParamNamedCount);
}

// The tab number's range reaches the highest tab count its list is filled
// to, so that a settings file's tab 13 to 15 is read back as it was written.
TEST(UiParamTable, TheTabNumbersRangeIsItsLists) {
  TestOptHandle h;
  uint32_t highest = 0;
  const uint32_t count = OptQuery(h.get(), 155, OPTQ_COUNT, nullptr, 0, 0);
  for (uint16_t i = 0; i < count; ++i)
    highest = std::max(highest, OptQuery(h.get(), 155, OPTQ_VALUE, nullptr, i, 0));
  // Pinning the number keeps the range check meaningful: an empty list would leave highest at 0.
  ASSERT_EQ(highest, 15u);
  ASSERT_NE(FindParamDefault(186), nullptr);
  EXPECT_EQ(FindParamDefault(186)->minimum, 0);
  EXPECT_EQ(FindParamDefault(186)->maximum, static_cast<int32_t>(highest));
}

// Every row reaches the same DEVMODE bytes through its binder, and loading a
// DEVMODE puts those bytes into the parameter's slot.
TEST(UiParamBinders, EveryRowMapsTheSameBytes) {
  TestOptHandle h;
  TestUiContext t(h.get());
  DriverDevmode dm{};
  ImgPutU16(Dm(dm), DM_OFFSET(pub.dmPaperSize), 9);  // not a user paper: 151/152 read bytes 1551/1553
  for (const DmField& f : kValueFields) {
    // This also overwrites the paper code at offset 78 with parameter 3's marker, 234 | 256 = 490.
    // That lies outside the user paper codes 256 and 513 to 521, so 151 and 152 still read their
    // own fields.
    uint16_t m = Marker(f.offset, f.size);
    if (f.size == 1) Dm(dm)[f.offset] = static_cast<uint8_t>(m);
    else ImgPutU16(Dm(dm), f.offset, m);
  }
  for (const DmField& f : kDataFields) {
    // The pattern follows the absolute offset, so ids sharing a field (225 and 226 at 2559) write
    // the same bytes. Those four become 6F 30 31 32. No byte is zero, so text fields are filled to
    // their end without a terminator.
    for (uint16_t i = 0; i < f.size; ++i) Dm(dm)[f.offset + i] = static_cast<uint8_t>(0x30 + (f.offset + i) % 64);
  }

  auto expectedValue = [](const DmField& f) -> uint16_t {
    if (f.param == 20 || f.param == 22) return 1;  // cover switches: on while the cover byte is not 1
    return Marker(f.offset, f.size);
  };

  // First pass: the binders are asked directly, without a settings object. The pointer and value
  // start out empty for each row, so a result left from the row before cannot pass.
  for (const DmField& f : kValueFields) {
    uint16_t value = 0;
    uint8_t* field = nullptr;
    BinderRequest r{};
    r.paramId = f.param;
    // Both bases point at the start of the same block, which is why the tables can give one kind
    // of offset for public and driver fields alike.
    r.dmBase = r.dmExt = Dm(dm);
    r.valueOut = &value;
    r.dmFieldOut = &field;
    EXPECT_EQ(BindParam(&r), 1);
    EXPECT_EQ(field, Dm(dm) + f.offset) << "param " << f.param;
    EXPECT_EQ(value, expectedValue(f)) << "param " << f.param;
  }
  for (const DmField& f : kDataFields) {
    uint8_t* field = nullptr;
    uint32_t size = 0;
    BinderRequest r{};
    r.paramId = f.param;
    r.dmBase = r.dmExt = Dm(dm);
    r.dmFieldOut = &field;
    // Data parameters are asked for a size and not for a value; outputs that a request leaves null
    // are not wanted.
    r.dmSizeOut = &size;
    BindParam(&r);
    EXPECT_EQ(field, Dm(dm) + f.offset) << "param " << f.param;
    EXPECT_EQ(size, f.size) << "param " << f.param;
  }

  // Second pass: the same DEVMODE is loaded into the settings object and read back by parameter
  // id. Both loaders must run before the reads below.
  InitOptionLists(h.get(), t.ctx, &dm);
  InitMiscSlots(h.get(), t.ctx, &dm);
  for (const DmField& f : kValueFields) {
    uint16_t v = 0;
    // Set again for each read, because the size goes in as the room available and may be changed
    // by the call.
    uint32_t size = sizeof(v);
    ASSERT_EQ(ParamGetValue(f.param, &v, &size, FT_U16, nullptr, nullptr, nullptr, t.ctx, kParamCurrent), 0)
        << "param " << f.param;
    if (f.param == 100) continue;  // starts at its option's default, not from the DEVMODE
    EXPECT_EQ(v, expectedValue(f)) << "param " << f.param;
  }
  for (const DmField& f : kDataFields) {
    std::vector<uint8_t> buf(600);
    uint32_t size = static_cast<uint32_t>(buf.size());
    uint16_t type = 0;
    // Type 0 asks for the value in its stored type, which comes back in type. Negative results are
    // errors; a positive one is let through here, as the bytes are compared below.
    ASSERT_GE(ParamGetValue(f.param, buf.data(), &size, 0, nullptr, nullptr, &type, t.ctx, kParamCurrent), 0);
    // Text and blocks are compared byte by byte. Numbers are compared by value, since the slot may
    // have another width than the DEVMODE field.
    if (type == FT_TEXT || type == FT_BLOCK)
      EXPECT_EQ(0, std::memcmp(buf.data(), Dm(dm) + f.offset, f.size)) << "param " << f.param;
    else
      EXPECT_EQ(ReadLe(buf.data(), static_cast<uint16_t>(FieldTypeWidth(type))), ReadLe(Dm(dm) + f.offset, f.size))
          << "param " << f.param;
  }
}

// No two parameters share bytes of the settings object, and every slot lies
// inside its block.
TEST(UiParamBinders, SlotsAreDisjointAndInside) {
  TestOptHandle h;
  TestUiContext t(h.get());
  // Half open: hi is the first byte after the slot, so slots that touch do not overlap.
  struct Range { const uint8_t* lo; const uint8_t* hi; uint16_t param; };
  std::vector<Range> ranges;
  for (uint16_t i = 0; i < t.rows; ++i) {
    const UiParamRt& r = t.rt[i];
    // List item rows have no binder and so no slot of their own in the settings object.
    if (!r.binder) continue;
    uint8_t* slot = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(CallParamBinder(r.paramId, i, t.ctx, &slot, &size, nullptr), 1);
    ASSERT_NE(slot, nullptr) << r.paramId;
    // For these types the whole reserved structure or list room counts, not the size the binder
    // reported; an overlap with a slot's other words would go unseen otherwise.
    if (r.type == UIPARAM_OPTION_LIST || r.type == UIPARAM_COMPACT_LIST) size = UiContextSlotRoom(t.ctx, i);
    else if (r.type == UIPARAM_CHECK) size = sizeof(CheckSlot);
    else if (r.type == UIPARAM_NUMBER) size = sizeof(NumberSlot);
    // An empty range would overlap nothing and pass the checks below unnoticed.
    ASSERT_GT(size, 0u) << r.paramId;
    // The fixed block and the variable area are separate allocations in this fixture, so a slot
    // has to lie entirely within one of them.
    bool inFixed = slot >= t.Bytes() && slot + size <= t.Bytes() + t.ctx->fixedSize;
    bool inVar = slot >= t.ctx->varArea && slot + size <= t.ctx->varArea + t.ctx->varSize;
    EXPECT_TRUE(inFixed || inVar) << r.paramId;
    ranges.push_back({slot, slot + size, r.paramId});
  }
  EXPECT_EQ(ranges.size(), kUiParamSettingCount);
  // Once sorted by start, comparing neighbours is enough: if no slot reaches past the start of the
  // next, no two slots can overlap.
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.lo < b.lo; });
  for (size_t i = 1; i < ranges.size(); ++i)
    EXPECT_LE(ranges[i - 1].hi, ranges[i].lo) << ranges[i - 1].param << " overlaps " << ranges[i].param;
  EXPECT_EQ(t.rt[RowOf(t, 2)].slotOffset, kUiContextLayoutSize);  // lpOrientation is the first list
}

TEST(UiParamBinders, LoadRules) {
  TestOptHandle h;
  DriverDevmode dm{};
  auto value = [&](uint16_t param) {
    // A start value that no rule here produces, so a binder that writes nothing can be told from
    // one that writes 0.
    uint16_t v = 0xBEEF;
    BinderRequest r{};
    r.paramId = param;
    r.dmBase = r.dmExt = Dm(dm);
    r.valueOut = &v;
    BindParam(&r);
    return v;
  };
  // A stored layout of 1 or 2 is read, and left in the DEVMODE, as 8.
  for (uint8_t stored : {1, 2, 5}) {
    Dm(dm)[782] = stored;
    EXPECT_EQ(value(11), stored == 5 ? 5 : 8);
    // Checked after the read, because it is the read that rewrites the byte. Binding a parameter
    // can thus change the DEVMODE it is given.
    EXPECT_EQ(Dm(dm)[782], stored == 5 ? 5 : 8);
  }
  // Covers: the switch sees the stored byte; the choice turns a stored 1 into 2.
  Dm(dm)[1570] = 1;
  // The order matters: reading 21 changes the stored 1 to 2, and 20 read after that would give 1
  // instead of 0.
  EXPECT_EQ(value(20), 0);
  EXPECT_EQ(value(21), 2);
  EXPECT_EQ(Dm(dm)[1570], 2);
  Dm(dm)[1573] = 3;
  EXPECT_EQ(value(22), 1);
  EXPECT_EQ(value(23), 3);
  // User paper size: from dmPaperWidth/Length for the user-defined codes only.
  ImgPutU16(Dm(dm), 82, 1111);
  ImgPutU16(Dm(dm), 80, 2222);
  ImgPutU16(Dm(dm), 1551, 3333);
  ImgPutU16(Dm(dm), 1553, 4444);
  // 513 and 521 are the ends of the user range, 512 and 522 the codes just outside it. Parameter
  // 151 takes the width at offset 82 and 152 the length at offset 80.
  for (uint16_t code : {256, 513, 521, 9, 512, 522}) {
    ImgPutU16(Dm(dm), 78, code);
    bool ud = code == 256 || (code >= 513 && code <= 521);
    EXPECT_EQ(value(151), ud ? 1111 : 3333) << code;
    EXPECT_EQ(value(152), ud ? 2222 : 4444) << code;
  }
  // Rows without a DEVMODE field take their option's default.
  EXPECT_EQ(value(150), 12);
  EXPECT_EQ(value(187), 34);
  EXPECT_EQ(value(189), 10);
  EXPECT_EQ(value(139), 1);
  // Unknown ids and a null request.
  EXPECT_EQ(value(244), 0xBEEF);
  EXPECT_EQ(BindParam(nullptr), 0);
}

TEST(UiParamValue, TypedCopyConversions) {
  struct Case {
    uint16_t from, to;
    uint32_t in, out;
    int result;
  };
  // Widening follows the source type: FT_I16 0xFFFF becomes 0xFFFFFFFF, FT_U16 0xFFFF stays
  // 0xFFFF. Narrowing keeps the low bytes without an error, 0x12345 becoming 0x2345. A pair that
  // cannot be converted, or an unknown type such as 3, gives -2. Target type 0 keeps the source
  // type.
  const Case cases[] = {
      {FT_I16, FT_U32, 0xFFFF, 0xFFFFFFFF, 0}, {FT_U16, FT_U32, 0xFFFF, 0xFFFF, 0},  {FT_U8, FT_I16, 0xFF, 0xFF, 0},
      {FT_I16, FT_U8, 0x1234, 0x34, 0},        {FT_U32, FT_U16, 0x12345, 0x2345, 0}, {FT_U32B, FT_U32A, 7, 7, 0},
      {FT_U32B, FT_U32, 7, 0, -2},             {FT_U8, FT_U8, 9, 9, 0},               {FT_U16, FT_BLOCK, 1, 0, -2},
      {3, FT_U32, 1, 0, -2},                   {FT_I16, 0, 0x8001, 0x8001, 0},
  };
  for (const Case& c : cases) {
    uint8_t field[4] = {};
    for (size_t i = 0; i < 4; ++i) field[i] = static_cast<uint8_t>(c.in >> (8 * i));
    // The filler shows that a refused conversion leaves the buffer as it was.
    uint8_t buf[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    uint32_t size = 4;
    EXPECT_EQ(CopyTypedValueOut(field, 4, buf, &size, c.from, c.to), c.result) << c.from << "->" << c.to;
    if (c.result == 0) {
      // A successful copy is judged by the width of the target type, or of the source type when
      // the target is 0.
      size_t w = FieldTypeWidth(c.to ? c.to : c.from);
      EXPECT_EQ(ReadLe(buf, static_cast<uint16_t>(w)), c.out) << c.from << "->" << c.to;
    } else {
      EXPECT_EQ(ReadLe(buf, 4), 0xAAAAAAAAu);
    }
  }

  uint8_t field[8] = {'a', 0, 'b', 0, 'c', 0, 0, 0};
  uint32_t size = 0;
  // Size query, missing arguments.
  EXPECT_EQ(CopyTypedValueOut(field, 8, nullptr, &size, FT_TEXT, FT_TEXT), 0);
  // Without a buffer the call succeeds and reports the size needed, even though the size passed in
  // was 0.
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(CopyTypedValueOut(nullptr, 0, field, &size, FT_TEXT, 0), -1);
  EXPECT_EQ(CopyTypedValueOut(field, 8, field, nullptr, FT_TEXT, 0), -1);
  // A text cut on the way out.
  uint8_t small[4] = {};
  size = 4;
  // Four bytes hold "ab" and no terminator. The result 234 is the Windows code ERROR_MORE_DATA, so
  // a caller that gets it must not treat the buffer as a terminated string.
  EXPECT_EQ(CopyTypedValueOut(field, 8, small, &size, FT_TEXT, FT_TEXT), 234);
  EXPECT_EQ(0, std::memcmp(small, field, 4));
  // Writing: a buffer larger than the field is refused; a shorter one fills
  // the front and clears the rest; a number needs its width on both sides.
  uint8_t big[10] = {};
  EXPECT_EQ(CopyTypedValueIn(field, 8, big, 10, FT_TEXT, FT_TEXT), -1);
  const uint8_t xy[4] = {'x', 0, 'y', 0};
  EXPECT_EQ(CopyTypedValueIn(field, 8, xy, 4, FT_TEXT, FT_TEXT), 0);
  // The old "c" at byte 4 has to be gone, or a shorter text would keep the tail of the longer one.
  EXPECT_EQ(0, std::memcmp(field, "x\0y\0\0\0\0\0", 8));
  uint8_t one = 5;
  EXPECT_EQ(CopyTypedValueIn(field, 1, &one, 1, FT_U8, FT_I16), -1);
  // The assignment yields size itself, so its address can be passed at once. One byte of room is
  // too little for an FT_U32, and a number is refused with -1 where a text would be cut.
  EXPECT_EQ(CopyTypedValueOut(field, 2, small, &(size = 1), FT_I16, FT_U32), -1);
}

TEST(UiParamValue, GetAndSetThroughTheSlots) {
  TestOptHandle h;
  TestUiContext t(h.get());
  DriverDevmode dm{};
  // Stored value and default must differ, here and for the paper size below (11 against 9), or the
  // reads could not show which of the two a selector returned.
  Dm(dm)[1421] = 0;  // Sort_Check off; its option's default is 1
  ImgPutU16(Dm(dm), 78, 11);
  InitOptionLists(h.get(), t.ctx, &dm);

  uint16_t v = 0;
  uint32_t size = 2;
  // Selector 2: a check slot's default word, a list's fourth word.
  EXPECT_EQ(ParamGetValue(17, &v, &size, FT_U16, nullptr, nullptr, nullptr, t.ctx, kParamDefault), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(ParamGetValue(3, &v, &size, FT_U16, nullptr, nullptr, nullptr, t.ctx, kParamDefault), 0);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(ParamGetValue(3, &v, &size, FT_U16, nullptr, nullptr, nullptr, t.ctx, kParamCurrent), 0);
  EXPECT_EQ(v, 11);
  // Size queries report the slot's size.
  uint32_t q = 0;
  EXPECT_EQ(ParamGetValue(223, nullptr, &q, 0, nullptr, nullptr, nullptr, t.ctx, kParamCurrent), 0);
  EXPECT_EQ(q, 488u);
  EXPECT_EQ(ParamGetValue(205, nullptr, &q, 0, nullptr, nullptr, nullptr, t.ctx, kParamCurrent), 0);
  EXPECT_EQ(q, 60928u);
  // Errors.
  EXPECT_EQ(ParamGetValue(9999, &v, &size, FT_U16, nullptr, nullptr, nullptr, t.ctx, kParamCurrent), -1);
  EXPECT_EQ(ParamGetValue(3, &v, &size, FT_U16, nullptr, nullptr, nullptr, nullptr, kParamCurrent), -1);
  // A selector that is neither current nor default is refused like an unknown id or a missing
  // settings object.
  EXPECT_EQ(ParamGetValue(3, &v, &size, FT_U16, nullptr, nullptr, nullptr, t.ctx, 3), -1);

  // Setting changes the current value or the default only.
  OptionList* media = t.ctx->lpMediaSize;
  // Kept to show that a set changes the value word alone. Afterwards current is 8 while
  // currentIndex still holds the position from before, so code that needs the two to agree cannot
  // rely on ParamSetValue for it.
  uint16_t index = media->currentIndex, committed = media->committed;
  uint16_t nv = 8;
  EXPECT_EQ(ParamSetValue(3, &nv, 2, FT_U16, t.ctx, kParamCurrent), 0);
  EXPECT_EQ(media->current, 8);
  EXPECT_EQ(media->currentIndex, index);
  EXPECT_EQ(media->committed, committed);
  EXPECT_EQ(ParamSetValue(6, &nv, 2, FT_U16, t.ctx, kParamDefault), 0);
  EXPECT_EQ(t.ctx->Zoom.defaultValue, 8);
  const char16_t id[] = u"ABC";
  // The size is in bytes and includes the terminator: 8 for "ABC".
  EXPECT_EQ(ParamSetValue(224, id, sizeof(id), FT_TEXT, t.ctx, kParamCurrent), 0);
  EXPECT_EQ(std::u16string(t.ctx->jobId), u"ABC");
  uint32_t sum = 0x12345678;
  EXPECT_EQ(ParamSetValue(225, &sum, 4, FT_U32, t.ctx, kParamCurrent), 0);
  EXPECT_EQ(t.ctx->userNameSum, 0x12345678u);
}

namespace {

UsetKeyDef KeyRow(uint16_t id, const char16_t* section, const char16_t* key, uint16_t countKey = 0) {
  UsetKeyDef d{};
  d.keyId = id;
  // The terminator is not copied; it comes from the zeroed row. Nothing checks the length, so a
  // text must be shorter than its array.
  std::char_traits<char16_t>::copy(d.section, section, std::char_traits<char16_t>::length(section));
  std::char_traits<char16_t>::copy(d.key, key, std::char_traits<char16_t>::length(key));
  d.first = d.last = 1;
  d.countKey = countKey;
  return d;
}

// The test below refers to these rows by position, 0 to 4: Copies is 1, the list count is 3 and
// the page key that counts by it is 4. The zeroed row ends the table and is not counted.
const UsetKeyDef kKeys[] = {
    KeyRow(USETSEC_UIPARAM, u"ZD_SETTING LIBRARY UIPARAM", u""),
    KeyRow(USETKEY_Copies, u"", u"Copies"),
    KeyRow(USETSEC_ISListData, u"ISListData %d", u""),
    KeyRow(USETKEY_IS_ListNum, u"", u"ISListNum"),
    KeyRow(USETKEY_IS_Page, u"", u"Page%d", USETKEY_IS_ListNum),
    UsetKeyDef{},
};

// Lets the test see whether the rows made by MakeSchema were given back.
RegSchemaRt* g_schemaRows = nullptr;
void MakeSchema(SchemaSlice* out) {
  // One row more than the count, left zeroed after the two that are filled.
  g_schemaRows = static_cast<RegSchemaRt*>(calloc(3, sizeof(RegSchemaRt)));
  g_schemaRows[0].def.itemId = 40;  // ISPageListNum
  g_schemaRows[1].def.itemId = 43;  // a field of an insert entry
  out->rows = g_schemaRows;
  out->count = 2;
}
// Pairs with the calloc in MakeSchema and clears both the caller's pointer and the global one.
void FreeSchema(RegSchemaRt** rows) {
  free(*rows);
  *rows = nullptr;
  g_schemaRows = nullptr;
}

}  // namespace

TEST(UiParamRuntime, TablesAreCopiedAndCrossLinked) {
  RuntimeTableSources src{};
  // Just the first schema source is set; the lists without one must come out empty, as list[1]
  // shows below.
  src.keyDefs = kKeys;
  src.createSchema[0] = MakeSchema;
  src.freeSchema[0] = FreeSchema;
  UiParamRt* rt = nullptr;
  uint16_t rows = 0, keyRows = 0;
  RegSchemaSet set{};
  UsetKeyRt* keys = nullptr;
  BuildRuntimeTables(&rt, &rows, &set, &keys, &keyRows, src);
  // Stops here on failure, as the checks below read through these pointers.
  ASSERT_TRUE(rt && keys && set.all.rows);
  EXPECT_EQ(rows, kUiParamDescCount);
  EXPECT_EQ(keyRows, 5);
  EXPECT_EQ(set.all.count, 2);
  EXPECT_EQ(set.list[0].rows, set.all.rows);
  EXPECT_EQ(set.list[1].count, 0);
  EXPECT_EQ(rt[rows].paramId, 0);  // end row

  uint16_t copies = 0, listNum = 0;
  // The rows are looked up by parameter id, so the test does not depend on the order of the
  // descriptor table.
  for (uint16_t i = 0; i < rows; ++i) {
    if (rt[i].paramId == 1) copies = i;
    if (rt[i].paramId == 10003) listNum = i;
    EXPECT_EQ(rt[i].ownIndex, i);
  }
  EXPECT_EQ(rt[copies].keyIndex, 1);
  EXPECT_EQ(rt[copies].schemaIndex, kNoIndex);
  EXPECT_EQ(keys[1].descIndex, copies);
  // Parameter 10003, schema item 40 and key row 3 describe the same setting. The checks follow the
  // links from each of the three tables to the other two.
  EXPECT_EQ(rt[listNum].schemaIndex, 0);
  EXPECT_EQ(rt[listNum].keyIndex, 3);
  EXPECT_EQ(set.all.rows[0].descIndex, listNum);
  EXPECT_EQ(set.all.rows[0].keyIndex, 3);
  EXPECT_EQ(keys[3].schemaIndex, 0);
  EXPECT_EQ(keys[3].countParent, 1u);  // "Page%d" counts by it
  EXPECT_EQ(keys[1].countParent, 0u);
  EXPECT_EQ(keys[0].descIndex, kNoIndex);  // section rows bind nothing
  EXPECT_EQ(std::u16string(keys[2].def.section), u"ISListData %d");
  // The schema rows were still read above, so the set holds its own copy of them and not the
  // source's memory.
  EXPECT_EQ(g_schemaRows, nullptr);  // the temporary rows were given back

  // Takes the addresses so that the pointers are cleared along with the memory.
  FreeRuntimeTables(&rt, &set, &keys);
  EXPECT_TRUE(!rt && !keys && !set.all.rows);
}
