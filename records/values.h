// The record values every employee is built from: an owned byte text and a
// plain calendar date. Texts hold the bytes exactly as typed (code page 949
// at this program's console); neither type validates what it stores.
#ifndef RECORDS_VALUES_H_
#define RECORDS_VALUES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string_view>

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

/// An owned, deep-copied, NUL-terminated byte text. Up to 15 bytes are kept
/// inside the object itself, a longer text in an array of its own.
class String {
 public:
  /// An empty text.
  String() noexcept { SetInline(0); }
  /// A copy of the NUL-terminated `text`; a text is a String, implicitly.
  String(const char* text);  // NOLINT(google-explicit-constructor)
  /// A copy of the `size` bytes at `bytes`, up to the first NUL among them.
  String(const char* bytes, std::size_t size);
  String(const String& other);
  /// Takes the other's bytes and leaves it empty.
  String(String&& other) noexcept;
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  /// Replaces the value with a copy of the NUL-terminated `text`.
  String& operator=(const char* text);
  ~String();

  /// The bytes, NUL-terminated; never null.
  const char* CStr() const { return OnHeap() ? HeapBytes() : storage_; }
  /// Number of bytes before the NUL.
  std::size_t Length() const {
    if (OnHeap()) return std::strlen(HeapBytes());
    return kInline - static_cast<unsigned char>(storage_[kInline]);
  }
  /// The bytes before the NUL.
  std::string_view View() const { return {CStr(), Length()}; }
  /// Three-way comparison with `text` by unsigned bytes; zero means equal.
  int Compare(const char* text) const;

 private:
  // The last byte of the storage tells where the bytes are: kOnHeap, or the
  // number of bytes the inline text falls short of kInline, which for the
  // longest inline text is 0, its NUL.
  static constexpr std::size_t kInline = 15;
  static constexpr unsigned char kOnHeap = 0xFF;

  bool OnHeap() const {
    return static_cast<unsigned char>(storage_[kInline]) == kOnHeap;
  }
  char* HeapBytes() const {
    char* bytes = nullptr;
    std::memcpy(&bytes, storage_, sizeof bytes);
    return bytes;
  }
  // Makes an inline text of `size` bytes, without setting them but the NUL.
  void SetInline(std::size_t size) {
    storage_[size] = '\0';
    storage_[kInline] = static_cast<char>(kInline - size);
  }
  // Sets the value of a String being made to a copy of `size` bytes.
  void Make(const char* bytes, std::size_t size);

  alignas(char*) char storage_[kInline + 1];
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
