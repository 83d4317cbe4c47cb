// The record files of the chart program. Each step sets its own location
// number before it calls the run-time services, so an error message names
// the step and the handler's retry repeats exactly that read or write.
//
// Records that come back shorter than their layout (a file cut short) are
// read as blanks beyond their end. Counts taken from a file are never used
// to index the in-memory tables without being bounded to them.
#include "defchart/data/record_files.h"

#include <algorithm>
#include <limits>

#include "defchart/shell/data_path_lock.h"
#include "defchart/shell/locations.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/ui/text.h"

namespace defchart {

namespace {

// The location numbers of the file steps, shown in "SYSTEM ERROR" messages.
namespace loc = fileLocation;

// A part record of 30 bytes holds two texts of 15 or one comment of 30, so these widths are tied
// to partRecordLength. Category tables are indexed from 1 up to lastCategory.
constexpr int textWidth = 15;
constexpr int commentWidth = 30;
constexpr int amountWidth = 6;
constexpr int lastCategory = 80;

// The text padded with blanks or cut to exactly `width` bytes.
std::string fit(std::string_view text, int width) { return rt::ui::fitted(text, static_cast<std::size_t>(width)); }

// Bytes [offset, offset + width) of a record; missing bytes read as blanks.
std::string field(const std::string& record, int offset, int width) {
  std::string s;
  auto off = static_cast<std::size_t>(offset);
  // substr throws when the offset lies past the end, so it is called just for an offset inside the
  // record. With 20 bytes, field(record, 15, 15) takes the last 5 and the resize adds 10 blanks.
  if (off < record.size()) s = record.substr(off, static_cast<std::size_t>(width));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// Record numbers count from 1: the part header, for example, is record 1 of its file.
std::string readAt(Defchart& st, int location, int handle, long n) {
  st.rt.location = location;
  return rt::readRecord(st.rt, handle, n);
}

void writeAt(Defchart& st, int location, int handle, long n, const std::string& bytes) {
  st.rt.location = location;
  rt::writeRecord(st.rt, handle, n, bytes);
}

long lengthOf(Defchart& st, int location, int handle) {
  st.rt.location = location;
  return rt::fileLength(st.rt, handle);
}

void openAt(Defchart& st, int location, int handle, const std::string& name, int recordLength) {
  st.rt.location = location;
  rt::openRecordFile(st.rt, handle, name, recordLength);
}

// A text number as a whole number, rounded to nearest with halves to even
// and bounded so that it converts without overflow.
long wholeValue(std::string_view text) {
  // The bound of 1e9 fits a 32-bit long, so it holds on platforms where long is that narrow. "2.5"
  // gives 2 and "3.5" gives 4.
  double v = rt::val(text);
  constexpr double limit = 1e9;
  v = std::clamp(v, -limit, limit);
  return rt::roundHalfEven(v);
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would store a negative
// count.
std::int16_t toInt16(long v) {
  return static_cast<std::int16_t>(
      std::clamp<long>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// Low byte first whatever the byte order of the machine: 300 is stored as 2C 01 (hex). The record
// must already reach offset + 1, since the bytes are assigned in place and not appended.
void putInt16(std::string& record, std::size_t offset, std::int16_t v) {
  auto u = static_cast<std::uint16_t>(v);
  record[offset] = static_cast<char>(u & 0xFF);
  record[offset + 1] = static_cast<char>((u >> 8) & 0xFF);
}

// Going through uint8_t keeps a byte of 80 hex or more from being sign-extended where char is
// signed, which would spoil the high byte. Two blanks decode as 8224, not 0, so a count from a
// header that was cut short still has to be bounded.
std::int16_t getInt16(const std::string& record, std::size_t offset) {
  auto lo = static_cast<std::uint8_t>(record[offset]);
  auto hi = static_cast<std::uint8_t>(record[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

std::string numberName(long n) { return std::to_string(n); }

// Number of category fields that fit both the record and the tables.
int categoriesInTables(long reserved) { return static_cast<int>(std::clamp<long>(reserved, 0, lastCategory)); }

// Record length of the category-amount file: 6 bytes per reserved category
// (a count read from a damaged file is held to the longest record there is).
int amountRecordLength(long reserved) {
  // 32767 / 6 gives 5461 fields, a record of 32766 bytes. A count of 0 or less gives length 0, so
  // callers test the reserved count before they open a file or divide by this length.
  constexpr long mostFields = std::numeric_limits<std::int16_t>::max() / amountWidth;
  return amountWidth * static_cast<int>(std::clamp<long>(reserved, 0, mostFields));
}

// A write beyond the bounds of its layout is refused (error 63), never
// carried out: the callers keep within them, this is the last guard.
bool outside(Defchart& st, int location, long n, long first, long last) {
  // Both bounds are inclusive. On refusal the operation handed to rt::attempt does no file work
  // and just returns the error code; the caller must then return without writing.
  if (n >= first && n <= last) return false;
  st.rt.location = location;
  rt::attempt(st.rt, [] { return rt::err::badRecordNumber; });
  return true;
}

// A count from a file length, never below 0.
long countFromLength(long length, int recordLength, long leadingRecords) {
  // The leading records are taken off before rounding, and a partial last record counts when it is
  // more than half there. For a study file with 2 leading records, 100 bytes give 3.33 - 2 = 1.33,
  // so 1 sample; 10 bytes give a negative number, held to 0.
  long n = rt::roundHalfEven(static_cast<double>(length) / recordLength - static_cast<double>(leadingRecords));
  return std::max(n, 0L);
}

}  // namespace

// Not bounded to the 80 of the tables and possibly negative: record lengths follow this number,
// while table loops pass it through categoriesInTables first.
long reservedCategories(const Defchart& st) { return wholeValue(st.partDetail[partEntry::reservedCategories]); }

int categoryCount(std::string_view text) { return categoriesInTables(wholeValue(text)); }

std::string dataFileName(const Defchart& st, const std::string& name) {
  return st.config.dataPath + st.pathSeparator + name;
}

std::string partFileName(const Defchart& st) { return dataFileName(st, "PAP-" + numberName(st.currentPart)); }

// The numbers are not padded: study 12 of part 7 is PAP-7.12, beside the part file PAP-7.
std::string studyFileName(const Defchart& st, int part, int study) {
  return dataFileName(st, "PAP-" + numberName(part) + "." + numberName(study));
}

std::string categoryAmountFileName(const Defchart& st, int part, int study) {
  return dataFileName(st, "PAC-" + numberName(part) + "." + numberName(study));
}

std::string studyFileName(const Defchart& st) { return studyFileName(st, st.currentPart, st.currentStudy); }

std::string categoryAmountFileName(const Defchart& st) {
  return categoryAmountFileName(st, st.currentPart, st.currentStudy);
}

// ---- Opening and closing ----

void openPartDirectory(Defchart& st) {
  openAt(st, loc::openDirectory, directoryHandle, dataFileName(st, "PA-LIB"), directoryRecordLength);
}

void openPartFile(Defchart& st) { openAt(st, loc::openPart, partHandle, partFileName(st), partRecordLength); }

void openStudyFile(Defchart& st) { openAt(st, loc::openStudy, studyHandle, studyFileName(st), studyRecordLength); }

// The record length comes from the part in memory, so the part's reserved count must be loaded
// before this call. With the default handle the amounts take the place of the study file, and the
// two cannot be open together.
void openCategoryAmountFile(Defchart& st, int handle) {
  long reserved = reservedCategories(st);
  if (reserved <= 0) {
    // A part without categories has no category-amount file.
    st.rt.location = loc::closeStudy;
    // The handle is closed even so, because it may still hold the study file; the amount functions
    // return early for such a part.
    rt::closeFile(st.rt, handle);
    st.categoryAmountRecordCount = 0;
    return;
  }
  int recordLength = amountRecordLength(reserved);
  openAt(st, loc::openAmounts, handle, categoryAmountFileName(st), recordLength);
  // The length is asked of the open handle, so the open comes first. With 12 categories reserved a
  // record has 72 bytes, and a file of 720 bytes counts 10 records.
  st.categoryAmountRecordCount = countFromLength(lengthOf(st, loc::amountsLength, handle), recordLength, 0);
}

void closePartDirectory(Defchart& st) {
  st.rt.location = loc::closeDirectory;
  rt::closeFile(st.rt, directoryHandle);
}

void closePartFile(Defchart& st) {
  st.rt.location = loc::closePart;
  rt::closeFile(st.rt, partHandle);
}

// Closes whichever file is on the handle, the study file or the category amounts.
void closeStudyHandle(Defchart& st) {
  st.rt.location = loc::closeStudy;
  rt::closeFile(st.rt, studyHandle);
}

void removeDataFile(Defchart& st, const std::string& name) {
  closeStudyHandle(st);
  // A missing file is not an error here: callers may name a file that was never created, such as
  // the amounts of a part without categories.
  if (!rt::fileExists(name)) return;
  st.rt.location = loc::removeFile;
  rt::deleteFile(st.rt, name);
}

// Saving and start-up recovery both take the name from here. Recovery finds the journal of an
// unfinished save just when dataPath is the same as it was then.
std::string journalFileName(const Defchart& st) { return dataFileName(st, ".qc-undo"); }

// The caller holds the returned scope during its writes and passes it to commitSave at the end.
// The samples screen, for example, opens the save, opens and writes the files, closes the handle
// and then commits; a refused page returns without a commit.
rt::SaveScope openSave(Defchart& st, rt::SaveKind kind) {
  ensureDataPathLocked(st);
  return rt::SaveScope(st.rt, journalFileName(st), kind);
}

void commitSave(Defchart& st, rt::SaveScope& save) {
  st.rt.location = loc::commitSave;
  save.commit();
}

void recoverUnfinishedSave(Defchart& st) {
  st.rt.location = loc::recoverSave;
  rt::recoverSave(st.rt, journalFileName(st));
}

// ---- Part directory ----

namespace {

// The offsets follow from the widths: status at 0, part number at 1, description at 1 + 15 = 16.
// The last 9 of the 40 bytes are not read.
PartDirectoryEntry directoryEntryFrom(const std::string& record) {
  return {field(record, 0, 1), field(record, 1, textWidth), field(record, 16, textWidth)};
}

}  // namespace

PartDirectoryEntry readDirectoryEntry(Defchart& st) { return readDirectoryEntryAt(st, st.currentPart); }

PartDirectoryEntry readDirectoryEntryAt(Defchart& st, long n) {
  return directoryEntryFrom(readAt(st, loc::readDirectory, directoryHandle, n));
}

void writeDirectoryEntry(Defchart& st, const PartDirectoryEntry& entry) {
  // 1 + 15 + 15 + 9 blanks make the 40 bytes of directoryRecordLength; a change to one width must
  // be made up in the blanks.
  std::string record = fit(entry.status, 1) + fit(entry.partNumber, textWidth) + fit(entry.partDescription, textWidth) +
                       std::string(9, ' ');
  if (outside(st, loc::writeDirectory, st.currentPart, 1, lastPart)) return;
  writeAt(st, loc::writeDirectory, directoryHandle, st.currentPart, record);
  closePartDirectory(st);
}

long directoryFileLength(Defchart& st) { return lengthOf(st, loc::directoryLength, directoryHandle); }

long directoryEntryCount(Defchart& st) { return countFromLength(directoryFileLength(st), directoryRecordLength, 0); }

// ---- Part file ----

PartHeaderRecord readPartHeader(Defchart& st) {
  // Cut or padded to 4 bytes first, so that the two getInt16 calls stay inside the string even
  // when the record comes back shorter.
  std::string record = field(readAt(st, loc::readHeader, partHandle, 1), 0, 4);
  return {getInt16(record, 0), getInt16(record, 2)};
}

void writePartHeader(Defchart& st, const PartHeaderRecord& header) {
  // Bytes 26 to 29 lie beyond the record variable and are never read: blanks.
  std::string record(partRecordLength, ' ');
  putInt16(record, 0, header.categoriesUsed);
  putInt16(record, 2, header.categoriesReserved);
  writeAt(st, loc::writeHeader, partHandle, 1, record);
}

TitleFieldRecord readTitleField(Defchart& st, int record) {
  std::string r = readAt(st, loc::readTitle, partHandle, record);
  return {field(r, 0, textWidth), field(r, textWidth, textWidth)};
}

void writeTitleField(Defchart& st, int record, const TitleFieldRecord& f) {
  writeAt(st, loc::writeTitle, partHandle, record, fit(f.fieldName, textWidth) + fit(f.fieldContent, textWidth));
}

std::string readPartComment(Defchart& st) {
  return field(readAt(st, loc::readComment, partHandle, 5), 0, commentWidth);
}

void writePartComment(Defchart& st, const std::string& comment) {
  writeAt(st, loc::writeComment, partHandle, 5, fit(comment, commentWidth));
}

void writeBlankPartRecord(Defchart& st, int record) {
  writeAt(st, loc::writeBlank, partHandle, record, std::string(partRecordLength, ' '));
}

// One record holds the names of two neighbouring categories, the odd one first: categories 1 and 2
// are in record 11, 3 and 4 in record 12.
std::pair<std::string, std::string> readCategoryNamesRecord(Defchart& st, int record) {
  std::string r = readAt(st, loc::readNames, partHandle, record);
  return {field(r, 0, textWidth), field(r, textWidth, textWidth)};
}

void writeCategoryNamesRecord(Defchart& st, int record, const std::string& odd, const std::string& even) {
  writeAt(st, loc::writeNames, partHandle, record, fit(odd, textWidth) + fit(even, textWidth));
}

StudyDirectoryEntry readStudyEntry(Defchart& st, int record) {
  std::string r = readAt(st, loc::readStudy, partHandle, record);
  return {field(r, 0, 1), field(r, 1, 10)};
}

void writeStudyEntry(Defchart& st, int record, const StudyDirectoryEntry& entry) {
  // `record` is the record number in the part file, not the study number. The bounds rest on
  // studyDirectoryBase, so countStudies must have run for this part: with base 15, records 16 to
  // 1014 are accepted.
  if (outside(st, loc::writeStudy, record, st.studyDirectoryBase + 1, st.studyDirectoryBase + lastStudy)) return;
  writeAt(st, loc::writeStudy, partHandle, record,
          fit(entry.status, 1) + fit(entry.startDate, 10) + std::string(19, ' '));
}

long partFileLength(Defchart& st) { return lengthOf(st, loc::partLength, partHandle); }

long partRecordCount(Defchart& st) { return countFromLength(partFileLength(st), partRecordLength, 0); }

// Leaves the part file open, so that the caller can go on to read study entries; closing it is the
// caller's task.
void countStudies(Defchart& st) {
  openPartFile(st);
  // A negative count (a damaged file) would put the directory over the
  // part's own records or before the first record: it counts as none.
  double base = static_cast<double>(std::clamp<long>(reservedCategories(st), 0, 1000000)) / 2 + 10;
  // Ten fixed records and one for each pair of category names come before the study entries. With
  // 10 reserved the base is 15, and study 1 is record 16. The base must be set before the next
  // line subtracts it: 18 records then give 3 studies.
  st.studyDirectoryBase = static_cast<int>(rt::roundHalfEven(base));
  st.studyCount = static_cast<int>(countFromLength(partFileLength(st), partRecordLength, st.studyDirectoryBase));
}

// Needs the part file open on its handle. Table entries beyond the names loaded keep what they
// held before.
void loadPartRecords(Defchart& st) {
  PartHeaderRecord header = readPartHeader(st);
  // Entry 0 of categoryNames carries the used count as text; the names themselves start at entry
  // 1.
  st.categoryNames[0] = std::to_string(header.categoriesUsed);
  st.partDetail[partEntry::reservedCategories] = std::to_string(header.categoriesReserved);
  for (int k = 1; k <= 3; ++k) {
    TitleFieldRecord t = readTitleField(st, k + 1);
    st.partDetail[partEntry::titleName(k)] = t.fieldName;
    st.partDetail[partEntry::titleContent(k)] = t.fieldContent;
  }
  st.partDetail[partEntry::comment] = readPartComment(st);
  // A reserved count the tables cannot hold (a damaged or foreign file)
  // loads the names that fit; the part is then refused by validatePart.
  int names = categoriesInTables(header.categoriesReserved);
  // c takes the odd numbers, and c / 2 + 11 gives the record: 1 is in record 11, 3 in 12, 79 in
  // 50. As c ends at 79 or below, c + 1 stays within the 80 entries.
  for (int c = 1; c <= names && c < lastCategory; c += 2) {
    auto [odd, even] = readCategoryNamesRecord(st, c / 2 + 11);
    st.categoryNames[static_cast<std::size_t>(c)] = odd;
    st.categoryNames[static_cast<std::size_t>(c + 1)] = even;
  }
}

void savePartRecords(Defchart& st) {
  long reserved = reservedCategories(st);
  // The counts are kept as text in memory, so they are converted and then saturated to the 16 bits
  // the header has for each.
  writePartHeader(st, {toInt16(wholeValue(st.categoryNames[0])), toInt16(reserved)});
  for (int k = 1; k <= 3; ++k)
    writeTitleField(st, k + 1, {st.partDetail[partEntry::titleName(k)], st.partDetail[partEntry::titleContent(k)]});
  // Records 6 to 10 lie between the comment and the first names record; writing them keeps the
  // names starting at record 11, where loadPartRecords looks for them.
  for (int r = 6; r <= 10; ++r) writeBlankPartRecord(st, r);
  writePartComment(st, st.partDetail[partEntry::comment]);
  int names = categoriesInTables(reserved);
  // Must use the same pairing and record formula as loadPartRecords, or names would come back
  // under other categories.
  for (int c = 1; c <= names && c < lastCategory; c += 2)
    writeCategoryNamesRecord(st, c / 2 + 11, st.categoryNames[static_cast<std::size_t>(c)],
                             st.categoryNames[static_cast<std::size_t>(c + 1)]);
}

// ---- Study file ----

std::string readStudyComment(Defchart& st, int i) {
  return field(readAt(st, loc::readStudyComment, studyHandle, i), 0, commentWidth);
}

void writeStudyComment(Defchart& st, int i, const std::string& comment) {
  writeAt(st, loc::writeStudyComment, studyHandle, i, fit(comment, commentWidth));
}

SampleRecord readSample(Defchart& st, long k) {
  // Records 1 and 2 are the study comments, so sample 1 is record 3. The four fields fill 23 of
  // the 30 bytes.
  std::string r = readAt(st, loc::readSample, studyHandle, k + 2);
  return {field(r, 0, 1), field(r, 1, 10), field(r, 11, 6), field(r, 17, 6)};
}

// 1 + 10 + 6 + 6 + 7 blanks make exactly studyRecordLength. writeSampleRun relies on this, as it
// finds the number of samples by dividing by that length.
std::string sampleRecordBytes(const SampleRecord& sample) {
  return fit(sample.deleteMark, 1) + fit(sample.sampleDate, 10) + fit(sample.sampleSize, 6) +
         fit(sample.defectiveCount, 6) + std::string(7, ' ');
}

void writeSample(Defchart& st, long k, const SampleRecord& sample) {
  std::string record = sampleRecordBytes(sample);
  // The bound is on the sample number: mostSamples is 2 below mostStudyRecords, so k + 2 stays
  // within the record limit.
  if (outside(st, loc::writeSample, k, 1, mostSamples)) return;
  writeAt(st, loc::writeSample, studyHandle, k + 2, record);
}

void writeSampleRun(Defchart& st, long k, const std::string& records) {
  // Without this return an empty run would have k - 1 as its last sample, and for k = 1 that would
  // raise an error over nothing.
  if (records.empty()) return;
  const long count = static_cast<long>(records.size() / studyRecordLength);
  // Checking both ends covers the run, since its samples are consecutive: 90 bytes from k = 5 are
  // samples 5 to 7. A run that passes the limit is refused whole, before a byte is written.
  if (outside(st, loc::writeSample, k, 1, mostSamples) || outside(st, loc::writeSample, k + count - 1, 1, mostSamples))
    return;
  st.rt.location = loc::writeSample;
  rt::writeRecords(st.rt, studyHandle, k + 2, records);
}

long studySampleCount(Defchart& st) {
  // Takes off the two comment records: 360 bytes are 12 records, so 10 samples. A file with just
  // its comments counts 0.
  return countFromLength(lengthOf(st, loc::studyLength, studyHandle), studyRecordLength, 2);
}

// ---- Category-amount file ----

void readCategoryAmounts(Defchart& st, long k) {
  long reserved = reservedCategories(st);
  if (reserved <= 0) return;
  // Reads from the study handle, so openCategoryAmountFile must have put the amounts there; with
  // the study file still open on it the bytes would be sample records.
  std::string record = readAt(st, loc::readAmounts, studyHandle, k);
  int fields = categoriesInTables(reserved);
  for (int c = 1; c <= fields; ++c)
    st.categoryAmounts[static_cast<std::size_t>(c)] = field(record, amountWidth * (c - 1), amountWidth);
  // Just the used categories get the zero. After a blank record, as written for a new sample, they
  // show 0 while categories reserved but not used stay blank.
  const int used = categoryCount(st.categoryNames[0]);
  for (int c = 1; c <= used; ++c) {
    auto& amount = st.categoryAmounts[static_cast<std::size_t>(c)];
    if (rt::val(amount) == 0) amount = "0" + std::string(amountWidth - 1, ' ');
  }
}

// The result counts from 0, so category c is at index c - 1, unlike categoryAmounts. The amounts
// in memory are not touched.
std::vector<std::string> readCategoryAmountFields(Defchart& st, long k, int handle) {
  long reserved = reservedCategories(st);
  std::vector<std::string> fields;
  if (reserved <= 0) return fields;
  std::string record = readAt(st, loc::readAmounts, handle, k);
  int count = categoriesInTables(reserved);
  fields.reserve(static_cast<std::size_t>(count));
  for (int c = 1; c <= count; ++c) fields.push_back(field(record, amountWidth * (c - 1), amountWidth));
  return fields;
}

std::string categoryAmountRecordBytes(const Defchart& st) {
  const long reserved = reservedCategories(st);
  if (reserved <= 0) return {};
  std::string record;
  // The string must come out at the full record length, which the run writer divides by. With 100
  // reserved, 80 fields fill 480 bytes and blanks bring it to 600.
  int fields = categoriesInTables(reserved);
  for (int c = 1; c <= fields; ++c) record += fit(st.categoryAmounts[static_cast<std::size_t>(c)], amountWidth);
  // A reserved count beyond the tables: the rest of the record stays blank.
  record.resize(static_cast<std::size_t>(amountRecordLength(reserved)), ' ');
  return record;
}

// The record number is the sample number itself: this file has no leading comment records, so
// there is no + 2 as in writeSample.
void writeCategoryAmounts(Defchart& st, long k, int handle) {
  if (reservedCategories(st) <= 0) return;
  std::string record = categoryAmountRecordBytes(st);
  if (outside(st, loc::writeAmounts, k, 1, mostSamples)) return;
  writeAt(st, loc::writeAmounts, handle, k, record);
}

void writeCategoryAmountRun(Defchart& st, long k, const std::string& records, int handle) {
  const long reserved = reservedCategories(st);
  // A reserved count of 0 would make the record length 0, so this test must stay ahead of the
  // division below.
  if (reserved <= 0 || records.empty()) return;
  const long count = static_cast<long>(records.size()) / amountRecordLength(reserved);
  if (outside(st, loc::writeAmounts, k, 1, mostSamples) ||
      outside(st, loc::writeAmounts, k + count - 1, 1, mostSamples))
    return;
  st.rt.location = loc::writeAmounts;
  rt::writeRecords(st.rt, handle, k, records);
}

// Used for new samples and for gaps before them, so that record k keeps belonging to sample k. It
// writes on the study handle, where the amount file must be open.
void writeBlankCategoryAmounts(Defchart& st, long k) {
  long reserved = reservedCategories(st);
  if (reserved <= 0) return;
  if (outside(st, loc::writeAmounts, k, 1, mostSamples)) return;
  writeAt(st, loc::writeAmounts, studyHandle, k,
          std::string(static_cast<std::size_t>(amountRecordLength(reserved)), ' '));
}

}  // namespace defchart
