/*
 * Reads the workbook globals of a BIFF8 stream, from its first BOF record to the matching EOF.
 * check_bof rejects older BIFF generations with a message naming them; read_globals then goes
 * record by record and gathers the code page, date system, number format codes, each XF's format
 * index, the shared string table and the worksheet entries into one Globals. A CODEPAGE record
 * changes g.decode for strings read after it. XF format indexes are matched to format codes only
 * after EOF, so FORMAT and XF records may come in any order.
 */
#include "xls_globals.h"

#include <map>

#include "../binary/byte_reader.h"

namespace dodedir::io::xls {

namespace {

constexpr std::uint16_t BIFF8 = 0x0600;

void read_sst(ContinuedReader in, Globals& g, StringPool& pool, std::size_t record_bytes) {
    // The total reference count is read past and not used.
    in.u32();  // total references
    const std::uint32_t unique = in.u32();
    // Each string takes at least three bytes: never reserve more than the records hold.
    g.strings.reserve(std::min<std::size_t>(unique, record_bytes / 3));
    // Reading stops at the end of the data without error, leaving fewer strings than claimed.
    for (std::uint32_t i = 0; i < unique && !in.at_end(); ++i) g.strings.push_back(pool.add(in.unicode_string(g.decode)));
}

}  // namespace

void check_bof(const Record& bof) {
    switch (bof.type) {
        case 0x0009: throw RecordError("this is a BIFF2 workbook (Excel 2.x), an older format that cannot be read");
        case 0x0209: throw RecordError("this is a BIFF3 workbook (Excel 3.0), an older format that cannot be read");
        case 0x0409: throw RecordError("this is a BIFF4 workbook (Excel 4.0), an older format that cannot be read");
        case rec::BOF: break;
        default: throw RecordError("the workbook stream does not start with a BOF record");
    }
    if (bof.data.size() < 4) throw RecordError("the BOF record is too short");
    // The first two body bytes hold the BIFF version.
    const std::uint16_t version = binary::le16(reinterpret_cast<const unsigned char*>(bof.data.data()));
    if (version == 0x0500)
        throw RecordError("this is a BIFF5 workbook (Excel 5.0/95), an older format that cannot be read");
    if (version != BIFF8)
        throw RecordError("unknown BIFF version " + std::to_string(version) + " in the BOF record");
}

Globals read_globals(std::string_view stream, StringPool& pool) {
    Globals g;
    RecordCursor cursor(stream);
    // An empty stream gets its own message before next() is tried.
    if (cursor.at_end()) throw RecordError("the workbook stream is empty");
    check_bof(cursor.next());
    std::map<std::uint16_t, std::string> codes;
    std::vector<std::uint16_t> xf_format;
    bool ended = false;
    while (!cursor.at_end() && !ended) {
        const Record r = cursor.next();
        binary::ByteReader in(r.data);
        try {
            switch (r.type) {
                case rec::FILEPASS:
                    throw RecordError("the workbook is encrypted (password protected) and cannot be read");
                case rec::CODEPAGE: g.decode.set_codepage(in.u16()); break;
                case rec::DATEMODE: g.date1904 = in.u16() == 1; break;
                case rec::FORMAT: {
                    const std::uint16_t id = in.u16();
                    // The format code follows the 2-byte id and has a 16-bit character count.
                    ContinuedReader s({r.data.substr(2)});
                    codes[id] = s.unicode_string(g.decode);
                    break;
                }
                case rec::XF:
                    // Two bytes are skipped to reach the format index; each XF's position in
                    // xf_format is its order among XF records.
                    in.skip(2);
                    xf_format.push_back(in.u16());
                    break;
                case rec::SST: {
                    // The SST body and the bodies of the CONTINUE records after it; take_continues
                    // moves the cursor past them.
                    std::vector<std::string_view> segs{r.data};
                    for (auto c : cursor.take_continues()) segs.push_back(c);
                    std::size_t bytes = 0;
                    for (auto s : segs) bytes += s.size();
                    read_sst(ContinuedReader(std::move(segs)), g, pool, bytes);
                    break;
                }
                case rec::BOUNDSHEET: {
                    SheetEntry e;
                    // Stream offset of the sheet's records, kept for the sheet reader.
                    e.offset = in.u32();
                    in.u8();  // visibility: hidden sheets are read too
                    const std::uint8_t kind = in.u8();
                    // The name starts at body offset 6 and has an 8-bit character count.
                    ContinuedReader s({r.data.substr(6)});
                    e.name = s.unicode_string(g.decode, true);
                    // Only entries of kind 0 are kept; other kinds are skipped.
                    if (kind == 0) g.sheets.push_back(std::move(e));
                    break;
                }
                case rec::EOF_: ended = true; break;
                default: break;
            }
        } catch (const binary::ShortData&) {
            throw RecordError("the record at offset " + std::to_string(r.offset) + " is too short for its contents");
        }
    }
    if (!ended) throw RecordError("the workbook globals are cut short (no EOF record)");
    g.xf_class.reserve(xf_format.size());
    for (std::uint16_t id : xf_format) {
        auto it = codes.find(id);
        // An id with no FORMAT record is classified with an empty code.
        g.xf_class.push_back(classify_number_format(id, it == codes.end() ? std::string_view() : it->second));
    }
    return g;
}

}  // namespace dodedir::io::xls
