/*
 * Reports whether a compound document holds a stream named "EncryptedPackage". It reads the
 * 512-byte header and accepts only sector shifts 9 and 12, i.e. 512- or 4096-byte sectors. It then
 * gathers the FAT sector list from the header's 109 slots and the DIFAT chain. Finally it walks
 * the directory chain one sector at a time and compares each 128-byte entry with the name. The
 * next-sector lambda reuses the DIFAT loop's buffer, which is safe only because that loop has
 * finished. Both chain walks stop after as many steps as the file has sectors, so a looping chain
 * still ends.
 */
#include "compound_probe.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace dodedir::io {
namespace {

constexpr std::uint32_t END_OF_CHAIN = 0xFFFFFFFE;
constexpr std::uint32_t MAX_REGULAR = 0xFFFFFFFA;

std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

class SectorReader {
public:
    SectorReader(std::ifstream& in, std::uint64_t file_size, std::size_t sector_size)
        : in_(in), file_size_(file_size), size_(sector_size) {}
    bool read(std::uint32_t id, std::vector<unsigned char>& out) {
        // The header fills the first sector-sized slot, so sector id 0 with 512-byte sectors
        // starts at byte 512.
        std::uint64_t off = (std::uint64_t(id) + 1) * size_;
        // Values above MAX_REGULAR are reserved markers in this format, not sector ids.
        if (id > MAX_REGULAR || off + size_ > file_size_) return false;
        out.resize(size_);
        in_.seekg(static_cast<std::streamoff>(off));
        return static_cast<bool>(in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size_)));
    }
    // Counts the header's slot too; it only bounds the chain walks.
    std::size_t sectors() const { return static_cast<std::size_t>(file_size_ / size_); }

private:
    std::ifstream& in_;
    std::uint64_t file_size_;
    std::size_t size_;
};

}  // namespace

bool compound_has_encrypted_package(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    auto file_size = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    unsigned char header[512];
    if (file_size < sizeof header || !in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    // Offset 0x1E of the header holds the sector shift (log2 of the sector size).
    std::uint16_t shift = u16(header + 0x1E);
    if (shift != 9 && shift != 12) return false;
    const std::size_t sector_size = std::size_t(1) << shift;
    SectorReader sectors(in, file_size, sector_size);
    const std::size_t per_sector = sector_size / 4;

    // The FAT sectors: 109 in the header, the rest along the DIFAT chain.
    std::vector<std::uint32_t> fat_sectors;
    for (int i = 0; i < 109; ++i) fat_sectors.push_back(u32(header + 0x4C + 4 * i));
    std::vector<unsigned char> buf;
    std::uint32_t difat = u32(header + 0x44);
    for (std::size_t guard = 0; difat <= MAX_REGULAR && guard < sectors.sectors(); ++guard) {
        if (!sectors.read(difat, buf)) return false;
        // The last four bytes of each DIFAT sector link to the next DIFAT sector, so a 512-byte
        // sector adds 127 FAT sector ids.
        for (std::size_t i = 0; i + 1 < per_sector; ++i) fat_sectors.push_back(u32(buf.data() + 4 * i));
        difat = u32(buf.data() + 4 * (per_sector - 1));
    }
    auto next = [&](std::uint32_t id, std::uint32_t& out) {
        // For example, id 300 with 128 entries per sector reads FAT sector fat_sectors[2], entry
        // 44.
        std::size_t fs = id / per_sector;
        if (fs >= fat_sectors.size() || !sectors.read(fat_sectors[fs], buf)) return false;
        out = u32(buf.data() + 4 * (id % per_sector));
        return true;
    };

    static const char16_t NAME[] = u"EncryptedPackage";
    // Directory names count their terminating null: 16 characters plus one, times 2, gives 34
    // bytes.
    const std::size_t name_bytes = (std::char_traits<char16_t>::length(NAME) + 1) * 2;
    std::vector<unsigned char> dir;
    // Offset 0x30 of the header holds the first directory sector.
    std::uint32_t id = u32(header + 0x30);
    for (std::size_t guard = 0; id != END_OF_CHAIN && guard < sectors.sectors(); ++guard) {
        if (!sectors.read(id, dir)) return false;
        for (std::size_t e = 0; e + 128 <= dir.size(); e += 128) {
            const unsigned char* entry = dir.data() + e;
            // Offset 0x40 of an entry holds the name length in bytes and offset 0x42 holds the
            // object type.
            if (u16(entry + 0x40) != name_bytes || entry[0x42] != 2) continue;  // type 2: stream
            bool same = true;
            // Compares UTF-16LE code units; the length check above already rules out names that
            // are longer or shorter.
            for (std::size_t k = 0; NAME[k] && same; ++k) same = u16(entry + 2 * k) == NAME[k];
            if (same) return true;
        }
        if (!next(id, id)) return false;
    }
    return false;
}

}  // namespace dodedir::io
