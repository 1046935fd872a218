// test_ArchiveChecksum.cpp: CArchiveChecksum, taken of bytes in whatever
// pieces they come, and FileHoldsChecksummed, the read-back of a written
// copy against it: a copy changed, cut or grown after it was written is not
// what was checksummed.
#include "native/gtest.h"

#include "tests/support/TempFolder.h"

#include "ArchiveChecksum.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Bytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

uint64_t ChecksumInPieces(const std::string& bytes, size_t piece) {
    CArchiveChecksum checksum;
    for (size_t at = 0; at < bytes.size(); at += piece)
        checksum.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    return checksum.Value();
}

uint64_t ChecksumOf(const std::string& bytes) {
    return ChecksumInPieces(bytes, bytes.size() + 1);
}

// The value depends on the bytes alone, never on how they were handed over
// (pieces shorter than, equal to and longer than a stripe, and odd ones).
TEST(ArchiveChecksumTest, TheValueDependsOnTheBytesNotOnThePieces) {
    for (const size_t size : {size_t(0), size_t(1), size_t(31), size_t(32), size_t(33),
                              size_t(1000), size_t(102400 + 7)}) {
        const std::string bytes = Bytes(size, unsigned(size));
        const uint64_t whole = ChecksumOf(bytes);
        for (const size_t piece : {1, 3, 8, 31, 32, 33, 4096}) {
            EXPECT_EQ(whole, ChecksumInPieces(bytes, piece)) << size << " in pieces of " << piece;
        }
        CArchiveChecksum checksum;
        checksum.Add(bytes.data(), bytes.size());
        EXPECT_EQ(size, checksum.Length());
        // Value does not end the checksum.
        checksum.Add("x", 1);
        EXPECT_EQ(ChecksumOf(bytes + "x"), checksum.Value()) << size;
    }
}

// Each change a bad write or a changed file makes gives another value.
TEST(ArchiveChecksumTest, EveryKindOfChangeGivesAnotherValue) {
    const std::string original = Bytes(5000, 7);
    std::vector<std::pair<const char*, std::string>> changed;
    for (const size_t at :
         {size_t(0), size_t(7), size_t(31), size_t(32), size_t(2500), size_t(4991), size_t(4999)}) {
        for (const int bit : {0, 7}) {
            std::string flipped = original;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            changed.emplace_back("flipped bit", flipped);
        }
    }
    changed.emplace_back("a zero appended", original + std::string(1, '\0'));
    changed.emplace_back("the last byte cut", original.substr(0, original.size() - 1));
    changed.emplace_back("32 bytes cut", original.substr(0, original.size() - 32));
    changed.emplace_back("two stripes swapped",
                         original.substr(32, 32) + original.substr(0, 32) + original.substr(64));
    changed.emplace_back("a stripe doubled", original.substr(0, 32) + original);
    changed.emplace_back("zeros", std::string(original.size(), '\0'));
    const uint64_t value = ChecksumOf(original);
    for (const auto& [what, bytes] : changed)
        EXPECT_NE(value, ChecksumOf(bytes)) << what;
    EXPECT_NE(ChecksumOf(std::string(32, '\0')), ChecksumOf(std::string(64, '\0')));
    EXPECT_NE(ChecksumOf(""), ChecksumOf(std::string(1, '\0')));
}

// A copy written and checksummed, then changed before it is read back: only
// the untouched copy holds what was checksummed. The buffer is small, so the
// changes fall at, before and after the read-back's piece edges.
TEST(ArchiveChecksumTest, ACopyChangedBeforeItsReadBackDoesNotHoldTheChecksummedBytes) {
    CTempFolder folder;
    const std::string path = folder.File("copy.zel");
    struct SCase {
        const char* what;
        size_t size;
        std::string (*change)(const std::string&);
        bool holds;
    };
    const SCase cases[] = {
        {"untouched", 1000, [](const std::string& s) { return s; }, true},
        {"untouched, whole pieces", 1024, [](const std::string& s) { return s; }, true},
        {"empty", 0, [](const std::string& s) { return s; }, true},
        {"a byte changed", 1000,
         [](const std::string& s) { return s.substr(0, 600) + "#" + s.substr(601); }, false},
        {"the last byte changed", 1024,
         [](const std::string& s) { return s.substr(0, 1023) + char(s[1023] + 1); }, false},
        {"one byte more", 1024, [](const std::string& s) { return s + "x"; }, false},
        {"one byte more, empty", 0, [](const std::string& s) { return s + "x"; }, false},
        {"cut by one", 1024, [](const std::string& s) { return s.substr(0, 1023); }, false},
        {"cut to a piece edge", 1000, [](const std::string& s) { return s.substr(0, 512); }, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Bytes(c.size, 3);
        CArchiveChecksum written;
        written.Add(bytes.data(), bytes.size());
        ASSERT_TRUE(WriteWholeFile(path, c.change(bytes)));
        const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        // Read from wherever the handle stands: the read-back starts at the start.
        ::SetFilePointer(file, 100, nullptr, FILE_BEGIN);
        char buffer[256];
        EXPECT_EQ(c.holds, FileHoldsChecksummed(file, written, buffer, sizeof buffer));
        ::CloseHandle(file);
    }
}

} // namespace
