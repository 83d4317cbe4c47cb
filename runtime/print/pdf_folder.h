// PDF print jobs as files of a folder. A job is written into a hidden
// temporary file of the folder as its pages are finished, made durable and
// then renamed to the next free "print-NNNNNN.pdf" (six digits, counting on
// from the highest number already in the folder), so the files sort in the
// order they were printed and no file is ever overwritten or seen half
// written. The temporary file is ".print-PID-N.part"; one that a killed
// program left behind is removed when a job starts its file, once no
// process PID exists. Each call returns 0 or the errno value of what
// failed; a call made again after a failure writes exactly what is still
// missing.
#pragma once

#include <cstddef>
#include <string>

namespace rt::printing {

struct FolderJob {
  std::string folder;
  std::string tempPath;  // empty until the temporary file exists
  int fd = -1;
  std::size_t written = 0;  // bytes of the document in the temporary file
};

// Brings the temporary file up to `document` (creating it when needed).
int writeFolderJob(FolderJob& job, const std::string& document);
// Writes the rest, syncs, and gives the file its name; `path` receives it.
int publishFolderJob(FolderJob& job, const std::string& document, std::string& path);
// Removes the temporary file of a job that is given up.
void abandonFolderJob(FolderJob& job);

// The highest NNN of the folder's print-NNNNNN.pdf files, 0 when none.
int highestJobNumber(const std::string& folder);
std::string jobFileName(int number);

}  // namespace rt::printing
