// The journal's CSV dialect: RFC 4180 with minimal quoting and CR LF line ends when
// written; LF and lone CR line ends are also accepted when read. Hand-written because the
// tables' exact bytes are part of the file format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

// A parsed table: the first non-empty record is the header, every further non-empty
// record a row. Rows may hold fewer or more cells than the header. Cells refer into the
// table's own storage, so the table is cheap to move and never copies unquoted text.
class csv_table {
public:
    const std::vector<std::string>& header() const { return header_; }
    std::size_t row_count() const { return row_starts_.empty() ? 0 : row_starts_.size() - 1; }
    std::size_t cell_count(std::size_t row) const {
        return row_starts_[row + 1] - row_starts_[row];
    }
    std::string_view cell(std::size_t row, std::size_t column) const {
        return view(cells_[row_starts_[row] + column]);
    }
    // The size of the text the table was read from.
    std::size_t text_size() const { return source_.size(); }

    // Parses `text`, which must already be known to be well-formed UTF-8.
    static csv_table parse(std::string text);

private:
    struct cell_ref {
        std::size_t offset;
        std::size_t length;
        bool in_arena; // unquoting changed the text, so it lives in arena_
    };

    std::string_view view(const cell_ref& ref) const {
        return std::string_view(ref.in_arena ? arena_ : source_).substr(ref.offset, ref.length);
    }

    std::string source_;
    std::string arena_;
    std::vector<cell_ref> cells_;
    std::vector<std::size_t> row_starts_;
    std::vector<std::string> header_;

    friend class csv_parser;
};

// Appends one value, quoted exactly when it holds a comma, a double quote, CR or LF.
void append_csv_value(std::string& out, std::string_view value);

inline constexpr std::string_view csv_line_end = "\r\n";

} // namespace quillora
