// ArchiveChecksum.h: CArchiveChecksum, the 64-bit checksum that the folder and
// ISO archivers take of a recording's bytes while they write it, and again of
// the written copy when they read it back: the source is read only once.
//
// It is no cryptographic hash, only a fast one whose every output bit depends
// on every input bit: a lost, doubled or changed block, a flipped bit or a
// file cut short or grown changes it. The value depends only on the bytes
// added, not on the pieces they came in.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class CArchiveChecksum {
public:
    CArchiveChecksum();

    void Add(const void* data, size_t count);
    // Of everything added so far; more may be added after.
    uint64_t Value() const;
    uint64_t Length() const { return m_length; }

private:
    static constexpr size_t kStripe = 32; // four lanes of eight bytes

    void AddStripe(const unsigned char* stripe);

    uint64_t m_lanes[4];
    uint64_t m_length = 0;
    unsigned char m_pending[kStripe]; // the start of a stripe not yet whole
    size_t m_pendingLength = 0;
};

// Whether the open file, read from its start in pieces of the buffer's size,
// holds exactly the bytes the checksum was taken of, and nothing more.
bool FileHoldsChecksummed(HANDLE file, const CArchiveChecksum& checksum, char* buffer,
                          DWORD bufferSize);
