#include "records/values.h"

#include <cstring>
#include <ostream>
#include <utility>

namespace {

char* CopyOf(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* bytes = new char[size];
  std::memcpy(bytes, text, size);
  return bytes;
}

}  // namespace

String::String() : bytes_(CopyOf("")) {}

String::String(const char* text) : bytes_(CopyOf(text)) {}

String::String(const String& other) : bytes_(CopyOf(other.bytes_)) {}

// The copy is made before the old bytes go, so self-assignment and a failed
// allocation both leave the value intact.
String& String::operator=(const String& other) {
  String copy(other);
  std::swap(bytes_, copy.bytes_);
  return *this;
}

String& String::operator=(const char* text) { return *this = String(text); }

String::~String() { delete[] bytes_; }

std::size_t String::Length() const { return std::strlen(bytes_); }

// strcmp orders by unsigned bytes, which is what a CP949 name needs.
int String::Compare(const char* text) const {
  return std::strcmp(bytes_, text);
}

std::ostream& operator<<(std::ostream& out, const String& text) {
  return out << text.CStr();
}
