/*
 * Reads the compound document container of a legacy workbook from an in-memory byte view. The
 * constructor checks the header; then load_fat gathers the FAT sector list from the header's slots
 * and the DIFAT chain, load_directory reads the 128-byte directory entries and, when the root has
 * one, the mini FAT and mini stream, and collect_top_level lists the streams directly under the
 * root. Each step uses the tables the one before built. Streams below mini_cutoff_ are read from
 * the mini stream in 64-byte units, larger ones from FAT chains; every chain walk rejects ids past
 * its table and loops.
 */
#include "compound_file.h"

#include <algorithm>
#include <cstring>

#include "../binary/binary_values.h"
#include "../binary/byte_reader.h"
#include "../binary/large_buffer.h"

namespace dodedir::io::xls {

using binary::le16;
using binary::le32;
using binary::le64;

namespace {

constexpr unsigned char SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t MAX_REGULAR = 0xFFFFFFFAu;  // larger sector ids are markers
constexpr std::uint32_t END_OF_CHAIN = 0xFFFFFFFEu;
constexpr std::uint32_t FREE_SECTOR = 0xFFFFFFFFu;
constexpr std::uint32_t NO_STREAM = 0xFFFFFFFFu;
// The header holds the first 109 FAT sector ids; any further ones are in DIFAT sectors.
constexpr std::size_t HEADER_DIFAT = 109;
// Matches the mini sector shift of 6 that the constructor requires.
constexpr std::size_t MINI_SECTOR = 64;

// Only ASCII letters are folded; every other character must match exactly.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool has_compound_signature(std::string_view data) {
    return data.size() >= 8 && std::memcmp(data.data(), SIGNATURE, 8) == 0;
}

CompoundFile::CompoundFile(std::string_view data) : data_(data) {
    if (data_.size() < 512 || !has_compound_signature(data_))
        throw ContainerError("not a compound document (header missing or too short)");
    const auto* h = reinterpret_cast<const unsigned char*>(data_.data());
    major_ = le16(h + 0x1A);
    // Header offsets 0x1A and 0x1E hold the major version and sector size shift; only 512-byte
    // sectors with version 3 and 4096-byte sectors with version 4 are accepted.
    const std::uint16_t shift = le16(h + 0x1E);
    if (!((major_ == 3 && shift == 9) || (major_ == 4 && shift == 12)))
        throw ContainerError("compound document with an unknown version or sector size");
    if (le16(h + 0x20) != 6) throw ContainerError("compound document with an unknown mini sector size");
    sector_size_ = std::size_t(1) << shift;
    // The header fills the first sector, so sector id k starts at (k + 1) * sector_size_, and the
    // count rounds up. Example: 1636 bytes with 512-byte sectors give (1636 - 512 + 511) / 512 = 3
    // sectors, the last 100 bytes long.
    sector_count_ = data_.size() <= sector_size_ ? 0 : (data_.size() - sector_size_ + sector_size_ - 1) / sector_size_;
    mini_cutoff_ = le32(h + 0x38);
    // The order is needed: load_directory walks fat_, and collect_top_level walks entries_.
    load_fat();
    load_directory();
    collect_top_level();
}

std::string_view CompoundFile::sector(std::uint32_t id) const {
    if (id >= sector_count_)
        throw ContainerError("sector " + std::to_string(id) + " lies outside the file");
    const std::size_t offset = (std::size_t(id) + 1) * sector_size_;
    return data_.substr(offset, sector_size_);  // the last sector may be short
}

std::vector<std::uint32_t> CompoundFile::chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                               std::size_t limit, std::size_t wanted, const char* what) const {
    // limit: how many sectors exist for this table; a chain longer than that loops.
    std::vector<std::uint32_t> ids;
    // An id at or past either bound throws "points outside", which also catches END_OF_CHAIN-style
    // markers such as FREE_SECTOR; a second visit to an id throws "loops".
    std::vector<bool> seen(std::min(limit, table.size()), false);
    std::uint32_t id = start;
    // The walk stops at END_OF_CHAIN or once wanted ids are found, so links beyond what the stream
    // needs are never followed.
    while (id != END_OF_CHAIN && ids.size() < wanted) {
        if (id >= seen.size())
            throw ContainerError(std::string("the sector chain of ") + what + " points outside the file");
        if (seen[id]) throw ContainerError(std::string("the sector chain of ") + what + " loops");
        seen[id] = true;
        ids.push_back(id);
        id = table[id];
    }
    return ids;
}

void CompoundFile::load_fat() {
    const auto* h = reinterpret_cast<const unsigned char*>(data_.data());
    const std::uint32_t fat_sectors = le32(h + 0x2C);
    const std::uint32_t first_difat = le32(h + 0x44);
    const std::uint32_t difat_sectors = le32(h + 0x48);
    // Both counts are checked before anything is sized by them.
    if (fat_sectors > sector_count_)
        throw ContainerError("the FAT claims " + std::to_string(fat_sectors) + " sectors but the file holds " +
                             std::to_string(sector_count_));
    if (difat_sectors > sector_count_)
        throw ContainerError("the DIFAT claims more sectors than the file holds");

    std::vector<std::uint32_t> fat_ids;
    for (std::size_t i = 0; i < HEADER_DIFAT && fat_ids.size() < fat_sectors; ++i)
        fat_ids.push_back(le32(h + 0x4C + 4 * i));
    // Each DIFAT sector holds sector_size_ / 4 - 1 FAT sector ids and ends with the id of the next
    // DIFAT sector: 127 ids with 512-byte sectors.
    const std::size_t per_difat = sector_size_ / 4 - 1;
    std::vector<bool> seen(sector_count_, false);
    std::uint32_t next = first_difat;
    for (std::uint32_t n = 0; n < difat_sectors && fat_ids.size() < fat_sectors; ++n) {
        if (next >= sector_count_) throw ContainerError("the DIFAT chain points outside the file");
        if (seen[next]) throw ContainerError("the DIFAT chain loops");
        seen[next] = true;
        std::string_view s = sector(next);
        if (s.size() < sector_size_) throw ContainerError("a DIFAT sector is cut short");
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        for (std::size_t i = 0; i < per_difat && fat_ids.size() < fat_sectors; ++i) fat_ids.push_back(le32(p + 4 * i));
        next = le32(p + 4 * per_difat);
    }
    if (fat_ids.size() < fat_sectors) throw ContainerError("the DIFAT lists fewer FAT sectors than the header claims");

    // Each FAT sector adds sector_size_ / 4 links; a short last sector is padded with FREE_SECTOR
    // so that fat_ keeps one link per position.
    fat_.reserve(fat_ids.size() * (sector_size_ / 4));
    for (std::uint32_t id : fat_ids) {
        if (id > MAX_REGULAR) throw ContainerError("the DIFAT lists an invalid FAT sector");
        std::string_view s = sector(id);
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        for (std::size_t i = 0; i < sector_size_ / 4; ++i)
            fat_.push_back(4 * i + 4 <= s.size() ? le32(p + 4 * i) : FREE_SECTOR);
    }
}

void CompoundFile::copy_chain(std::uint32_t start, std::uint64_t size, const char* what, char* out) const {
    // The size is checked before the walk so a huge claimed size cannot drive a long chain walk.
    if (size > data_.size()) throw ContainerError(std::string(what) + " claims more bytes than the file holds");
    // Example: 1000 bytes with 512-byte sectors want 2 sectors; the copy takes 512 and then 488
    // bytes.
    const std::size_t wanted = std::size_t((size + sector_size_ - 1) / sector_size_);
    const auto ids = chain(start, fat_, sector_count_, wanted, what);
    std::size_t done = 0;
    for (std::uint32_t id : ids) {
        std::string_view s = sector(id);
        const std::size_t n = std::min<std::size_t>(s.size(), std::size_t(size) - done);
        std::memcpy(out + done, s.data(), n);
        done += n;
    }
    // A chain that ends early, or a short last sector, leaves done below size.
    if (done < size) throw ContainerError(std::string(what) + " is cut short");
}

std::string CompoundFile::read_chain(std::uint32_t start, std::uint64_t size, const char* what) const {
    // Checked here as well, before the output string is allocated.
    if (size > data_.size()) throw ContainerError(std::string(what) + " claims more bytes than the file holds");
    std::string out(std::size_t(size), '\0');
    copy_chain(start, size, what, out.data());
    return out;
}

std::string CompoundFile::read_mini(std::uint32_t start, std::uint64_t size, const char* what) const {
    if (size > mini_stream_.size()) throw ContainerError(std::string(what) + " claims more bytes than the mini stream holds");
    const std::size_t wanted = std::size_t((size + MINI_SECTOR - 1) / MINI_SECTOR);
    // The limit allows one id past the whole mini sectors so a partial last one counts; ids at or
    // past the end of the mini stream are still rejected below.
    const auto ids = chain(start, mini_fat_, mini_stream_.size() / MINI_SECTOR + 1, wanted, what);
    std::string out;
    out.reserve(std::size_t(size));
    for (std::uint32_t id : ids) {
        const std::size_t offset = std::size_t(id) * MINI_SECTOR;
        if (offset >= mini_stream_.size()) throw ContainerError(std::string(what) + " points outside the mini stream");
        // Example: 100 bytes take 64 bytes, then the remaining 36.
        out.append(std::string_view(mini_stream_).substr(offset, std::min<std::size_t>(MINI_SECTOR, std::size_t(size) - out.size())));
    }
    if (out.size() < size) throw ContainerError(std::string(what) + " is cut short");
    return out;
}

void CompoundFile::load_directory() {
    const auto* h = reinterpret_cast<const unsigned char*>(data_.data());
    // The directory has no size of its own: read its whole chain.
    const auto ids = chain(le32(h + 0x30), fat_, sector_count_, sector_count_, "the directory");
    entries_.reserve(ids.size() * (sector_size_ / 128));
    for (std::uint32_t id : ids) {
        std::string_view s = sector(id);
        // Each sector holds sector_size_ / 128 entries; a short last sector contributes only whole
        // entries.
        for (std::size_t off = 0; off + 128 <= s.size(); off += 128) {
            const auto* e = reinterpret_cast<const unsigned char*>(s.data() + off);
            Entry entry;
            // The name length at 0x40 is in bytes and counts the terminating null; it is capped at
            // 64 bytes and the terminator dropped, so 12 bytes give 5 characters.
            const std::size_t name_bytes = std::min<std::size_t>(le16(e + 0x40), 64);
            const std::size_t units = name_bytes >= 2 ? name_bytes / 2 - 1 : 0;
            binary::append_utf16le(entry.name, e, units);
            entry.type = e[0x42];
            entry.left = le32(e + 0x44);
            entry.right = le32(e + 0x48);
            entry.child = le32(e + 0x4C);
            entry.start = le32(e + 0x74);
            // Version 3 files are read with a 32-bit size, version 4 with a 64-bit one.
            entry.size = major_ == 3 ? le32(e + 0x78) : le64(e + 0x78);
            entries_.push_back(std::move(entry));
        }
    }
    if (entries_.empty() || entries_[0].type != 5) throw ContainerError("the directory has no root entry");

    const Entry& root = entries_[0];
    const std::uint32_t mini_fat_start = le32(h + 0x3C);
    const std::uint32_t mini_fat_sectors = le32(h + 0x40);
    // The root entry's start and size describe the mini stream; without one, mini_stream_ stays
    // empty and read_mini rejects any stream that claims bytes.
    if (root.size > 0 && root.start != END_OF_CHAIN) {
        if (mini_fat_sectors > sector_count_) throw ContainerError("the mini FAT claims more sectors than the file holds");
        std::string table = read_chain(mini_fat_start, std::uint64_t(mini_fat_sectors) * sector_size_, "the mini FAT");
        const auto* p = reinterpret_cast<const unsigned char*>(table.data());
        mini_fat_.resize(table.size() / 4);
        for (std::size_t i = 0; i < mini_fat_.size(); ++i) mini_fat_[i] = le32(p + 4 * i);
        mini_stream_ = read_chain(root.start, root.size, "the mini stream");
    }
}

void CompoundFile::collect_top_level() {
    std::vector<bool> seen(entries_.size(), false);
    // Walks the root's child tree through left and right links, depth-first with an explicit
    // stack; seen turns an entry reached twice into an error instead of an endless loop.
    std::vector<std::uint32_t> stack{entries_[0].child};
    while (!stack.empty()) {
        const std::uint32_t id = stack.back();
        stack.pop_back();
        if (id == NO_STREAM) continue;
        if (id >= entries_.size() || seen[id]) throw ContainerError("the directory tree is damaged");
        seen[id] = true;
        top_.push_back(id);
        stack.push_back(entries_[id].right);
        stack.push_back(entries_[id].left);
    }
    // Directory order keeps the result independent of how the tree is balanced.
    std::sort(top_.begin(), top_.end());
    // Non-stream entries are dropped only after the walk, so the siblings linked through them are
    // still reached.
    top_.erase(std::remove_if(top_.begin(), top_.end(), [&](std::size_t i) { return entries_[i].type != 2; }), top_.end());
    for (std::size_t i : top_) names_.push_back(entries_[i].name);
}

const CompoundFile::Entry* CompoundFile::top_level(std::string_view name) const {
    for (std::size_t i : top_)
        if (same_name(entries_[i].name, name)) return &entries_[i];
    return nullptr;
}

// contents may be null to test presence only.
bool CompoundFile::find(std::string_view name, std::string* contents) const {
    const Entry* e = top_level(name);
    if (!e) return false;
    if (contents) {
        const std::string what = "the stream '" + e->name + "'";
        *contents = e->size < mini_cutoff_ ? read_mini(e->start, e->size, what.c_str())
                                           : read_chain(e->start, e->size, what.c_str());
    }
    return true;
}

std::string_view CompoundFile::contiguous_chain(std::uint32_t start, std::uint64_t size, const char* what) const {
    if (size > data_.size()) throw ContainerError(std::string(what) + " claims more bytes than the file holds");
    const std::size_t wanted = std::size_t((size + sector_size_ - 1) / sector_size_);
    // Each link must name the next sector; the loop ends at the first that does not.
    std::size_t n = 0;
    // Every sector but the last must link to the next id. Example: start 10 and 1500 bytes with
    // 512-byte sectors want 3 sectors and need fat_[10] == 11 and fat_[11] == 12.
    for (std::uint32_t id = start; n < wanted; ++n, ++id) {
        if (id >= sector_count_ || id >= fat_.size()) return {};
        if (n + 1 < wanted && fat_[id] != id + 1) return {};
    }
    const std::size_t offset = (std::size_t(start) + 1) * sector_size_;
    // The stream's bytes must lie inside data_; an empty view tells find_view to fall back to
    // copying.
    if (offset > data_.size() || data_.size() - offset < size) return {};
    return data_.substr(offset, std::size_t(size));
}

bool CompoundFile::find_view(std::string_view name, std::string_view* view,
                             std::unique_ptr<char[]>* storage) const {
    const Entry* e = top_level(name);
    if (!e) return false;
    const std::string what = "the stream '" + e->name + "'";
    // Small streams always go into storage, so *view never points into the local string.
    if (e->size < mini_cutoff_) {
        const std::string small = read_mini(e->start, e->size, what.c_str());
        *storage = std::make_unique<char[]>(small.size());
        std::memcpy(storage->get(), small.data(), small.size());
        *view = std::string_view(storage->get(), small.size());
        return true;
    }
    const std::string_view direct = contiguous_chain(e->start, e->size, what.c_str());
    // A zero-size stream skips the direct view, since an empty view is also how contiguous_chain
    // reports failure.
    if (direct.size() == e->size && e->size > 0) {
        *view = direct;
        return true;
    }
    // Scattered sectors: one copy, into a buffer never touched before.
    if (e->size > data_.size()) throw ContainerError(what + " claims more bytes than the file holds");
    *storage = binary::byte_buffer(std::size_t(e->size));
    copy_chain(e->start, e->size, what.c_str(), storage->get());
    *view = std::string_view(storage->get(), std::size_t(e->size));
    return true;
}

}  // namespace dodedir::io::xls
