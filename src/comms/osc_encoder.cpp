/*
 * Builds the bytes of an OSC message from a line of text. encodeMessage() splits the line into
 * tokens, takes the first as the address, and for each further token adds a type tag to the
 * message and the value to a separate buffer. The two are joined at the end because all tags must
 * come before the first argument.
 */
#include "comms/osc_encoder.h"

#include "platform/numeric/numeric.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace kvx::osc {

namespace {

// Lengths are 16-bit counts in the original; longer messages were never sent.
constexpr qsizetype kMaxLength = 32767;

// Adds nothing when the size is already a multiple of four, so callers append the terminating zero
// first: "/cue" becomes 5 bytes with it, then 8.
void padToFour(QByteArray &buffer)
{
    while (buffer.size() % 4 != 0)
        buffer.append('\0');
}

// Shifting makes the order independent of the machine: 1 becomes 00 00 00 01.
void appendBigEndian(QByteArray &buffer, uint32_t bits)
{
    buffer.append(char(bits >> 24));
    buffer.append(char(bits >> 16));
    buffer.append(char(bits >> 8));
    buffer.append(char(bits));
}

} // namespace

QList<QByteArray> splitWhitespaceQuotes(const QByteArray &argumentString)
{
    QList<QByteArray> tokens;
    QByteArray current;
    bool inQuotes = false;
    for (const char c : argumentString) {
        // The quote only flips the state and is then appended like any other character. A quote
        // that is never closed makes the rest of the line one token.
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == ' ' && !inQuotes) {
            if (!current.isEmpty())
                tokens.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

std::optional<QByteArray> encodeMessage(const QByteArray &text)
{
    if (text.size() > kMaxLength)
        return std::nullopt;
    const QList<QByteArray> tokens = splitWhitespaceQuotes(text);
    if (tokens.isEmpty())
        return std::nullopt;

    QByteArray message = tokens.first();
    message.append('\0');
    padToFour(message);
    message.append(',');

    QByteArray arguments;
    for (qsizetype t = 1; t < tokens.size(); ++t) {
        const QByteArray &token = tokens.at(t);
        const double v = numeric::val(std::string_view(token.constData(), size_t(token.size())));
        // Every token's value must fit a 32-bit integer, floats and strings included.
        const std::optional<int32_t> rounded = numeric::toInt32(v);
        if (!rounded)
            return std::nullopt;
        const int32_t l = *rounded;
        const float s = float(v);
        // A value of 0 is taken to mean text, so the token "0" has to be named to count as a
        // number.
        const bool isNumber = token == "0" || s != 0.0f || l != 0;
        if (isNumber) {
            // "5" goes out as an integer and "1.5" as a float because it differs from its rounded
            // value; "2.0" equals 2, but its point makes it a float.
            if (double(s) != double(l) || token.contains('.')) {
                appendBigEndian(arguments, std::bit_cast<uint32_t>(s));
                message.append('f');
            } else {
                appendBigEndian(arguments, uint32_t(l));
                message.append('i');
            }
        } else {
            QByteArray str = token;
            // One quote is taken off each end. The token "" becomes an empty string, sent as four
            // zero bytes.
            if (str.startsWith('"'))
                str.remove(0, 1);
            if (str.endsWith('"'))
                str.chop(1);
            arguments.append(str);
            arguments.append('\0');
            padToFour(arguments);
            message.append('s');
        }
    }
    message.append('\0');
    // The address part already fills a multiple of four, so padding the whole buffer aligns the
    // tags.
    padToFour(message);
    message.append(arguments);
    // Tested again because encoding can lengthen the text: a one-digit argument takes four bytes
    // plus its tag.
    if (message.size() > kMaxLength)
        return std::nullopt;
    return message;
}

} // namespace kvx::osc
