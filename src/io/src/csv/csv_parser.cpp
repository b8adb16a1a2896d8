#include <algorithm>
#include <cstring>
#include <string>

#include "dodedir/io/csv_reader.h"

namespace dodedir::io {
namespace {

// Collects one field. Most fields are an unchanged run of the text and become
// a view into it; a field that needs changes (a doubled quote, a line end
// turned into LF, text after a closing quote) is built in a scratch buffer.
class FieldBuilder {
public:
    explicit FieldBuilder(std::string_view text) : text_(text) {}

    void append_run(std::size_t pos, std::size_t n) {
        if (n == 0) return;
        if (scratch_) {
            buf_.append(text_.data() + pos, n);
        } else if (len_ == 0) {
            start_ = pos;
            len_ = n;
        } else if (start_ + len_ == pos) {
            len_ += n;
        } else {
            to_scratch();
            buf_.append(text_.data() + pos, n);
        }
    }
    void append_char(char c) {
        if (!scratch_) to_scratch();
        buf_.push_back(c);
    }
    CellValue take(StringPool& pool) {
        CellValue v = scratch_ ? CellValue::text(pool.add(buf_)) : CellValue::text(text_.substr(start_, len_));
        if (!scratch_ && len_ == 0) v = CellValue::text(std::string_view("", 0));
        scratch_ = false;
        len_ = 0;
        buf_.clear();
        return v;
    }

private:
    void to_scratch() {
        buf_.assign(text_.data() + start_, len_);
        scratch_ = true;
    }
    std::string_view text_;
    std::size_t start_ = 0, len_ = 0;
    bool scratch_ = false;
    std::string buf_;
};

enum class State { StartRecord, StartField, InField, InQuotedField, QuoteInQuotedField };

}  // namespace

CsvRecords parse_csv(std::string_view utf8_text, char sep, std::size_t max_records) {
    CsvRecords out;
    out.pool = std::make_shared<StringPool>();
    if (utf8_text.empty() || max_records == 0) return out;
    // The fields view the pool's copy of the text, so the frame owns them.
    const std::string_view text = out.pool->add(utf8_text);
    StringPool& pool = *out.pool;
    // One field per separator or line end, roughly: reserving avoids regrowing.
    const auto breaks = std::count_if(text.begin(), text.end(), [sep](char c) { return c == sep || c == '\n'; });
    out.fields.reserve(static_cast<std::size_t>(breaks) + 1);
    FieldBuilder field(text);
    State state = State::StartRecord;
    const std::size_t n = text.size();
    std::size_t record_start = 0;

    auto save_field = [&] { out.fields.push_back(field.take(pool)); };
    auto end_record = [&] {
        out.ends.push_back(out.fields.size());
        out.width = std::max(out.width, out.fields.size() - record_start);
        record_start = out.fields.size();
        state = State::StartRecord;
    };

    std::size_t i = 0;
    while (i < n && out.ends.size() < max_records) {
        char c = text[i];
        // Line ends CR LF and CR read as LF, as in a file opened in text mode.
        std::size_t width = 1;
        const bool newline = c == '\n' || c == '\r';
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') width = 2;
        switch (state) {
        case State::StartRecord:
            if (newline) {
                end_record();  // a blank line: a record without fields
                break;
            }
            state = State::StartField;
            [[fallthrough]];
        case State::StartField:
            if (newline) {
                save_field();
                end_record();
            } else if (c == '"') {
                state = State::InQuotedField;
            } else if (c == sep) {
                save_field();
            } else {
                state = State::InField;
                continue;  // the run is collected below
            }
            break;
        case State::InField: {
            std::size_t j = i;
            while (j < n && text[j] != sep && text[j] != '\n' && text[j] != '\r') ++j;
            field.append_run(i, j - i);
            i = j;
            if (i == n) continue;
            save_field();
            if (text[i] == sep) {
                state = State::StartField;
                i += 1;
            } else {
                i += (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
                end_record();
            }
            continue;
        }
        case State::InQuotedField: {
            std::size_t j = i;
            while (j < n && text[j] != '"' && text[j] != '\r') ++j;
            field.append_run(i, j - i);
            i = j;
            if (i == n) continue;
            if (text[i] == '"') {
                state = State::QuoteInQuotedField;
                i += 1;
            } else {
                field.append_char('\n');
                i += (i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            }
            continue;
        }
        case State::QuoteInQuotedField:
            if (c == '"') {
                field.append_char('"');
                state = State::InQuotedField;
            } else if (c == sep) {
                save_field();
                state = State::StartField;
            } else if (newline) {
                save_field();
                end_record();
            } else {
                // Text after the closing quote joins the field.
                field.append_run(i, 1);
                state = State::InField;
            }
            break;
        }
        i += width;
    }
    // The last line without a line end, or a quoted field open at the end.
    if (state != State::StartRecord && out.ends.size() < max_records) {
        save_field();
        end_record();
    }
    return out;
}

Frame records_to_frame(const CsvRecords& records) {
    const std::size_t w = records.width;
    std::vector<Label> columns(w);
    for (std::size_t c = 0; c < w; ++c) columns[c] = static_cast<std::int64_t>(c);
    Frame f(std::move(columns), {});
    f.keep_pool(records.pool);
    f.reserve_rows(records.size());
    const CellValue empty = CellValue::text(std::string_view("", 0));
    std::vector<CellValue> padded(w, empty);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::size_t b = records.record_begin(r), k = records.record_size(r);
        const CellValue* row = records.fields.data() + b;
        if (k < w) {
            std::copy(row, row + k, padded.begin());
            std::fill(padded.begin() + static_cast<std::ptrdiff_t>(k), padded.end(), empty);
            row = padded.data();
        }
        f.append_row(static_cast<std::int64_t>(r), row);
    }
    return f;
}

}  // namespace dodedir::io
