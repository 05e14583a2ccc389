#pragma once

#include "MessageRecord.h"

// The multi number in the keyboard's answer to "EDIT": bytes 10 to 12 read as
// a decimal number (leading blanks skipped, an optional minus sign, reading
// stops at the first non-digit, 0 without digits). -1 for an answer shorter
// than 13 bytes and for any number outside the bank (0 to 127).
int parseModeReply (const MessageRecord& answer);
