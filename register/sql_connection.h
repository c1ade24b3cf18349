// What the SQL store asks of the engine that keeps its register: a few
// statements, each named rather than spelled, run with bound parameters
// only, their rows read one at a time, and transactions. Each engine's
// connection holds its own spelling of the statements and its own way of
// binding, so the store above is the same for every engine.
#ifndef REGISTER_SQL_CONNECTION_H_
#define REGISTER_SQL_CONNECTION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/name_spelling.h"

/// The statements the store runs; sql_schema.h spells them.
enum class SqlStatement {
  kInsert,
  kFind,
  kListAll,
  kRemove,
  kSetAddress,
  kSetSalary,
  kSetDaysWorked,
  kSetSalesVolume,
  kRates,
  kSetDailyWage,
  kSetCommissionRate,
};
/// How many statements SqlStatement names.
inline constexpr int kSqlStatementCount = 11;

/// One parameter of a statement: nothing, a whole number, a real number or
/// bytes (borrowed for the statement's run).
struct SqlValue {
  enum class Type { kNull, kInteger, kReal, kBytes };

  static SqlValue Null() { return {}; }
  static SqlValue Integer(std::int64_t value) {
    SqlValue made;
    made.type = Type::kInteger;
    made.integer = value;
    return made;
  }
  static SqlValue Real(double value) {
    SqlValue made;
    made.type = Type::kReal;
    made.real = value;
    return made;
  }
  static SqlValue Bytes(std::string_view value) {
    SqlValue made;
    made.type = Type::kBytes;
    made.bytes = value;
    return made;
  }

  Type type = Type::kNull;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;
};

/// How far a statement's run has come.
enum class SqlStep {
  /// A row is there to read.
  kRow,
  /// The statement is over.
  kDone,
  kFailed,
};

/// A connection to one register, in one engine.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;

  /// Begins a transaction that will write, or one that only reads.
  virtual bool Begin(bool write) = 0;
  virtual bool Commit() = 0;
  /// Takes back the open transaction, if there is one.
  virtual void Rollback() = 0;

  /// Runs `statement` with `count` parameters: its first row, or done.
  virtual SqlStep Run(SqlStatement statement, const SqlValue* parameters,
                      int count) = 0;
  /// The run's next row, or done.
  virtual SqlStep Next() = 0;
  /// Ends the run, whatever came of it.
  virtual void Reset() = 0;
  /// Columns of the row Run() or Next() gave.
  virtual std::int64_t Integer(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual std::string Bytes(int column) const = 0;
  /// How many rows the last statement run changed.
  virtual std::int64_t Changes() const = 0;

  /// Why the last thing that failed failed, in the engine's words.
  virtual std::string Reason() const = 0;
  /// True when the typed `cp949_name`, spelled as `spelling` says, is a
  /// file the register is kept in.
  virtual bool HoldsFile(const char* /*cp949_name*/,
                         NameSpelling /*spelling*/) const {
    return false;
  }
};

#endif  // REGISTER_SQL_CONNECTION_H_
