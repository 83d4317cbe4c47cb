// The document builder behind readStreamed: the parser's events (values,
// objects and lists opening and closing, keys) build the document as the
// library's own builder would, except that a finished element of a study's
// samples list goes to the callback instead of into the list.
#include "defchart/cli/json_streaming.h"

#include <utility>

namespace defchart::cli {

namespace {

// An object or list being read, with where it goes when it is finished.
struct Open {
  Json value;
  std::string key;        // objects: the key of the member being read
  std::size_t next = 0;   // lists: the index of the next element
  std::size_t place = 0;  // the index this one has in its list
  std::string path;       // its JSON path
};

struct Builder {
  const SampleCallback& sample;
  StreamedDocument& out;
  bool samplesRead = true;
  std::vector<Open> open;
  int skipping = 0;  // samples only counted: the depth inside the sample being passed over

  // A samples list of a study: /part/studies/N/samples.
  bool inSamples() const {
    return open.size() == 5 && open[4].value.is_array() && open[3].value.is_object() && open[2].value.is_array() &&
           open[1].value.is_object() && open[0].key == "part" && open[1].key == "studies" && open[3].key == "samples";
  }

  std::string childPath() const {
    if (open.empty()) return "";
    const Open& top = open.back();
    return top.path + "/" + (top.value.is_array() ? std::to_string(top.next) : top.key);
  }

  // A finished value: into its parent, to the callback, or the document.
  void place(Json value) {
    if (skipping > 0 || skipped()) return;
    if (open.empty()) {
      out.document = std::move(value);
      return;
    }
    Open& top = open.back();
    if (top.value.is_array()) {
      if (inSamples())
        sample(open[3].place, top.next, value);
      else
        top.value.push_back(std::move(value));
      ++top.next;
    } else {
      // A key given twice was noted: the second member goes beside the first.
      top.value.get_ref<Json::object_t&>().emplace_back(std::move(top.key), std::move(value));
    }
  }

  // A sample that is only counted (the list's element count goes on).
  bool skipped() {
    if (skipping > 0 || samplesRead || !inSamples()) return false;
    Json none;
    sample(open[3].place, open.back().next, none);
    ++open.back().next;
    return true;
  }

  bool begin(Json value) {
    if (skipping > 0 || skipped()) {
      ++skipping;
      return true;
    }
    Open o;
    o.path = childPath();
    if (!open.empty() && open.back().value.is_array()) o.place = open.back().next;
    o.value = std::move(value);
    open.push_back(std::move(o));
    return true;
  }
  bool end() {
    if (skipping > 0) {
      --skipping;
      return true;
    }
    Json value = std::move(open.back().value);
    open.pop_back();
    place(std::move(value));
    return true;
  }

  // The parser's events.
  bool null() {
    place(nullptr);
    return true;
  }
  bool boolean(bool b) {
    place(b);
    return true;
  }
  bool number_integer(Json::number_integer_t n) {
    place(n);
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t n) {
    place(n);
    return true;
  }
  bool number_float(Json::number_float_t n, const Json::string_t&) {
    place(n);
    return true;
  }
  bool string(Json::string_t& s) {
    place(std::move(s));
    return true;
  }
  bool binary(Json::binary_t& b) {
    place(Json::binary(std::move(b)));
    return true;
  }
  bool start_object(std::size_t) { return begin(Json::object()); }
  bool end_object() { return end(); }
  bool start_array(std::size_t) { return begin(Json::array()); }
  bool end_array() { return end(); }
  bool key(Json::string_t& k) {
    if (skipping > 0) return true;
    Open& top = open.back();
    if (top.value.contains(k)) out.repeatedKeys.push_back(top.path + "/" + k);
    top.key = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    out.syntaxError = e.what();
    return false;
  }
};

}  // namespace

StreamedDocument readStreamed(std::istream& in, const SampleCallback& sample, bool samplesRead) {
  StreamedDocument out;
  Builder builder{sample, out, samplesRead, {}, 0};
  Json::sax_parse(in, &builder);
  return out;
}

}  // namespace defchart::cli
