// The register's schema and the statements the store runs on it. The
// statements are one text for every engine, written with SQLite's numbered
// parameters (?1); an engine that numbers them otherwise respells them as
// it prepares them. What differs between the engines is here and nowhere
// else: each engine's CREATE script, and PostgreSQL's own insert.
//
// SQLite's, one for every platform so that a register file moves between
// them: only what SQLite 3.23 already has (CHECK constraints in place of
// STRICT tables), texts as the exact CP949 bytes typed (BLOBs, which no
// conversion touches), an AUTOINCREMENT id that gives the order of adding
// and is never reused, a version per row that every change moves on, and
// one row of rates.
#ifndef REGISTER_SQL_SCHEMA_H_
#define REGISTER_SQL_SCHEMA_H_

#include "register/sql_connection.h"

namespace sql_schema {

/// Makes the tables of a new register file, in a transaction of its own,
/// and marks the file with the application id and the schema version.
inline constexpr char kSqliteCreate[] =
    "BEGIN;"
    "CREATE TABLE employee("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " version INTEGER NOT NULL DEFAULT 1 CHECK(typeof(version) = 'integer'),"
    " kind INTEGER NOT NULL CHECK(typeof(kind) = 'integer' AND"
    "  kind BETWEEN 1 AND 3),"
    " name BLOB NOT NULL CHECK(typeof(name) = 'blob' AND length(name) <= 9),"
    " resident_number BLOB NOT NULL CHECK(typeof(resident_number) = 'blob'"
    "  AND length(resident_number) <= 19),"
    " address BLOB NOT NULL CHECK(typeof(address) = 'blob' AND"
    "  length(address) <= 29),"
    " hire_year INTEGER NOT NULL CHECK(typeof(hire_year) = 'integer' AND"
    "  hire_year BETWEEN -2147483648 AND 2147483647),"
    " hire_month INTEGER NOT NULL CHECK(typeof(hire_month) = 'integer' AND"
    "  hire_month BETWEEN -2147483648 AND 2147483647),"
    " hire_day INTEGER NOT NULL CHECK(typeof(hire_day) = 'integer' AND"
    "  hire_day BETWEEN -2147483648 AND 2147483647),"
    " salary INTEGER CHECK(CASE WHEN kind = 2 THEN salary IS NULL ELSE"
    "  typeof(salary) = 'integer' AND"
    "  salary BETWEEN -2147483648 AND 2147483647 END),"
    " days_worked INTEGER CHECK(CASE WHEN kind = 2 THEN"
    "  typeof(days_worked) = 'integer' AND"
    "  days_worked BETWEEN -2147483648 AND 2147483647 ELSE"
    "  days_worked IS NULL END),"
    " sales_volume INTEGER CHECK(CASE WHEN kind = 3 THEN"
    "  typeof(sales_volume) = 'integer' AND"
    "  sales_volume BETWEEN -2147483648 AND 2147483647 ELSE"
    "  sales_volume IS NULL END));"
    "CREATE INDEX employee_by_name ON employee(name, id);"
    "CREATE TABLE rates("
    " one INTEGER PRIMARY KEY CHECK(one = 1),"
    " daily_wage INTEGER NOT NULL CHECK(typeof(daily_wage) = 'integer' AND"
    "  daily_wage BETWEEN -2147483648 AND 2147483647),"
    " commission_rate REAL NOT NULL CHECK(typeof(commission_rate) = 'real'));"
    "INSERT INTO rates VALUES(1, 1, 1.3);"
    "PRAGMA application_id = 1164800082;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

/// The schema version PostgreSQL's register has, kept in a table of its own
/// (a database has no header to mark).
inline constexpr int kPostgresVersion = 1;

/// Makes the tables of a register in PostgreSQL, in the first schema of the
/// search path, where they are missing. Each clerk's run may make them at
/// once: the advisory lock (on the file's application id) lets one make
/// them while the others wait and then find them made. The texts are bytea,
/// the exact CP949 bytes, which a text column of a UTF-8 database would
/// refuse; the id is the server's, given at insert time.
inline constexpr char kPostgresCreate[] =
    "SELECT pg_advisory_xact_lock(1164800082);"
    "CREATE TABLE IF NOT EXISTS employee_register("
    " one integer PRIMARY KEY CHECK(one = 1),"
    " version integer NOT NULL);"
    "INSERT INTO employee_register VALUES(1, 1) ON CONFLICT DO NOTHING;"
    "CREATE TABLE IF NOT EXISTS employee("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " version bigint NOT NULL DEFAULT 1,"
    " kind integer NOT NULL CHECK(kind BETWEEN 1 AND 3),"
    " name bytea NOT NULL CHECK(length(name) <= 9),"
    " resident_number bytea NOT NULL CHECK(length(resident_number) <= 19),"
    " address bytea NOT NULL CHECK(length(address) <= 29),"
    " hire_year integer NOT NULL,"
    " hire_month integer NOT NULL,"
    " hire_day integer NOT NULL,"
    " salary integer CHECK(CASE WHEN kind = 2 THEN salary IS NULL ELSE"
    "  salary IS NOT NULL END),"
    " days_worked integer CHECK(CASE WHEN kind = 2 THEN"
    "  days_worked IS NOT NULL ELSE days_worked IS NULL END),"
    " sales_volume integer CHECK(CASE WHEN kind = 3 THEN"
    "  sales_volume IS NOT NULL ELSE sales_volume IS NULL END));"
    "CREATE INDEX IF NOT EXISTS employee_by_name ON employee(name, id);"
    "CREATE TABLE IF NOT EXISTS rates("
    " one integer PRIMARY KEY CHECK(one = 1),"
    " daily_wage integer NOT NULL,"
    " commission_rate double precision NOT NULL);"
    "INSERT INTO rates VALUES(1, 1, 1.3) ON CONFLICT DO NOTHING;"
    "CREATE TABLE IF NOT EXISTS commit_token(token bytea PRIMARY KEY);";

/// Writes a write transaction's token ($1), in the same transaction as its
/// changes, and forgets the run's token committed before ($2): its
/// transaction is known to be committed, since this one began after it.
inline constexpr char kPostgresWriteToken[] =
    "WITH forgotten AS (DELETE FROM commit_token WHERE token = $2)"
    " INSERT INTO commit_token VALUES($1)";
/// Forgets a token ($1) at the end of a run.
inline constexpr char kPostgresForgetToken[] =
    "DELETE FROM commit_token WHERE token = $1";

/// Begins a write transaction, at READ COMMITTED, and waits for the
/// register's write lock: an advisory lock held to the transaction's end,
/// keyed on the program's id and the employee table's (so one per
/// register, whatever schema holds it).
inline constexpr char kPostgresBeginWrite[] =
    "BEGIN ISOLATION LEVEL READ COMMITTED;"
    "SELECT pg_advisory_xact_lock(1164800082::bigint << 32 |"
    " 'employee'::regclass::oid::bigint)";

/// The register's schema version in PostgreSQL.
inline constexpr char kPostgresVersionQuery[] =
    "SELECT version FROM employee_register WHERE one = 1";

/// The columns every statement that reads employees gives, in this order.
#define EMPLOYEE_COLUMNS                                           \
  "id, version, kind, name, resident_number, address, hire_year, " \
  "hire_month, hire_day, salary, days_worked, sales_volume"

inline constexpr char kInsert[] =
    "INSERT INTO employee(kind, name, resident_number, address, hire_year,"
    " hire_month, hire_day, salary, days_worked, sales_volume)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
/// PostgreSQL's insert gives the id the server chose, so that an insert
/// replayed after its transaction was lost keeps it: a handle found since
/// names the same employee still.
inline constexpr char kPostgresInsert[] =
    "INSERT INTO employee(kind, name, resident_number, address, hire_year,"
    " hire_month, hire_day, salary, days_worked, sales_volume)"
    " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id";
/// The same insert replayed, with the id ($11) it was given.
inline constexpr char kPostgresInsertAgain[] =
    "INSERT INTO employee(kind, name, resident_number, address, hire_year,"
    " hire_month, hire_day, salary, days_worked, sales_volume, id)"
    " OVERRIDING SYSTEM VALUE"
    " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)";
inline constexpr char kFind[] = "SELECT " EMPLOYEE_COLUMNS
                                " FROM employee WHERE name = ?1"
                                " ORDER BY id LIMIT 1";
inline constexpr char kListAll[] =
    "SELECT " EMPLOYEE_COLUMNS " FROM employee ORDER BY id";
inline constexpr char kRemove[] =
    "DELETE FROM employee WHERE id = ?1 AND version = ?2";
inline constexpr char kSetAddress[] =
    "UPDATE employee SET address = ?3, version = version + 1"
    " WHERE id = ?1 AND version = ?2";
inline constexpr char kSetSalary[] =
    "UPDATE employee SET salary = ?3, version = version + 1"
    " WHERE id = ?1 AND version = ?2 AND kind <> 2";
inline constexpr char kSetDaysWorked[] =
    "UPDATE employee SET days_worked = ?3, version = version + 1"
    " WHERE id = ?1 AND version = ?2 AND kind = 2";
inline constexpr char kSetSalesVolume[] =
    "UPDATE employee SET sales_volume = ?3, version = version + 1"
    " WHERE id = ?1 AND version = ?2 AND kind = 3";
inline constexpr char kRates[] =
    "SELECT daily_wage, commission_rate FROM rates WHERE one = 1";
inline constexpr char kSetDailyWage[] =
    "UPDATE rates SET daily_wage = ?1 WHERE one = 1";
inline constexpr char kSetCommissionRate[] =
    "UPDATE rates SET commission_rate = ?1 WHERE one = 1";

#undef EMPLOYEE_COLUMNS

/// Each statement's text, in the order SqlStatement names them.
inline constexpr const char* kStatements[kSqlStatementCount] = {
    kInsert,     kFind,         kListAll,           kRemove,
    kSetAddress, kSetSalary,    kSetDaysWorked,     kSetSalesVolume,
    kRates,      kSetDailyWage, kSetCommissionRate,
};

}  // namespace sql_schema

#endif  // REGISTER_SQL_SCHEMA_H_
