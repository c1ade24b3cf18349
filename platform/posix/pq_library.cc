/*
 * Binds libpq at run time: its header serves only for compile-time checks, and the functions are
 * found by name in the loaded library. Load() runs LoadApi() once and keeps the answer, a null one
 * included, so a failed load is not tried again. LoadApi() fills one static table through Find()
 * and hands it out only when every lookup succeeded, so callers need to test the table pointer but
 * not the entries looked up here.
 */
#include "platform/pq_library.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/messages.h"

// The values and the layout are the C interface's; the header of the
// library the package depends on confirms them.
static_assert(pq::kConnectionOk == CONNECTION_OK);
static_assert(pq::kCommandOk == PGRES_COMMAND_OK);
static_assert(pq::kTuplesOk == PGRES_TUPLES_OK);
static_assert(pq::kTransactionIdle == PQTRANS_IDLE);
static_assert(pq::kTransactionUnknown == PQTRANS_UNKNOWN);
static_assert(pq::kDiagnosticSqlState == PG_DIAG_SQLSTATE);
static_assert(std::is_same_v<pq::Oid, Oid>);
static_assert(sizeof(pq::ConninfoOption) == sizeof(PQconninfoOption));
// Equal sizes do not prove equal layout, so the offsets of two members are compared as well.
static_assert(offsetof(pq::ConninfoOption, val) ==
              offsetof(PQconninfoOption, val));
static_assert(offsetof(pq::ConninfoOption, dispsize) ==
              offsetof(PQconninfoOption, dispsize));

namespace pq {
namespace {

// The library's name is its ABI's: the one the package depends on.
constexpr char kLibrary[] = "libpq.so.5";

// The pointer type is deduced from the table member passed in, so that member's declaration alone
// decides how the function is called. A name the library lacks leaves the member null.
template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  return pointer != nullptr;
}

Api* LoadApi() {
  // Never closed: the register is open to the end of the run.
  void* const library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  // Null also when a library that libpq itself needs is missing; RTLD_NOW makes unresolved
  // functions fail here rather than at a first call later.
  if (library == nullptr) return nullptr;
  // Static because its address is handed out and must outlive this call.
  static Api api;
  const bool found =
      Find(library, "PQconnectdbParams", api.connectdb_params) &&
      Find(library, "PQstatus", api.status) &&
      Find(library, "PQerrorMessage", api.error_message) &&
      Find(library, "PQfinish", api.finish) &&
      Find(library, "PQreset", api.reset) &&
      Find(library, "PQtransactionStatus", api.transaction_status) &&
      Find(library, "PQsetNoticeProcessor", api.set_notice_processor) &&
      Find(library, "PQexec", api.exec) &&
      Find(library, "PQprepare", api.prepare) &&
      Find(library, "PQexecPrepared", api.exec_prepared) &&
      Find(library, "PQresultStatus", api.result_status) &&
      Find(library, "PQresultErrorMessage", api.result_error_message) &&
      Find(library, "PQresultErrorField", api.result_error_field) &&
      Find(library, "PQntuples", api.ntuples) &&
      Find(library, "PQgetvalue", api.getvalue) &&
      Find(library, "PQgetlength", api.getlength) &&
      Find(library, "PQgetisnull", api.getisnull) &&
      Find(library, "PQcmdTuples", api.cmd_tuples) &&
      Find(library, "PQclear", api.clear) &&
      Find(library, "PQconninfoParse", api.conninfo_parse) &&
      Find(library, "PQconninfoFree", api.conninfo_free) &&
      Find(library, "PQfreemem", api.freemem);
  // The chain above stops at the first name not found and leaves later members unset, so a partly
  // filled table is never given out.
  return found ? &api : nullptr;
}

}  // namespace

const Api* Load() {
  static const Api* const loaded = LoadApi();
  return loaded;
}

// Names the library file only, so the text is the same whether the file or one of its functions
// was not found.
std::string LoadFailure() {
  return MessageWith(Message::kCannotLoad, {kLibrary});
}

}  // namespace pq
