#include "visible_text.h"

#include "text_codec.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstddef>

namespace {

// UTF-8 spends at most this many bytes on one character.
constexpr std::size_t kMaxBytesPerCharacter = 4;
// Room for combining marks and other characters without an advance.
constexpr std::int64_t kCharacterSlack = 64;

QString Shown(std::string_view bytes, TextEncoding encoding)
{
    QString text = DecodeText(bytes, encoding);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

}  // namespace

QString ShownText(std::string_view text)
{
    return Shown(text, LineEncoding(text, text.size()));
}

QString VisibleText(std::string_view line, const QFontMetrics& metrics, std::int64_t width)
{
    const std::int64_t widest = std::max(1, metrics.maxWidth());
    // A character that starts before `reach` may show; one after it cannot.
    const std::int64_t reach = width + widest;
    if (reach <= 0 || line.empty())
        return {};
    const auto maxCharacters = static_cast<std::size_t>(2 * reach + kCharacterSlack);
    const std::size_t maxBytes = maxCharacters * kMaxBytesPerCharacter;
    const TextEncoding encoding = LineEncoding(line, maxBytes);
    // Most lines are short enough to fit whatever their characters are.
    if (line.size() <= static_cast<std::size_t>(reach / widest))
        return Shown(line, encoding);
    // Otherwise the start grows, by as many characters as surely fit in
    // the room left, until it reaches past the band. It is measured whole
    // each time: shaping joins characters across any cut.
    QString shown;
    std::size_t end = 0;
    std::int64_t advance = 0;
    while (end < std::min(line.size(), maxBytes) && advance < reach &&
           static_cast<std::size_t>(shown.size()) < maxCharacters) {
        const auto room = static_cast<std::size_t>((reach - advance) / widest + 1);
        end = CharacterEnd(line, std::min(end + room, maxBytes), encoding);
        shown = Shown(line.substr(0, end), encoding);
        advance = metrics.horizontalAdvance(shown);
    }
    if (static_cast<std::size_t>(shown.size()) > maxCharacters) {
        auto keep = static_cast<qsizetype>(maxCharacters);
        if (shown.at(keep - 1).isHighSurrogate())
            --keep;  // a character outside the BMP stays whole
        shown.truncate(keep);
    }
    return shown;
}
