/*
 * Chooses whether a line's bytes are read as UTF-8 or Latin-1, and converts them to QString and
 * back. LineEncoding decides first, from a bounded window; CharacterEnd and DecodeText then take
 * its answer, so that a line is cut and decoded by the same rule. No state is kept between calls.
 */
#include "text_codec.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool IsAscii(std::string_view bytes)
{
    // Eight bytes a step: this runs over every shown line.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // memcpy reads the word at any alignment. Of 20 bytes this loop takes 0 to 15, the one
        // below 16 to 19.
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & kHighBits)
            return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

// Whether `bytes` are valid UTF-8 as Qt's decoder reads them; when not
// `whole`, a sequence that the end of `bytes` cuts short is no fault.
bool IsUtf8(std::string_view bytes, bool whole)
{
    QStringDecoder utf8(QStringDecoder::Utf8, whole ? QStringDecoder::Flag::Stateless : QStringDecoder::Flag::Default);
    const QString ignored = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !utf8.hasError();
}

bool IsContinuationByte(char byte)
{
    // These bytes have the form 10xxxxxx: 0xA9 & 0xC0 gives 0x80, while the lead byte 0xC3 gives
    // 0xC0.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

TextEncoding LineEncoding(std::string_view line, std::size_t shown)
{
    if (IsAscii(line.substr(0, shown)))
        return TextEncoding::latin1;  // the same characters either way, read faster
    // Comparing first keeps a huge `shown` from wrapping the sum. For 100 shown bytes of a
    // 200000-byte line the window is 65636 bytes and `whole` is false.
    const std::size_t window = shown >= line.size() ? line.size() : std::min(line.size(), shown + kEncodingLookahead);
    const bool whole = window == line.size();
    return IsUtf8(line.substr(0, window), whole) ? TextEncoding::utf8 : TextEncoding::latin1;
}

QString DecodeText(std::string_view bytes, TextEncoding encoding)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    if (encoding == TextEncoding::latin1)
        return QString::fromLatin1(bytes.data(), size);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8.decode(QByteArrayView(bytes.data(), size));
}

std::size_t CharacterEnd(std::string_view line, std::size_t at, TextEncoding encoding)
{
    at = std::min(at, line.size());
    // In the two bytes C3 A9, `at` = 1 moves on to 2. Latin-1 needs no move: each byte is a
    // character.
    if (encoding == TextEncoding::utf8)
        while (at < line.size() && IsContinuationByte(line[at]))
            ++at;
    return at;
}

QString DecodeText(std::string_view bytes)
{
    return DecodeText(bytes, LineEncoding(bytes, bytes.size()));
}

CString EncodeText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return CString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
