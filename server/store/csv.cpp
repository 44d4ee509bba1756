/*
 * Parses CSV text into a csv_table in one pass and writes single values back. csv_table::parse
 * moves the text into the table, and csv_parser walks it, appending one cell_ref per value to
 * cells_ and the end of each row to row_starts_. The first non-empty record is copied out as
 * header strings and dropped from the cells. Unquoted values, and quoted values with no doubled
 * quote or CR, are slices of the source; any other quoted value is rebuilt in the arena.
 * append_csv_value does the reverse, quoting a value only when it must.
 */
#include "store/csv.hpp"

#include "text/byte_scan.hpp"

#include <cstring>

namespace quillora {

// Reads records the way common spreadsheet CSV readers do: a quote opens a quoted value
// only at the start of a value, a doubled quote inside stands for one quote, text after a
// closing quote is kept, and a quote inside an unquoted value is an ordinary character.
class csv_parser {
public:
    // text_ views table.source_, so the source must be in place before the parser is built and
    // must stay unchanged while it runs, as parse ensures.
    explicit csv_parser(csv_table& table) : table_(table), text_(table.source_) {}

    // Each pass either skips one line end or reads one record. Rows are bounded by consecutive
    // entries of row_starts_, so row i spans cells row_starts_[i] up to row_starts_[i+1].
    void run() {
        while (pos_ < text_.size()) {
            if (at_line_end()) {
                skip_line_end(); // an empty line is no record
                continue;
            }
            // Where this record's cells begin, so that take_header can move exactly these cells
            // out.
            const std::size_t first_cell = table_.cells_.size();
            parse_record();
            if (have_header_) {
                table_.row_starts_.push_back(table_.cells_.size());
            } else {
                take_header(first_cell);
            }
        }
    }

private:
    using cell_ref = csv_table::cell_ref;

    bool at_line_end() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    // CR LF is taken as one line end; a lone CR or a lone LF is also one.
    void skip_line_end() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
        }
        ++pos_;
    }

    // A value is followed by the end of the text, a comma or a line end. For example, "a,b\n"
    // gives "a" and "b", and "a,\n" gives "a" and an empty value read at the LF.
    void parse_record() {
        for (;;) {
            table_.cells_.push_back(text_[pos_] == '"' ? quoted_value() : unquoted_value());
            if (pos_ >= text_.size()) {
                return;
            }
            if (text_[pos_] == ',') {
                ++pos_;
                if (pos_ >= text_.size()) {
                    // A comma that ends the text still opens one more value: "a," gives "a" and an
                    // empty cell.
                    table_.cells_.push_back({pos_, 0, false});
                    return;
                }
                continue;
            }
            // Only CR or LF is left here, since a value stops only at a comma, a line end or the
            // end of the text.
            skip_line_end();
            return;
        }
    }

    // pos_ moves to the first comma, CR or LF at or after the start; a quote met on the way stays
    // part of the value.
    cell_ref unquoted_value() {
        const std::size_t start = pos_;
        pos_ = byte_scan::find_first(
            text_, pos_,
            [](std::uint64_t block) {
                return byte_scan::equal_bytes(block, ',') | byte_scan::equal_bytes(block, '\n') |
                       byte_scan::equal_bytes(block, '\r');
            },
            [](unsigned char c) { return ends_unquoted(static_cast<char>(c)); });
        return {start, pos_ - start, false};
    }

    static bool ends_unquoted(char c) { return c == ',' || c == '\n' || c == '\r'; }

    cell_ref quoted_value() {
        const std::size_t start = pos_ + 1;
        // Fast path: a closing quote followed by the value's end, no CR and no doubled
        // quote in between, so the value is a plain slice of the source.
        const std::size_t close = text_.find('"', start);
        // For "ab",x the closing quote is at 3, the byte after it is a comma, and the cell is
        // offset 1, length 2. For "a""b" the byte after the first closing quote is a quote, so the
        // slow path runs.
        if (close != std::string_view::npos) {
            const std::string_view inside = text_.substr(start, close - start);
            const std::size_t after = close + 1;
            if (inside.find('\r') == std::string_view::npos &&
                (after == text_.size() || ends_unquoted(text_[after]))) {
                pos_ = after;
                return {start, inside.size(), false};
            }
        }
        // This also covers a value whose closing quote is missing.
        return unquote_slowly(start);
    }

    // The cell stores an offset into arena_ rather than a pointer, so the arena may grow later
    // without invalidating it. CR or CR LF inside quotes becomes LF. Text after the closing quote
    // is kept as it is, so "a"b gives ab. An unclosed quote runs to the end of the text.
    cell_ref unquote_slowly(std::size_t start) {
        std::string& arena = table_.arena_;
        const std::size_t offset = arena.size();
        pos_ = start;
        bool quoted = true;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (quoted) {
                if (c == '"') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                        arena += '"';
                        pos_ += 2;
                    } else {
                        quoted = false;
                        ++pos_;
                    }
                } else if (c == '\r') {
                    arena += '\n';
                    skip_line_end();
                } else {
                    arena += c;
                    ++pos_;
                }
            } else {
                if (ends_unquoted(c)) {
                    break;
                }
                arena += c;
                ++pos_;
            }
        }
        return {offset, arena.size() - offset, true};
    }

    void take_header(std::size_t first_cell) {
        for (std::size_t i = first_cell; i < table_.cells_.size(); ++i) {
            // The header is copied into strings because its cells are dropped right after; any
            // arena text a header value used simply stays behind, unused.
            table_.header_.emplace_back(table_.view(table_.cells_[i]));
        }
        table_.cells_.resize(first_cell);
        // The first row starts where the header started, and that start is 0 because the header is
        // the first record.
        table_.row_starts_.assign(1, first_cell);
        have_header_ = true;
    }

    csv_table& table_;
    std::string_view text_;
    std::size_t pos_ = 0;
    bool have_header_ = false;
};

csv_table csv_table::parse(std::string text) {
    csv_table table;
    // The text is moved in before parsing, because every slice refers to source_. Cell refs are
    // offsets, so returning the table by move keeps them valid.
    table.source_ = std::move(text);
    csv_parser(table).run();
    return table;
}

// Example: say "hi" becomes "say ""hi""" with surrounding quotes. A value with none of these
// bytes, including the empty one, is appended as it is.
void append_csv_value(std::string& out, std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    for (const char c : value) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

} // namespace quillora
