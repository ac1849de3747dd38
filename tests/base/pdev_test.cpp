// The device block as the user-interface module reads it by escape.
#include <gtest/gtest.h>

#include <memory>

#include "base/pdev.h"

namespace {

TEST(PdevImage, FixedFieldsAndPartsSitWhereTheEscapeReadersLook) {
  std::unique_ptr<PdevBlock> block(new PdevBlock());
  PDEV* pdev = &block->image;
  PdevInitImage(pdev);
  const uint8_t* b = PdevBytes(pdev);
  EXPECT_EQ(0, std::memcmp(b, "DLXP", 4));
  EXPECT_EQ(0, std::memcmp(b + 6452, "DLXP", 4));
  EXPECT_EQ(ImgGetU16(b, 6448), 7872);
  EXPECT_EQ(ImgGetU16(b, 6450), 37115);

  JobState* job = GetJobState(pdev);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(job), b + 9071);
  EXPECT_EQ(ImgGetU32(b, 9071 + 4), 9071u);
  EXPECT_EQ(GetPdevDevmodePrivate(pdev), b + 6676);
  EXPECT_EQ(GetPdevDevmodeExt(pdev), b + ImgGetU16(b, 6448));
  EXPECT_EQ(7872 + PdlGetJobStateSize() + PdlGetDevmodeExtSize(), sizeof(PDEV));

  // The native object follows the image and is not part of what is copied out.
  EXPECT_GE(reinterpret_cast<uint8_t*>(&Native(pdev)), b + sizeof(PDEV));
}

}  // namespace
