/*
 * Keeps captions and message patterns as compile-time constants. The patterns suit Format, which
 * fills placeholders strictly by position, so rewording one must keep the order of its
 * placeholders or change the callers too.
 */
#pragma once

// The component library's own texts. They are English, as the library has always shipped them.
namespace ComponentStrings {
inline constexpr const char* SMsgDlgConfirm = "Confirm";
// The ampersand underlines the letter that ButtonMnemonics looks for, so a button with this text
// answers to Y. A caption without one, such as "Cancel", has no such letter.
inline constexpr const char* SMsgDlgYes = "&Yes";
inline constexpr const char* SMsgDlgNo = "&No";
inline constexpr const char* SMsgDlgCancel = "Cancel";
inline constexpr const char* SMsgDlgOK = "OK";
inline constexpr const char* SFOpenError = "Cannot open file %s";
inline constexpr const char* SFOpenNotAFile = "Cannot open file %s: it is a device, a pipe or a socket, not a file";
// The file comes first, then the limit, already written out as a size.
inline constexpr const char* SFOpenTooLarge = "Cannot open file %s: it is larger than %s, the most this computer can hold";
inline constexpr const char* SFOpenNoMemory = "Cannot open file %s: not enough memory";
inline constexpr const char* SFCreateError = "Cannot create file %s";
inline constexpr const char* SLoadStreamError = "Failed to Load Stream";
inline constexpr const char* SSaveStreamError = "Failed to Save Stream";
inline constexpr const char* SOperationAborted = "Operation aborted";
inline constexpr const char* SNoTimers = "Not enough timers available";
inline constexpr const char* SApplicationError = "Application Error";
// The last two texts follow each other with nothing between, so a separator has to be part of one
// of them.
inline constexpr const char* SStartupFailure = "Exception %s in module %s at %p.\n%s%s";
inline constexpr const char* SResNotFound = "Resource %s not found";
inline constexpr const char* SClassNotFound = "Class %s not found";
// The place being read comes first, then the property's name.
inline constexpr const char* SUnknownProperty = "Error reading %s: Property %s does not exist";
inline constexpr const char* SInvalidPropertyValue = "Error reading %s: Invalid property value";
inline constexpr const char* SUnknownReference = "Error reading %s: Component %s not found";
inline constexpr const char* SUnknownHandler = "Error reading %s: Handler %s not found";
// The line number is passed as text too: Format treats %d just like %s.
inline constexpr const char* SLayoutSyntax = "Error reading layout %s at line %d: %s";
}  // namespace ComponentStrings
