// The raw printer's file or device: opened for appending, and written
// without waiting for good on a device that is not ready. A FIFO is opened
// without blocking and tried again until a reader has opened it or the time
// limit has passed; its writes wait for room as long as the limit, counted
// afresh whenever bytes get out. A regular file or a character device is
// opened and written as any file. The device stays open for a whole print
// job (RawDeviceJob), so a FIFO's reader or a device sees one job from one
// open to one close.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace rt::printing {

// How long a raw device may keep the program waiting before the step is a
// device timeout: a printer program reading a FIFO that is there opens it or
// takes the next bytes well within it.
inline constexpr std::chrono::milliseconds rawDeviceTimeLimit{5000};

// Opens `path` for appending (created when missing) into `fd`. 0, or the
// errno value of what failed (ETIMEDOUT: a FIFO nobody opened for reading
// within `limit`).
int openRawDevice(const std::string& path, std::chrono::milliseconds limit, int& fd);

// Writes `data` from byte `sent` on to the descriptor openRawDevice gave,
// advancing `sent` past what got out (see writeHoldingSigpipe). 0, or the
// errno value of the failed write (ETIMEDOUT: no room for `limit`).
int writeRawDevice(int fd, std::string_view data, std::size_t& sent, std::chrono::milliseconds limit);

// The device of the print job now running: opened at the job's first byte,
// closed at its end, and closed after a failed step so that a retry opens it
// again (a FIFO's new reader, a device back on line).
struct RawDeviceJob {
  int fd = -1;
  RawDeviceJob() = default;
  RawDeviceJob(const RawDeviceJob&) = delete;
  RawDeviceJob& operator=(const RawDeviceJob&) = delete;
  ~RawDeviceJob() { close(); }
  bool open() const { return fd >= 0; }
  void close();
};

}  // namespace rt::printing
