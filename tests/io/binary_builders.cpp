/*
 * Builds byte images of spreadsheet files for the I/O tests. Small encoders write integers,
 * doubles and strings in little-endian order. biff frames a record, and workbook_stream lays out a
 * globals section whose per-sheet records hold the byte offsets of sheet bodies appended after it.
 * compound_file wraps named streams in a sector-based container with a FAT and a directory, and
 * xls_file uses it for a single Workbook stream. xlsb_file instead writes records framed by b12
 * into a zip package inside a TempDir, which removes its directory when destroyed.
 */
#include "binary_builders.h"

#include <zip.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace testbin {

// The encoders are little-endian: u16(0x1234) gives the bytes 0x34 then 0x12, and u32 writes its
// low half first.
std::string u8(std::uint8_t v) { return std::string(1, char(v)); }
std::string u16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string u32(std::uint32_t v) { return u16(std::uint16_t(v & 0xFFFF)) + u16(std::uint16_t(v >> 16)); }
// memcpy reads the double's bit pattern without breaking aliasing rules; the low 32 bits go out
// first.
std::string f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u32(std::uint32_t(bits)) + u32(std::uint32_t(bits >> 32));
}
// Each UTF-16 code unit becomes two bytes; no terminator is added.
std::string utf16(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += u16(std::uint16_t(c));
    return out;
}

TempDir::TempDir() {
    // mkdtemp replaces the trailing X's in place, so it needs the writable buffer of pattern;
    // failure throws.
    std::string pattern = (std::filesystem::temp_directory_path() / "dodedir-binXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
}
TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}
std::string TempDir::file(const std::string& name, std::string_view bytes) const {
    const std::string path = (dir_ / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// Type and body length, two bytes each, precede the body.
std::string biff(std::uint16_t type, std::string_view body) { return u16(type) + u16(std::uint16_t(body.size())) + std::string(body); }
// The count is of characters, followed by a flag byte: 0 for one byte per character, 1 for UTF-16
// units in xl_wide_string.
std::string xl_string(std::string_view latin1) { return u16(std::uint16_t(latin1.size())) + u8(0) + std::string(latin1); }
std::string xl_wide_string(std::u16string_view s) { return u16(std::uint16_t(s.size())) + u8(1) + utf16(s); }

// Body: row, column, format index, then the eight-byte double.
std::string number_rec(std::uint16_t row, std::uint16_t col, double v, std::uint16_t xf) {
    return biff(0x0203, u16(row) + u16(col) + u16(xf) + f64(v));
}
// Body: row, column, a zero format index, then a four-byte index into the shared string list.
std::string labelsst_rec(std::uint16_t row, std::uint16_t col, std::uint32_t index) {
    return biff(0x00FD, u16(row) + u16(col) + u16(0) + u32(index));
}

std::string workbook_stream(const std::string& globals, const std::vector<XlsSheet>& sheets, std::uint16_t version) {
    // Body: version, kind and twelve zero bytes.
    auto bof = [&](std::uint16_t kind) { return biff(0x0809, u16(version) + u16(kind) + std::string(12, '\0')); };
    auto boundsheet = [&](const XlsSheet& s, std::uint32_t offset) {
        // Body: offset to the sheet's body, a zero byte, the sheet kind, a one-byte name length, a
        // zero flag byte and the name.
        return biff(0x0085, u32(offset) + u8(0) + u8(s.kind) + u8(std::uint8_t(s.name.size())) + u8(0) + s.name);
    };
    // The globals section is sized before any offset is known: a per-sheet record has the same
    // length whatever offset it holds, so sizing it with 0 is exact.
    std::size_t head = bof(5).size() + globals.size() + biff(0x000A, "").size();
    for (const auto& s : sheets) head += boundsheet(s, 0).size();
    std::string out = bof(5) + globals;
    std::string bodies;
    for (const auto& s : sheets) {
        // Each body starts after the globals section and all earlier bodies: with head 200 and a
        // first body of 100 bytes, the second sheet's offset is 300.
        out += boundsheet(s, std::uint32_t(head + bodies.size()));
        bodies += bof(s.kind == 2 ? 0x20 : 0x10) + s.records + biff(0x000A, "");
    }
    // The globals end record goes before the bodies, matching its place in head.
    return out + biff(0x000A, "") + bodies;
}

CompoundLayout compound_file(const std::vector<std::pair<std::string, std::string>>& streams) {
    constexpr std::uint32_t SS = 512, END = 0xFFFFFFFE, FREE = 0xFFFFFFFF, FATSECT = 0xFFFFFFFD;
    std::vector<std::string> padded;
    std::uint32_t data_sectors = 0;
    for (const auto& s : streams) {
        std::string p = s.second;
        // Every stream is padded to at least 4096 bytes and then to whole 512-byte sectors, so a
        // 5000-byte stream takes 10 sectors.
        if (p.size() < 4096) p.resize(4096, '\0');
        p.resize((p.size() + SS - 1) / SS * SS, '\0');
        data_sectors += std::uint32_t(p.size() / SS);
        padded.push_back(std::move(p));
    }
    // Directory entries are 128 bytes, four per sector; with the root entry, one stream needs (1 +
    // 1 + 3) / 4 = 1 sector.
    const std::uint32_t dir_sectors = std::uint32_t((streams.size() + 1 + 3) / 4);
    std::uint32_t fat_sectors = 1;
    while (fat_sectors * (SS / 4) < fat_sectors + dir_sectors + data_sectors) ++fat_sectors;
    std::vector<std::uint32_t> fat(fat_sectors * (SS / 4), FREE);
    for (std::uint32_t i = 0; i < fat_sectors; ++i) fat[i] = FATSECT;
    std::uint32_t next = fat_sectors;
    // Hands out the next count sectors as one chain, each entry pointing to the following sector
    // and the last to END, and returns its first sector.
    auto chain = [&](std::uint32_t count) {
        const std::uint32_t start = next;
        for (std::uint32_t i = 0; i < count; ++i) fat[next + i] = i + 1 < count ? next + i + 1 : END;
        next += count;
        return start;
    };
    // Sectors go to the FAT, then the directory, then the streams in order, the same order in
    // which the bytes are appended below, so sector numbers match file positions.
    const std::uint32_t dir_start = chain(dir_sectors);
    CompoundLayout layout;
    layout.fat_sector = 0;
    for (const auto& p : padded) layout.first_sector.push_back(chain(std::uint32_t(p.size() / SS)));

    std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0') + u16(0x3E) +
                         u16(3) + u16(0xFFFE) + u16(9) + u16(6) + std::string(6, '\0') + u32(0) + u32(fat_sectors) +
                         u32(dir_start) + u32(0) + u32(4096) + u32(END) + u32(0) + u32(END) + u32(0);
    // The header's 109 slots list FAT sectors 0 to fat_sectors - 1, the rest FREE.
    for (std::uint32_t i = 0; i < 109; ++i) header += u32(i < fat_sectors ? i : FREE);
    std::string fat_bytes;
    for (std::uint32_t v : fat) fat_bytes += u32(v);

    // Name as UTF-16 padded to 64 bytes, its byte length with terminator, type, a byte 1, left
    // sibling FREE, right sibling and child, padding to 0x74, then start sector, size and a zero:
    // 128 bytes in all.
    auto entry = [&](std::u16string name, std::uint8_t type, std::uint32_t child, std::uint32_t right,
                     std::uint32_t start, std::uint32_t size) {
        std::string e = utf16(name);
        e.resize(64, '\0');
        e += u16(std::uint16_t((name.size() + 1) * 2)) + u8(type) + u8(1) + u32(FREE) + u32(right) + u32(child);
        e.resize(0x74, '\0');
        e += u32(start) + u32(size) + u32(0);
        return e;
    };
    // The root's child is entry 1 when streams exist; each stream entry names the next as its
    // right sibling, so the streams form one chain.
    std::string dir = entry(u"Root Entry", 5, streams.empty() ? FREE : 1, FREE, END, 0);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Each byte of the name becomes one UTF-16 unit.
        std::u16string name(streams[i].first.begin(), streams[i].first.end());
        // The recorded size is the stream's own size, raised to 4096 when smaller, matching the
        // padding above.
        dir += entry(name, 2, FREE, i + 1 < streams.size() ? std::uint32_t(i + 2) : FREE, layout.first_sector[i],
                     std::uint32_t(streams[i].second.size() < 4096 ? 4096 : streams[i].second.size()));
    }
    // Unused entries in the last directory sector stay zero.
    dir.resize(dir_sectors * SS, '\0');
    layout.bytes = header + fat_bytes + dir;
    for (const auto& p : padded) layout.bytes += p;
    return layout;
}

// One stream named Workbook holding workbook_stream's output with its default version.
std::string xls_file(const std::string& globals, const std::vector<XlsSheet>& sheets) {
    return compound_file({{"Workbook", workbook_stream(globals, sheets)}}).bytes;
}

std::string b12(std::uint32_t type, std::string_view body) {
    std::string out;
    // Types below 0x80 take one byte; larger ones take two, the low seven bits with the high bit
    // set and then the rest, so 156 becomes 0x9C, 0x01.
    if (type < 0x80) {
        out += char(type);
    } else {
        out += char(0x80 | (type & 0x7F));
        out += char(type >> 7);
    }
    std::uint32_t n = std::uint32_t(body.size());
    // The length goes out in seven-bit groups, low first, the high bit marking that more follow:
    // 300 becomes 0xAC, 0x02, and an empty body still writes one zero byte.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out += char(b);
    } while (n);
    return out + std::string(body);
}
// Character count as four bytes, then the UTF-16 units.
std::string wide(std::u16string_view s) { return u32(std::uint32_t(s.size())) + utf16(s); }
// Column, then four zero bytes.
std::string cell_head(std::uint32_t col) { return u32(col) + u32(0); }

std::string xlsb_file(const TempDir& dir, const std::string& name, const std::vector<XlsbSheet>& sheets,
                      const std::vector<std::u16string>& strings) {
    std::vector<std::pair<std::string, std::string>> parts;
    std::string workbook = b12(131, ""), rels = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // Sheet i gets relationship id rId(i+1) and part worksheets/sheet(i+1).bin; its workbook
    // record and its relationship share that id.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string id = "rId" + std::to_string(i + 1), part = "worksheets/sheet" + std::to_string(i + 1) + ".bin";
        // Body: four zero bytes, the sheet number counting from 1, the relationship id and the
        // sheet name.
        workbook += b12(156, u32(0) + u32(std::uint32_t(i + 1)) + wide(std::u16string(id.begin(), id.end())) + wide(sheets[i].name));
        rels += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                sheets[i].rel_type + "\" Target=\"" + part + "\"/>";
        parts.push_back({"xl/" + part, sheets[i].records});
    }
    workbook += b12(132, "");
    // The shared strings part and its relationship are added only when there are strings; the
    // count is written twice and each string record is a zero byte followed by the wide string.
    if (!strings.empty()) {
        std::string sst = b12(159, u32(std::uint32_t(strings.size())) + u32(std::uint32_t(strings.size())));
        for (const auto& s : strings) sst += b12(19, u8(0) + wide(s));
        sst += b12(160, "");
        parts.push_back({"xl/sharedStrings.bin", sst});
        rels += R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.bin"/>)";
    }
    rels += "</Relationships>";
    parts.push_back({"xl/workbook.bin", workbook});
    parts.push_back({"xl/_rels/workbook.bin.rels", rels});

    const std::string path = (dir.path() / name).string();
    int err = 0;
    // ZIP_TRUNCATE empties any existing file at the path.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const auto& [part, bytes] : parts) {
        // With freep 0 libzip does not take ownership and reads the buffer when the archive is
        // written, so parts must outlive zip_close, which it does here.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(z, part.c_str(), src, ZIP_FL_OVERWRITE) < 0) throw std::runtime_error("zip_file_add failed");
    }
    // The archive reaches the disk only when zip_close succeeds.
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
    return path;
}

}  // namespace testbin
