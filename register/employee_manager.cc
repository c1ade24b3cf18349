#include "register/employee_manager.h"

#include <ostream>
#include <utility>

#include "input/answer_sizes.h"
#include "records/field_writer.h"

EmployeeManager::EmployeeManager(EmployeeStore& store, InputSource& in,
                                 std::ostream& out, std::ostream& err,
                                 NameSpelling fileNames)
    : store(store),
      fileNameSpelling(fileNames),
      consoleOut(out),
      consoleErr(err),
      consoleIn(in, out),
      fileName(std::make_unique<char[]>(kFileNameSize)) {}

EmployeeManager::EmployeeManager(InputSource& in, std::ostream& out,
                                 std::ostream& err, NameSpelling fileNames)
    : ownStore(std::make_unique<MemoryStore>()),
      store(*ownStore),
      fileNameSpelling(fileNames),
      consoleOut(out),
      consoleErr(err),
      consoleIn(in, out),
      fileName(std::make_unique<char[]>(kFileNameSize)) {}

EmployeeManager::~EmployeeManager() = default;

void EmployeeManager::Append(std::unique_ptr<Employee> employee) {
  store.Append(std::move(employee));
  unsavedChanges = true;
}

std::optional<EmployeeHandle> EmployeeManager::FindByName(const char* name) {
  return store.FindByName(name);
}

const Employee* EmployeeManager::EmployeeAt(const EmployeeHandle& found) {
  return &store.EmployeeAt(found);
}

void EmployeeManager::RemoveAt(const EmployeeHandle& found) {
  store.RemoveAt(found);
  unsavedChanges = true;
}

void EmployeeManager::SetAddressAt(const EmployeeHandle& found,
                                   const char* address) {
  store.SetAddressAt(found, address);
  unsavedChanges = true;
}

void EmployeeManager::SetSalaryAt(const EmployeeHandle& found,
                                  std::int32_t salary) {
  store.SetSalaryAt(found, salary);
  unsavedChanges = true;
}

void EmployeeManager::SetDaysWorkedAt(const EmployeeHandle& found,
                                      std::int32_t days) {
  store.SetDaysWorkedAt(found, days);
  unsavedChanges = true;
}

void EmployeeManager::SetSalesVolumeAt(const EmployeeHandle& found,
                                       std::int32_t volume) {
  store.SetSalesVolumeAt(found, volume);
  unsavedChanges = true;
}

void EmployeeManager::SetDailyWage(std::int32_t wage) {
  store.SetDailyWage(wage);
  unsavedChanges = true;
}

void EmployeeManager::SetCommissionRate(std::int32_t rate) {
  store.SetCommissionRate(rate);
  unsavedChanges = true;
}

void EmployeeManager::PrintTable(std::ostream& out) const {
  out << "[no] [종류] [이름] [  주민번호  ] [      주     소      ] [ 입사일 ] "
         "[ 급여액 ]\n";
  // Rows go into the stream's buffer; one flush at the end hands them on in
  // as few writes as the buffer allows.
  struct Printer : TableRows {
    explicit Printer(std::ostream& out) : out(out) {}
    void Row(std::int64_t position, const Employee& employee,
             const PayRates& rates) override {
      FieldWriter(out).Text("[").Right(position, 2, "] ");
      employee.PrintRecord(out, rates);
      out.put('\n');
    }
    std::ostream& out;
  } printer(out);
  store.ListAll(printer);
  out.flush();
}
