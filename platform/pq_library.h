// Implemented per platform: platform/{posix,windows}/pq_library.cc.
// The system's PostgreSQL client library (libpq), loaded the first time a
// register on a server is opened rather than when the program starts, so
// that a run without one never pays for loading it (linked, it would add
// some twenty libraries to every start). Only the parts the register uses
// are declared, with the C interface's own types and values. Implemented
// per platform.
#ifndef PLATFORM_PQ_LIBRARY_H_
#define PLATFORM_PQ_LIBRARY_H_

#include <string>

struct pg_conn;
struct pg_result;
using PGconn = pg_conn;
using PGresult = pg_result;

namespace pq {

using Oid = unsigned int;

inline constexpr int kConnectionOk = 0;
inline constexpr int kCommandOk = 1;
inline constexpr int kTuplesOk = 2;
inline constexpr int kTransactionIdle = 0;
inline constexpr int kTransactionUnknown = 4;
inline constexpr int kDiagnosticSqlState = 'C';
inline constexpr Oid kInt8 = 20;
inline constexpr Oid kFloat8 = 701;
inline constexpr Oid kBytea = 17;

/// One keyword of a parsed connection string, as libpq lays it out.
struct ConninfoOption {
  char* keyword;
  char* envvar;
  char* compiled;
  char* val;
  char* label;
  char* dispchar;
  int dispsize;
};

/// The library's functions that the register calls.
struct Api {
  PGconn* (*connectdb_params)(const char* const* keywords,
                              const char* const* values, int expand_dbname);
  int (*status)(const PGconn* connection);
  char* (*error_message)(const PGconn* connection);
  void (*finish)(PGconn* connection);
  void (*reset)(PGconn* connection);
  int (*transaction_status)(const PGconn* connection);
  void* (*set_notice_processor)(PGconn* connection,
                                void (*processor)(void*, const char*),
                                void* argument);
  PGresult* (*exec)(PGconn* connection, const char* command);
  PGresult* (*prepare)(PGconn* connection, const char* name, const char* query,
                       int parameters, const Oid* types);
  PGresult* (*exec_prepared)(PGconn* connection, const char* name,
                             int parameters, const char* const* values,
                             const int* lengths, const int* formats,
                             int result_format);
  int (*result_status)(const PGresult* result);
  char* (*result_error_message)(const PGresult* result);
  char* (*result_error_field)(const PGresult* result, int field);
  int (*ntuples)(const PGresult* result);
  char* (*getvalue)(const PGresult* result, int row, int column);
  int (*getlength)(const PGresult* result, int row, int column);
  int (*getisnull)(const PGresult* result, int row, int column);
  char* (*cmd_tuples)(PGresult* result);
  void (*clear)(PGresult* result);
  ConninfoOption* (*conninfo_parse)(const char* conninfo, char** error);
  void (*conninfo_free)(ConninfoOption* options);
  void (*freemem)(void* pointer);
};

/// The library, loaded on the first call and kept to the end of the run;
/// null when this system has none, or it lacks one of the functions.
const Api* Load();
/// Why Load() gave null, for messages, in their language.
std::string LoadFailure();

}  // namespace pq

#endif  // PLATFORM_PQ_LIBRARY_H_
