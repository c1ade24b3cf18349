// The names Windows keeps for its devices. Windows 10 takes NUL.txt or
// con.log for the device too, Windows 11 only the bare name, and wine knows
// neither COM¹ nor LPT¹: the program refuses them all itself, so a save
// fails alike on every version instead of writing into a device.
#ifndef PLATFORM_WINDOWS_DEVICE_NAMES_H_
#define PLATFORM_WINDOWS_DEVICE_NAMES_H_

#include <string_view>

/// True when the last part of `path` is a device's name (CON, PRN, AUX,
/// NUL, COM0-COM9, LPT0-LPT9, COM¹²³, LPT¹²³, CONIN$, CONOUT$) in any case,
/// with or without an extension, trailing dots or spaces.
bool IsDeviceName(std::wstring_view path);

#endif  // PLATFORM_WINDOWS_DEVICE_NAMES_H_
