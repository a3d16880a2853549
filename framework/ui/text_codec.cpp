/*
 * Turns bytes into QString, as UTF-8 or else Latin-1, and QString into UTF-8 bytes.
 */
#include "text_codec.h"

#include <QStringDecoder>

QString DecodeText(std::string_view bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    // Stateless makes a sequence cut off at the end an error, not a remainder kept for another
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), size));
    if (utf8.hasError())
        return QString::fromLatin1(bytes.data(), size);
    return text;
}

CString EncodeText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return CString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
