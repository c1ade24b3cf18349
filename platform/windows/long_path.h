// Paths in the \\?\ form, which the system takes as they are, past MAX_PATH
// and without taking them apart again. A path given in that form (or as a
// \\.\ device path) already has its prefix, and a network path
// (\\server\share\...) takes the prefix's own UNC form: putting \\?\ in
// front of either would name nothing.
#ifndef PLATFORM_WINDOWS_LONG_PATH_H_
#define PLATFORM_WINDOWS_LONG_PATH_H_

#include <cstddef>
#include <string_view>

/// Room that the prefix may add to a path (\\?\UNC\ for the \\ it takes).
inline constexpr std::size_t kLongPathRoom = 6;

/// `full` (a full path, as GetFullPathNameW gives it) in the \\?\ form into
/// `path`, NUL-terminated, which has room for `full` and kLongPathRoom more.
void LongPath(std::wstring_view full, wchar_t* path);

#endif  // PLATFORM_WINDOWS_LONG_PATH_H_
