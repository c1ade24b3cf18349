#include "platform/pq_library.h"

#include "platform/messages.h"

// The Windows build has no PostgreSQL client to test against (wine has no
// libpq.dll, and Debian builds none for Windows), so it keeps no register on
// a server: --server is refused there with this reason.
namespace pq {

const Api* Load() { return nullptr; }

std::string LoadFailure() { return Text(Message::kNoServerHere); }

}  // namespace pq
