// ArchiveChecksum.cpp: four independent multiply-rotate lanes over 32-byte
// stripes (they run side by side, so the checksum keeps up with a copy from
// the page cache), folded into one value with the length and the last bytes.
#include "ArchiveChecksum.h"

#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// Callers pass only constant shifts from 1 to 31, so neither shift here ever reaches 64.
uint64_t RotateLeft(uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

// Mixes one 8-byte word into a lane by multiplying, rotating and multiplying again; Value also
// calls it with a zero lane to scramble a single word.
uint64_t Round(uint64_t lane, uint64_t word) {
    return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

// Both builds run on little-endian x86-64: the bytes as they lie.
uint64_t Word64(const unsigned char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint32_t Word32(const unsigned char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

// The four lanes start from different seeds, so the same eight bytes at different offsets in a
// stripe leave different state; 0 - kPrime1 wraps modulo 2^64.
CArchiveChecksum::CArchiveChecksum()
    : m_lanes{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1}, m_pending{} {}

// Used only for a stripe that was completed in m_pending; whole stripes in the caller's buffer go
// through the loop in Add instead.
void CArchiveChecksum::AddStripe(const unsigned char* stripe) {
    m_lanes[0] = Round(m_lanes[0], Word64(stripe));
    m_lanes[1] = Round(m_lanes[1], Word64(stripe + 8));
    m_lanes[2] = Round(m_lanes[2], Word64(stripe + 16));
    m_lanes[3] = Round(m_lanes[3], Word64(stripe + 24));
}

// m_length counts every byte at once. The new bytes first top up a partial stripe, then whole
// stripes are taken from the caller's buffer, and the tail is kept. Example: with 20 bytes
// pending, Add of 50 bytes takes 12 to complete a stripe, runs one stripe of 32 through the loop
// and keeps the last 6.
void CArchiveChecksum::Add(const void* data, size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_length += count;
    if (m_pendingLength > 0) {
        const size_t taken = count < kStripe - m_pendingLength ? count : kStripe - m_pendingLength;
        std::memcpy(m_pending + m_pendingLength, bytes, taken);
        m_pendingLength += taken;
        bytes += taken;
        count -= taken;
        // Here count is already zero. Without this return, the code below would set
        // m_pendingLength to zero and drop the bytes just buffered.
        if (m_pendingLength < kStripe)
            return;
        AddStripe(m_pending);
        m_pendingLength = 0;
    }
    // Local lanes keep the loop in registers.
    uint64_t a = m_lanes[0], b = m_lanes[1], c = m_lanes[2], d = m_lanes[3];
    for (; count >= kStripe; bytes += kStripe, count -= kStripe) {
        a = Round(a, Word64(bytes));
        b = Round(b, Word64(bytes + 8));
        c = Round(c, Word64(bytes + 16));
        d = Round(d, Word64(bytes + 24));
    }
    m_lanes[0] = a;
    m_lanes[1] = b;
    m_lanes[2] = c;
    m_lanes[3] = d;
    // The tail here is under 32 bytes, and m_pending is empty at this point, so the tail is copied
    // to its start.
    std::memcpy(m_pending, bytes, count);
    m_pendingLength = count;
}

// Reads the state without changing it, so Add may go on afterwards. The lanes are combined, then
// the length is folded in, then the pending tail in words of 8, 4 and 1 bytes, and a final
// shift-multiply mix spreads every bit.
uint64_t CArchiveChecksum::Value() const {
    uint64_t value = RotateLeft(m_lanes[0], 1) + RotateLeft(m_lanes[1], 7) +
                     RotateLeft(m_lanes[2], 12) + RotateLeft(m_lanes[3], 18);
    for (const uint64_t lane : m_lanes)
        value = (value ^ Round(0, lane)) * kPrime1 + kPrime4;
    value += m_length;
    const unsigned char* rest = m_pending;
    size_t left = m_pendingLength;
    // Example: 13 pending bytes go in as one 8-byte word, one 4-byte word and one single byte.
    for (; left >= 8; rest += 8, left -= 8)
        value = RotateLeft(value ^ Round(0, Word64(rest)), 27) * kPrime1 + kPrime4;
    if (left >= 4) {
        value = RotateLeft(value ^ (Word32(rest) * kPrime1), 23) * kPrime2 + kPrime3;
        rest += 4;
        left -= 4;
    }
    for (; left > 0; ++rest, --left)
        value = RotateLeft(value ^ (*rest * kPrime5), 11) * kPrime1;
    value ^= value >> 33;
    value *= kPrime2;
    value ^= value >> 29;
    value *= kPrime3;
    value ^= value >> 32;
    return value;
}

// Rewinds the file and checksums it afresh with the caller's buffer, then compares both length and
// value with the given checksum.
bool FileHoldsChecksummed(HANDLE file, const CArchiveChecksum& checksum, char* buffer,
                          DWORD bufferSize) {
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    CArchiveChecksum read;
    for (;;) {
        const ULONGLONG left = checksum.Length() - read.Length();
        // One byte more than is left: a longer file shows at its last piece.
        const DWORD wanted = left < bufferSize ? static_cast<DWORD>(left) + 1 : bufferSize;
        DWORD got = 0;
        if (!::ReadFile(file, buffer, wanted, &got, nullptr))
            return false;
        if (got > left)
            return false;
        read.Add(buffer, got);
        // A short read ends the loop; a file shorter than expected then fails the length test
        // below.
        if (got < wanted)
            break;
    }
    return read.Length() == checksum.Length() && read.Value() == checksum.Value();
}
