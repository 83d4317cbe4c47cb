// Reading a part's JSON with its samples handed out one at a time: the
// document is built without them, each sample going to a callback as soon
// as it is read, so that a part of a million samples takes no more memory
// than one of ten.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "defchart/cli/json_values.h"

namespace defchart::cli {

// An element of /part/studies/STUDY/samples, at INDEX of that list (an
// element that is not an object too).
using SampleCallback = std::function<void(std::size_t study, std::size_t index, Json& sample)>;

struct StreamedDocument {
  Json document;  // as read, with every samples list left empty
  // The JSON path of each key given twice in one object ("/part/comment"):
  // the later value would silently replace the earlier one.
  std::vector<std::string> repeatedKeys;
  std::string syntaxError;  // the parser's message; empty when the text is JSON
};

// Reads one JSON value from `in` to its end. On a syntax error the callback
// may have seen the samples before it. `samplesRead` false: the samples are
// only counted, and the callback gets null for each (a reading that wants
// the rest of the document and how many samples there are).
StreamedDocument readStreamed(std::istream& in, const SampleCallback& sample, bool samplesRead = true);

}  // namespace defchart::cli
