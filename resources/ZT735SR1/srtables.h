// The tables of the resource module: texts by string id and pictures by id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sr {

struct StringRow {
  uint32_t id;
  const char16_t* text;
};

extern const StringRow kStrings[];
extern const size_t kStringCount;

// Pictures: bitmaps (with their masks), icons and cursors, drawn when the
// module's resource table is first asked for.
enum class PictureKind { Bitmap, Icon, Cursor };
// How a bitmap is drawn: a mask (white where the background stays, black
// under the picture; SRCAND), the picture over its mask (black where
// transparent; SRCINVERT or SRCPAINT after the mask), or a plain picture
// (SRCCOPY, or SRCAND alone: white where the background stays).
enum class PictureRole { Plain, Mask, Image };
struct PictureRow {
  uint32_t id;
  PictureKind kind;
  uint16_t width;
  uint16_t height;
  PictureRole role;
};

extern const PictureRow kPictures[];
extern const size_t kPictureCount;

// The pictures of the previews, drawn to fit their placements (art.cpp).
// A canvas of palette indices, 255 where the field stays transparent.
struct Canvas {
  int width, height;
  std::vector<uint8_t> px;
};
// Role and size of a preview picture; false for an id that is not one.
bool ArtPicture(uint32_t id, PictureRole& role, int& w, int& h);
void ArtPaint(Canvas& canvas, uint32_t id);
// The state pictures of the pages on a canvas of their size; false for any other id.
bool StatePaint(Canvas& canvas, uint32_t id);
// The icons of the insert list and the cursors of the watermark editor; false
// for any other id.
bool DialogPaint(Canvas& canvas, uint32_t id);
// Every id ArtPicture answers for, ascending.
std::vector<uint32_t> ArtIds();

}  // namespace sr
