// Writing through the line archive: bytes exactly as given, no line end of
// its own, buffered until full or closed; write errors reach the caller.

#include "framework/base/lines/archive.h"
#include "cmemfile.h"
#include "framework/base/exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Each text is passed in a call of its own, and `bytes` is what WriteString should leave in the
// file.
struct WriteCase {
    const char* name;
    std::vector<CString> texts;
    std::string bytes;
};

const std::vector<WriteCase>& WriteCases()
{
    // The 10000-byte text exceeds even the largest buffer used below, 4096. The CString holding a
    // NUL is given its length, as the literal alone would end at the NUL.
    static const std::vector<WriteCase> cases = {
        {"AB then LF", {"AB", "\n"}, "AB\n"},
        {"empty text writes nothing", {""}, ""},
        {"empty between", {"A", "", "B"}, "AB"},
        {"no CR added", {"L1", "\n", "L2", "\n"}, "L1\nL2\n"},
        {"CR LF passed as given", {"A\r\n"}, "A\r\n"},
        {"NUL bytes of a CString", {CString("A\0B", 3), "\n"}, std::string("A\0B\n", 4)},
        {"high bytes", {"\xE9\xFF"}, "\xE9\xFF"},
        {"text longer than the buffer", {CString(std::string(10000, 'x')), "\n"}, std::string(10000, 'x') + "\n"},
    };
    return cases;
}

TEST(ArchiveWrite, WritesExactlyTheBytesGiven)
{
    for (const WriteCase& c : WriteCases())
        for (std::size_t bufferSize : {1, 2, 3, 64, 4096}) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            CMemFile file;
            CArchive ar(&file, CArchive::store, bufferSize);
            for (const CString& text : c.texts)
                ar.WriteString(text);
            // Closing has to come before the comparison, since short texts may still be waiting in
            // the buffer.
            ar.Close();
            EXPECT_EQ(file.Bytes(), c.bytes);
        }
}

TEST(ArchiveWrite, WriteLineAddsOneLf)
{
    for (const WriteCase& c : WriteCases())
        for (std::size_t bufferSize : {1, 2, 3, 64, 4096}) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            CMemFile file;
            CArchive ar(&file, CArchive::store, bufferSize);
            // Worked out here because the table's bytes are for WriteString. Each text gets an LF,
            // even an empty one or one that is itself an LF: "AB" and "\n" give "AB\n\n\n".
            std::string expected;
            for (const CString& text : c.texts) {
                ar.WriteLine(text.View());
                expected.append(text.View()).push_back('\n');
            }
            ar.Close();
            EXPECT_EQ(file.Bytes(), expected);
        }
}

TEST(ArchiveWrite, CStringUpToItsNulWhenGivenAsCString)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // The cast passes a bare pointer, which carries no length, so the text ends at its first NUL
    // and CD is not written.
    ar.WriteString(static_cast<const char*>("AB\0CD"));
    ar.Close();
    EXPECT_EQ(file.Bytes(), "AB");
}

TEST(ArchiveWrite, BytesWaitInTheBufferUntilItFillsOrCloses)
{
    CMemFile file;
    // With 4 bytes of buffer, ABC waits. The D of the next text fills the buffer and ABCD goes
    // out, while E stays behind until Close.
    CArchive ar(&file, CArchive::store, 4);
    ar.WriteString("ABC");
    EXPECT_EQ(file.Bytes(), "");
    ar.WriteString("DE");
    EXPECT_EQ(file.Bytes(), "ABCD");
    ar.Close();
    EXPECT_EQ(file.Bytes(), "ABCDE");
}

TEST(ArchiveWrite, ReadAndWrittenBackLineByLineHasLfEnds)
{
    // Covers all three line ends and a last line without one. The archive drops them on reading,
    // so every line comes out with the LF written here, including the last.
    CMemFile in("one\r\ntwo\r\n\r\nthree\rfour");
    CArchive reader(&in, CArchive::load);
    CMemFile out;
    CArchive writer(&out, CArchive::store);
    CString line;
    while (reader.ReadString(line)) {
        writer.WriteString(line);
        writer.WriteString("\n");
    }
    writer.Close();
    EXPECT_EQ(out.Bytes(), "one\ntwo\n\nthree\nfour\n");
}

// A full disk reaches the caller from whichever call writes to the file.
TEST(ArchiveWrite, DiskFullFromWriteStringOrClose)
{
    // `failAfter` is the number of bytes the file accepts before its writes fail.
    struct Case {
        std::size_t failAfter;
        bool fromClose;
    };
    // With 0 bytes accepted, writing out the full buffer fails during the WriteString calls. With
    // 8 accepted, the first text gets through, "9" waits in the buffer, and the error comes from
    // Close.
    for (const Case& c : {Case {0, false}, Case {8, true}}) {
        CMemFile file({}, SIZE_MAX, "/disk/full.asc");
        file.FailAfter(c.failAfter, 0, ENOSPC);
        CArchive ar(&file, CArchive::store, 8);
        bool thrownByClose = false;
        try {
            ar.WriteString("12345678");  // fills the buffer: written out
            ar.WriteString("9");
            // Set once both WriteString calls have returned, so it is still false in the handler
            // if either of them threw.
            thrownByClose = true;
            ar.Close();
            ADD_FAILURE() << "no write error";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(e.GetErrorMessage(), "Disk full while accessing /disk/full.asc.");
            EXPECT_EQ(thrownByClose, c.fromClose);
        }
    }
}

}  // namespace
