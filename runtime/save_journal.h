// Saves that happen whole or not at all.
//
// A program brackets each command that writes its record files (a save, a
// delete) with a SaveScope. While the scope is open, the file services keep
// an undo journal beside the data: before the first change of a file it
// notes the file's length (or that the file did not exist), before an
// overwrite the bytes it replaces, and a file to be removed is put aside
// under a hidden name instead. Each note is on the disk (synced) before the
// change it undoes.
//
// The scope's commit syncs every file the command changed, then removes the
// journal: that is the moment the save counts as done. A scope left any
// other way (the handler restarts or ends the program) puts every file back
// as it was before the command. A program that died in the middle leaves
// the journal, and recoverSave at the next start rolls the files back.
//
// Scopes nest: only the outermost one commits or rolls back. The files of a
// save are those of the journal's directory: a journal read back at the
// start is followed only where it names files there.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Runtime;

struct SaveJournal {
  SaveJournal() = default;
  ~SaveJournal();  // closes the journal file (without touching the data)
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  int depth = 0;             // open scopes
  std::string path;          // host path of the journal file (absolute)
  int fd = -1;               // the journal file, once the save changed something
  long long end = 0;         // its length
  // What the save changed, in the order of the changes; undone in reverse.
  struct Note {
    char kind = 0;           // 'F' first change of a file, 'P' bytes overwritten, 'R' file put aside
    std::string path;        // absolute host path of the data file
    bool existed = false;    // 'F': false when the save creates the file
    long long length = 0;    // 'F': its length before the save
    long long offset = 0;    // 'P': where the bytes were
    std::string bytes;       // 'P': the bytes before the save
    std::string keptAs;      // 'R': where the file waits until the commit
  };
  std::vector<Note> notes;
  // The files the save changed, to find their notes.
  struct File {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;         // 0 until a file the save creates is there
    bool existed = false;
    long long length = 0;
    bool wholeKept = false;  // the whole original content is noted
    std::set<long long> keptBlocks;  // of a bigger file, the blocks noted
  };
  std::vector<File> files;
  int nextKept = 0;
};

// Begins a save whose journal is the file `journalName` (in the directory
// of the data; the directory is a DOS-style name, the journal's own name is
// taken as given, never matched without regard to case). A journal left
// there by a program that died is rolled back first.
void beginSave(Runtime& rt, std::string_view journalName);
// Syncs what the save changed and removes the journal; failures go to the
// handler, and the retry carries on where the commit stopped.
void commitSave(Runtime& rt);
// Puts every file back as it was when the save began. Never raises: when a
// step fails, the journal stays on the disk for recoverSave.
void rollBackSave(Runtime& rt);

// At start-up, once the program holds its data path: rolls back a save that
// a program left unfinished, and removes files a finished save had put aside
// and not yet removed. Returns whether anything was rolled back.
bool recoverSave(Runtime& rt, std::string_view journalName);

class SaveScope {
 public:
  SaveScope(Runtime& rt, std::string_view journalName);
  ~SaveScope();
  SaveScope(const SaveScope&) = delete;
  SaveScope& operator=(const SaveScope&) = delete;
  // The command is complete: commit (outermost scope) or leave it to the
  // enclosing scope.
  void commit();

 private:
  Runtime& rt_;
  bool done_ = false;
};

}  // namespace rt
