/*
 * Builds, copies, moves and frees the text of a String, whose storage holds either the bytes
 * themselves or a pointer to a heap array. Make() chooses the form by size, and the last storage
 * byte records the choice. Moves and assignments carry the storage over whole, so a heap array
 * changes owner without being copied, and the destructor frees it.
 */
#include "records/values.h"

#include <cstring>
#include <ostream>
#include <utility>

void String::Make(const char* bytes, std::size_t size) {
  if (size <= kInline) {
    std::memcpy(storage_, bytes, size);
    SetInline(size);
    return;
  }
  char* const copy = new char[size + 1];
  std::memcpy(copy, bytes, size);
  copy[size] = '\0';
  // The pointer fills the front of the storage and must stay clear of the last byte, which marks
  // the form.
  std::memcpy(storage_, &copy, sizeof copy);
  storage_[kInline] = static_cast<char>(kOnHeap);
}

String::String(const char* text) { Make(text, std::strlen(text)); }

String::String(const char* bytes, std::size_t size) {
  const void* const nul = std::memchr(bytes, '\0', size);
  if (nul != nullptr) size = static_cast<const char*>(nul) - bytes;
  Make(bytes, size);
}

String::String(const String& other) {
  if (other.OnHeap()) {
    const char* const bytes = other.HeapBytes();
    Make(bytes, std::strlen(bytes));
  } else {
    std::memcpy(storage_, other.storage_, sizeof storage_);
  }
}

String::String(String&& other) noexcept {
  std::memcpy(storage_, other.storage_, sizeof storage_);
  // Without this, both objects would own one heap array and free it twice.
  other.SetInline(0);
}

// The copy is made before the old bytes go, so self-assignment and a failed
// allocation both leave the value intact.
String& String::operator=(const String& other) {
  String copy(other);
  std::swap(storage_, copy.storage_);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  String taken(std::move(other));
  std::swap(storage_, taken.storage_);
  return *this;
}

// The copy is complete before the old bytes go, so `text` may point into this String itself.
String& String::operator=(const char* text) { return *this = String(text); }

String::~String() {
  if (OnHeap()) delete[] HeapBytes();
}

// strcmp orders by unsigned bytes, which is what a CP949 name needs.
int String::Compare(const char* text) const {
  return std::strcmp(CStr(), text);
}

std::ostream& operator<<(std::ostream& out, const String& text) {
  return out << text.CStr();
}
