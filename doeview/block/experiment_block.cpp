/*
 * Converts the experiment between the bytes of its file and an ExperimentBlock, and checks whether
 * the decoded values can be analysed. Decoding reads fixed offsets and follows each text slot into
 * the area behind the block; encoding writes the same layout and gathers the texts as it goes.
 * decodeBlock refuses only what cannot be read, so a decoded block may still hold impossible
 * counts or texts. checkBlock has to pass before the counts are used as loop limits or table
 * indexes.
 */
#include "doeview/block/experiment_block.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "runtime/format.h"
#include "runtime/ui/text.h"

namespace doeview {
namespace {

using std::size_t;

// Low byte first, whatever the byte order of the machine. Going through uint8_t keeps a byte above
// 127 from being sign-extended into the other half. The caller must make sure that both bytes
// exist.
std::uint16_t get16(std::string_view b, int at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[static_cast<size_t>(at)]) |
                                    (static_cast<std::uint8_t>(b[static_cast<size_t>(at) + 1]) << 8));
}
// Runs from the last byte down so that the first one ends up lowest: 00 00 80 3F becomes
// 0x3F800000, which is 1.0. The bits are not judged here, so NaN and infinity come through;
// checkBlock tests the counts and recalculation flags for them.
float getReal(std::string_view b, int at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[static_cast<size_t>(at + i)]);
  return std::bit_cast<float>(v);
}
void put16(std::string& b, int at, std::uint16_t v) {
  b[static_cast<size_t>(at)] = static_cast<char>(v & 0xFF);
  b[static_cast<size_t>(at) + 1] = static_cast<char>(v >> 8);
}
void putReal(std::string& b, int at, float f) {
  auto v = std::bit_cast<std::uint32_t>(f);
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
template <size_t N>
void getBytes(std::string_view b, int at, std::array<std::uint8_t, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = static_cast<std::uint8_t>(b[static_cast<size_t>(at) + i]);
}
template <size_t N>
void putBytes(std::string& b, int at, const std::array<std::uint8_t, N>& in) {
  for (size_t i = 0; i < N; ++i) b[static_cast<size_t>(at) + i] = static_cast<char>(in[i]);
}

// Reads the text slots of a table; false when one points outside the file.
template <size_t N>
bool getTexts(std::string_view b, int at, std::array<std::string, N>& out, const char* field, std::string& problem) {
  // Offsets in the slots count from the end of the block, not from the start of the file. substr
  // throws when the file is shorter than the block, so decodeBlock checks the size first.
  std::string_view area = b.substr(blockSize);
  for (size_t i = 0; i < N; ++i) {
    int slot = at + static_cast<int>(4 * i);
    size_t length = get16(b, slot);
    size_t offset = get16(b, slot + 2);
    // The offset is compared first so that the subtraction cannot wrap below zero. In an area of
    // 100 bytes, offset 90 with length 10 passes and length 11 is refused.
    if (offset > area.size() || length > area.size() - offset) {
      problem = std::string(blockFileName) + ": TEXT " + std::to_string(i) + " OF " + field + " LIES OUTSIDE THE FILE";
      return false;
    }
    out[i] = std::string(area.substr(offset, length));
  }
  return true;
}
// Appends to an area shared by all four tables, so the order of the calls fixes the order of the
// texts. From an empty area, "AB", "" and "C" get offsets 0, 0 and 2. The 16-bit casts are not
// checked here; encodeBlock tests the finished area before it returns anything.
template <size_t N>
void putTexts(std::string& b, int at, const std::array<std::string, N>& in, std::string& area) {
  for (size_t i = 0; i < N; ++i) {
    int slot = at + static_cast<int>(4 * i);
    const std::string& t = in[i];
    if (t.empty()) {
      put16(b, slot, 0);
      put16(b, slot + 2, 0);
      continue;
    }
    put16(b, slot, static_cast<std::uint16_t>(t.size()));
    put16(b, slot + 2, static_cast<std::uint16_t>(area.size()));
    area += t;
  }
}

// A decimal number and nothing else (blanks around it allowed).
bool isNumber(std::string_view text) {
  std::string t = rt::ui::trimmed(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  // Digits on either side of the point are enough, so "12." and ".5" pass while "." or a lone sign
  // does not.
  if (digits == 0) return false;
  // D is accepted as an exponent letter beside E, so "1D3" is a number, but a letter without
  // digits after it, as in "1E", is not.
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exp = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp;
    if (exp == 0) return false;
  }
  // Anything left over, such as the letter in "12X", makes the text no number.
  return i == t.size();
}

// Both limits are included. A value that passes can be cast to int without loss, and checkBlock
// relies on that.
bool wholeIn(float v, int low, int high) {
  return std::isfinite(v) && v == std::floor(v) && v >= static_cast<float>(low) && v <= static_cast<float>(high);
}

std::string number(float v) { return rt::ui::trimmed(rt::str(static_cast<double>(v))); }

// A text of the block quoted in a message: trimmed and cut to 20 characters,
// so the message stays one short line whatever the block holds.
std::string quoted(std::string_view text) {
  std::string t = rt::ui::trimmed(text);
  if (t.size() > 20) t = t.substr(0, 20) + "...";
  return "\"" + t + "\"";
}

}  // namespace

std::optional<ExperimentBlock> decodeBlock(std::string_view b, std::string& problem) {
  // The field reads below have no bounds checks of their own; this test is what keeps them inside
  // the file.
  if (b.size() < static_cast<size_t>(blockSize)) {
    problem = std::string(blockFileName) + " IS TOO SHORT: " + std::to_string(b.size()) + " BYTES, THE BLOCK NEEDS " +
              std::to_string(blockSize);
    return std::nullopt;
  }
  ExperimentBlock x;
  namespace o = blockOffset;
  x.factorCount = getReal(b, o::factorCount);
  getBytes(b, o::reserved1, x.reserved1);
  x.designType = getReal(b, o::designType);
  x.trialCount = getReal(b, o::trialCount);
  x.layoutRecalc = getReal(b, o::layoutRecalc);
  x.replicationCount = getReal(b, o::replicationCount);
  x.responseRecalc = getReal(b, o::responseRecalc);
  getBytes(b, o::reserved2, x.reserved2);
  x.reportVisited = getReal(b, o::reportVisited);
  getBytes(b, o::reserved3, x.reserved3);
  x.charWidth = static_cast<std::int16_t>(get16(b, o::charWidth));
  x.charHeight = static_cast<std::int16_t>(get16(b, o::charHeight));
  if (!getTexts(b, o::factorTable, x.factorTable, "THE FACTOR TABLE", problem) ||
      !getTexts(b, o::trialLayout, x.trialLayout, "THE TRIAL LAYOUT", problem) ||
      !getTexts(b, o::responses, x.responses, "THE RESPONSES", problem) ||
      !getTexts(b, o::headerTexts, x.headerTexts, "THE HEADER TEXTS", problem))
    return std::nullopt;
  return x;
}

std::string encodeBlock(const ExperimentBlock& x) {
  std::string b(static_cast<size_t>(blockSize), '\0');
  // Filled by the four putTexts calls in slot order and joined behind the block at the end, so an
  // offset is simply the length of the area at the time a text is added.
  std::string area;
  namespace o = blockOffset;
  putReal(b, o::factorCount, x.factorCount);
  putBytes(b, o::reserved1, x.reserved1);
  putReal(b, o::designType, x.designType);
  putTexts(b, o::factorTable, x.factorTable, area);
  putReal(b, o::trialCount, x.trialCount);
  putReal(b, o::layoutRecalc, x.layoutRecalc);
  putTexts(b, o::trialLayout, x.trialLayout, area);
  putReal(b, o::replicationCount, x.replicationCount);
  putReal(b, o::responseRecalc, x.responseRecalc);
  putTexts(b, o::responses, x.responses, area);
  putBytes(b, o::reserved2, x.reserved2);
  putTexts(b, o::headerTexts, x.headerTexts, area);
  putReal(b, o::reportVisited, x.reportVisited);
  putBytes(b, o::reserved3, x.reserved3);
  put16(b, o::charWidth, static_cast<std::uint16_t>(x.charWidth));
  put16(b, o::charHeight, static_cast<std::uint16_t>(x.charHeight));
  // Lengths and offsets are 16-bit: a text area that cannot be addressed
  // whole is refused rather than written wrong.
  if (area.size() > 0xFFFF) throw std::length_error("the texts of the experiment block exceed 65535 bytes");
  return b + area;
}

std::string withReturnFields(std::string bytes, const ExperimentBlock& x) {
  // A file too short to hold the fields is handed back unchanged rather than extended.
  if (bytes.size() < static_cast<size_t>(blockSize)) return bytes;
  putReal(bytes, blockOffset::reportVisited, x.reportVisited);
  put16(bytes, blockOffset::charWidth, static_cast<std::uint16_t>(x.charWidth));
  put16(bytes, blockOffset::charHeight, static_cast<std::uint16_t>(x.charHeight));
  return bytes;
}

int factorLevels(const ExperimentBlock& x, int f) {
  std::string t = rt::ui::trimmed(x.factorText(1, f));
  // Exactly one digit from 2 to 4 counts: "3" gives 3, while "12", "5" and an empty text give 0,
  // which checkBlock reports as an error.
  if (t.size() != 1 || t[0] < '2' || t[0] > '4') return 0;
  return t[0] - '0';
}

// Five factors with design type 2 and 2 replications give 5 + 10 pairs + 1 higher-order item = 16;
// six give 6 + 15 + 1 = 22, one more than maxAnovaItems. Two factors have a single pair and no
// higher-order item. The cast needs a factorCount already known to fit an int.
int anovaItemCount(const ExperimentBlock& x, int replications) {
  int factors = static_cast<int>(x.factorCount);
  if (x.designType != 2 || replications == 1) return factors;
  int pairs = factors * (factors - 1) / 2;
  return factors + pairs + (factors > 2 ? 1 : 0);
}

// Returns the first problem found, and the order matters: counts are proved whole and in range
// before they are cast and used as indexes, and factor levels are proved valid before the layout
// is compared with them.
std::string checkBlock(const ExperimentBlock& x) {
  const std::string file = std::string(blockFileName) + ": ";
  if (!wholeIn(x.factorCount, 1, maxAnovaItems))
    return file + "THE NUMBER OF FACTORS (" + number(x.factorCount) + ") MUST BE A WHOLE NUMBER FROM 1 TO " +
           std::to_string(maxAnovaItems);
  if (!std::isfinite(x.designType)) return file + "THE DESIGN TYPE IS NOT A NUMBER";
  // Tables are indexed from 1 and hold 100 trials including the unused index 0, so 99 is the
  // highest trial that fits.
  if (!wholeIn(x.trialCount, 1, 99))
    return file + "THE NUMBER OF TRIALS (" + number(x.trialCount) + ") MUST BE A WHOLE NUMBER FROM 1 TO 99";
  if (!wholeIn(x.replicationCount, 1, 4))
    return file + "THE NUMBER OF SAMPLES TO TEST (" + number(x.replicationCount) +
           ") MUST BE A WHOLE NUMBER FROM 1 TO 4";
  if (!std::isfinite(x.layoutRecalc) || !std::isfinite(x.responseRecalc))
    return file + "A RECALCULATION FLAG IS NOT A NUMBER";
  int factors = static_cast<int>(x.factorCount);
  int trials = static_cast<int>(x.trialCount);
  int replications = static_cast<int>(x.replicationCount);
  for (int f = 1; f <= factors; ++f)
    if (factorLevels(x, f) == 0)
      return file + "FACTOR " + std::to_string(f) + " HAS " + quoted(x.factorText(1, f)) +
             " LEVELS; IT MUST HAVE 2, 3 OR 4";
  // A factor count within the limit can still yield too many items once interactions are added, so
  // the full number is tested as well.
  if (anovaItemCount(x, replications) > maxAnovaItems)
    return file + "THE EXPERIMENT HAS " + std::to_string(anovaItemCount(x, replications)) +
           " ANOVA ITEMS WITH ITS INTERACTIONS; AT MOST " + std::to_string(maxAnovaItems) + " CAN BE ANALYSED";
  for (int t = 1; t <= trials; ++t) {
    // One character per factor, factor 1 first. The length test comes before the loop that indexes
    // it; characters beyond the last factor are ignored.
    const std::string& layout = x.trialLayout[static_cast<size_t>(t)];
    if (layout.size() < static_cast<size_t>(factors))
      return file + "THE LAYOUT OF TRIAL " + std::to_string(t) + " HAS " + std::to_string(layout.size()) +
             " LEVELS FOR " + std::to_string(factors) + " FACTORS";
    for (int f = 1; f <= factors; ++f) {
      char c = layout[static_cast<size_t>(f - 1)];
      if (c < '1' || c - '0' > factorLevels(x, f))
        return file + "TRIAL " + std::to_string(t) + " SETS FACTOR " + std::to_string(f) + " TO LEVEL \"" +
               std::string(1, c) + "\"; IT HAS " + std::to_string(factorLevels(x, f)) + " LEVELS";
    }
    // Only the replications in use are checked, so leftover texts in the other columns do no harm.
    for (int r = 1; r <= replications; ++r) {
      const std::string& y = x.response(t, r);
      double v = rt::val(y);
      // The text-to-number rule gives the largest single-precision real for
      // any number beyond it, so reaching that value means out of range.
      if (!isNumber(y) || !std::isfinite(v) || std::fabs(v) >= static_cast<double>(std::numeric_limits<float>::max()))
        return file + "RESPONSE " + std::to_string(r) + " OF TRIAL " + std::to_string(t) + " (" + quoted(y) +
               ") IS NOT A NUMBER";
    }
  }
  return {};
}

}  // namespace doeview
