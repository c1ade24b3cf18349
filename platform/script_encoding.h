// Portable: declarations only.
// The encodings a script on standard input may be read in, as the command
// line names them (--encoding) or its byte-order mark says.
#ifndef PLATFORM_SCRIPT_ENCODING_H_
#define PLATFORM_SCRIPT_ENCODING_H_

/// How the bytes of a script are read.
enum class ScriptEncoding {
  kCp949,  ///< As they are: the program's own code page 949.
  kUtf8,   ///< UTF-8, converted to CP949.
  kUtf16,  ///< UTF-16 of the byte order its mark gives, else little-endian.
};

#endif  // PLATFORM_SCRIPT_ENCODING_H_
