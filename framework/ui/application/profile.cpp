/*
 * Stores settings as text or raw bytes in an INI file through QSettings. Every read of the profile
 * goes through Value and falls back to the caller's default when the entry is absent or unusable.
 * Writes change the QSettings object first, and Flush forces them out to the file.
 */
#include "profile.h"

#include <QByteArrayView>
#include <QStandardPaths>

#include <cstdint>
#include <optional>

namespace spectrel {

namespace {

// QSettings takes the slash as the divider between group and value name, so section "View" and
// entry "Width" give "View/Width".
QString Key(const CString& section, const CString& entry)
{
    return QString::fromUtf8(section.Str()) + u'/' + QString::fromUtf8(entry.Str());
}

// A 32-bit number in decimal text; negative values wrap as a DWORD would.
std::optional<unsigned> ParseNumber(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // Parsing in 64 bits lets both the signed and the unsigned 32-bit range through. "-1" becomes
    // 4294967295, while "4294967296" and "0x10" give no number.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    return static_cast<unsigned>(static_cast<std::uint32_t>(number));
}

}  // namespace

QString IniPath(const CString& company, const CString& application)
{
    return UserConfigFolder() + u'/' + QString::fromUtf8(company.Str()) + u'/' + QString::fromUtf8(application.Str()) +
           QStringLiteral(".ini");
}

QString UserConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

Profile::Profile(const CString& company, const CString& application) : Profile(IniPath(company, application)) {}

Profile::Profile(const QString& iniPath) : m_settings(iniPath, QSettings::IniFormat) {}

Profile::~Profile() = default;

QVariant Profile::Value(const CString& section, const CString& entry) const
{
    return m_settings.value(Key(section, entry));
}

CString Profile::GetProfileString(const CString& section, const CString& entry, const CString& defaultValue)
{
    const QVariant value = Value(section, entry);
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // The length is passed along, so a zero byte inside the value does not cut it short.
        return CString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    if (!value.canConvert<QString>())
        return defaultValue;
    return CString(value.toString().toStdString());
}

unsigned Profile::GetProfileInt(const CString& section, const CString& entry, unsigned defaultValue)
{
    return ParseNumber(Value(section, entry)).value_or(defaultValue);
}

void Profile::WriteProfileString(const CString& section, const CString& entry, const CString& value)
{
    const QByteArrayView bytes(value.Str().data(), static_cast<qsizetype>(value.Size()));
    if (bytes.isValidUtf8())
        m_settings.setValue(Key(section, entry), QString::fromUtf8(bytes));
    else
        m_settings.setValue(Key(section, entry), bytes.toByteArray());
}

void Profile::WriteProfileInt(const CString& section, const CString& entry, unsigned value)
{
    m_settings.setValue(Key(section, entry), QString::number(value));
}

void Profile::DeleteSection(const CString& section)
{
    // QSettings also drops values that another instance wrote meanwhile, so
    // this instance's list alone remains.
    m_settings.remove(QString::fromUtf8(section.Str()));
}

void Profile::Flush()
{
    // QSettings also takes in changes that other processes made to the file.
    m_settings.sync();
}

bool ReadNoRecentDocsHistoryPolicy()
{
    const QSettings policies(UserConfigFolder() + QStringLiteral("/Policies/Explorer.ini"), QSettings::IniFormat);
    // A missing value or text that is no number counts as 0, so the answer is false.
    return ParseNumber(policies.value(QStringLiteral("NoRecentDocsHistory"))).value_or(0) != 0;
}

}  // namespace spectrel
