// The table files' CSV dialect: how hand-edited files are read and the exact bytes written.
#include "store/csv.hpp"

#include "test_seed.hpp"

#include <gtest/gtest.h>
#include <random>

namespace quillora {
namespace {

using record = std::vector<std::string>;

struct parsed {
    record header;
    std::vector<record> rows;
    bool operator==(const parsed&) const = default;
};

parsed parse(std::string text) {
    const csv_table table = csv_table::parse(std::move(text));
    parsed result{table.header(), {}};
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        record cells;
        for (std::size_t column = 0; column < table.cell_count(row); ++column) {
            cells.emplace_back(table.cell(row, column));
        }
        result.rows.push_back(std::move(cells));
    }
    return result;
}

std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

TEST(CsvRead, RecordsValuesAndLineEnds) {
    const struct {
        std::string text;
        parsed expected;
    } cases[] = {
        // Line ends: CR LF, LF, lone CR, mixed, and none after the last record.
        {"a,b\r\n1,2\r\n", {{"a", "b"}, {{"1", "2"}}}},
        {"a,b\n1,2\n", {{"a", "b"}, {{"1", "2"}}}},
        {"a,b\r1,2\r", {{"a", "b"}, {{"1", "2"}}}},
        {"a,b\r\n1,2\n3,4\r5,6", {{"a", "b"}, {{"1", "2"}, {"3", "4"}, {"5", "6"}}}},
        // Empty lines are no records, before the header too; a blank is a value.
        {"\r\n\na,b\r\n\r\n1,2\n\n\r3,4\r\n\r\n", {{"a", "b"}, {{"1", "2"}, {"3", "4"}}}},
        {"a\r\n \r\n", {{"a"}, {{" "}}}},
        // Empty values, a trailing comma, and a record that is one quoted empty value.
        {"a,b,c\r\n,,\r\n1,\r\n\"\"\r\n", {{"a", "b", "c"}, {{"", "", ""}, {"1", ""}, {""}}}},
        {"a,b\r\n1,", {{"a", "b"}, {{"1", ""}}}},
        // Short and long records keep exactly the values they hold.
        {"a,b,c\r\n1\r\n1,2,3,4,5\r\n", {{"a", "b", "c"}, {{"1"}, {"1", "2", "3", "4", "5"}}}},
        // Quoted values: separators and every line end inside, read as LF.
        {"t\r\n\"x, y\"\r\n\"l1\r\nl2\"\r\n\"l1\rl2\"\r\n\"l1\nl2\"\r\n\"\r\r\n\"\r\n",
         {{"t"}, {{"x, y"}, {"l1\nl2"}, {"l1\nl2"}, {"l1\nl2"}, {"\n\n"}}}},
        // Doubled quotes stand for one.
        {"t,u\r\n\"Yes, \"\"No\"\"\",\"\"\"\"\r\n", {{"t", "u"}, {{"Yes, \"No\"", "\""}}}},
        // Text after a closing quote is kept; a quote inside an unquoted value is ordinary.
        {"t,u\r\n\"ab\"cd,e\r\n", {{"t", "u"}, {{"abcd", "e"}}}},
        {"t\r\n\"a\"b\"c\"\r\n", {{"t"}, {{"ab\"c\""}}}},
        {"t,u\r\nab\"c,d\"\r\n", {{"t", "u"}, {{"ab\"c", "d\""}}}},
        {"t,u\r\na, \"b,c\"\r\n", {{"t", "u"}, {{"a", " \"b", "c\""}}}}, // blank before quote
        {"t,u\r\n\"a\"\r\nb\r\n", {{"t", "u"}, {{"a"}, {"b"}}}},
        // An unterminated quote runs to the end of the file.
        {"t,u\r\n\"abc\r\ndef,g\r\n", {{"t", "u"}, {{"abc\ndef,g\n"}}}},
        {"t\r\n\"", {{"t"}, {{""}}}},
        // Header names are read like values.
        {"\"a,b\",c,\"d\"\r\n", {{"a,b", "c", "d"}, {}}},
        {"title,id,title\r\n", {{"title", "id", "title"}, {}}},
        // No header at all.
        {"", {{}, {}}},
        {"\r\n\n\r", {{}, {}}},
        // Text other than ASCII passes through untouched.
        {"t\r\nCaf\xC3\xA9,\xF0\x9F\x8D\xB7\r\n", {{"t"}, {{"Caf\xC3\xA9", "\xF0\x9F\x8D\xB7"}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.text), c.expected) << printable(c.text);
    }
}

TEST(CsvRead, TableStaysValidWhenMoved) {
    // Cells refer into the table's own strings, which may live inside the string objects
    // themselves when short; a moved table must still read every cell.
    const std::string long_value(2000, 'x');
    for (const std::string& value : {std::string("v"), long_value}) {
        csv_table original = csv_table::parse("h,q\r\n" + value + ",\"q\"\"\"\r\n");
        const csv_table moved = std::move(original);
        ASSERT_EQ(moved.row_count(), 1u);
        EXPECT_EQ(moved.header(), (record{"h", "q"}));
        EXPECT_EQ(moved.cell(0, 0), value);
        EXPECT_EQ(moved.cell(0, 1), "q\"");
    }
}

TEST(CsvWrite, QuotesExactlyWhenNeeded) {
    const struct {
        std::string value;
        std::string written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"  blanks kept  ", "  blanks kept  "},
        {"tab\tand;semicolon", "tab\tand;semicolon"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"a,b", "\"a,b\""},
        {"Yes, \"No\"", "\"Yes, \"\"No\"\"\""},
        {"\"", "\"\"\"\""},
        {"l1\r\nl2", "\"l1\r\nl2\""},
        {"l1\rl2", "\"l1\rl2\""},
        {"l1\nl2", "\"l1\nl2\""},
    };
    for (const auto& c : cases) {
        std::string out = "x,";
        append_csv_value(out, c.value);
        EXPECT_EQ(out, "x," + c.written) << printable(c.value);
    }
}

TEST(CsvWrite, WrittenRecordsReadBackIdentically) {
    // Random values from the characters that matter to the format; CR reads back as LF.
    const std::uint32_t seed = testing::test_seed(20240601);
    SCOPED_TRACE("QUILLORA_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string alphabet[] = {"a", " ", ",", "\"", "\r", "\n", "\r\n", "\xC3\xA9"};
    for (int round = 0; round < 500; ++round) {
        record values;
        std::string text = "h\r\n";
        const std::size_t count = 1 + random() % 4;
        for (std::size_t i = 0; i < count; ++i) {
            std::string value;
            for (std::size_t k = random() % 6; k > 0; --k) {
                value += alphabet[random() % std::size(alphabet)];
            }
            if (i > 0) {
                text += ',';
            }
            append_csv_value(text, value);
            values.push_back(value);
        }
        text += csv_line_end;
        record expected;
        for (const std::string& value : values) {
            std::string unified;
            for (std::size_t k = 0; k < value.size(); ++k) {
                if (value[k] == '\r' && k + 1 < value.size() && value[k + 1] == '\n') {
                    continue; // CR LF becomes the LF alone
                }
                unified += value[k] == '\r' ? '\n' : value[k];
            }
            expected.push_back(unified);
        }
        // A single empty value is written as an empty line, which reads as no record.
        const std::vector<record> rows =
            count == 1 && values[0].empty() ? std::vector<record>{} : std::vector<record>{expected};
        EXPECT_EQ(parse(text), (parsed{{"h"}, rows})) << printable(text);
    }
}

} // namespace
} // namespace quillora
