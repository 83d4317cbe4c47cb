// Reads printed PDF documents back the way a person would see them: the page
// count (pdfinfo), the text of each page on the 80 by 66 print grid
// (pdftotext word boxes), and the pixels of a page (pdftoppm) at a
// resolution or on a given grid.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/print/page_layout.h"
#include "tests/support/run_command.h"

namespace qc::testing {

inline int pdfPageCount(const std::string& pdf) {
  std::string info = runCommand({"pdfinfo", pdf}).out;
  std::smatch m;
  if (!std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) return -1;
  return std::stoi(m[1]);
}

// The text of every page as 66 lines, each cut after its last character.
// Each word is put back at the print position its box starts on (a word
// with characters beyond ASCII takes as many columns as its UTF-8 bytes).
inline std::vector<std::vector<std::string>> pdfPageLines(const std::string& pdf) {
  using namespace rt::printing;
  std::string html = runCommand({"pdftotext", "-bbox", pdf, "-"}).out;
  std::vector<std::vector<std::string>> pages;
  std::regex token(
      "<page [^>]*>|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), token); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].length() == 0) {
      pages.emplace_back(pageLines);
      continue;
    }
    const double x = std::stod(m[1]);
    const double yMid = (std::stod(m[2]) + std::stod(m[3])) / 2;
    const int col = static_cast<int>(std::lround((x - marginLeft) / cellWidth));
    const int line = static_cast<int>(std::floor((yMid - marginTop) / lineHeight));
    std::string text = m[4];
    for (auto [from, to] : {std::pair<const char*, const char*>{"&amp;", "&"},
                            {"&lt;", "<"},
                            {"&gt;", ">"},
                            {"&quot;", "\""},
                            {"&apos;", "'"}}) {
      for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, std::strlen(from), to);
    }
    if (pages.empty() || line < 0 || line >= pageLines || col < 0) continue;
    std::string& row = pages.back()[static_cast<std::size_t>(line)];
    const auto at = static_cast<std::size_t>(col);
    if (row.size() < at + text.size()) row.resize(at + text.size(), ' ');
    row.replace(at, text.size(), text);
  }
  return pages;
}

// One page rendered at `dpi`, grey levels 0 (black) to 255, row by row.
struct PageImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> grey;
  int at(int x, int y) const { return grey[static_cast<std::size_t>(y * width + x)]; }
  // The grey level at a point of the page given in points.
  int atPoint(double xPt, double yPt, int dpi) const {
    return at(static_cast<int>(xPt * dpi / 72), static_cast<int>(yPt * dpi / 72));
  }
};

// One page rendered by pdftoppm with the given size options.
inline PageImage renderPdfPageWith(const std::string& pdf, int page, const std::vector<std::string>& size) {
  char dir[] = "/tmp/qc-pdfpage-XXXXXX";
  if (!::mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
  const std::string stem = std::string(dir) + "/page";
  std::vector<std::string> argv = {"pdftoppm", "-gray", "-png", "-singlefile"};
  argv.insert(argv.end(), size.begin(), size.end());
  argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page), pdf, stem});
  runCommand(argv);
  PageImage img;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  const std::string file = stem + ".png";
  if (png_image_begin_read_from_file(&png, file.c_str())) {
    png.format = PNG_FORMAT_GRAY;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.grey.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.grey.data(), 0, nullptr)) img = {};
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return img;
}

inline PageImage renderPdfPage(const std::string& pdf, int page, int dpi) {
  return renderPdfPageWith(pdf, page, {"-r", std::to_string(dpi)});
}

// One page stretched onto exactly width by height pixels.
inline PageImage renderPdfPageTo(const std::string& pdf, int page, int width, int height) {
  return renderPdfPageWith(pdf, page, {"-scale-to-x", std::to_string(width), "-scale-to-y", std::to_string(height)});
}

}  // namespace qc::testing
