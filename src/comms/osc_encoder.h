#pragma once
// Turns an OSC event's text line ("/address arg arg ...") into one OSC 1.0 message: the
// address, the type tags and the arguments, each padded to four bytes, numbers big-endian.
// Pure functions on Windows-1252 bytes; UI thread (any thread would do).
#include <QByteArray>
#include <QList>
#include <optional>

namespace kvx::osc {

// Splits on blanks (character 32) only; a part in double quotes keeps its blanks, and the
// quotes stay in the token. Runs of blanks make no empty tokens.
QList<QByteArray> splitWhitespaceQuotes(const QByteArray &argumentString);

// The encoded message, or nothing when the text cannot be sent: no token at all, a number
// outside the 32-bit range, or a text or message longer than 32767 bytes.
std::optional<QByteArray> encodeMessage(const QByteArray &text);

} // namespace kvx::osc
