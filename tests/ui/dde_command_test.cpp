/*
 * Parses DDE command strings with ParseDdeCommand and checks both the accepted forms and the near
 * misses. A row that should parse has its verb and four names compared, while a row that should be
 * refused needs only an empty optional. The table thereby fixes how strict the parser is about
 * case, blanks and quotes, and where it stops reading.
 */
#include "framework/ui/models/dde_command.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

struct DdeCase {
    const char* name;
    const char* text;
    bool valid;
    // Compared only when valid is true; in a refused row this and the four names are mere fillers,
    // as with the unknown verb "run", which has Open here.
    DdeCommand::Verb verb;
    const char* file;
    const char* printer;
    const char* driver;
    const char* port;
};

// Reading ends at the closing quote of the last name the verb takes, so "junk" after it does no
// harm. Up to there the match is exact: one blank after a comma or before a quote refuses the
// command, as does a name without its closing quote.
const DdeCase kCases[] = {
    {"open", "[open(\"/d/a b.asc\")]", true, DdeCommand::Open, "/d/a b.asc", "", "", ""},
    {"print", "[print(\"/d/a.asc\")]", true, DdeCommand::Print, "/d/a.asc", "", "", ""},
    {"printto", "[printto(\"/d/a.asc\",\"q\",\"Generic\",\"file:/o.pdf\")]", true, DdeCommand::PrintTo, "/d/a.asc", "q",
     "Generic", "file:/o.pdf"},
    {"tail after open not examined", "[open(\"/d/a.asc\"junk", true, DdeCommand::Open, "/d/a.asc", "", "", ""},
    {"tail after port not examined", "[printto(\"f\",\"p\",\"d\",\"o\"", true, DdeCommand::PrintTo, "f", "p", "d", "o"},
    {"empty names", "[printto(\"\",\"\",\"\",\"\")]", true, DdeCommand::PrintTo, "", "", "", ""},
    {"upper case verb", "[OPEN(\"/d/a.asc\")]", false, DdeCommand::Open, "", "", "", ""},
    {"blank before name", "[open( \"/d/a.asc\")]", false, DdeCommand::Open, "", "", "", ""},
    {"leading blank", " [open(\"/d/a.asc\")]", false, DdeCommand::Open, "", "", "", ""},
    {"no closing quote", "[open(\"/d/a.asc)]", false, DdeCommand::Open, "", "", "", ""},
    {"printto with two names", "[printto(\"f\",\"p\")]", false, DdeCommand::PrintTo, "", "", "", ""},
    {"printto blank between", "[printto(\"f\", \"p\",\"d\",\"o\")]", false, DdeCommand::PrintTo, "", "", "", ""},
    {"printto port unclosed", "[printto(\"f\",\"p\",\"d\",\"o", false, DdeCommand::PrintTo, "", "", "", ""},
    {"unknown verb", "[run(\"rm -rf /\")]", false, DdeCommand::Open, "", "", "", ""},
    {"empty", "", false, DdeCommand::Open, "", "", "", ""},
    {"prefix only", "[print(", false, DdeCommand::Print, "", "", "", ""},
};

class DdeCommandParse : public ::testing::TestWithParam<DdeCase> {};

TEST_P(DdeCommandParse, AcceptsOnlyTheRegisteredForms)
{
    const DdeCase& c = GetParam();
    const std::optional<DdeCommand> command = ParseDdeCommand(c.text);
    // The assertion ends the test on a mismatch, so past the return below there is a command to
    // read.
    ASSERT_EQ(command.has_value(), c.valid);
    if (!command)
        return;
    EXPECT_EQ(command->verb, c.verb);
    EXPECT_EQ(command->fileName.Str(), c.file);
    EXPECT_EQ(command->printerName.Str(), c.printer);
    EXPECT_EQ(command->driverName.Str(), c.driver);
    EXPECT_EQ(command->portName.Str(), c.port);
}

INSTANTIATE_TEST_SUITE_P(Table, DdeCommandParse, ::testing::ValuesIn(kCases), SPECTREL_CASE_NAMES);

}  // namespace
