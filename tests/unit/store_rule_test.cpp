// The store rule both ways: from the document's held lines and streamed
// from a loading archive (the converter), the same bytes or the same
// refusal, for intervals below 1 as well.

#include "app/spectrel_doc.h"
#include "core/store_rule.h"
#include "framework/base/lines/archive.h"
#include "cmemfile.h"
#include "framework/base/exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The bytes stored, or nullopt when the store is refused (its output
// must then be empty).
using Outcome = std::optional<std::string>;

template <class Store>
Outcome Run(Store&& store)
{
    CMemFile file;
    CArchive out(&file, CArchive::store, 1);
    try {
        store(out);
    } catch (const CInvalidArgException&) {
        out.Close();
        EXPECT_EQ(file.Bytes(), "") << "a refused store wrote bytes";
        return std::nullopt;
    }
    out.Close();
    return file.Bytes();
}

Outcome FromDocument(const std::string& input, int keepEvery)
{
    CSpectrelDoc doc;
    CMemFile file(input);
    CArchive in(&file, CArchive::load);
    doc.Serialize(in);
    return Run([&](CArchive& out) { StoreEveryNthLine(out, doc.m_dataLines, keepEvery); });
}

Outcome Streamed(const std::string& input, int keepEvery)
{
    CMemFile file(input, 5);
    CArchive in(&file, CArchive::load, 8);
    return Run([&](CArchive& out) { StoreEveryNthDataLine(in, out, keepEvery); });
}

struct StoreCase {
    const char* name;
    const char* input;
    int keepEvery;
    Outcome expected;
};

const StoreCase kCases[] = {
    {"every line", "h\n#DATA\nA\nB\nC\n", 1, "A\nB\nC\n"},
    {"every second, CR LF in", "h\r\n#DATA\r\nA\r\nB\r\nC\r\n", 2, "A\nC\n"},
    {"interval beyond the lines", "#DATA\nA\nB\n", 1000, "A\n"},
    {"largest interval", "#DATA\nA\nB\n", 2147483647, "A\n"},
    {"zero with data lines", "#DATA\nA\n", 0, std::nullopt},
    {"negative with data lines", "#DATA\nA\nB\n", -16, std::nullopt},
    {"zero, an empty data line", "#DATA\n\n", 0, std::nullopt},
    {"zero without a marker", "A\nB\n", 0, ""},
    {"negative, marker lines only", "#DATA\n#DATA\n", -1, ""},
    {"zero, empty input", "", 0, ""},
};

TEST(StoreRule, DocumentAndStreamAgree)
{
    for (const StoreCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromDocument(c.input, c.keepEvery), c.expected);
        EXPECT_EQ(Streamed(c.input, c.keepEvery), c.expected);
    }
}

}  // namespace
