#include "platform/csv_files.h"

// Spreadsheets here take UTF-8 as it is, and a mark would be a stray
// character to every other tool that reads the file.
bool CsvByteOrderMark() { return false; }
