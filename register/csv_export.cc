#include "register/csv_export.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/text_conversion.h"

namespace {

constexpr char kHeader[] =
    "종류,이름,주민번호,주소,입사일,기본급여,일한 날수,판매량,급여액";

// A spreadsheet takes a cell that begins with one of these as a formula to
// run; a leading ' makes it plain text there.
bool LooksLikeFormula(std::string_view text) {
  return !text.empty() && (text.front() == '=' || text.front() == '+' ||
                           text.front() == '-' || text.front() == '@');
}

// One field of CP949 text, quoted when it holds a separator, a quote or a
// line break.
void AppendText(std::string_view text, bool guarded, std::string& row) {
  std::string field;
  if (guarded && LooksLikeFormula(text)) field += '\'';
  field += text;
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    row += field;
    return;
  }
  row += '"';
  for (const char byte : field) {
    if (byte == '"') row += '"';
    row += byte;
  }
  row += '"';
}

void AppendFigure(std::int64_t figure, std::string& row) {
  row += std::to_string(figure);
}

// Year, month and day as stored; month and day at least two digits.
void AppendDate(const Date& date, std::string& row) {
  char text[40];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year(), date.month(),
                date.day());
  row += text;
}

// Rows are made in CP949, as the register keeps its texts, and converted to
// UTF-8 whole.
class CsvRows : public TableRows {
 public:
  explicit CsvRows(std::ostream& out) : out_(out) {}

  void Header() { Write(kHeader); }

  void Row(std::int64_t, const Employee& employee,
           const PayRates& rates) override {
    std::string row;
    AppendText(employee.KindName(), false, row);
    for (const String* text :
         {&employee.Name(), &employee.ResidentNumber(), &employee.Address()}) {
      row += ',';
      AppendText(text->CStr(), true, row);
    }
    row += ',';
    AppendDate(employee.HireDate(), row);
    row += ',';
    if (RegularEmployee::Includes(employee.Kind())) {
      AppendFigure(KindCast<RegularEmployee>(employee).GetSalary(), row);
    }
    row += ',';
    if (TemporaryEmployee::Includes(employee.Kind())) {
      AppendFigure(KindCast<TemporaryEmployee>(employee).GetDaysWorked(), row);
    }
    row += ',';
    if (SalesEmployee::Includes(employee.Kind())) {
      AppendFigure(KindCast<SalesEmployee>(employee).GetSalesVolume(), row);
    }
    row += ',';
    AppendFigure(employee.ComputePay(rates), row);
    Write(row);
  }

 private:
  void Write(std::string_view cp949_row) {
    std::string utf8;
    text_conversion::AppendUtf8(cp949_row, true, utf8);
    out_ << utf8 << "\r\n";
  }

  std::ostream& out_;
};

}  // namespace

bool ExportCsv(EmployeeStore& store, std::ostream& out, bool byte_order_mark) {
  if (byte_order_mark) out << "\xEF\xBB\xBF";
  CsvRows rows(out);
  rows.Header();
  const bool whole = store.ListAll(rows);
  out.flush();
  return whole;
}
