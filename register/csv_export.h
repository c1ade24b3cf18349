// The register as CSV for spreadsheets and scripts: one header row with the
// table's Korean column names, then one row per employee in the order
// added, every figure a bare integer and the pay computed with the
// register's rates. UTF-8, quoted as RFC 4180 says, CR LF line ends.
#ifndef REGISTER_CSV_EXPORT_H_
#define REGISTER_CSV_EXPORT_H_

#include <iosfwd>

#include "register/employee_store.h"

/// Writes every employee of `store` to `out` as CSV, after a UTF-8 byte
/// order mark when `byte_order_mark`; false when the store could not give
/// every row (it has said why).
bool ExportCsv(EmployeeStore& store, std::ostream& out, bool byte_order_mark);

#endif  // REGISTER_CSV_EXPORT_H_
