// The wait while a save journal that cannot be followed is in the data
// directory.
#include "defchart/shell/journal_refusal.h"

#include <string>
#include <string_view>

#include "defchart/shell/prompts.h"
#include "runtime/files.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr std::size_t messageWidth = 79;
constexpr std::string_view advice = ". Move It Away.";
constexpr std::string_view choices = " <F10> Retry, <esc> Quit";

}  // namespace

std::string journalRefusedText(const rt::JournalRefusal& refusal) {
  const std::string tail = ": " + refusal.reason + std::string(advice) + std::string(choices);
  const std::size_t room = tail.size() < messageWidth ? messageWidth - tail.size() : 0;
  std::string shown = refusal.journal;
  if (shown.size() > room) shown = room > 3 ? "..." + shown.substr(shown.size() - (room - 3)) : "";
  return (shown + tail).substr(0, messageWidth);
}

rt::ErrorAction journalRefused(Defchart& st, const rt::JournalRefusal& refusal) {
  rt::locate(st.rt, 25, 1);
  rt::print(st.rt, std::string(messageWidth, ' '));
  rt::locate(st.rt, 25, 1);
  rt::print(st.rt, journalRefusedText(refusal));
  for (;;) {
    const rt::Key key = waitKey(st);
    if (key == rt::keys::f10) break;
    if (key == rt::keys::esc) {
      rt::closeAllFiles(st.rt);
      rt::cls(st.rt);
      throw rt::EndProgram{1};
    }
  }
  rt::locate(st.rt, 25, 1);
  rt::print(st.rt, std::string(messageWidth, ' '));
  return rt::ErrorAction::Retry;
}

}  // namespace defchart
