#include "doeview/shell/f_table_file.h"

#include <bit>
#include <cstdint>

#include "doeview/shell/locations.h"
#include "runtime/files.h"

namespace doeview {

namespace {

// 16 little-endian single-precision reals.
std::array<float, 16> decodeRecord(const std::string& bytes) {
  std::array<float, 16> values{};
  for (std::size_t n = 0; n < values.size(); ++n) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<std::uint8_t>(bytes[4 * n + i]);
    values[n] = std::bit_cast<float>(v);
  }
  return values;
}

}  // namespace

std::string findFTable(const rt::Runtime& rt) {
  if (rt::fileExists(fTableFileName)) return fTableFileName;
  if (!rt.programDirectory.empty()) {
    std::string inProgramDirectory = rt.programDirectory + "/" + fTableFileName;
    if (rt::fileExists(inProgramDirectory)) return inProgramDirectory;
  }
  return {};
}

void loadFTable(Doeview& st) {
  rt::Runtime& rt = st.rt;
  FTable table;
  table.records.assign(static_cast<std::size_t>(fTableRecords), std::nullopt);
  const std::string name = findFTable(rt);
  if (name.empty()) {
    table.problem = std::string(fTableFileName) + " NOT FOUND: SIGNIFICANCE LEVELS CANNOT BE SHOWN";
    st.fTable = std::move(table);
    return;
  }
  const int outerLocation = rt.location;
  rt.location = locationFTable;
  rt::openRecordFile(rt, fTableHandle, name, fTableRecordLength);
  const long length = rt::fileLength(rt, fTableHandle);
  const long whole = length / fTableRecordLength;
  for (long r = 1; r <= fTableRecords && r <= whole; ++r) {
    std::string bytes = rt::readRecord(rt, fTableHandle, r);
    if (bytes.size() < static_cast<std::size_t>(fTableRecordLength)) break;
    table.records[static_cast<std::size_t>(r - 1)] = decodeRecord(bytes);
  }
  rt::closeFile(rt, fTableHandle);
  rt.location = outerLocation;
  if (whole < fTableRecords)
    table.problem = std::string(fTableFileName) + " IS INCOMPLETE (" + std::to_string(length) + " OF " +
                    std::to_string(fTableRecords * fTableRecordLength) +
                    " BYTES): SOME SIGNIFICANCE LEVELS CANNOT BE SHOWN";
  st.fTable = std::move(table);
}

}  // namespace doeview
