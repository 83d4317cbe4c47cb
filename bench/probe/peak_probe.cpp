// Runs one program and tells how long it took and its peak memory:
//
//   qc_peak_probe RESULT PROGRAM [ARGS...]
//
// writes "ELAPSED_NS MAXRSS_KB STATUS" into the file RESULT, STATUS being the
// program's exit status (or 128 + the signal that ended it). The benchmarks
// start programs through it because a process's peak resident size counts
// what it had before its exec: a child forked straight from a large
// benchmark process would show the benchmark's memory, a child of this small
// process shows its own. Only the C library is used, so that this process
// stays small.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: qc_peak_probe RESULT PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  timespec start{}, end{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("qc_peak_probe: fork");
    return 1;
  }
  if (pid == 0) {
    ::execv(argv[2], argv + 2);
    std::perror(argv[2]);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  pid_t got = 0;
  do got = ::wait4(pid, &status, 0, &usage);
  while (got < 0 && errno == EINTR);
  ::clock_gettime(CLOCK_MONOTONIC, &end);
  if (got != pid) {
    std::perror("qc_peak_probe: wait4");
    return 1;
  }
  const long long ns = (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "%lld %ld %d\n", ns, usage.ru_maxrss, code);
  return std::fclose(out) == 0 ? 0 : 1;
}
