// What a terminal sends: keys and answers to the questions of the start,
// decoded as the key wait does, with the input cut into reads at places the
// first byte chooses. Besides running cleanly: no more is consumed than
// there is, everything is consumed once the terminal is quiet, every key is
// a key the programs know (one character or an extended code), the keys and
// answers do not depend on where the reads were cut, and the choice made
// from the answers is one the terminal can take.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/terminal/key_decoder.h"
#include "runtime/terminal/picture_detect.h"

namespace {

using rt::terminal::PictureDetection;

struct Decoded {
  std::vector<rt::Key> keys;
  std::vector<rt::terminal::TerminalReply> replies;
};

Decoded decodeInReads(std::string_view bytes, std::size_t every) {
  Decoded out;
  std::string pending;
  auto take = [&](const rt::terminal::DecodedKeys& d) {
    if (d.consumed > pending.size()) __builtin_trap();
    out.keys.insert(out.keys.end(), d.keys.begin(), d.keys.end());
    out.replies.insert(out.replies.end(), d.replies.begin(), d.replies.end());
    pending.erase(0, d.consumed);
  };
  for (std::size_t at = 0; at < bytes.size(); at += every) {
    pending += bytes.substr(at, every);
    take(rt::terminal::decodeKeys(pending, true));
  }
  take(rt::terminal::decodeKeys(pending, false));
  if (!pending.empty()) __builtin_trap();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t every = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Decoded whole = decodeInReads(bytes, bytes.size() + 1);
  const Decoded cut = decodeInReads(bytes, every);
  for (const rt::Key& k : whole.keys)
    if (k.empty() || k.size() > 2 || (k.size() == 2 && k[0] != '\0')) __builtin_trap();
  // A read cut inside a sequence waits for its rest, so cutting changes
  // nothing (short of an answer never ended and longer than any answer,
  // which is dropped as far as it has come).
  if (bytes.size() < 4000 && (cut.keys != whole.keys || cut.replies != whole.replies)) __builtin_trap();

  PictureDetection d;
  for (const auto& r : whole.replies) rt::terminal::noteReply(d, r);
  for (auto setting : {rt::terminal::GraphicsSetting::Auto, rt::terminal::GraphicsSetting::Sixel}) {
    const auto c = rt::terminal::choosePictures(setting, d, d.areaWidth, d.areaHeight, 25, 80);
    if (c.protocol != rt::terminal::PictureProtocol::Braille && (c.cellWidth < 2 || c.cellHeight < 2)) __builtin_trap();
  }
  return 0;
}
