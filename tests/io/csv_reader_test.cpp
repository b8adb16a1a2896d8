// Reading CSV files: the parse rules, encoding probing and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/io/csv_reader.h"
#include "dodedir/io/text_encodings.h"

using namespace dodedir;
using namespace dodedir::io;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Returns the frame as rows of strings, with one entry per column. Any cell that is not text is
// flagged with a non-fatal EXPECT, so the whole grid still gets compared.
Rows frame_texts(const Frame& f) {
    Rows out(f.rows());
    for (std::size_t r = 0; r < f.rows(); ++r)
        for (std::size_t c = 0; c < f.cols(); ++c) {
            EXPECT_TRUE(f.at(r, c).is_text()) << "cell " << r << "," << c << " is not text";
            out[r].emplace_back(f.at(r, c).as_text());
        }
    return out;
}

// Reads CsvRecords directly: each record is the slice of the flat fields vector that starts at
// record_begin(i) and is record_size(i) long. The records therefore keep their own lengths, unlike
// frame_texts, which sees the padded frame.
Rows record_texts(const CsvRecords& recs) {
    Rows out;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        std::vector<std::string> row;
        for (std::size_t k = 0; k < recs.record_size(i); ++k)
            row.emplace_back(recs.fields[recs.record_begin(i) + k].as_text());
        out.push_back(row);
    }
    return out;
}

struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;  // after padding
};

}  // namespace

TEST(CsvParse, RowsArePaddedAndQuotedFieldsFollowTheRules) {
    // The width is that of the longest record, and shorter records are padded with empty text. For
    // example, records of 3, 5 and 2 fields give 5 columns. A file holding only "\n" gives one row
    // with no columns, while a blank line between 2-field lines gives two empty cells through
    // padding.
    const std::vector<ParseCase> cases = {
        {"3_5_2_fields", "a,b,c\n1,2,3,4,5\nx,y\n",
         {{"a", "b", "c", "", ""}, {"1", "2", "3", "4", "5"}, {"x", "y", "", "", ""}}},
        {"separator_and_doubled_quote_in_quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
        {"quoted_field_spanning_lines", "\"line1\nline2\",z\nnext,row\n", {{"line1\nline2", "z"}, {"next", "row"}}},
        {"crlf_inside_quotes_reads_as_lf", "\"a\r\nb\"\r\nc\r\n", {{"a\nb"}, {"c"}}},
        {"cr_only_line_ends", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"crlf_line_ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"blank_line_is_a_row_of_empty_cells", "a,b\n\nc,d\n", {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"no_final_line_end", "a,b\nc", {{"a", "b"}, {"c", ""}}},
        {"trailing_separator_gives_empty_field", "a,\n", {{"a", ""}}},
        {"quote_open_at_end_of_file", "a,\"bc\nd", {{"a", "bc\nd"}}},
        {"empty_quote_open_at_end_of_file", "a,\"", {{"a", ""}}},
        {"text_after_closing_quote_joins_field", "\"ab\"cd,e\n", {{"abcd", "e"}}},
        {"quote_inside_unquoted_field_is_kept", "ab\"c,d\n", {{"ab\"c", "d"}}},
        {"no_trimming", " a , b \n", {{" a ", " b "}}},
        {"texts_like_na_stay_text", "NA,NULL,nan\n", {{"NA", "NULL", "nan"}}},
        {"utf8_text_kept", "名称,值\n", {{"名称", "值"}}},
        {"nul_character_kept", std::string("a\0b,c\n", 6), {{std::string("a\0b", 3), "c"}}},
        {"only_a_line_end", "\n", {{}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Frame f = records_to_frame(parse_csv(tc.text));
        EXPECT_EQ(frame_texts(f), tc.rows);
        ASSERT_EQ(f.rows(), tc.rows.size());
        // Row and column labels are 0-based int64 Labels.
        for (std::size_t r = 0; r < f.rows(); ++r) EXPECT_EQ(f.index()[r], Label(std::int64_t(r)));
        for (std::size_t c = 0; c < f.cols(); ++c) EXPECT_EQ(f.columns()[c], Label(std::int64_t(c)));
    }
}

// Unlike a lone "\n", empty text gives no row at all.
TEST(CsvParse, EmptyTextGivesNoRowsAndNoColumns) {
    Frame f = records_to_frame(parse_csv(""));
    EXPECT_EQ(f.rows(), 0u);
    EXPECT_EQ(f.cols(), 0u);
}

TEST(CsvParse, OtherSeparatorAndRecordLimit) {
    // The limit of 2 stops after two records, so "1;2;3" is never read and the width stays 2. With
    // ';' as the separator, the comma in "b,c" is ordinary text.
    CsvRecords recs = parse_csv("a;b,c\n\"x;y\";z\n1;2;3\n", ';', 2);
    EXPECT_EQ(record_texts(recs), (Rows{{"a", "b,c"}, {"x;y", "z"}}));
    EXPECT_EQ(recs.width, 2u);
}

// Python's csv module (default dialect, file opened in text mode) is the
// reference: random texts over the characters that steer the parser must give
// the same records.
TEST(CsvParse, AgreesWithPythonCsvModuleOnRandomTexts) {
    dodedir::testing::TempFolder dir;
    // A fixed seed makes each run produce the same 400 texts, so a failure can be reproduced.
    std::mt19937 rng(20240531);
    // The alphabet holds the separator, the quote, LF, CR, a space and two letters. Texts are 0 to
    // 13 characters long.
    const std::string alphabet = "ab,\"\n\r ";
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i) {
        std::string t;
        const int len = static_cast<int>(rng() % 14);
        for (int k = 0; k < len; ++k) t.push_back(alphabet[rng() % alphabet.size()]);
        texts.push_back(t);
    }
    std::string blob;
    // Every text is framed as "length:text". All the characters are ASCII, so the byte length
    // equals the character count that the Python script slices by.
    for (const auto& t : texts) blob += std::to_string(t.size()) + ":" + t;
    const std::string input = dir.write("texts.bin", blob);
    // Python answers in a length-prefixed form: per text the number of
    // records, per record the number of fields, per field "length:bytes".
    const std::string script = dir.write("read.py", R"(import csv, io, sys
data = open(sys.argv[1], 'rb').read().decode('utf-8')
out, i = [], 0
while i < len(data):
    j = data.index(':', i); n = int(data[i:j]); t = data[j+1:j+1+n]; i = j + 1 + n
    recs = list(csv.reader(io.TextIOWrapper(io.BytesIO(t.encode('utf-8')), encoding='utf-8')))
    out.append('%d ' % len(recs))
    for r in recs:
        out.append('%d ' % len(r))
        out.extend('%d:%s' % (len(f), f) for f in r)
open(sys.argv[2], 'w').write(''.join(out))
)");
    const std::string result = dir.file("python.txt");
    // system returns 0 only when python3 ran the script to the end. The ASSERT stops the test
    // before it tries to read a result file that may not exist.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + input + " " + result).c_str()), 0);
    const std::string answer = dodedir::testing::slurp(result);
    std::size_t p = 0;
    // Reads decimal digits from p up to the given end character and moves p past that character.
    // For example, the answer "1 2 1:a0:" is one record of two fields, "a" and "".
    auto number = [&](char end) {
        std::size_t q = answer.find(end, p);
        std::size_t n = std::stoul(answer.substr(p, q - p));
        p = q + 1;
        return n;
    };
    std::vector<Rows> expected;
    while (p < answer.size()) {
        Rows rows(number(' '));
        for (auto& rec : rows) {
            rec.resize(number(' '));
            for (auto& field : rec) {
                std::size_t n = number(':');
                // Python counted the field's length in characters, which equals its bytes here
                // because the alphabet is ASCII.
                field = answer.substr(p, n);
                p += n;
            }
        }
        expected.push_back(rows);
    }
    // Python must return exactly one entry per generated text. Without this check, expected[i]
    // below could be out of range.
    ASSERT_EQ(expected.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The trace prints the text with its CR, LF and quotes escaped, so a failing input can be
        // read.
        SCOPED_TRACE(::testing::PrintToString(texts[i]));
        EXPECT_EQ(record_texts(parse_csv(texts[i])), expected[i]);
    }
}

namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string encoding;
    Rows rows;
};

}  // namespace

// Probing tries utf_8_sig, utf_8, gbk and then latin_1, in that order (see the next test). It
// reports the first one that decodes the whole file, so plain ASCII is reported as utf_8_sig.
// Expected rows are given in UTF-8. A UTF-16 BOM with an odd total length cannot be UTF-16, so
// that file falls through to latin_1 and reads as "ÿþa".
TEST(CsvEncoding, ProbingPicksTheFirstEncodingThatReadsTheFile) {
    const std::vector<EncodingCase> cases = {
        {"utf8_bom_dropped", "\xEF\xBB\xBFname,value\n", "utf_8_sig", {{"name", "value"}}},
        {"ascii_reports_utf_8_sig", "a,b\n", "utf_8_sig", {{"a", "b"}}},
        {"utf8_chinese", "\xE5\x90\x8D\xE7\xA7\xB0,1\n", "utf_8_sig", {{"名称", "1"}}},
        {"gbk_chinese", "\xC3\xFB\xB3\xC6,\xD6\xB5\n", "gbk", {{"名称", "值"}}},
        {"neither_utf8_nor_gbk_is_latin_1", "caf\xE9,\xFC\n", "latin_1", {{"café", "ü"}}},
        // ICU's GBK table knows 0x80 as the euro sign; Python's gbk does not.
        {"euro_byte_is_not_gbk", "\x80" "abc\n", "latin_1", {{"\xC2\x80" "abc"}}},
        {"gbk_user_defined_area_is_not_gbk", "\xA1\x40\n", "latin_1", {{"\xC2\xA1@"}}},
        {"utf8_surrogate_is_not_utf8", "\xED\xA0\x80\n", "latin_1", {{"\xC3\xAD\xC2\xA0\xC2\x80"}}},
        {"utf16_le_bom", std::string("\xFF\xFE" "a\0,\0b\0\n\0", 10), "utf_16", {{"a", "b"}}},
        {"utf16_be_bom", std::string("\xFE\xFF\0a\0,\0b\0\n", 10), "utf_16", {{"a", "b"}}},
        {"utf32_le_bom", std::string("\xFF\xFE\0\0" "a\0\0\0,\0\0\0b\0\0\0", 16), "utf_32", {{"a", "b"}}},
        {"utf16_bom_odd_length_falls_to_latin_1", std::string("\xFF\xFE" "a", 3), "latin_1", {{"ÿþa"}}},
    };
    dodedir::testing::TempFolder dir;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const std::string path = dir.write(std::string(tc.name) + ".csv", tc.bytes);
        CsvTable t = read_csv(path);
        EXPECT_EQ(t.encoding, tc.encoding);
        EXPECT_EQ(frame_texts(t.frame), tc.rows);
    }
}

TEST(CsvEncoding, EveryAttemptIsReportedInOrder) {
    dodedir::testing::TempFolder dir;
    std::vector<std::pair<std::string, bool>> attempts;
    // After E9 comes a comma, which ends UTF-8 decoding and is not a GBK trail byte. Latin-1
    // accepts any byte, so it is the only true attempt. The callback gets each encoding name with
    // its success flag, in the order tried.
    read_csv(dir.write("l.csv", "\xE9,\n"), "", [&](const std::string& e, bool ok) { attempts.emplace_back(e, ok); });
    const std::vector<std::pair<std::string, bool>> expected = {
        {"utf_8_sig", false}, {"utf_8", false}, {"gbk", false}, {"latin_1", true}};
    EXPECT_EQ(attempts, expected);
}

TEST(CsvEncoding, EmptyFileReadsAsEmptyFrame) {
    dodedir::testing::TempFolder dir;
    // The first probe already succeeds on an empty file, so it reports utf_8_sig.
    CsvTable t = read_csv(dir.write("empty.csv", ""));
    EXPECT_EQ(t.encoding, "utf_8_sig");
    EXPECT_EQ(t.frame.rows(), 0u);
    EXPECT_EQ(t.frame.cols(), 0u);
}

TEST(CsvEncoding, MissingFileIsAReadErrorNamingIt) {
    dodedir::testing::TempFolder dir;
    try {
        // The second argument is the name used in error messages. It differs from the real path,
        // so the test proves the message uses the given name.
        read_csv(dir.file("nope.csv"), "sub/nope.csv");
        FAIL() << "no error";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("sub/nope.csv"), std::string::npos) << e.what();
    }
}

TEST(CsvEncoding, RegistryStartsWithTheFourAndListsTheRestDescending) {
    // The first four names are the probe order. The rest must be sorted in descending order, and
    // must not repeat any name or contain the listed spellings of the first four.
    const auto& names = csv_encodings();
    ASSERT_GT(names.size(), 50u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"utf_8_sig", "utf_8", "gbk", "latin_1"}));
    std::vector<std::string> rest(names.begin() + 4, names.end());
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end(), std::greater<>()));
    // On a sorted list, equal names would be neighbours, so adjacent_find finding nothing proves
    // there are no duplicates.
    EXPECT_EQ(std::adjacent_find(rest.begin(), rest.end()), rest.end());
    for (const char* dup : {"UTF-8", "ISO-8859-1", "windows-936-2000"})
        EXPECT_EQ(std::count(rest.begin(), rest.end(), dup), 0) << dup;
    for (const char* known : {"gb18030", "UTF-16", "UTF-32"})
        EXPECT_NE(std::find(rest.begin(), rest.end(), known), rest.end()) << known;
}

TEST(CsvEncoding, LaterRegistryNamesDecodeStrictly) {
    std::string storage;
    std::string_view text;
    // GB18030 reads GBK text too.
    ASSERT_TRUE(decode_to_utf8("\xC3\xFB\xB3\xC6", "gb18030", storage, text));
    EXPECT_EQ(text, "名称");
    // A truncated double-byte sequence fails.
    EXPECT_FALSE(decode_to_utf8("\xC3", "gb18030", storage, text));
    // An unknown encoding name makes decode_to_utf8 return false rather than throw.
    EXPECT_FALSE(decode_to_utf8("abc", "no-such-encoding", storage, text));
}

TEST(CsvEncoding, Utf8ValidationFollowsTheStrictRule) {
    struct Case { std::string bytes; bool valid; };
    // Rejected: overlong forms (C0 80, E0 80 80), a surrogate (ED A0 80), a code point above F4 8F
    // BF BF (F4 90 80 80), truncated sequences, FF, and a stray continuation byte.
    const std::vector<Case> cases = {
        {"plain", true},           {"\xC3\xA9", true},          {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true}, {"\xC0\x80", false},         {"\xE0\x80\x80", false},
        {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false}, {"\xC3", false},
        {"\xE2\x82", false},        {"\xFF", false},             {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

TEST(CsvEncoding, ReadWithGivenEncodingSeparatorAndRowCount) {
    dodedir::testing::TempFolder dir;
    const std::string path = dir.write("semi.csv", "\xC3\xFB;\xB3\xC6\nc;d;e\nf\n");
    // No probing happens here. With a row limit of 2, "f" is dropped, and "c;d;e" makes the frame
    // 3 wide, so the first row is padded. Reading the same file as utf_8 throws instead of falling
    // back.
    Frame f = read_csv_with_encoding(path, "gbk", ';', 2);
    EXPECT_EQ(frame_texts(f), (Rows{{"名", "称", ""}, {"c", "d", "e"}}));
    EXPECT_THROW(read_csv_with_encoding(path, "utf_8", ';'), ReadError);
}
