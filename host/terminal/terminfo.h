// The terminal description (terminfo) and what the terminal host takes from it.
#pragma once

#include <string>

#include "host/terminal/key_decoder.h"

namespace quorblix {

// Loads the description of the terminal type (TERM when null) for the
// capabilities below; false when there is none. One at a time.
bool LoadTerminalDescription(const char* type);
void FreeTerminalDescription();

// The string capability without its padding ("$<5>"), or empty.
std::string TerminalString(const char* name);

// The boolean and numeric capabilities: false or -1 where absent.
bool TerminalFlag(const char* name);
int TerminalNumber(const char* name);

// The key strings of the terminal description, for keys the grammar alone
// might not know or might take for other keys.
KeyDecoder::KeyStrings TerminalKeyStrings();

}  // namespace quorblix
