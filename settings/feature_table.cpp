// The product feature table: which groups of settings this product offers,
// and the maps from list ids and settings-file key categories to features.
#include "settings/option_tables.h"

namespace {

// A row with this product's flag in its place; the other models' flags are 0.
constexpr FeatureRow F(uint16_t feature, uint32_t on) {
  FeatureRow r{feature, 0, {}};
  r.flags[kFeatureThisModel] = on;
  return r;
}

constexpr FeatureRow kFeatureRows[] = {
    F(1, 1),  // general settings
    F(2, 1),  // inter-sheet and tab lists
    F(3, 1),  // form overlays
    F(4, 1),  // watermarks
    F(5, 1),  // font substitution
    F(6, 0),  // fax cover sheet
    F(7, 1),  // user-defined papers and installed options
    FeatureRow{0, 0, {}},
};
static_assert(std::size(kFeatureRows) == kFeatureRowCount + 1);

constexpr FeatureMapRow kListRows[] = {
    {4097, 2}, {4098, 3}, {4099, 4}, {4100, 5}, {4101, 6}, {8198, 7}, {0, 0},
};
static_assert(std::size(kListRows) == kListFeatureMapCount + 1);

constexpr FeatureMapRow kCategoryRows[] = {
    {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}, {8, 7}, {0, 0},
};
static_assert(std::size(kCategoryRows) == kKeyCategoryFeatureMapCount + 1);

}  // namespace

constexpr std::array<FeatureRow, kFeatureRowCount + 1> kFeatureTable = std::to_array(kFeatureRows);
constexpr std::array<FeatureMapRow, kListFeatureMapCount + 1> kListFeatureMap = std::to_array(kListRows);
constexpr std::array<FeatureMapRow, kKeyCategoryFeatureMapCount + 1> kKeyCategoryFeatureMap =
    std::to_array(kCategoryRows);
