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
// save are those of the journal's directory, named in the journal by their
// names there: a journal read back at the start is followed only for
// regular files of that directory, opened through it without following
// symbolic links, and only where every note describes a change the save
// could have made; otherwise nothing is touched and the journal stays.
#pragma once

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"

namespace rt {

struct Runtime;

// A journal at the start that cannot be followed: something that is not a
// regular file under its name, a file too large or damaged to be one, or a
// note that names a change the program cannot undo. Nothing is changed then;
// the handler tells the user, who moves the journal away.
struct JournalRefusal {
  std::string journal;  // host path of the journal
  std::string reason;   // what is wrong with it, in at most 16 characters ("Damaged")
};
// Retry looks at the journal again; Resume gives up: the recovery leaves it
// (and the save that found it does not happen). Without a handler: Resume.
using JournalRefusalHandler = std::function<ErrorAction(Runtime&, const JournalRefusal&)>;

// What kind of command a save is.
enum class SaveKind {
  Ordinary,
  // A delete whose first change is the entry that marks the data deleted,
  // after which it only removes files nothing points to any more: when the
  // disk has no room even for its journal it goes ahead without one, the
  // entry synced before the first file goes.
  FreesSpace,
};

struct SaveJournal {
  SaveJournal() = default;
  ~SaveJournal();  // closes the journal file and directory (without touching the data)
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  JournalRefusalHandler refused;  // installed by the program; kept over saves

  int depth = 0;  // open scopes
  SaveKind kind = SaveKind::Ordinary;
  std::string journalName;    // as the program names it (for a recovery during the save)
  std::string path;           // host path of the journal file
  std::string name;           // its name in its directory
  int dirFd = -1;             // its directory, once the save changed something
  int fd = -1;                // the journal file, once the save changed something
  long long end = 0;          // its length
  bool changed = false;       // a change of the save may have reached the disk
  bool direct = false;        // a SaveKind::FreesSpace save without a journal
  bool directSynced = false;  // its marking entry is on the disk
  // What the save changed, in the order of the changes; undone in reverse.
  // Files are named within the journal's directory, so that the journal
  // stays true however the directory is reached, moved or copied.
  struct Note {
    char kind = 0;         // 'F' first change of a file, 'P' bytes overwritten, 'R' file put aside
    std::string path;      // name of the data file in the journal's directory
    bool existed = false;  // 'F': false when the save creates the file
    long long length = 0;  // 'F': its length before the save
    long long offset = 0;  // 'P': where the bytes were
    std::string bytes;     // 'P': the bytes before the save
    std::string keptAs;    // 'R': the name the file waits under until the commit
  };
  std::vector<Note> notes;
  // The files the save changed, to find their notes.
  struct File {
    std::string path;  // name in the journal's directory
    dev_t device = 0;
    ino_t inode = 0;  // 0 until a file the save creates is there
    bool existed = false;
    long long length = 0;
    bool wholeKept = false;          // the whole original content is noted
    std::set<long long> keptBlocks;  // of a bigger file, the blocks noted
  };
  std::vector<File> files;
  int nextKept = 0;
};

// Begins a save whose journal is the file `journalName` (in the directory
// of the data; the directory is a DOS-style name, the journal's own name is
// taken as given, never matched without regard to case). A journal left
// there by a program that died is rolled back first.
void beginSave(Runtime& rt, std::string_view journalName, SaveKind kind = SaveKind::Ordinary);
// Syncs what the save changed and removes the journal; failures go to the
// handler, and the retry carries on where the commit stopped.
void commitSave(Runtime& rt);
// Puts every file back as it was when the save began. Never raises: when a
// step fails, the journal stays on the disk for recoverSave.
void rollBackSave(Runtime& rt);

enum class Recovery {
  Nothing,     // no journal: files a finished save had put aside are removed
  RolledBack,  // an unfinished save was undone
  Refused,     // a journal that cannot be followed is there (the refusal handler was told)
};
// At start-up, once the program holds its data path: rolls back a save that
// a program left unfinished, and removes files a finished save had put aside
// and not yet removed. Disk errors go to the error handler; a journal that
// cannot be followed goes to the refusal handler and changes nothing.
Recovery recoverSave(Runtime& rt, std::string_view journalName);

class SaveScope {
 public:
  SaveScope(Runtime& rt, std::string_view journalName, SaveKind kind = SaveKind::Ordinary);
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
