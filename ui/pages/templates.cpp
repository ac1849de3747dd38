// Every property page's template, one row per page. Each template lives in
// the unit of its page (or in a tpl_*.cpp beside it); add its row here.
#include "ui/pages/templates.h"

#include <array>
#include <cstdint>
#include <utility>
#include <iterator>

#include "ui/pages/page_templates.h"

namespace {
// {PLAT_RT_DIALOG, id, &template, sizeof(PLAT_DLGTEMPLATE)}
constexpr PLAT_RESOURCE kRows[] = {
    {0, 0, nullptr, 0},  // placeholder: keeps the array non-empty
    {PLAT_RT_DIALOG, 100, &kSetupTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 1000, &kVersionTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 200, &kCoverPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 300, &kFinishingPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 400, &kFormPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 500, &kWatermarkPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 600, &kImagePageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 700, &kFontPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 800, &kOptionsPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
};

struct PageCaptionRow {
  uint16_t id;
  const char16_t* caption;
};
constexpr PageCaptionRow kCaptions[] = {
    {100, u"ｾｯﾄｱｯﾌﾟ"}, {200, u"表紙/挿入紙"}, {300, u"製本加工"}, {400, u"ﾌｫｰﾑ"},    {500, u"ｳｫｰﾀｰﾏｰｸ"},
    {600, u"画像"},     {700, u"ﾌｫﾝﾄ"},       {800, u"ｵﾌﾟｼｮﾝ"},   {1000, u"ﾊﾞｰｼﾞｮﾝ"},
};

// One empty template per page, made from the caption table.
template <size_t... I>
constexpr auto MakeEmptyPages(std::index_sequence<I...>) {
  return std::array<PLAT_DLGTEMPLATE, sizeof...(I)>{
      PLAT_DLGTEMPLATE{PLAT_DLGTEMPLATE_VERSION, WS_CHILD | DS_CONTROL, 0, 0, 0, 354, 230, kCaptions[I].caption, 0,
                       nullptr}...};
}
constexpr auto kEmptyPages = MakeEmptyPages(std::make_index_sequence<std::size(kCaptions)>{});
}  // namespace

const char16_t* PageCaption(uint16_t templateId) {
  for (const PageCaptionRow& row : kCaptions)
    if (row.id == templateId) return row.caption;
  return nullptr;
}

const PLAT_DLGTEMPLATE* EmptyPageTemplate(uint16_t templateId) {
  for (size_t i = 0; i < std::size(kCaptions); ++i)
    if (kCaptions[i].id == templateId) return &kEmptyPages[i];
  return nullptr;
}

std::span<const PLAT_RESOURCE> PageTemplateResources() { return {kRows + 1, std::size(kRows) - 1}; }
