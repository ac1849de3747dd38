// QUILM2 image commands: one-bit and eight-bit images with inline data
// blocks, PackBits row coding, the ordered dither of eight-bit images, the
// filled-rectangle commands "rcr" and "sba", and the mapping of rectangles
// and pixel rows through the N-up page transform.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// Work memory of at least `size` bytes held by the device block for the next
// image calls of its job (slot 0: the source's ink rows, slot 1: the image's
// code); its contents are not kept. Null when there is no memory.
uint8_t* ImageWorkMemory(PDEV* pdev, int slot, uint64_t size);

// One-bit image: `bits` holds h rows of (w + 7) / 8 bytes, `stride` bytes
// apart, most significant bit first; a set bit takes the first image colour.
// Placed at (x, y) and stretched to dw x dh. Nothing is written when a size is
// 0 or less. Answers the ink verdict of the image: 1 when it leaves no mark
// (0 clears the page-unmarked flag).
ULONG OutputImage1(PDEV* pdev, const uint8_t* bits, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw, LONG dh);
// Glyph images kept for the job by realised font and glyph. `font` is the
// engine's id of the realisation (FONTOBJ iUniq), which no other realisation
// ever gets; 0 keeps nothing. The glyph's image is drawn 1:1 with its
// top-left at (x + originX, y + originY), as OutputImage1 draws it, and kept.
ULONG OutputGlyphImage1(PDEV* pdev, ULONG font, HGLYPH glyph, const uint8_t* bits, LONG w, LONG h, LONG stride,
                        LONG x, LONG y, LONG originX, LONG originY);
// Keeps a glyph whose image is empty (nothing is written for it).
void KeepBlankGlyph(PDEV* pdev, ULONG font, HGLYPH glyph);
// Writes the glyph kept for `font` and `glyph` at glyph position (x, y),
// the same bytes as drawing its image again, where that leaves the page's
// mark as it is (a blank glyph, or a page drawn on already); false, with
// nothing written, when it is not kept (or no longer) or on a page not
// drawn on yet (whose ink check reads the glyph's bits). `road` (see
// DirectRoad), when given, takes the bytes instead of StreamWrite.
bool OutputKeptGlyph(PDEV* pdev, ULONG font, HGLYPH glyph, LONG x, LONG y, PdevWriteFn road = nullptr);
// Eight-bit ink image (0 no ink, 255 full ink), one byte per pixel. Drawn 1:1
// with an ordered dither chosen in the job, it is sent as its one-bit
// dithered form.
ULONG OutputImage8(PDEV* pdev, const uint8_t* bytes, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw, LONG dh);
// The same with the target rectangle mapped through the page transform first.
ULONG OutputImage1Scaled(PDEV* pdev, const uint8_t* bits, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw,
                         LONG dh, ULONG rop3);
ULONG OutputImage8Scaled(PDEV* pdev, const uint8_t* bytes, LONG w, LONG h, LONG stride, LONG x, LONG y, LONG dw,
                         LONG dh, ULONG rop3);

// Whether OutputImage8Scaled would send a w x h ink image at (x, y), dw x dh,
// as its one-bit dithered form.
bool InkImageGoesDithered(PDEV* pdev, LONG w, LONG h, LONG x, LONG y, LONG dw, LONG dh, ULONG rop3);
// Such an image made a row at a time: fill(context, r, row) writes row r (w
// bytes) into `row`; rows are asked for in order from row 0. The stream is
// the one OutputImage8Scaled writes for the whole image, made holding a few
// rows rather than the image. False, with nothing written, when the image
// would not go out dithered or there is no memory.
using InkRowFill = void (*)(void* context, LONG r, uint8_t* row);
bool OutputInkRowsDithered(PDEV* pdev, LONG w, LONG h, LONG x, LONG y, LONG dw, LONG dh, ULONG rop3, InkRowFill fill,
                           void* context);

// "rcr": filled rectangle with inclusive edges; "sba": filled band. Both write
// nothing for an empty rectangle. The scaled forms map it first.
BOOL OutputRcr(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom);
BOOL OutputSba(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom);
BOOL OutputRcrScaled(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG rop2);
BOOL OutputSbaScaled(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG rop2);

// Raster operations whose result does not depend on the destination.
bool IsOpaqueRop2(ULONG rop2);
bool IsOpaqueRop3(ULONG rop3);
// The ROP2 (1..16) of a ROP3 that uses only pattern and destination, else 0.
ULONG Rop3ToRop2(ULONG rop3);
// The ROP3 acting like `rop3` with the pattern taken as 1 where the mask is 1.
ULONG Rop3ForMask(ULONG rop3);

// A rectangle through the page transform of the N-up placement; the opaque
// form widens a rectangle that became empty to one pixel.
void MapRect(PDEV* pdev, RECTL* rect);
void MapRectOpaque(PDEV* pdev, RECTL* rect);

// Replication counts for scaling `source` pixels to `target` pixels: `table`
// receives `source` entries whose sum is `target`.
void ScaleTable(ULONG* table, ULONG source, ULONG target);
// Writes each of `count` source bits table[i] times into the zeroed `target`
// (most significant bit first). In mode 1 a count of 0 ORs the bit into the
// next target bit without advancing. `target` holds the table's sum of bits,
// and one bit more in mode 1 when the table ends in zeros (a ScaleTable
// table to a non-zero size never does).
void ExpandBits1(int mode, const uint8_t* source, uint8_t* target, ULONG count, const ULONG* table);

// PackBits coding of one row: its coded size, and the coded row written to
// the stream.
ULONG PackBitsSize(const uint8_t* row, ULONG length);
void PackBitsRow(PDEV* pdev, const uint8_t* row, ULONG length);
// The same code into `out`, which holds at least 2 x length bytes; answers
// the bytes written.
ULONG PackBitsEncode(const uint8_t* row, ULONG length, uint8_t* out);

// Threshold of the ordered dither at page position (x, y): `dither` 3 is the
// 8 x 8 matrix, any other value the 16 x 16 one.
uint8_t DitherThreshold(int dither, LONG x, LONG y);
