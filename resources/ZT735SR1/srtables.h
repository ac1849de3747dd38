// The tables of the resource module: texts by string id and pictures by id.
#pragma once
#include <cstddef>
#include <cstdint>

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

}  // namespace sr
