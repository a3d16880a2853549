/*
 * Holds all values as text in one map keyed by section and entry, so strings and integers share
 * the same storage. Calls through the ProfileStore interface that change something also add a line
 * to the log, in call order. A test fills the store with Set, hands it to the code under test and
 * then compares log and values.
 */
#pragma once
// A profile in memory that logs every write, for tests of what is read and
// written and in which order.

#include "framework/ui/models/profile_store.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeProfileStore final : public spectrel::ProfileStore {
public:
    using Key = std::pair<std::string, std::string>;

    CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue) override
    {
        const auto found = values.find({section.Str(), entry.Str()});
        return found == values.end() ? defaultValue : CString(found->second);
    }
    unsigned GetProfileInt(const CString& section, const CString& entry, unsigned defaultValue) override
    {
        const auto found = values.find({section.Str(), entry.Str()});
        // An entry whose text does not begin with a number makes stoul throw instead of giving the
        // default.
        return found == values.end() ? defaultValue : static_cast<unsigned>(std::stoul(found->second));
    }
    void WriteProfileString(const CString& section, const CString& entry, const CString& value) override
    {
        log.push_back("write " + section.Str() + "/" + entry.Str() + "=" + value.Str());
        Set(section.Str(), entry.Str(), value.Str());
    }
    void WriteProfileInt(const CString& section, const CString& entry, unsigned value) override
    {
        // Goes through the string version, so an integer leaves one log line and not two.
        WriteProfileString(section, entry, CString(std::to_string(value)));
    }
    void DeleteSection(const CString& section) override
    {
        // Logged even if the section holds nothing.
        log.push_back("delete " + section.Str());
        std::erase_if(values, [&](const auto& item) { return item.first.first == section.Str(); });
    }

    // Stores without logging, so a test's own preparation does not appear in the log.
    void Set(const std::string& section, const std::string& entry, std::string value)
    {
        values.insert_or_assign(Key {section, entry}, std::move(value));
    }

    std::map<Key, std::string> values;
    std::vector<std::string> log;
};
