// Tests of the compressors: stored and deflated entries through a storage over
// a memory file, their CRC and sizes, the work buffer, encryption of the
// flushed pieces, library memory, and damaged data that must fail, not hang.
#include "native/gtest.h"

#include "DeflateCompressor.h"
#include "ZipCryptograph.h"
#include "ZipException.h"
#include "ZipFileHeader.h"
#include "ZipMemFile.h"
#include "ZipStorage.h"
#include "ZipTestFixtures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using ZipArchiveLib::CDeflateCompressor;

using namespace ZipTestFixtures;

namespace {

// Bytes that deflate cannot shrink.
std::string Incompressible(size_t uCount) {
    // A xorshift generator over a fixed seed that keeps the top byte of each state, so the same
    // bytes come out on every run.
    std::string bytes(uCount, '\0');
    DWORD x = 0x9E3779B9;
    for (size_t i = 0; i < uCount; i++) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

// Repeats one line and cuts the result to exactly uCount bytes: data that deflate shrinks well.
std::string Text(size_t uCount) {
    static const std::string line = "Call 0042 from +44 20 7946 0018, 00:03:17, agent Mira.\r\n";
    std::string text;
    while (text.size() < uCount)
        text += line;
    text.resize(uCount);
    return text;
}

// zlib called directly, outside the compressor: the raw deflate data inflated.
std::string RawInflate(const std::string& data) {
    // Window bits of -15 ask zlib for raw deflate with no header or trailer, the form the
    // compressor's output is checked in.
    z_stream stream{};
    EXPECT_EQ(Z_OK, inflateInit2(&stream, -15));
    std::string out;
    std::vector<char> buffer(65536);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int iErr = Z_OK;
    // Loops while inflate returns Z_OK, appending what each round produced. Input that runs out
    // before the end of the stream returns another code, and the check below fails.
    while (iErr == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        iErr = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    EXPECT_EQ(Z_STREAM_END, iErr);
    inflateEnd(&stream);
    return out;
}

CZipAutoBuffer Password(const std::string& text) {
    // Holds exactly the password's bytes with no terminating zero; the copy is skipped for an
    // empty text.
    CZipAutoBuffer buffer(static_cast<DWORD>(text.size()));
    if (!text.empty())
        memcpy(buffer.GetBuffer(), text.data(), text.size());
    return buffer;
}

// The compressor with its protected parts in reach.
class CTestCompressor : public CDeflateCompressor {
public:
    explicit CTestCompressor(CZipStorage* pStorage) : CDeflateCompressor(pStorage) {}
    using CDeflateCompressor::MapLibraryError;
    // The number of blocks in m_list. The memory tests expect it above zero while an entry is
    // compressed with tracking on, and zero once the entry ends.
    INT_PTR LibraryBlocks() const { return m_list.GetCount(); }
    // As if that many bytes of the entry had passed already.
    void SkipAhead(ULONGLONG uBytesIn) { m_uBytesIn = uBytesIn; }
};

// With the data-descriptor flag, the ZIP format takes the check byte of the 12-byte encryption
// header from the modification time instead of the CRC, which is unknown before compressing. Every
// header therefore gets a fixed time.
CZipFileHeader NewHeader(WORD uMethod, bool bEncrypted = false) {
    CZipFileHeader header;
    header.m_uMethod = uMethod;
    header.m_uModTime = 0x6B21;
    if (bEncrypted) {
        header.m_uEncryptionMethod = CZipFileHeader::encStandard;
        header.m_uFlag = CZipFileHeader::flEncrypted | CZipFileHeader::flDataDescriptor;
    }
    return header;
}

// Writes one entry at the start of the memory file, the source in pieces.
void Compress(CZipMemFile& file, CZipFileHeader& header, const std::string& data,
              size_t uPiece = 65536, int iLevel = Z_DEFAULT_COMPRESSION,
              const char* szPassword = nullptr) {
    // The storage writes into the memory file from its start, so after Close the file holds only
    // this entry's data, which the tests compare with the header's sizes.
    CZipStorage storage;
    storage.OpenOnFile(file, CZipStorage::zipCreate, false);
    CTestCompressor compressor(&storage);
    CZipCrc32Cryptograph cryptograph;
    CZipCrc32Cryptograph* pCryptograph = szPassword != nullptr ? &cryptograph : nullptr;
    // Encryption begins before compression so its header lands in front of the data; with a null
    // cryptograph the data is written plain.
    if (pCryptograph != nullptr) {
        CZipAutoBuffer password = Password(szPassword);
        cryptograph.BeginEncryption(password, header, storage);
    }
    compressor.BeginCompression(iLevel, &header, pCryptograph);
    // The source is fed in pieces of uPiece bytes, the last one shorter: 300,000 bytes in
    // 65,536-byte pieces are four full pieces and one of 37,856.
    for (size_t i = 0; i < data.size(); i += uPiece)
        compressor.CompressBlock(data.data() + i,
                                 static_cast<DWORD>(std::min(uPiece, data.size() - i)));
    // false ends the entry normally; the memory test passes true for an entry that failed.
    compressor.EndCompression(false);
    storage.Close(true);
}

struct SDecompressed {
    std::string data;
    DWORD uCrc32 = 0;
};

// Reads the entry at the start of the memory file back, uRead bytes asked at
// a time; fails the test when the reading does not come to an end.
SDecompressed Decompress(CZipMemFile& file, CZipFileHeader& header, DWORD uRead = 65536,
                         const char* szPassword = nullptr) {
    SDecompressed result;
    CZipStorage storage;
    // Opened for reading on the same file, so decompression starts at its first byte.
    storage.OpenOnFile(file, CZipStorage::zipOpen, false);
    CTestCompressor compressor(&storage);
    CZipCrc32Cryptograph cryptograph;
    CZipCrc32Cryptograph* pCryptograph = szPassword != nullptr ? &cryptograph : nullptr;
    if (pCryptograph != nullptr) {
        CZipAutoBuffer password = Password(szPassword);
        // The password must be accepted against the encryption header before any data is read.
        EXPECT_TRUE(cryptograph.BeginDecryption(password, header, storage));
    }
    compressor.BeginDecompression(&header, pCryptograph);
    std::vector<char> buffer(uRead);
    // Every call but the last gives at least one byte: more calls than the
    // header has bytes means the reading does not end.
    const ULONGLONG uMaxCalls = static_cast<ULONGLONG>(header.m_uUncomprSize) + 2;
    // For a 5-byte entry read one byte at a time, five calls give a byte each and the sixth gives
    // 0 and ends the loop, below the limit of 7.
    ULONGLONG iCalls = 0;
    for (; iCalls < uMaxCalls; iCalls++) {
        const DWORD uGot = compressor.DecompressBlock(buffer.data(), uRead);
        if (uGot == 0)
            break;
        result.data.append(buffer.data(), uGot);
    }
    EXPECT_LT(iCalls, uMaxCalls) << "the reading never ended";
    // The CRC the compressor kept over the bytes it returned, taken before EndDecompression.
    result.uCrc32 = compressor.m_uCrc32;
    compressor.EndDecompression(false);
    storage.Close(false);
    return result;
}

// Compares without printing megabytes: the sizes and the first difference.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
    // Returns success, or a failure naming both sizes and the first differing index. When one
    // string is a prefix of the other, that index is the shorter length.
    if (expected == actual)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        i++;
    return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got "
                                         << actual.size() << ", first difference at " << i;
}

// Only methods 0 and 8 get a compressor from the factory. Each compressor made must accept its own
// method, and the deflate compressor turns down 12.
TEST(ZipCompressorFactory, DeflateCompressorForStoreAndDeflateOnly) {
    struct {
        WORD uMethod;
        bool bMade;
    } const cases[] = {{0, true}, {8, true}, {9, false}, {12, false}, {14, false}, {99, false}};
    CZipStorage storage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uMethod);
        std::unique_ptr<CZipCompressor> p(CZipCompressor::CreateCompressorFor(c.uMethod, &storage));
        ASSERT_EQ(c.bMade, p != nullptr);
        if (p) {
            EXPECT_TRUE(p->CanProcess(c.uMethod));
        }
    }
    CDeflateCompressor compressor(&storage);
    EXPECT_FALSE(compressor.CanProcess(12));
}

// Each case compresses into a memory file and checks the CRC and sizes in the header. It then
// checks the raw bytes directly (stored as they are, deflated through zlib itself) and reads them
// back through the compressor with the given read size.
TEST(ZipCompressorRoundTrip, EntriesComeBackWithTheirCrcAndSizes) {
    struct {
        WORD uMethod;
        std::string data;
        size_t uPiece;
        DWORD uRead;
    } const cases[] = {
        {0, "", 65536, 65536},
        {8, "", 65536, 65536},
        {0, "x", 65536, 1},
        {8, "hello", 65536, 65536},
        {0, Incompressible(200000), 65536, 65536},
        {8, Incompressible(200000), 65536, 4096},
        {8, Text(300000), 65536, 65536},
        {8, Text(300000), 1000, 1},
        {8, Text(70000), 70000, 100000},
        {0, Text(131072), 131072, 131072},
    };
    // The cases include empty data, one byte read one at a time, text fed in 1000-byte pieces and
    // read byte by byte, a piece over 65,536 bytes, and a stored entry of exactly 131,072 bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.uMethod) + ", " + std::to_string(c.data.size()) +
                     " bytes in pieces of " + std::to_string(c.uPiece) + ", read " +
                     std::to_string(c.uRead));
        CZipMemFile file;
        CZipFileHeader header = NewHeader(c.uMethod);
        Compress(file, header, c.data, c.uPiece);
        EXPECT_EQ(Crc(c.data), header.m_uCrc32);
        EXPECT_EQ(c.data.size(), header.m_uUncomprSize);
        // The memory file holds only the entry's data, so its length is the compressed size.
        EXPECT_EQ(file.GetLength(), header.m_uComprSize);
        const std::string stored = MemBytes(file);
        EXPECT_TRUE(SameBytes(c.data, c.uMethod == 0 ? stored : RawInflate(stored)));
        const SDecompressed back = Decompress(file, header, c.uRead);
        EXPECT_TRUE(SameBytes(c.data, back.data));
        EXPECT_EQ(header.m_uCrc32, back.uCrc32);
    }
}

// Fixes the exact output bytes for small entries, so a change in level, flushing or block choice
// shows up even when the data still round-trips.
TEST(ZipCompressorRoundTrip, GoldenBytesOfSmallEntries) {
    struct {
        WORD uMethod;
        std::string data;
        std::string expected;
        DWORD uCrc32;
    } const cases[] = {
        // The empty deflate stream: one final fixed block holding the end code.
        {8, "", std::string("\x03\x00", 2), 0},
        {0, "123456789", "123456789", 0xCBF43926},
        // The published check value of CRC-32 again, through deflate: a fixed
        // block of nine literals.
        {8, "123456789", std::string("\x33\x34\x32\x36\x31\x35\x33\xB7\xB0\x04\x00", 11),
         0xCBF43926},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.uMethod) + " '" + c.data + "'");
        CZipMemFile file;
        CZipFileHeader header = NewHeader(c.uMethod);
        Compress(file, header, c.data);
        EXPECT_EQ(c.expected, MemBytes(file));
        EXPECT_EQ(c.uCrc32, header.m_uCrc32);
        EXPECT_EQ(c.expected.size(), header.m_uComprSize);
        EXPECT_EQ(c.data.size(), header.m_uUncomprSize);
    }
}

TEST(ZipCompressorRoundTrip, DeflatedEntryWithoutAnyDataIsEmpty) {
    // Method 8 with no data bytes at all, as some writers store an empty
    // file; a single data byte that claims to hold nothing is still damage.
    CZipMemFile none;
    CZipFileHeader header = NewHeader(8);
    const SDecompressed back = Decompress(none, header);
    EXPECT_EQ("", back.data);
    EXPECT_EQ(0u, back.uCrc32);

    CZipMemFile one;
    // A single zero byte with a compressed size of 1.
    one.Write("\x00", 1);
    header.m_uComprSize = 1;
    EXPECT_EQ(CZipException::badZipFile, ZipErrorOf([&] { Decompress(one, header); }));
}

TEST(ZipCompressorBuffer, OneLargeBlockFlushesTheWorkBufferSeveralTimes) {
    // 300,000 stored bytes in one block: two full 131,072-byte work buffers go
    // to the storage within the block, and the storage passes them on in its
    // 65,536-byte pieces; the rest waits for the end of the entry.
    const std::string data = Incompressible(300000);
    CZipMemFile file;
    CZipFileHeader header = NewHeader(0);
    CZipStorage storage;
    storage.OpenOnFile(file, CZipStorage::zipCreate, false);
    CDeflateCompressor compressor(&storage);
    compressor.BeginCompression(Z_DEFAULT_COMPRESSION, &header, nullptr);
    compressor.CompressBlock(data.data(), static_cast<DWORD>(data.size()));
    // Before EndCompression only whole work buffers have reached the file, 262,144 bytes, leaving
    // 37,856 for the end.
    EXPECT_EQ(2u * 131072u, file.GetLength());
    EXPECT_TRUE(SameBytes(data.substr(0, 2 * 131072), MemBytes(file)));
    compressor.EndCompression(false);
    storage.Close(true);
    EXPECT_TRUE(SameBytes(data, MemBytes(file)));
    // Stored data is not shrunk, so the compressed size equals the 300,000 bytes taken in.
    EXPECT_EQ(300000u, header.m_uComprSize);
}

// ApplyOptions must copy each field. COptionsMap keeps one copy per compressor type: setting the
// same type twice replaces the earlier copy, and later changes to the caller's object do not reach
// the stored one.
TEST(ZipCompressorOptions, ApplyCopiesEveryFieldAndTheMapOwnsCopies) {
    CZipStorage storage;
    CDeflateCompressor compressor(&storage);
    CDeflateCompressor::COptions options;
    options.m_iBufferSize = 4096;
    options.m_bDetectLibMemoryLeaks = false;
    options.m_bCheckLastBlock = false;
    compressor.ApplyOptions(&options);
    const CDeflateCompressor::COptions* pApplied =
        static_cast<const CDeflateCompressor::COptions*>(compressor.GetOptions());
    EXPECT_EQ(CZipCompressor::typeDeflate, pApplied->GetType());
    EXPECT_EQ(4096u, pApplied->m_iBufferSize);
    EXPECT_FALSE(pApplied->m_bDetectLibMemoryLeaks);
    EXPECT_FALSE(pApplied->m_bCheckLastBlock);

    CZipCompressor::COptionsMap map;
    // An empty map has nothing for the deflate type.
    EXPECT_EQ(nullptr, map.Get(CZipCompressor::typeDeflate));
    map.Set(&options);
    options.m_iBufferSize = 8192;
    map.Set(&options);
    options.m_iBufferSize = 1;
    EXPECT_EQ(1, map.GetCount());
    CZipCompressor::COptions* pStored = map.Get(CZipCompressor::typeDeflate);
    ASSERT_NE(nullptr, pStored);
    EXPECT_NE(static_cast<CZipCompressor::COptions*>(&options), pStored);
    EXPECT_EQ(8192u, pStored->m_iBufferSize);
}

// A 1000-byte work buffer and best compression over half text and half incompressible data, read
// back 777 bytes at a time.
TEST(ZipCompressorOptions, SmallWorkBufferStillRoundTrips) {
    const std::string data = Text(50000) + Incompressible(50000);
    for (WORD uMethod : {0, 8}) {
        SCOPED_TRACE(uMethod);
        CZipMemFile file;
        CZipFileHeader header = NewHeader(uMethod);
        CZipStorage storage;
        storage.OpenOnFile(file, CZipStorage::zipCreate, false);
        CDeflateCompressor compressor(&storage);
        CDeflateCompressor::COptions options;
        options.m_iBufferSize = 1000;
        compressor.ApplyOptions(&options);
        compressor.BeginCompression(Z_BEST_COMPRESSION, &header, nullptr);
        compressor.CompressBlock(data.data(), static_cast<DWORD>(data.size()));
        compressor.EndCompression(false);
        storage.Close(true);
        EXPECT_TRUE(SameBytes(data, uMethod == 0 ? MemBytes(file) : RawInflate(MemBytes(file))));
        EXPECT_TRUE(SameBytes(data, Decompress(file, header, 777).data));
    }
}

TEST(ZipCompressorMemory, LibraryBlocksAreFreedAfterAFailedEntry) {
    CZipMemFile file;
    CZipStorage storage;
    storage.OpenOnFile(file, CZipStorage::zipCreate, false);
    CTestCompressor compressor(&storage);
    CZipFileHeader failed = NewHeader(8);
    // Level 9 with leak detection left at its default, which tracks zlib's allocations in the
    // block list, as the check after it shows.
    compressor.BeginCompression(9, &failed, nullptr);
    EXPECT_GT(compressor.LibraryBlocks(), 0);
    const std::string text = Text(10000);
    compressor.CompressBlock(text.data(), static_cast<DWORD>(text.size()));
    // true ends the entry as a failed one; every tracked block must still be freed.
    compressor.EndCompression(true);
    EXPECT_EQ(0, compressor.LibraryBlocks());

    // The same compressor serves the next entry as a fresh one.
    storage.DiscardWriteBuffer();
    CZipFileHeader next = NewHeader(8);
    compressor.BeginCompression(Z_DEFAULT_COMPRESSION, &next, nullptr);
    compressor.CompressBlock(text.data(), static_cast<DWORD>(text.size()));
    compressor.EndCompression(false);
    EXPECT_EQ(0, compressor.LibraryBlocks());
    storage.Close(true);
    EXPECT_TRUE(SameBytes(text, RawInflate(MemBytes(file))));

    CDeflateCompressor::COptions untracked;
    untracked.m_bDetectLibMemoryLeaks = false;
    // With tracking off, beginning an entry adds no blocks to the list.
    compressor.ApplyOptions(&untracked);
    CZipFileHeader plain = NewHeader(8);
    compressor.BeginCompression(Z_DEFAULT_COMPRESSION, &plain, nullptr);
    EXPECT_EQ(0, compressor.LibraryBlocks());
    compressor.EndCompression(true);
}

// zlib's codes map as 1 to 500 and 2 to 501, and each negative code from -1 to -6 to 501 minus the
// code, so Z_BUF_ERROR (-5) gives 506. Codes outside these, such as -7 and 3, give 100.
TEST(ZipCompressorErrors, LibraryResultsMapToZipErrors) {
    struct {
        int iLibrary;
        int iZip;
    } const cases[] = {
        {Z_STREAM_END, 500}, {Z_NEED_DICT, 501}, {Z_ERRNO, 502},     {Z_STREAM_ERROR, 503},
        {Z_DATA_ERROR, 504}, {Z_MEM_ERROR, 505}, {Z_BUF_ERROR, 506}, {Z_VERSION_ERROR, 507},
        {-7, 100},           {3, 100},
    };
    CZipStorage storage;
    CTestCompressor compressor(&storage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iLibrary);
        EXPECT_EQ(c.iZip, compressor.MapLibraryError(c.iLibrary));
    }
}

TEST(ZipCompressorErrors, SizesPastTheRecordFieldsAreRefused) {
    // An entry whose compressed size (with what the header already counts)
    // passes 32 bits cannot be described by its record.
    CZipMemFile file;
    CZipFileHeader header = NewHeader(0);
    // 0xFFFFFFF0 plus the 100 stored bytes is 0x100000054, which is past 32 bits.
    header.m_uComprSize = 0xFFFFFFF0;
    EXPECT_EQ(CZipException::tooBigSize, ZipErrorOf([&] { Compress(file, header, Text(100)); }));
    // The refused entry leaves the header's compressed size as it was.
    EXPECT_EQ(0xFFFFFFF0u, header.m_uComprSize);
}

// The count of bytes taken in must not rest on zlib's totals, which are 32
// bits wide on Windows and wrap there at 4 GiB without the guard noticing.
TEST(ZipCompressorErrors, AnEntryPast4GiBIsRefusedWhateverTheLibraryCounts) {
    // Skipping 0xFFFFFFFF - 100 bytes and then taking 100 lands exactly on 0xFFFFFFFF, the largest
    // value the field holds, so it passes; one byte more is refused. At 3 x 4 GiB plus 100, a
    // 32-bit count would read just 100, so that case is refused only when the full count is kept.
    const struct {
        WORD uMethod;
        ULONGLONG uSkipped;
        bool bRefused;
    } cases[] = {
        {0, 0xFFFFFFFFULL - 100, false}, {0, 0xFFFFFFFFULL - 99, true},
        {8, 0xFFFFFFFFULL - 100, false}, {8, 0xFFFFFFFFULL - 99, true},
        {8, 0x100000000ULL * 3, true},
    };
    const std::string data = Text(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uMethod << " " << c.uSkipped);
        CZipMemFile file;
        CZipStorage storage;
        storage.OpenOnFile(file, CZipStorage::zipCreate, false);
        CTestCompressor compressor(&storage);
        CZipFileHeader header = NewHeader(c.uMethod);
        compressor.BeginCompression(Z_DEFAULT_COMPRESSION, &header, nullptr);
        compressor.SkipAhead(c.uSkipped);
        compressor.CompressBlock(data.data(), static_cast<DWORD>(data.size()));
        // The size check comes when the entry ends, so the error is taken from EndCompression.
        const int iError = ZipErrorOf([&] { compressor.EndCompression(false); });
        EXPECT_EQ(c.bRefused ? int(CZipException::tooBigSize) : kNoException, iError);
        if (!c.bRefused) {
            // An entry exactly at the limit records 0xFFFFFFFF as its uncompressed size.
            EXPECT_EQ(0xFFFFFFFFu, header.m_uUncomprSize);
        }
        storage.Close(true);
    }
}

// Stored and deflated entries of 300,000 bytes are written encrypted in 65,536-byte pieces, and
// each must decrypt back to the same data and CRC.
TEST(ZipCompressorEncryption, FlushedPiecesAreEncryptedAndReadBack) {
    const std::string data = Text(150000) + Incompressible(150000);
    for (WORD uMethod : {0, 8}) {
        SCOPED_TRACE(uMethod);
        CZipMemFile file;
        CZipFileHeader header = NewHeader(uMethod, true);
        Compress(file, header, data, 65536, Z_DEFAULT_COMPRESSION, "c4ll-s3cret");
        EXPECT_EQ(file.GetLength(), header.m_uComprSize);
        if (uMethod == 0) {
            // Stored data grows only by the 12-byte encryption header.
            EXPECT_EQ(data.size() + 12, header.m_uComprSize);
            // The 64 bytes at 140,000 lie in the repeated text, where the same bytes recur with
            // every line, so any of it written in the clear would be found.
            EXPECT_EQ(std::string::npos, MemBytes(file).find(data.substr(140000, 64)));
        }
        const SDecompressed back = Decompress(file, header, 65536, "c4ll-s3cret");
        EXPECT_TRUE(SameBytes(data, back.data));
        EXPECT_EQ(header.m_uCrc32, back.uCrc32);
    }
}

// A deflated entry of known data whose header is then made to lie.
struct SLyingEntry {
    const char* szCase;
    WORD uMethod;
    long lComprDelta;   // added to the true compressed size in the header
    long lUncomprDelta; // added to the true uncompressed size
    size_t uCutData;    // bytes cut off the end of the data in the file
    // Bytes appended to the file after the data, which may have been cut.
    std::string trailing;
};

TEST(ZipCompressorDamaged, SizesThatDisagreeWithTheDataEndWith101) {
    // Every case starts from a true entry and then makes the sizes or the file disagree in one
    // way. Each must end in badZipFile, never in wrong data or a read that does not end.
    const SLyingEntry cases[] = {
        {"stored, compressed larger", 0, 10, 0, 0, std::string(10, 'z')},
        {"stored, uncompressed larger", 0, 0, 10, 0, ""},
        {"stored, both larger than the file", 0, 10, 10, 0, ""},
        {"stored, uncompressed 0", 0, 0, -1000, 0, ""},
        {"deflated, uncompressed smaller", 8, 0, -500, 0, ""},
        {"deflated, uncompressed larger", 8, 0, 500, 0, ""},
        {"deflated, uncompressed 0", 8, 0, -1000, 0, ""},
        {"deflated, compressed larger with bytes after", 8, 4, 0, 0, "PK\x01\x02"},
        {"deflated, compressed larger than the file", 8, 4, 0, 0, ""},
        {"deflated, compressed smaller", 8, -3, 0, 0, ""},
        {"deflated, truncated", 8, -20, 0, 20, ""},
    };
    const std::string data = Incompressible(600) + Text(400);
    for (const SLyingEntry& c : cases) {
        SCOPED_TRACE(c.szCase);
        CZipMemFile source;
        CZipFileHeader header = NewHeader(c.uMethod);
        Compress(source, header, data);
        std::string bytes = MemBytes(source);
        bytes.resize(bytes.size() - c.uCutData);
        bytes += c.trailing;
        CZipMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // The deltas wrap as DWORD. The data is 600 + 400 = 1000 bytes, so -1000 gives an
        // uncompressed size of 0. "Truncated" cuts 20 bytes from the file and 20 from the header,
        // so the sizes agree and only the stream is short.
        header.m_uComprSize = static_cast<DWORD>(header.m_uComprSize + c.lComprDelta);
        header.m_uUncomprSize = static_cast<DWORD>(header.m_uUncomprSize + c.lUncomprDelta);
        EXPECT_EQ(CZipException::badZipFile, ZipErrorOf([&] { Decompress(file, header, 300); }));
    }
}

// Deflate data damaged inside its own structure fails with dataError, unlike the lying sizes
// above, which fail with badZipFile.
TEST(ZipCompressorDamaged, CorruptDeflateDataIsADataError) {
    struct {
        const char* szCase;
        std::string data;
    } const cases[] = {
        // Block type 3 is reserved.
        {"reserved block type", std::string("\x07\x00\x00\x00", 4)},
        // A stored block whose length and its complement disagree.
        {"stored block lengths", std::string("\x01\x05\x00\x00\x00hello", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CZipMemFile file;
        file.Write(c.data.data(), static_cast<UINT>(c.data.size()));
        CZipFileHeader header = NewHeader(8);
        header.m_uComprSize = static_cast<DWORD>(c.data.size());
        // An uncompressed size that fits the five bytes of the second case.
        header.m_uUncomprSize = 5;
        EXPECT_EQ(CZipException::dataError, ZipErrorOf([&] { Decompress(file, header); }));
    }
}

TEST(ZipCompressorDamaged, LastBlockCheckCatchesAMissingStreamEnd) {
    // A sync-flushed stream carries all the data but no final block: the
    // sizes agree, and only the check of the last block sees the missing end.
    const std::string data = Text(3000);
    z_stream stream{};
    // Raw deflate (window bits -15) at level 6, the form the compressor reads.
    ASSERT_EQ(Z_OK, deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY));
    std::string out(8192, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_SYNC_FLUSH hands out all the input, ending with an empty stored block, but leaves the
    // stream open with no final block.
    ASSERT_EQ(Z_OK, deflate(&stream, Z_SYNC_FLUSH));
    // Keeps only the bytes deflate produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);

    CZipMemFile file;
    file.Write(out.data(), static_cast<UINT>(out.size()));
    CZipFileHeader header = NewHeader(8);
    header.m_uComprSize = static_cast<DWORD>(out.size());
    header.m_uUncomprSize = static_cast<DWORD>(data.size());
    EXPECT_EQ(CZipException::badZipFile, ZipErrorOf([&] { Decompress(file, header); }));
}

} // namespace
