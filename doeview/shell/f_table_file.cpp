/*
 * Finds the F table, reads its whole records in order and replaces the state's table in one move
 * at the end. An absent or short file becomes a problem text and the program goes on, while
 * failing file calls go to the error handler.
 */
#include "doeview/shell/f_table_file.h"

#include "doeview/shell/locations.h"
#include "runtime/files.h"

namespace doeview {

std::string findFTable(const rt::Runtime& rt) {
  if (rt::fileExists(fTableFileName)) return fTableFileName;
  if (!rt.programDirectory.empty()) {
    std::string inProgramDirectory = rt.programDirectory + "/" + fTableFileName;
    if (rt::fileExists(inProgramDirectory)) return inProgramDirectory;
  }
  return {};
}

void loadFTable(Doeview& st) {
  const std::string name = findFTable(st.rt);
  if (name.empty()) {
    FTable table;
    table.records.assign(static_cast<std::size_t>(fTableRecords), std::nullopt);  // none read
    table.problem = std::string(fTableFileName) + " NOT FOUND: SIGNIFICANCE LEVELS CANNOT BE SHOWN";
    st.fTable = std::move(table);
    return;
  }
  loadFTableFrom(st, name);
}

void loadFTableFrom(Doeview& st, const std::string& name) {
  rt::Runtime& rt = st.rt;
  FTable table;
  // The caller's step number is kept so that later errors in the calculation show its location
  // again.
  const int outerLocation = rt.location;
  rt.location = locationFTable;
  rt::openRecordFile(rt, fTableHandle, name, fTableRecordLength);
  const long length = rt::fileLength(rt, fTableHandle);
  // Integer division drops a partial last record: a file ending halfway through record 41 gives
  // 40, and only those are read.
  const long whole = length / fTableRecordLength;
  std::string bytes;
  for (long r = 1; r <= fTableRecords && r <= whole; ++r) bytes += rt::readRecord(rt, fTableHandle, r);
  table = decodeFTable(bytes);
  rt::closeFile(rt, fTableHandle);
  rt.location = outerLocation;
  // This follows the decoding because assigning the decoded table replaces the problem text as
  // well.
  if (whole < fTableRecords)
    table.problem = std::string(fTableFileName) + " IS INCOMPLETE (" + std::to_string(length) + " OF " +
                    std::to_string(fTableRecords * fTableRecordLength) +
                    " BYTES): SOME SIGNIFICANCE LEVELS CANNOT BE SHOWN";
  st.fTable = std::move(table);
}

}  // namespace doeview
