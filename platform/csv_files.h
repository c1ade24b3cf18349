// Implemented per platform: platform/{posix,windows}/csv_files.cc.
// How this platform's spreadsheets read a UTF-8 CSV file.
#ifndef PLATFORM_CSV_FILES_H_
#define PLATFORM_CSV_FILES_H_

/// Whether CSV written here begins with a UTF-8 byte order mark, without
/// which spreadsheets here read it in the system's legacy code page.
bool CsvByteOrderMark();

#endif  // PLATFORM_CSV_FILES_H_
