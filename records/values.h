// The record values every employee is built from: an owned byte text and a
// plain calendar date. Texts hold the bytes exactly as typed (code page 949
// at this program's console); neither type validates what it stores.
#ifndef RECORDS_VALUES_H_
#define RECORDS_VALUES_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>

// Every literal of the program is meant to reach the console as code page 949.
// "한" is C7 D1 there; a GCC build without -fexec-charset=CP949 stops here.
// clang only reads the sources for tooling (the build refuses it), and it has
// no such charset.
#if !defined(__clang__)
static_assert(sizeof("한") == 3 &&
                  static_cast<unsigned char>("한"[0]) == 0xC7 &&
                  static_cast<unsigned char>("한"[1]) == 0xD1,
              "texts must be compiled as code page 949 (-fexec-charset=CP949)");
#endif

/// An owned, deep-copied, NUL-terminated byte text.
class String {
 public:
  /// An empty text.
  String();
  /// A copy of the NUL-terminated `text`; a text is a String, implicitly.
  String(const char* text);  // NOLINT(google-explicit-constructor)
  String(const String& other);
  String& operator=(const String& other);
  /// Replaces the value with a copy of the NUL-terminated `text`.
  String& operator=(const char* text);
  ~String();

  /// The bytes, NUL-terminated; never null.
  const char* CStr() const { return bytes_; }
  /// Number of bytes before the NUL.
  std::size_t Length() const;
  /// Three-way comparison with `text` by unsigned bytes; zero means equal.
  int Compare(const char* text) const;

 private:
  char* bytes_;
};

/// Writes the bytes as one formatted item: width and adjustment apply.
std::ostream& operator<<(std::ostream& out, const String& text);

/// A calendar date as typed: any three integers, no range checks.
class Date {
 public:
  /// Leaves the fields unset, as a date about to be read.
  Date() = default;
  Date(std::int32_t year, std::int32_t month, std::int32_t day)
      : year_(year), month_(month), day_(day) {}

  std::int32_t year() const { return year_; }
  std::int32_t month() const { return month_; }
  std::int32_t day() const { return day_; }

 private:
  std::int32_t year_;
  std::int32_t month_;
  std::int32_t day_;
};

#endif  // RECORDS_VALUES_H_
