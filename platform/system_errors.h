// Implemented per platform: platform/{posix,windows}/system_errors.cc.
// The reason the system gives for an error number, told in the language of
// the messages: the catalogue's text for the errors a run can meet, the
// system's own text for any other.
#ifndef PLATFORM_SYSTEM_ERRORS_H_
#define PLATFORM_SYSTEM_ERRORS_H_

/// The reason for the C library's error number `error`; the system's own
/// text may last only until the next call, as std::strerror's does.
const char* SystemErrorText(int error);

#endif  // PLATFORM_SYSTEM_ERRORS_H_
