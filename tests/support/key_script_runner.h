// Runs a program or screen with a key script on the headless console, and
// can act just before chosen keys are taken.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/headless.h"
#include "runtime/runtime.h"

namespace qc::testing {

class KeyScriptRunner {
 public:
  // The key script of the last run.
  std::shared_ptr<rt::HeadlessState> scriptState;

  // Runs body with the key script; the script's end ends the run.
  rt::RunOutcome runScript(rt::Runtime& rt, std::string_view script, const std::function<void()>& body) {
    scriptState = rt::useHeadlessConsole(rt, script);
    applyKeyHooks(rt);
    return rt::runHeadless(rt, body);
  }

  // Keys of the last run's script that the program never took.
  std::size_t keysLeft() const {
    if (!scriptState) return 0;
    std::size_t n = scriptState->waiting.size();
    for (std::size_t g = scriptState->nextGroup; g < scriptState->script.size(); ++g)
      n += scriptState->script[g].size();
    return n;
  }

  // Row `row` of each screen the last run had up as it went on to work that
  // may take a while (what a terminal shows while it runs), blanks trimmed.
  std::vector<std::string> rowShownWhileWorking(int row) const {
    std::vector<std::string> rows;
    if (!scriptState) return rows;
    for (const rt::Screen& s : scriptState->shownWhileWorking) {
      std::string text;
      for (int c = 1; c <= rt::Screen::cols; ++c) text += static_cast<char>(s.at(row, c).ch);
      const auto first = text.find_first_not_of(' ');
      rows.push_back(first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1));
    }
    return rows;
  }

  // Runs `action` just before the program takes the `occurrence`-th `key`
  // of the next run (the screen then shows what the user saw on pressing
  // it): to put a file in place, to make a directory writable, or to look at
  // a message that the key takes away. Hooks hold for the next run only.
  void whenKeyTaken(const rt::Key& key, std::function<void()> action, int occurrence = 1) {
    keyHooks.push_back({key, occurrence, std::move(action)});
  }

 private:
  struct KeyHook {
    rt::Key key;
    int occurrence;
    std::function<void()> action;
  };
  std::vector<KeyHook> keyHooks;

  void applyKeyHooks(rt::Runtime& rt) {
    if (keyHooks.empty()) return;
    auto hooks = std::make_shared<std::vector<KeyHook>>(std::move(keyHooks));
    keyHooks.clear();
    auto seen = std::make_shared<std::vector<int>>(hooks->size(), 0);
    auto take = rt.console.takeKey;
    auto state = scriptState;
    rt.console.takeKey = [hooks, seen, take, state](rt::Runtime& r) {
      if (!state->waiting.empty()) {
        const rt::Key next = state->waiting.front();
        for (std::size_t i = 0; i < hooks->size(); ++i) {
          KeyHook& h = (*hooks)[i];
          if (h.key == next && ++(*seen)[i] == h.occurrence) h.action();
        }
      }
      return take(r);
    };
  }
};

}  // namespace qc::testing
