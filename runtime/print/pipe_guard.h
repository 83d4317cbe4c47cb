// Writing to a pipe or FIFO whose reader may go away: SIGPIPE is held back
// while the bytes go out, so a reader that is gone makes the write fail with
// EPIPE (a printer error for the caller) instead of ending the program.
#pragma once

#include <cstddef>
#include <string_view>

namespace rt::printing {

// Writes `data` from byte `sent` on to fd, going on after interruptions and
// short writes, and advances `sent` past what got out, so a caller that tries
// again sends only the rest. Returns 0 when everything got out, otherwise the
// errno value of the failed write (EPIPE: nobody reads; EIO: the device took
// nothing). A SIGPIPE the writes caused is taken back; one that was waiting
// before stays waiting.
int writeHoldingSigpipe(int fd, std::string_view data, std::size_t& sent);

}  // namespace rt::printing
