/*
 * Sends pictures through savePng and loadPng in a temporary directory and checks the error texts
 * for files and images that cannot be used. Saving reports through a returned string that is empty
 * on success; loading returns an image beside its error, and the image is empty on failure. The
 * last test covers pixel access outside an image.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/image.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::render {
namespace {

TEST(Png, SavedPictureLoadsBackPixelForPixel) {
  Image img = Image::filled(3, 2, {10, 20, 30, 255});
  img.set(0, 0, {255, 0, 0, 255});
  // Unequal sides and marks in opposite corners make a mirrored or transposed picture differ; the
  // half-transparent pixel shows that colour survives beside alpha.
  img.set(2, 1, {0, 0, 255, 128});
  const std::string path = testsupport::tempDir() + "pic.png";
  ASSERT_EQ(savePng(path, img), "");
  ImageRead read = loadPng(path);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.image.width, 3);
  EXPECT_EQ(read.image.height, 2);
  EXPECT_EQ(read.image.pixels, img.pixels);
}

TEST(Png, BadFilesGiveErrorsThatNameThePath) {
  const std::string dir = testsupport::tempDir();
  struct Case {
    const char* name;
    std::string bytes;  // nothing written when empty
  };
  // The truncated case gives its length of 20 because the bytes contain zeros, which would end a
  // plain C string early. It stops after the width in the header chunk.
  const Case cases[] = {
      {"missing.png", ""},
      {"text.png", "not a picture at all"},
      {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + c.name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // loadPng opens the file.
    if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
    ImageRead read = loadPng(path);
    EXPECT_TRUE(read.image.empty());
    EXPECT_EQ(read.error.rfind("PNG \"" + path + "\": ", 0), 0u) << read.error;
  }
}

TEST(Png, OversizedPictureIsRefusedBeforeDecoding) {
  const std::string path = testsupport::tempDir() + "wide.png";
  ASSERT_EQ(savePng(path, Image::filled(9000, 1, {1, 1, 1, 255})), "");
  ImageRead read = loadPng(path);
  EXPECT_TRUE(read.image.empty());
  EXPECT_EQ(read.error, "PNG \"" + path + "\": size 9000x1 is out of range");
}

TEST(Png, NothingToWriteIsAnError) {
  const std::string path = testsupport::tempDir() + "empty.png";
  Image bad;
  bad.width = 2;
  bad.height = 2;  // no pixels
  for (const Image& img : {Image{}, Image::filled(0, 5, {}), bad}) {
    EXPECT_NE(savePng(path, img).find("nothing to write"), std::string::npos);
  }
}

TEST(Image, PixelsOutsideReadTransparentAndIgnoreWrites) {
  Image img = Image::filled(2, 2, {1, 2, 3, 4});
  // One step past each of the four edges.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    img.set(x, y, {9, 9, 9, 9});
    EXPECT_EQ(img.at(x, y), Rgba{});
  }
  EXPECT_EQ(img.at(1, 1), (Rgba{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine::render
