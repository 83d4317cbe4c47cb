/*
 * Runs short shell commands in a tmux session and checks what the session reports of them: the
 * text on the screen, the typed keys, the exit status, the terminal's name and its size.
 */
#include "tests/support/tmux_session.h"

#include <gtest/gtest.h>

namespace {

using qc::testing::TmuxSession;

TEST(TmuxSession, TypesIntoAProgramAndSeesHowItEnded) {
  TmuxSession tmux({.argv = {"sh", "-c", "printf 'ready '; read line; echo \"got:$line\"; exit 3"}, .term = "screen"});
  ASSERT_TRUE(tmux.waitForText("ready"));
  tmux.sendText("abc");
  tmux.sendHex("78 0d");  // "x" and a carriage return
  ASSERT_TRUE(tmux.waitUntilEnded());
  EXPECT_NE(tmux.capture().find("got:abcx"), std::string::npos);
  EXPECT_EQ(tmux.exitStatus(), "3");
  EXPECT_FALSE(tmux.alternateScreenOn());
}

TEST(TmuxSession, RunsWithTheChosenTermAndSize) {
  // The sleep keeps the command alive, so ended() can still be false once the text has come.
  TmuxSession tmux({.argv = {"sh", "-c", "echo \"term=$TERM size=$(tput cols)x$(tput lines)\"; sleep 30"},
                    .term = "linux",
                    .width = 100,
                    .height = 30});
  ASSERT_TRUE(tmux.waitForText("term=linux size=100x30")) << tmux.capture();
  EXPECT_FALSE(tmux.ended());
}

}  // namespace
