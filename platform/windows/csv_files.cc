#include "platform/csv_files.h"

// Excel reads a CSV file without the mark in the ANSI code page.
bool CsvByteOrderMark() { return true; }
