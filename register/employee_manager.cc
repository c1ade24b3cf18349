/*
 * Stands between the dialogues and the EmployeeStore that holds the data. The change methods pass
 * the store's outcome through Made(), which turns it into a bool, a message for the user and the
 * flags for unsaved and undone work. FindByName() gives a handle that the methods ending in At
 * take back to reach the same employee. PrintTable() lets the store walk its employees and call a
 * row printer for each one.
 */
#include "register/employee_manager.h"

#include <ostream>
#include <utility>

#include "input/answer_sizes.h"
#include "records/field_writer.h"
#include "records/put_text.h"

EmployeeManager::EmployeeManager(EmployeeStore& store, InputSource& in,
                                 std::ostream& out, std::ostream& err,
                                 NameSpelling file_names)
    : store(store),
      fileNameSpelling(file_names),
      consoleOut(out),
      consoleErr(err),
      consoleIn(in, out),
      fileName(std::make_unique<char[]>(kFileNameSize)) {}

// Members are initialised in the order the class declares them, so ownStore must stay declared
// before `store`, which is bound to the object it points to.
EmployeeManager::EmployeeManager(InputSource& in, std::ostream& out,
                                 std::ostream& err, NameSpelling file_names)
    : ownStore(std::make_unique<MemoryStore>()),
      store(*ownStore),
      fileNameSpelling(file_names),
      consoleOut(out),
      consoleErr(err),
      consoleIn(in, out),
      fileName(std::make_unique<char[]>(kFileNameSize)) {}

// Frees the memory store when this object made one; a store passed in by reference is left alone.
EmployeeManager::~EmployeeManager() = default;

// A change that was made sets unsavedChanges, which stays set until MarkSaved(). A kStale outcome
// is only told to the user, while kFailed also sets somethingUndone.
bool EmployeeManager::Made(ChangeOutcome outcome) {
  switch (outcome) {
    case ChangeOutcome::kDone:
      unsavedChanges = true;
      return true;
    case ChangeOutcome::kStale:
      PutText(consoleOut,
              "다른 사용자가 그 사이에 이 사원의 정보를 바꾸었거나 "
              "삭제했습니다. \n");
      break;
    case ChangeOutcome::kFailed:
      PutText(consoleOut, "변경 내용을 기록하지 못했습니다. \n");
      somethingUndone = true;
      break;
  }
  return false;
}

bool EmployeeManager::Append(std::unique_ptr<Employee> employee) {
  // If the store throws, Made() is not reached, so no message is written and neither flag changes.
  return Made(store.Append(std::move(employee)));
}

std::optional<EmployeeHandle> EmployeeManager::FindByName(const char* name) {
  return store.FindByName(name);
}

const Employee* EmployeeManager::EmployeeAt(const EmployeeHandle& found) {
  // The pointer comes from a reference, so it is not null and cannot signal a missing employee;
  // FindByName() does that with an empty result.
  return &store.EmployeeAt(found);
}

bool EmployeeManager::RemoveAt(const EmployeeHandle& found) {
  return Made(store.RemoveAt(found));
}

bool EmployeeManager::SetAddressAt(const EmployeeHandle& found,
                                   const char* address) {
  return Made(store.SetAddressAt(found, address));
}

bool EmployeeManager::SetSalaryAt(const EmployeeHandle& found,
                                  std::int32_t salary) {
  return Made(store.SetSalaryAt(found, salary));
}

bool EmployeeManager::SetDaysWorkedAt(const EmployeeHandle& found,
                                      std::int32_t days) {
  return Made(store.SetDaysWorkedAt(found, days));
}

bool EmployeeManager::SetSalesVolumeAt(const EmployeeHandle& found,
                                       std::int32_t volume) {
  return Made(store.SetSalesVolumeAt(found, volume));
}

bool EmployeeManager::SetDailyWage(std::int32_t wage) {
  return Made(store.SetDailyWage(wage));
}

bool EmployeeManager::SetCommissionRate(std::int32_t rate) {
  return Made(store.SetCommissionRate(rate));
}

bool EmployeeManager::PrintTable(std::ostream& out) const {
  std::int64_t rows = 0;
  return PrintTable(out, rows);
}

// `rows` is reset and then raised after each row written, so when the result is false it still
// holds the number of rows that came out.
bool EmployeeManager::PrintTable(std::ostream& out, std::int64_t& rows) const {
  PutText(
      out,
      "[no] [종류] [이름] [  주민번호  ] [      주     소      ] [ 입사일 ] "
      "[ 급여액 ]\n");
  // Rows go into the stream's buffer; one flush at the end hands them on in
  // as few writes as the buffer allows.
  struct Printer : TableRows {
    Printer(std::ostream& out, std::int64_t& rows) : out(out), rows(rows) {}
    void Row(std::int64_t position, const Employee& employee,
             const PayRates& rates) override {
      // The temporary writer empties its buffer at the semicolon, which puts the number into the
      // stream before PrintRecord() writes. A writer kept alive to the end of Row() would place it
      // after the record. Position 7 gives "[ 7] ", and 123 widens the field to "[123] ".
      FieldWriter(out).Text("[").Right(position, 2, "] ");
      employee.PrintRecord(out, rates);
      out.put('\n');
      ++rows;
    }
    std::ostream& out;
    std::int64_t& rows;
  } printer(out, rows);
  rows = 0;
  const bool whole = store.ListAll(printer);
  // The flush also follows a listing cut short, so the rows already written are handed on before
  // false is returned.
  out.flush();
  return whole;
}
