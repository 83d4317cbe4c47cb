/*
 * Turns the text of an experiment file into an ExperimentFile, or into the first problem found and
 * its line. The text is cut into entries with known keys, and three passes over them take the
 * headers and settings, then the factors, then the trials, so the kinds of lines may be mixed
 * freely in the file. The experiment as a whole is then checked for its ANOVA items, the balance
 * of its layout and the length of its texts. Each check throws a Fault, which readExperimentFile
 * catches and hands to the caller as an ExperimentProblem.
 */
#include "standins/anova/experiment_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

#include "runtime/cp437.h"
#include "runtime/ui/text.h"

namespace anova {
namespace {

// The first thing wrong: its line (0 for the file as a whole) and what.
struct Fault {
  int line;
  std::string what;
};

// The position of a key is also its index in the experiment's headers and in headerWidths.
// Positions 0 to 2 have no key, and searches start at position 3; otherwise a line such as ":
// text", whose key is empty, would pass as a header.
constexpr std::array<std::string_view, 12> headerKeys = {"",
                                                         "",
                                                         "",
                                                         "EXPERIMENT ID",
                                                         "DEPARTMENT",
                                                         "SET UP BY",
                                                         "RECORDED BY",
                                                         "RESPONSE",
                                                         "UNITS",
                                                         "SAMPLING METHOD",
                                                         "FIXED SETUP",
                                                         "SPECIAL INSTRUCTIONS"};
// These keys are compared with the result of normalKey, so they must be in upper case with single
// blanks.
constexpr std::string_view designKey = "DESIGN TYPE";
constexpr std::string_view replicationsKey = "REPLICATIONS";
constexpr std::string_view factorKey = "FACTOR";
constexpr std::string_view trialKey = "TRIAL";

// One "KEY: value" line.
struct Entry {
  int line;
  std::string key;  // upper case, single blanks
  std::string value;
};

std::string quoted(std::string_view t) { return "\"" + std::string(t) + "\""; }

// Upper case with every run of blanks made one blank.
std::string normalKey(std::string_view t) {
  std::string out;
  for (char c : rt::ui::trimmed(t)) {
    // A blank is dropped when the output already ends in one, so "design   type" becomes "DESIGN
    // TYPE".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += rt::ui::upperCase(c);
  }
  return out;
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length of the character: 110 means two bytes, 1110
    // three and 11110 four. For example, 0xC3 shifted right by 5 is 6, so two bytes. A byte that
    // cannot start a character gives 0.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // Length 0 must end the check here, because the loop would otherwise never advance. A
    // character cut off by the end of the text is refused as well.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::vector<std::string> split(std::string_view t, char separator) {
  std::vector<std::string> parts;
  for (;;) {
    std::size_t at = t.find(separator);
    // Empty parts are kept, so "a||b" gives three parts and an empty text gives one empty part.
    // Callers count the parts to check the form of a line.
    parts.push_back(rt::ui::trimmed(t.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    t.remove_prefix(at + 1);
  }
}

std::vector<std::string> words(std::string_view t) {
  std::vector<std::string> out;
  // Several blanks in a row leave empty parts after the split; dropping them lets the numbers be
  // spaced freely.
  for (const std::string& w : split(t, ' '))
    if (!w.empty()) out.push_back(w);
  return out;
}

// A whole number of at most three digits, no sign.
bool smallWholeNumber(std::string_view t, int& value) {
  // Three digits keep the value at 999 or below, so the sum cannot overflow. On a refusal `value`
  // may already have changed: "12a" leaves 12 in it.
  if (t.empty() || t.size() > 3) return false;
  value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Sign, digits with or without a decimal point, and an exponent.
bool decimalSyntax(std::string_view t) {
  std::size_t i = 0, digits = 0;
  auto digitRun = [&] {
    std::size_t n = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++n;
    return n;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  digits += digitRun();
  if (i < t.size() && t[i] == '.') {
    ++i;
    digits += digitRun();
  }
  // One digit on either side of the point is enough: ".5" and "5." pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digitRun() == 0) return false;
  }
  // The whole text must be used up, so "1.5x" is refused. This also keeps out forms that strtod
  // would take, such as "inf", "nan" and "0x10".
  return i == t.size();
}

// The "KEY: value" lines of the file, comments and blank lines left out.
std::vector<Entry> readEntries(std::string_view text) {
  std::size_t eof = text.find('\x1a');  // a DOS end-of-file character ends the file
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  // The encoding is decided once for the whole text, after the cut at the end-of-file character. A
  // single sequence that is not UTF-8 makes every line be taken as code page 437 bytes.
  const bool utf8 = validUtf8(text);
  std::vector<Entry> entries;
  int number = 0;
  // The test for number 0 lets an empty text count as one empty line. A line feed at the very end
  // does not start another line.
  for (std::string_view rest = text; !rest.empty() || number == 0;) {
    ++number;
    std::size_t end = rest.find('\n');
    std::string raw(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // The carriage return of a CR LF line end has to go before the loop below, which would refuse
    // it as a control character.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      auto c = static_cast<unsigned char>(raw[i]);
      if (c == '\t') {
        raw[i] = ' ';
      } else if (c < 32 || c == 127) {
        throw Fault{number,
                    "column " + std::to_string(i + 1) + ": a control character (code " + std::to_string(c) + ")"};
      }
    }
    // After the conversion a character is one byte, so the later comparisons of size() with the
    // screen widths count characters.
    std::string line = rt::ui::trimmed(utf8 ? rt::cp437FromUtf8(raw) : raw);
    if (line.empty() || line[0] == '#') continue;
    // Only the first colon separates key and value, so "FIXED SETUP: ratio 2:1" keeps "ratio 2:1"
    // as its value.
    std::size_t colon = line.find(':');
    if (colon == std::string::npos)
      throw Fault{number, "no \"KEY:\" at the start of the line (a comment line starts with \"#\")"};
    Entry e{number, normalKey(std::string_view(line).substr(0, colon)),
            rt::ui::trimmed(std::string_view(line).substr(colon + 1))};
    bool known = e.key == designKey || e.key == replicationsKey || e.key == factorKey || e.key == trialKey ||
                 std::find(headerKeys.begin() + 3, headerKeys.end(), e.key) != headerKeys.end();
    // Refusing unknown keys here lets the later passes skip entries that are not theirs without
    // losing a mistyped line.
    if (!known) throw Fault{number, "unknown key " + quoted(e.key)};
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string tooWide(std::size_t length, std::size_t width) {
  return std::to_string(length) + " characters; the screens and reports give it " + std::to_string(width);
}

std::string factorLabel(int f, const std::string& name) {
  return "factor " + std::to_string(f) + (name.empty() ? "" : " (" + name + ")");
}

Factor readFactor(const Entry& e, int f) {
  std::vector<std::string> fields = split(e.value, '|');
  if (fields.size() < 2)
    throw Fault{e.line, "factor " + std::to_string(f) +
                            ": expected \"FACTOR: name | levels | setup of level 1 | setup of level 2 ...\""};
  Factor x;
  x.line = e.line;
  x.name = fields[0];
  if (x.name.empty()) throw Fault{e.line, "factor " + std::to_string(f) + ", name: empty; every factor needs a name"};
  const std::string& levels = fields[1];
  // Exactly one character from 2 to 4 is taken, so "02" and "3.0" are refused and the subtraction
  // below gives the number of levels.
  if (levels.size() != 1 || levels[0] < '2' || levels[0] > '4')
    throw Fault{e.line, factorLabel(f, x.name) + ", levels: " + quoted(levels) + " must be 2, 3 or 4"};
  x.levels = levels[0] - '0';
  // At least two fields are certain here, so begin() + 2 is valid. "Temp | 2 | low | high" leaves
  // two setups; a further "|" at the end would add an empty third one, and the count below would
  // refuse it.
  x.setups.assign(fields.begin() + 2, fields.end());
  if (x.setups.size() != static_cast<std::size_t>(x.levels))
    throw Fault{e.line, factorLabel(f, x.name) + ", setups: " + std::to_string(x.setups.size()) + " setup text" +
                            (x.setups.size() == 1 ? "" : "s") + " for " + std::to_string(x.levels) + " levels"};
  if (x.name.size() > factorNameWidth)
    throw Fault{e.line, "factor " + std::to_string(f) + ", name: " + tooWide(x.name.size(), factorNameWidth)};
  for (std::size_t l = 0; l < x.setups.size(); ++l)
    if (x.setups[l].size() > setupWidth)
      throw Fault{e.line, factorLabel(f, x.name) + ", setup of level " + std::to_string(l + 1) + ": " +
                              tooWide(x.setups[l].size(), setupWidth)};
  return x;
}

Trial readTrial(const Entry& e, int t, const ExperimentFile& x, int replicationsLine) {
  const std::string label = "trial " + std::to_string(t);
  std::vector<std::string> fields = split(e.value, '|');
  if (fields.size() != 2) throw Fault{e.line, label + ": expected \"TRIAL: level digits | responses\""};
  Trial trial;
  trial.line = e.line;
  // Blanks between the digits are only for reading: "1 2 1" and "121" are the same layout.
  for (char c : fields[0])
    if (c != ' ') trial.layout += c;
  const std::size_t factors = x.factors.size();
  if (trial.layout.size() != factors)
    throw Fault{e.line, label + ", layout: " + std::to_string(trial.layout.size()) + " level digit" +
                            (trial.layout.size() == 1 ? "" : "s") + " for " + std::to_string(factors) + " factor" +
                            (factors == 1 ? "" : "s")};
  for (std::size_t f = 0; f < factors; ++f) {
    char c = trial.layout[f];
    int levels = x.factors[f].levels;
    std::string where = label + ", factor " + std::to_string(f + 1) + ": ";
    // After this check and the next, each layout character is a digit from 1 to the factor's
    // number of levels. The balance checks rely on it when they use the digit as an array index.
    if (c < '1' || c > '9')
      throw Fault{e.line,
                  where + quoted(std::string(1, c)) + " is not a level digit (1 to " + std::to_string(levels) + ")"};
    if (c - '0' > levels)
      throw Fault{e.line,
                  where + "level " + std::string(1, c) + " but the factor has " + std::to_string(levels) + " levels"};
  }
  trial.responses = words(fields[1]);
  const std::size_t n = trial.responses.size();
  if (n == 0) throw Fault{e.line, label + ", responses: none; a trial has 1 to 4 numbers"};
  if (n > static_cast<std::size_t>(maxReplications))
    throw Fault{e.line, label + ", responses: " + std::to_string(n) + " numbers; at most 4"};
  // Zero replications means that the number is not known yet: there was no REPLICATIONS line and
  // this is the first trial. The message names the source of the expected number, the REPLICATIONS
  // line or trial 1.
  if (x.replications != 0 && n != static_cast<std::size_t>(x.replications))
    throw Fault{
        e.line,
        label + ", responses: " + std::to_string(n) + " number" + (n == 1 ? "" : "s") + " but the experiment has " +
            std::to_string(x.replications) + " replication" + (x.replications == 1 ? "" : "s") +
            (replicationsLine ? " (REPLICATIONS, line " + std::to_string(replicationsLine) + ")" : " (as trial 1)")};
  for (std::size_t r = 0; r < n; ++r) {
    const std::string& y = trial.responses[r];
    std::string where = label + ", response " + std::to_string(r + 1) + ": " + quoted(y);
    if (!decimalSyntax(y)) throw Fault{e.line, where + " is not a number"};
    // strtod gives infinity for a text such as "1E999", while "1E39" is a finite double but above
    // the largest float, about 3.4E38. The condition below refuses both.
    double v = std::strtod(y.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      throw Fault{e.line, where + " is beyond single precision"};
  }
  return trial;
}

// The ANOVA items of the first f factors with the file's design.
int anovaItems(const ExperimentFile& x, int f) {
  // Interactions count only for a full factorial with replications. Then f factors have f * (f -
  // 1) / 2 pairs, and from three factors on there is one higher-order row: 3 factors give 3 + 3 +
  // 1 = 7 items.
  if (x.designType != 2 || x.replications == 1) return f;
  return f + f * (f - 1) / 2 + (f > 2 ? 1 : 0);
}

// The balance of the layout. The report program's sums of squares take
// each factor's levels, and each pair of factors' levels, to be in equally
// many trials; without that they overlap, and the error found by difference
// can come out below zero.
constexpr std::string_view levelRule = "every level of a factor must be in equally many trials";
constexpr std::string_view pairRule = "every two factors must have each pair of their levels in equally many trials";
constexpr std::string_view idleRule =
    "on an idle column (DESIGN TYPE 4) the first half of the trials holds levels 1 and 2, the second half levels 2 "
    "and 3, each in a quarter of the trials";
constexpr std::string_view fullRule =
    "a full factorial (DESIGN TYPE 2) has every combination of the factors' levels in equally many trials";

// How a factor divides the trials: a plain factor by its level (codes 1 to
// its levels); a three-level factor on an idle column by its half of the
// trials and its level there (codes 1 and 2 for levels 1 and 2 in the first
// half, 3 and 4 for levels 2 and 3 in the second).
struct Column {
  int number = 0;  // the factor's, from 1
  const Factor* factor = nullptr;
  bool idle = false;
  bool oddEven = false;  // on an idle column: the halves are the odd and the even trials
  // The codes run from 1 to this number: the number of levels for a plain factor, 4 on an idle
  // column.
  int codes = 0;
  std::vector<int> code;  // by trial, from 0

  std::string label() const { return factorLabel(number, factor->name); }
  // This and levelOf hold only for the codes of an idle column; a plain factor's code is its
  // level. Codes 1 to 4 stand for levels 1, 2, 2 and 3, so code 3 is level 2 in the second half.
  static int half(int c) { return c <= 2 ? 1 : 2; }
  static int levelOf(int c) { return c <= 2 ? c : c - 1; }
};

std::string halfName(const Column& c, int half, int trials) {
  if (c.oddEven) return half == 1 ? "the odd trials" : "the even trials";
  // With 16 trials the halves are "trials 1 to 8" and "trials 9 to 16".
  return half == 1 ? "trials 1 to " + std::to_string(trials / 2)
                   : "trials " + std::to_string(trials / 2 + 1) + " to " + std::to_string(trials);
}

std::string levelName(const Column& c, int code, int trials) {
  if (!c.idle) return "level " + std::to_string(code) + " of factor " + std::to_string(c.number);
  return "level " + std::to_string(Column::levelOf(code)) + " of factor " + std::to_string(c.number) + " in " +
         halfName(c, Column::half(code), trials);
}

// A factor's column, with its levels checked: equally many trials each, or,
// on an idle column (the analysis takes a three-level factor under DESIGN
// TYPE 4 to be on one when level 2 is not in a third of the trials, and its
// halves to be the odd and the even trials when there are 32 trials and
// trial 7 is not at level 1), levels 1 and 2 in the first half and 2 and 3
// in the second, each in a quarter of the trials.
Column factorColumn(const ExperimentFile& x, std::size_t f) {
  const int trials = static_cast<int>(x.trials.size());
  Column c;
  c.number = static_cast<int>(f) + 1;
  c.factor = &x.factors[f];
  const int levels = c.factor->levels;
  // Ten slots let a level digit be used directly as the index.
  std::array<int, 10> count{};
  for (const Trial& t : x.trials) ++count[static_cast<std::size_t>(t.layout[f] - '0')];
  // Multiplying avoids a rounded division: of 8 trials, 2 at level 2 give 6, which is not 8,
  // although 8 / 3 also comes to 2. With 3 of 9 trials at level 2 the factor is a plain one.
  // checkWhole makes the same test, and the two must agree.
  c.idle = x.designType == 4 && levels == 3 && count[2] * 3 != trials;
  if (!c.idle) {
    c.codes = levels;
    for (const Trial& t : x.trials) c.code.push_back(t.layout[f] - '0');
    // Divisibility comes first because trials / levels below drops a remainder; 10 trials with 3
    // levels would otherwise be reported against a count of 3.
    if (trials % levels != 0)
      throw Fault{c.factor->line, c.label() + ": " + std::to_string(trials) + " trials cannot hold its " +
                                      std::to_string(levels) + " levels equally often; " + std::string(levelRule)};
    for (int l = 1; l <= levels; ++l)
      if (count[static_cast<std::size_t>(l)] != trials / levels)
        throw Fault{c.factor->line, c.label() + ": level " + std::to_string(l) + " in " +
                                        std::to_string(count[static_cast<std::size_t>(l)]) + " trials, not " +
                                        std::to_string(trials / levels) + "; " + std::string(levelRule)};
    return c;
  }
  c.codes = 4;
  // Index 6 is trial 7; it is read only when there are 32 trials, so it exists.
  c.oddEven = trials == 32 && x.trials[6].layout[f] != '1';
  if (trials % 4 != 0)
    throw Fault{c.factor->line, c.label() + ", on an idle column: " + std::to_string(trials) +
                                    " trials do not make four equal quarters; " + std::string(idleRule)};
  std::array<int, 5> inQuarter{};
  for (int t = 1; t <= trials; ++t) {
    const Trial& trial = x.trials[static_cast<std::size_t>(t - 1)];
    const int level = trial.layout[f] - '0';
    const int half = (c.oddEven ? t % 2 == 1 : t <= trials / 2) ? 1 : 2;
    // Half 1 allows levels 1 and 2, half 2 allows levels 2 and 3, so the level must be the number
    // of the half or one more.
    if (level != half && level != half + 1)
      throw Fault{trial.line, "trial " + std::to_string(t) + ", " + c.label() + ": level " + std::to_string(level) +
                                  " in " + halfName(c, half, trials) + "; " + std::string(idleRule)};
    // Level 2 becomes code 2 in the first half and code 3 in the second, which keeps its two
    // quarters apart. Column::levelOf undoes this step.
    const int code = half == 1 ? level : level + 1;
    c.code.push_back(code);
    ++inQuarter[static_cast<std::size_t>(code)];
  }
  // With 16 trials each code must occur 4 times, so level 2 is in 8 trials altogether and levels 1
  // and 3 are in 4 each.
  for (int code = 1; code <= 4; ++code)
    if (inQuarter[static_cast<std::size_t>(code)] != trials / 4)
      throw Fault{c.factor->line, c.label() + ", on an idle column: level " + std::to_string(Column::levelOf(code)) +
                                      " in " + std::to_string(inQuarter[static_cast<std::size_t>(code)]) + " of " +
                                      halfName(c, Column::half(code), trials) + ", not " + std::to_string(trials / 4) +
                                      "; " + std::string(idleRule)};
  return c;
}

// Every pair of levels of two factors in equally many trials. Two factors
// on the same idle column share its halves: their pairs are those within a
// half.
void checkPair(const Column& a, const Column& b, int trials) {
  const bool sameHalves = a.idle && b.idle && a.oddEven == b.oddEven;
  // Two columns with the same halves can form 2 x 2 pairs in each half, 8 in all. Otherwise every
  // code of one can meet every code of the other: a two-level factor with an idle column also
  // gives 8, two three-level plain factors 9.
  const int pairs = sameHalves ? 8 : a.codes * b.codes;
  const std::string both = b.label() + ", with " + a.label() + ": ";
  if (trials % pairs != 0)
    throw Fault{b.factor->line, both + std::to_string(trials) + " trials cannot hold each of the " +
                                    std::to_string(pairs) + " pairs of their levels equally often; " +
                                    std::string(pairRule)};
  // Codes go up to 4, so a * 5 + b is different for each pair and at most 24. Codes 2 and 3, for
  // instance, are counted in slot 13.
  std::array<int, 25> count{};
  for (std::size_t t = 0; t < a.code.size(); ++t) ++count[static_cast<std::size_t>(a.code[t] * 5 + b.code[t])];
  for (int ca = 1; ca <= a.codes; ++ca)
    for (int cb = 1; cb <= b.codes; ++cb) {
      // A trial lies in the same half for both columns, so pairs across the halves cannot occur.
      // Without this skip their count of 0 would be reported as a fault.
      if (sameHalves && Column::half(ca) != Column::half(cb)) continue;
      const int n = count[static_cast<std::size_t>(ca * 5 + cb)];
      if (n != trials / pairs)
        throw Fault{b.factor->line, both + levelName(a, ca, trials) + " with " + levelName(b, cb, trials) + " in " +
                                        std::to_string(n) + " trials, not " + std::to_string(trials / pairs) + "; " +
                                        std::string(pairRule)};
    }
}

// DESIGN TYPE 2: every combination of the levels of factors 1 to f in
// equally many trials, for f from 3 (1 and 2 are the level and pair rules).
void checkFullFactorial(const ExperimentFile& x) {
  const int trials = static_cast<int>(x.trials.size());
  int combinations = 1;
  for (std::size_t f = 0; f < x.factors.size(); ++f) {
    const Factor& factor = x.factors[f];
    // The first two factors must enter the product before they are skipped. The product cannot
    // grow far: from the third factor on, one larger than the number of trials leaves a remainder
    // below and is refused.
    combinations *= factor.levels;
    if (f < 2) continue;
    const std::string label = factorLabel(static_cast<int>(f) + 1, factor.name) + ": ";
    const std::string upTo = "factors 1 to " + std::to_string(f + 1);
    if (trials % combinations != 0)
      throw Fault{factor.line, label + std::to_string(trials) + " trials cannot hold the " +
                                   std::to_string(combinations) + " combinations of the levels of " + upTo +
                                   " equally often; " + std::string(fullRule)};
    std::map<std::string, int> count;
    // The first f + 1 digits of the layout are the key, so trials that differ only in later
    // factors are counted together.
    for (const Trial& t : x.trials) ++count[t.layout.substr(0, f + 1)];
    std::string levels(f + 1, '1');
    for (int k = 0; k < combinations; ++k) {
      // A combination that no trial has is added to the map with 0, which then fails the
      // comparison.
      const int n = count[levels];
      if (n != trials / combinations)
        throw Fault{factor.line, label + "levels " + levels + " of " + upTo + " in " + std::to_string(n) +
                                     " trials, not " + std::to_string(trials / combinations) + "; " +
                                     std::string(fullRule)};
      // A digit at its highest level goes back to 1 and the step moves on to the factor on its
      // left. With levels 2, 2 and 3 the order is 111, 112, 113, 121 and so on up to 223, 12
      // combinations.
      for (std::size_t i = f + 1; i-- > 0;) {  // the next combination, the last factor fastest
        if (levels[i] - '0' < x.factors[i].levels) {
          ++levels[i];
          break;
        }
        levels[i] = '1';
      }
    }
  }
}

void checkBalance(const ExperimentFile& x) {
  const int trials = static_cast<int>(x.trials.size());
  std::vector<Column> columns;
  // Every factor passes its own check before any pair is compared, so checkPair can rely on valid
  // codes and a fault of one factor is reported as that factor's.
  for (std::size_t f = 0; f < x.factors.size(); ++f) columns.push_back(factorColumn(x, f));
  for (std::size_t j = 1; j < columns.size(); ++j)
    for (std::size_t i = 0; i < j; ++i) checkPair(columns[i], columns[j], trials);
  if (x.designType == 2) checkFullFactorial(x);
}

void checkWhole(const ExperimentFile& x, const std::array<int, 12>& headerLine) {
  const int trials = static_cast<int>(x.trials.size());
  for (std::size_t f = 0; f < x.factors.size(); ++f) {
    // The factors are added one at a time so that the fault names the line of the first one too
    // many. With a replicated full factorial, 5 factors give 16 items and 6 give 22, which is over
    // the limit of 21.
    int items = anovaItems(x, static_cast<int>(f) + 1);
    if (items > maxFactors)
      throw Fault{x.factors[f].line, factorLabel(static_cast<int>(f) + 1, x.factors[f].name) +
                                         ": with DESIGN TYPE 2 and " + std::to_string(x.replications) +
                                         " replications, " + std::to_string(f + 1) + " factors give " +
                                         std::to_string(items) +
                                         " ANOVA items (the factors, their pairs and the higher-order row); at most " +
                                         std::to_string(maxFactors)};
  }
  // Every level a factor has must be set in some trial, or its average has
  // nothing to divide by; a three-level factor on an idle column (DESIGN
  // TYPE 4, level 2 not in a third of the trials) is averaged otherwise.
  for (std::size_t f = 0; f < x.factors.size(); ++f) {
    const Factor& factor = x.factors[f];
    std::array<int, 10> count{};
    for (const Trial& t : x.trials) ++count[static_cast<std::size_t>(t.layout[f] - '0')];
    bool idle = x.designType == 4 && factor.levels == 3 && count[2] * 3 != trials;
    // An idle column is left to checkBalance, which counts its levels by quarters of the trials.
    if (idle) continue;
    for (int l = 1; l <= factor.levels; ++l)
      if (count[static_cast<std::size_t>(l)] == 0)
        throw Fault{factor.line, factorLabel(static_cast<int>(f) + 1, factor.name) + ": level " + std::to_string(l) +
                                     " is set in no trial"};
  }
  checkBalance(x);
  // The texts, line by line in file order.
  std::vector<std::pair<int, std::size_t>> texts;
  for (int k = 3; k <= 11; ++k)
    if (headerLine[static_cast<std::size_t>(k)])
      texts.emplace_back(headerLine[static_cast<std::size_t>(k)], x.headers[static_cast<std::size_t>(k)].size());
  for (const Factor& f : x.factors) {
    // The 1 stands for the digit of the level count. "Temp | 2 | low | high" comes to 1 + 4 + 3 +
    // 4 = 12 characters.
    std::size_t n = 1 + f.name.size();
    for (const std::string& s : f.setups) n += s.size();
    texts.emplace_back(f.line, n);
  }
  for (const Trial& t : x.trials) {
    std::size_t n = t.layout.size();
    for (const std::string& y : t.responses) n += y.size();
    texts.emplace_back(t.line, n);
  }
  // Pairs are sorted by line first, so the running total grows in file order and the fault names
  // the line on which the limit is passed.
  std::sort(texts.begin(), texts.end());
  std::size_t total = 0;
  for (auto [line, n] : texts) {
    total += n;
    if (total > maxTextCharacters)
      throw Fault{line, "texts: the experiment's texts pass " + std::to_string(maxTextCharacters) + " characters"};
  }
}

ExperimentFile readExperiment(std::string_view text) {
  std::vector<Entry> entries = readEntries(text);
  ExperimentFile x;
  std::array<int, 12> headerLine{};
  int designLine = 0, replicationsLine = 0;
  // Lines are numbered from 1, so 0 in the variable means that the key has not been seen yet.
  auto once = [](const Entry& e, int& line) {
    if (line) throw Fault{e.line, e.key + ": given twice (first on line " + std::to_string(line) + ")"};
    line = e.line;
  };
  for (const Entry& e : entries) {
    auto header = std::find(headerKeys.begin() + 3, headerKeys.end(), e.key);
    if (header != headerKeys.end()) {
      auto k = static_cast<std::size_t>(header - headerKeys.begin());
      once(e, headerLine[k]);
      x.headers[k] = e.value;
      if (e.value.size() > headerWidths[k])
        throw Fault{e.line, e.key + ": " + tooWide(e.value.size(), headerWidths[k])};
    } else if (e.key == designKey) {
      once(e, designLine);
      // smallWholeNumber accepts values up to 999, so the limit of 99 needs its own test.
      if (!smallWholeNumber(e.value, x.designType) || x.designType > 99)
        throw Fault{e.line,
                    "DESIGN TYPE: " + quoted(e.value) +
                        " is not a whole number from 0 to 99 (2 full factorial, 4 idle column, 1 orthogonal array)"};
    } else if (e.key == replicationsKey) {
      once(e, replicationsLine);
      // An explicit 0 must be refused, because 0 in this field means that no REPLICATIONS line was
      // given.
      if (!smallWholeNumber(e.value, x.replications) || x.replications < 1 || x.replications > maxReplications)
        throw Fault{e.line, "REPLICATIONS: " + quoted(e.value) + " must be 1, 2, 3 or 4"};
    }
  }
  if (!designLine)
    throw Fault{0,
                "no DESIGN TYPE line (2 full factorial with interactions, 4 three-level factors on a two-level "
                "array, 1 orthogonal array)"};
  // The factors are read in a pass of their own before the trials, since readTrial checks each
  // layout against the complete list. Their numbers follow the order of the FACTOR lines.
  for (const Entry& e : entries) {
    if (e.key != factorKey) continue;
    int f = static_cast<int>(x.factors.size()) + 1;
    if (f > maxFactors) throw Fault{e.line, "factor " + std::to_string(f) + ": at most 21 factors"};
    x.factors.push_back(readFactor(e, f));
  }
  if (x.factors.empty()) throw Fault{0, "no FACTOR lines; an experiment has 1 to 21 factors"};
  for (const Entry& e : entries) {
    if (e.key != trialKey) continue;
    int t = static_cast<int>(x.trials.size()) + 1;
    if (t > maxTrials) throw Fault{e.line, "trial " + std::to_string(t) + ": at most 99 trials"};
    x.trials.push_back(readTrial(e, t, x, replicationsLine));
    // Without a REPLICATIONS line the first trial sets the number. readTrial accepts no trial
    // without responses, so the number is no longer 0 afterwards and later trials must match it.
    if (x.replications == 0) x.replications = static_cast<int>(x.trials.back().responses.size());
  }
  if (x.trials.empty()) throw Fault{0, "no TRIAL lines; an experiment has 1 to 99 trials"};
  // These checks need every trial, so they run last; a fault within a single line is therefore
  // reported before one of the layout as a whole.
  checkWhole(x, headerLine);
  return x;
}

}  // namespace

// `problem` is written only when the result is empty; after a success it still holds what the
// caller put there.
std::optional<ExperimentFile> readExperimentFile(std::string_view text, ExperimentProblem& problem) {
  try {
    return readExperiment(text);
  } catch (const Fault& fault) {
    problem = {fault.line, fault.what};
    return std::nullopt;
  }
}

std::optional<ExperimentFile> parseExperimentFile(std::string_view fileName, std::string_view text,
                                                  std::string& problem) {
  ExperimentProblem fault;
  auto experiment = readExperimentFile(text, fault);
  if (!experiment)
    problem = std::string(fileName) + (fault.line ? " line " + std::to_string(fault.line) : std::string()) + ": " +
              fault.what;
  return experiment;
}

}  // namespace anova
