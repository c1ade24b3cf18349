/*
 * Chooses the message language by the user's Windows display language.
 */
#include "platform/message_language.h"

#include <windows.h>

#include "platform/windows/ui_language.h"

Language UserLanguage() { return LanguageOf(GetUserDefaultUILanguage()); }
