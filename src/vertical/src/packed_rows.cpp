/*
 * Stores a frame's rows in one compact byte buffer and rebuilds a frame from it. Each row is its
 * integer label as a zigzag varint, then one tagged cell per column. The tag is the cell type, and
 * a boolean keeps its value in the tag's high bit. A text carries a varint length and its bytes, a
 * real eight raw bytes, and integer, date and time cells a zigzag varint. Writing and reading both
 * walk cols_ cells, so every row has that width.
 */
#include "dodedir/vertical/packed_rows.h"

#include <algorithm>
#include <cstring>

namespace dodedir::vertical {

namespace {

// Zigzag maps small negative and positive numbers alike to small unsigned ones.
std::uint64_t zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
// Inverse of zigzag: 0, 1, 2, 3, 4 decode to 0, -1, 1, -2, 2.
std::int64_t unzigzag(std::uint64_t u) { return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1); }

// Writes v in 7-bit groups, low first; at most ten bytes.
char* put_varint(char* out, std::uint64_t v) {
    // E.g. 300 is written as 0xAC then 0x02.
    while (v >= 0x80) {
        *out++ = static_cast<char>(v | 0x80);
        v >>= 7;
    }
    *out++ = static_cast<char>(v);
    return out;
}

// Reads bytes until one is below 0x80 and leaves `at` just past the varint.
std::uint64_t get_varint(const char*& at) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*at++);
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

// A cell's tag is its type; a boolean carries its value in the tag.
constexpr unsigned char TRUE_TAG = 0x80;

// A 64-bit value in 7-bit groups needs at most ten bytes.
constexpr std::size_t MAX_VARINT = 10;

// The most bytes a cell can take.
std::size_t cell_room(const CellValue& v) { return 1 + MAX_VARINT + (v.is_text() ? v.as_text().size() : 0); }

// Writes the tag then the payload; the caller must have made cell_room bytes available at out.
char* put_cell(char* out, const CellValue& v) {
    const auto tag = static_cast<unsigned char>(v.type());
    switch (v.type()) {
        case CellType::Missing:
            *out++ = static_cast<char>(tag);
            break;
        case CellType::Boolean:
            *out++ = static_cast<char>(tag | (v.as_boolean() ? TRUE_TAG : 0));
            break;
        case CellType::Text: {
            const std::string_view s = v.as_text();
            *out++ = static_cast<char>(tag);
            out = put_varint(out, s.size());
            // Skipped for an empty text, whose data pointer may be null.
            if (!s.empty()) std::memcpy(out, s.data(), s.size());
            out += s.size();
            break;
        }
        case CellType::Real: {
            const double d = v.as_real();
            *out++ = static_cast<char>(tag);
            // The double's raw bytes in host order, read back the same way by get_cell.
            std::memcpy(out, &d, sizeof d);
            out += sizeof d;
            break;
        }
        case CellType::Integer:
        case CellType::DateTime:
        case CellType::Date:
        case CellType::Time:
            // These share the one 64-bit payload.
            *out++ = static_cast<char>(tag);
            out = put_varint(out, zigzag(v.as_integer()));
            break;
    }
    return out;
}

// TRUE_TAG is masked off before the type is chosen, so a true boolean still maps to Boolean. This
// needs every CellType value to stay below 0x80.
CellValue get_cell(const char*& at) {
    const auto tag = static_cast<unsigned char>(*at++);
    switch (static_cast<CellType>(tag & ~TRUE_TAG)) {
        case CellType::Missing:
            return CellValue::missing();
        case CellType::Boolean:
            return CellValue::boolean((tag & TRUE_TAG) != 0);
        case CellType::Text: {
            const std::size_t n = get_varint(at);
            const std::string_view s(at, n);
            at += n;
            return CellValue::text(s);
        }
        case CellType::Real: {
            double d;
            std::memcpy(&d, at, sizeof d);
            at += sizeof d;
            return CellValue::real(d);
        }
        case CellType::Integer:
            return CellValue::integer(unzigzag(get_varint(at)));
        case CellType::DateTime:
            return CellValue::datetime_us(unzigzag(get_varint(at)));
        case CellType::Date:
            return CellValue::date_days(unzigzag(get_varint(at)));
        case CellType::Time:
            return CellValue::time_us(unzigzag(get_varint(at)));
    }
    // Reached only for a tag matching no case, which gives missing.
    return CellValue::missing();
}

}  // namespace

PackedRows::PackedRows(const Frame& frame) : cols_(frame.cols()) {
    for (std::size_t r = 0; r < frame.rows(); ++r) {
        const Label& label = frame.index()[r];
        // Row labels that are not integers are stored as 0.
        append_row(std::holds_alternative<std::int64_t>(label) ? std::get<std::int64_t>(label) : 0, frame.row_data(r));
    }
    shrink();
}

void PackedRows::append_row(std::int64_t label, const CellValue* cells) {
    // Room for the longest the row can be, then cut back to what it took.
    std::size_t room = MAX_VARINT;
    for (std::size_t c = 0; c < cols_; ++c) room += cell_room(cells[c]);
    const std::size_t at = data_.size();
    // Growth at least doubles capacity, so many appends do not reallocate once per row.
    if (data_.capacity() < at + room) data_.reserve(std::max(at + room, data_.capacity() * 2));
    data_.resize(at + room);
    char* out = put_varint(data_.data() + at, zigzag(label));
    for (std::size_t c = 0; c < cols_; ++c) out = put_cell(out, cells[c]);
    // Cuts the buffer back to the bytes actually written, dropping the unused reserved tail.
    data_.resize(static_cast<std::size_t>(out - data_.data()));
    ++rows_;
}

// cells must hold cols_ values; `at` ends on the start of the next row.
std::int64_t PackedRows::read_row(const char*& at, CellValue* cells) const {
    const std::int64_t label = unzigzag(get_varint(at));
    for (std::size_t c = 0; c < cols_; ++c) cells[c] = get_cell(at);
    return label;
}

// Texts are remade with out.make_text so they belong to the new frame; row labels come back as
// integers.
Frame PackedRows::unpack(const std::vector<Label>& columns) const {
    Frame out(columns, {});
    out.reserve_rows(rows_);
    for_each_row([&](std::int64_t label, const CellValue* cells) {
        std::vector<CellValue> copy(cells, cells + cols_);
        for (CellValue& v : copy)
            if (v.is_text()) v = out.make_text(v.as_text());
        out.append_row(Label(label), copy.data());
    });
    return out;
}

}  // namespace dodedir::vertical
