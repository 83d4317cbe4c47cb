// Saving the framebuffer as PNG and reading it back.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/graphics.h"
#include "runtime/runtime.h"

namespace {

struct GrayImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> gray;
};

GrayImage readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error(image.message);
  image.format = PNG_FORMAT_GRAY;
  GrayImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.gray.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.gray.data(), 0, nullptr)) throw std::runtime_error(image.message);
  return out;
}

std::filesystem::path tempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("qc_gfx_" + std::to_string(::getpid()) + "_" + name);
}

TEST(SavePng, RoundTripsEveryPixelInBothModes) {
  for (int mode : {2, 3}) {
    rt::Runtime rt;
    rt::screenMode(rt, mode);
    rt::Graphics& g = rt.graphics;
    // An irregular pattern, including the last column and row, so packing
    // errors at byte edges show.
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        g.pixels[static_cast<std::size_t>(y * g.width + x)] = ((x * 7 + y * 3) % 5 == 0 || x == g.width - 1) ? 1 : 0;
    auto path = tempPath("roundtrip.png");
    rt::savePng(g, path.string());
    GrayImage img = readPng(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(img.width, g.width);
    ASSERT_EQ(img.height, g.height);
    int wrong = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        std::uint8_t v = img.gray[static_cast<std::size_t>(y * img.width + x)];
        // A lit pixel comes out black on white, as on paper.
        if (v != (g.pixel(x, y) ? 0 : 255)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "mode " << mode;
    // The picture in memory is the file's bytes.
    rt::savePng(g, path.string());
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    EXPECT_TRUE(rt::encodePng(g) == file) << "mode " << mode;
  }
}

TEST(SavePng, FailuresThrowAndLeaveNoFile) {
  rt::Runtime rt;
  EXPECT_THROW(rt::savePng(rt.graphics, tempPath("text.png").string()), std::runtime_error);  // text mode
  EXPECT_THROW(rt::encodePng(rt.graphics), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(tempPath("text.png")));
  rt::screenMode(rt, 2);
  // errno tells the cause, for the printer's error number.
  errno = 0;
  EXPECT_THROW(rt::savePng(rt.graphics, "/nonexistent-dir/x.png"), std::runtime_error);
  EXPECT_EQ(errno, ENOENT);
  if (std::filesystem::is_character_file("/dev/full")) {
    errno = 0;
    EXPECT_THROW(rt::savePng(rt.graphics, "/dev/full"), std::runtime_error);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));  // never removed
  }
}

}  // namespace
