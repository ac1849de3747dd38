// The painters of the page-layout picture: each draws one kind of mark of the
// descriptor onto the sheet picture selected in dc (positions are within the
// sheet; canvas gives the sheet's size).
#pragma once
#include "ui/library/preview.h"

void PaintNupFrames(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintDuplexSideMarks(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintMarginMode2Marks(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintBorders(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintMargin(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintOrderArrows(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintOnePerSheet(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintStapleFirst(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintPunchHoles(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintStapleSecond(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintDuplexBinding(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
void PaintZoomMark(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
// Every mark but the zoom mark, in drawing order.
void PaintLayoutMarks(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d);
