// The wait while a save journal that cannot be followed is in the data
// directory.
#include "defchart/shell/journal_refusal.h"

#include <string>
#include <string_view>

#include "defchart/shell/message_row.h"

namespace defchart {

namespace {

constexpr std::string_view advice = ". Move It Away.";
constexpr std::string_view choices = " <F10> Retry, <esc> Quit";

}  // namespace

std::string journalRefusedText(const rt::JournalRefusal& refusal) {
  const std::string tail = ": " + refusal.reason + std::string(advice) + std::string(choices);
  // A tail as wide as the row or wider gives 0 here; the unsigned subtraction would otherwise wrap
  // to a huge room.
  const std::size_t room = tail.size() < messageWidth ? messageWidth - tail.size() : 0;
  std::string shown = refusal.journal;
  // With room 20, a 30-character path becomes "..." and its last 17 characters; with room 3 or
  // less the path is dropped.
  if (shown.size() > room) shown = room > 3 ? "..." + shown.substr(shown.size() - (room - 3)) : "";
  return (shown + tail).substr(0, messageWidth);
}

rt::ErrorAction journalRefused(Defchart& st, const rt::JournalRefusal& refusal) {
  const CoveredRow covered = coverMessageRow(st.rt);
  showOnMessageRow(st, journalRefusedText(refusal));
  // Esc throws out of this call, so the lines below run only after F10.
  waitForF10OrEnd(st, 1);
  giveBackMessageRow(st.rt, covered);
  return rt::ErrorAction::Retry;
}

}  // namespace defchart
