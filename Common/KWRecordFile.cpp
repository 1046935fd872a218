// KWRecordFile.cpp: opening and decoding a recording, its decoder thread and the
// header changes made while it is open.
#include "KWRecordFile.h"

#include "KWAudioCodec.h"
#include "KWWav.h"
#include "Settings.h"
#include "TraceLog.h"

#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/Sync.h"
#include "framework/WinThread.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

const int32_t kFormatALaw = 6;
const int32_t kFormatMuLaw = 7;
const int32_t kFormatImaAdpcm = 17;
const int32_t kFormatGsm = 49;
// A file shorter than one header record is no recording, whatever its kind.
const ULONGLONG kMinFileLength = 1440;
const int kExtensionLength = 3;
const int kHeaderlessCallerIdLength = 16;
// A-law and mu-law are read through a buffer of this many bytes: four of the
// cipher's chunks.
const int32_t kTableCodedPieceBytes = 4 * static_cast<int32_t>(CKWAESCipher::kChunkSize);

// The trace line shows addresses as 32-bit hex; the low half is what tells
// two buffers apart.
unsigned Low32(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

CKWRecordFile::CKWRecordFile()
    : m_samples(nullptr), m_sampleCount(0), m_headerWritable(false), m_coded(nullptr),
      m_decoding(false), m_failed(false), m_fault(RecordingFault::kNone), m_samplesSerial(0),
      m_decoder(nullptr), m_decodeFormat(0), m_decodeInput(nullptr), m_decodeUnits(0),
      m_decodedCount(0), m_stop(false), m_wantedCount(kAllSamples) {
    InitializeSRWLock(&m_waitLock);
    InitializeConditionVariable(&m_decodedMore);
}

CKWRecordFile::~CKWRecordFile() {
    Close();
}

BOOL CKWRecordFile::Load(const char* path, const char* passphrase) {
    if (!path) {
        Close();
        return TRUE;
    }
    return Open(path, passphrase);
}

BOOL CKWRecordFile::LoadAndWait(const char* path) {
    const CString passphrase = CSettings::GetInstance()->GetPassphrase();
    const BOOL loaded = Load(path, passphrase);
    WaitForSamples(kAllSamples, kLoadWaitMs);
    return loaded;
}

bool CKWRecordFile::WaitForSamples(int32_t end, DWORD timeoutMs) {
    const auto arrived = [&] { return !m_decoding.load() || m_decodedCount.load() >= end; };
    if (arrived())
        return true;
    const DWORD start = GetTickCount();
    AcquireSRWLockExclusive(&m_waitLock);
    // The decoder publishes its count before it reads the wanted one, and this
    // thread the wanted count before it reads the decoder's: one of the two
    // sees the other, so the wake cannot fall between the test and the sleep.
    m_wantedCount = end;
    bool done = arrived();
    while (!done) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs)
            break;
        SleepConditionVariableSRW(&m_decodedMore, &m_waitLock, timeoutMs - waited, 0);
        done = arrived();
    }
    m_wantedCount = kAllSamples;
    ReleaseSRWLockExclusive(&m_waitLock);
    if (!done)
        KWTRACE_ERROR(("CKWRecordFile: %d samples were not decoded within %lu ms\n", end,
                       static_cast<unsigned long>(timeoutMs)));
    return done;
}

void CKWRecordFile::Close() {
    if (!WaitForDecoder()) {
        // The decoder may still write the samples and read the coded bytes:
        // leaving both behind is the only safe choice.
        m_samples = nullptr;
        m_coded = nullptr;
    }
    FreeCoded();
    m_path.Empty();
    delete[] m_samples;
    m_samples = nullptr;
    m_sampleCount = 0;
    m_headerWritable = false;
    m_shape = SRecordingShape();
    m_passphrase.Empty();
    m_decoding = false;
    m_failed = false;
    m_fault = RecordingFault::kNone;
    m_decodedCount = 0;
    ++m_samplesSerial;
}

bool CKWRecordFile::HasDecodedEnough() const {
    return !m_failed && (!m_decoding.load() || m_decodedCount.load() > kEnoughSamples);
}

int32_t CKWRecordFile::GetSamples(int32_t offset, int32_t count, const int16_t** samples) const {
    const int32_t readable = GetReadableCount();
    if (!samples || !m_samples || offset < 0 || offset >= readable || count <= 0)
        return 0;
    *samples = m_samples + offset;
    const int32_t available = readable - offset;
    return count < available ? count : available;
}

// The decoding flag is read first: once it is clear, every sample is written,
// and the crop may have lowered the count below what was decoded.
int32_t CKWRecordFile::GetReadableCount() const {
    if (!m_decoding.load())
        return m_sampleCount;
    const int32_t decoded = m_decodedCount.load();
    return decoded < m_sampleCount ? decoded : m_sampleCount;
}

void CKWRecordFile::SetSampleCount(int32_t count) {
    if (count >= 0 && count <= m_sampleCount)
        m_sampleCount = count;
}

BOOL CKWRecordFile::Open(const char* path, const char* passphrase) {
    if (m_samples && m_path.Compare(path) == 0)
        return TRUE;
    const BOOL opened = OpenFile(path, passphrase);
    m_failed = !opened;
    return opened;
}

// Every way out but the last sets m_fault: the reason a user is told is the
// one met here, never guessed again from the file afterwards.
BOOL CKWRecordFile::OpenFile(const char* path, const char* passphrase) {
    const CString extension = CString(path).Right(kExtensionLength);
    Close();

    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        KWTRACE_ERROR(("CKWRecordFile::Open: cannot open \"%s\"\n", path));
        const bool missing = error.m_cause == CFileException::fileNotFound ||
                             error.m_cause == CFileException::badPath;
        m_fault = missing ? RecordingFault::kMissing : RecordingFault::kUnreadable;
        return FALSE;
    }
    try {
        const ULONGLONG length = file.GetLength();
        if (length < kMinFileLength) {
            KWTRACE_ERROR(("CKWRecordFile::Open: \"%s\" is shorter than a header\n", path));
            file.Abort();
            m_fault = RecordingFault::kCutShort;
            return FALSE;
        }
        uint32_t offset = 0;
        if (extension.CompareNoCase("ZEL") == 0) {
            offset = m_hdr.Read(file, passphrase);
            if (offset == 0) {
                // The header's texts say why; the path stays for the views.
                file.Abort();
                m_path = path;
                // An encrypted header cut within its record does not decrypt either.
                if (!m_hdr.IsEncrypted())
                    m_fault = RecordingFault::kDamaged;
                else if (length < CKWRecordFileHdr::kV5AudioOffset)
                    m_fault = RecordingFault::kCutShort;
                else
                    m_fault = RecordingFault::kNotDecrypted;
                return FALSE;
            }
            m_headerWritable = true;
            m_shape = ShapeOf(m_hdr, offset, length);
            m_passphrase = passphrase ? passphrase : "";
        } else {
            ResetHeaderless(path);
        }
        const bool wav = extension.CompareNoCase("WAV") == 0;
        const int32_t format = m_hdr.GetFormat();
        if (!wav && (format == kFormatALaw || format == kFormatMuLaw)) {
            m_sampleCount = ReadTableCoded(file, offset, format);
            file.Abort();
        } else {
            int32_t size = 0;
            const bool read = ReadAudio(file, offset, &size);
            file.Abort();
            if (read) {
                if (m_hdr.IsEncrypted())
                    DecryptAudio(m_coded, size);
                if (wav)
                    LoadWavSamples(size);
                else
                    m_sampleCount = Decode(format, m_coded, size);
            }
        }
        m_path = path;
        if (m_sampleCount == 0) {
            FreeCoded();
            m_fault = NoSamplesFault(format, wav, length > offset ? length - offset : 0);
            return FALSE;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        KWTRACE_ERROR(("CKWRecordFile::Open: reading \"%s\" failed\n", path));
        file.Abort();
        Close();
        m_fault = RecordingFault::kUnreadable;
        return FALSE;
    }
}

// Audio of a known coding too short for one sample (a byte, an IMA ADPCM
// block, a GSM frame) was cut; more of it that gave nothing could not be
// held (no memory, no decoder thread). A WAV file that is not the program's
// PCM and a coding not known are no recording the program decodes.
RecordingFault CKWRecordFile::NoSamplesFault(int32_t format, bool wav, ULONGLONG audio) {
    ULONGLONG unit = 0;
    if (!wav && (format == kFormatALaw || format == kFormatMuLaw))
        unit = 1;
    else if (!wav && format == kFormatImaAdpcm)
        unit = kImaAdpcmBlockBytes;
    else if (!wav && format == kFormatGsm)
        unit = kGsmFrameBytes;
    if (unit == 0)
        return RecordingFault::kDamaged;
    return audio < unit ? RecordingFault::kCutShort : RecordingFault::kUnreadable;
}

// Headerless audio starts from a new header, so nothing of the previous
// recording shows through.
void CKWRecordFile::ResetHeaderless(const char* path) {
    m_hdr.SetDefaults();
    m_hdr.SetCallerId(CString(path).Left(kHeaderlessCallerIdLength));
    m_hdr.SetComment(path);
    m_hdr.SetFormat(kFormatMuLaw);
}

bool CKWRecordFile::GetAudioSize(CFile& file, uint32_t offset, int32_t* size) {
    const ULONGLONG length = file.GetLength();
    const ULONGLONG audio = length > offset ? length - offset : 0;
    if (audio > static_cast<ULONGLONG>(INT32_MAX)) {
        KWTRACE_ERROR(("CKWRecordFile::Open: %llu bytes of audio are too many\n",
                       static_cast<unsigned long long>(audio)));
        return false;
    }
    *size = static_cast<int32_t>(audio);
    file.Seek(offset, CFile::begin);
    return true;
}

// Reads until size bytes are in or the file ends; the bytes read.
int32_t CKWRecordFile::ReadFully(CFile& file, uint8_t* into, int32_t size) {
    int32_t done = 0;
    while (done < size) {
        const UINT got = file.Read(into + done, static_cast<UINT>(size - done));
        if (got == 0)
            break; // the file shrank since its length was taken
        done += static_cast<int32_t>(got);
    }
    return done;
}

bool CKWRecordFile::ReadAudio(CFile& file, uint32_t offset, int32_t* size) {
    int32_t audio = 0;
    if (!GetAudioSize(file, offset, &audio))
        return false;
    m_coded = new (std::nothrow) uint8_t[audio ? audio : 1];
    if (!m_coded) {
        KWTRACE_ERROR(("CKWRecordFile::ReadAudio: no memory for %d bytes\n", audio));
        return false;
    }
    *size = ReadFully(file, m_coded, audio);
    return true;
}

// The pieces are whole chunks of the cipher, so that each deciphers as it
// would within the whole audio: only the last one can end in a clear tail.
int32_t CKWRecordFile::ReadTableCoded(CFile& file, uint32_t offset, int32_t format) {
    int32_t audio = 0;
    if (!GetAudioSize(file, offset, &audio) || audio == 0)
        return 0;
    m_samples = new (std::nothrow) int16_t[audio];
    if (!m_samples) {
        KWTRACE_ERROR(("CKWRecordFile::Open: no memory for %d samples\n", audio));
        return 0;
    }
    std::vector<uint8_t> piece(kTableCodedPieceBytes);
    bool decipher = m_hdr.IsEncrypted();
    int32_t done = 0;
    while (done < audio) {
        const int32_t wanted = std::min(audio - done, kTableCodedPieceBytes);
        const int32_t got = ReadFully(file, piece.data(), wanted);
        if (decipher)
            decipher = DecryptAudio(piece.data(), got);
        if (format == kFormatALaw)
            ALawDecodeInto(m_samples + done, piece.data(), got);
        else
            MuLawDecodeInto(m_samples + done, piece.data(), got);
        done += got;
        if (got < wanted)
            break;
    }
    if (done == 0) {
        delete[] m_samples;
        m_samples = nullptr;
    }
    return done;
}

// A WAV file plays its data chunk, and only in the form the program exports.
bool CKWRecordFile::LoadWavSamples(int32_t size) {
    uint32_t offset = 0, length = 0;
    if (!FindPcmWavData(m_coded, static_cast<uint32_t>(size), &offset, &length)) {
        KWTRACE_ERROR(("CKWRecordFile: \"%s\" is not 16-bit mono PCM at 8000 Hz\n",
                       m_hdr.GetComment().GetString()));
        FreeCoded();
        return false;
    }
    const int32_t count = static_cast<int32_t>(length / 2); // an odd last byte is no sample
    if (count > 0)
        m_samples = new (std::nothrow) int16_t[count];
    if (m_samples) {
        const uint8_t* data = m_coded + offset;
        for (int32_t i = 0; i < count; ++i)
            m_samples[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        m_sampleCount = count;
    }
    FreeCoded();
    return m_sampleCount > 0;
}

int32_t CKWRecordFile::Decode(int32_t format, const uint8_t* data, int32_t size) {
    switch (format) {
    case kFormatImaAdpcm:
        return DecodeImaAdpcm(data, size);
    case kFormatGsm:
        return DecodeGsm(data, size);
    default:
        KWTRACE_ERROR(("CKWRecordFile::Decode: audio format %d is not known\n", format));
        return 0;
    }
}

int32_t CKWRecordFile::DecodeImaAdpcm(const uint8_t* data, int32_t size) {
    const int32_t count = ImaAdpcmDecode(nullptr, nullptr, size);
    return StartDecoder(kFormatImaAdpcm, data, count, count / kImaAdpcmBlockSamples);
}

int32_t CKWRecordFile::DecodeGsm(const uint8_t* data, int32_t size) {
    const int32_t count = GsmDecode(nullptr, nullptr, size);
    return StartDecoder(kFormatGsm, data, count, count / kGsmFrameSamples);
}

// The samples get their final length at once, so that the player can read them
// while the decoder fills them in. They are not cleared: nothing reads a sample
// before it is decoded, and the memory of the rest is not touched until then.
int32_t CKWRecordFile::StartDecoder(int32_t format, const uint8_t* data, int32_t count,
                                    int32_t units) {
    if (count == 0) {
        FreeCoded();
        return 0;
    }
    m_samples = new (std::nothrow) int16_t[count];
    if (!m_samples) {
        KWTRACE_ERROR(("CKWRecordFile: no memory for %d samples\n", count));
        FreeCoded();
        return 0;
    }
    KWTRACE(("New file ptr=%x, length=%d, end=%x\n", Low32(m_samples),
             static_cast<int>(static_cast<uint32_t>(count) * 2u), Low32(m_samples + count)));
    m_decoding = true;
    m_decodeFormat = format;
    m_decodeInput = data;
    m_decodeUnits = units;
    m_decodedCount = 0;
    m_stop = false;
    // Started suspended so that it stops deleting itself before it can end:
    // Close joins it through its handle.
    CWinThread* thread =
        AfxBeginThread(DecoderThreadProc, this, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) {
        KWTRACE_ERROR(("CKWRecordFile: the decoder thread did not start\n"));
        m_decoding = false;
        delete[] m_samples;
        m_samples = nullptr;
        FreeCoded();
        return 0;
    }
    thread->m_bAutoDelete = FALSE;
    m_decoder = thread;
    thread->ResumeThread();
    return count;
}

UINT AFX_CDECL CKWRecordFile::DecoderThreadProc(LPVOID param) {
    CKWRecordFile* file = static_cast<CKWRecordFile*>(param);
    if (file->m_decodeFormat == kFormatGsm)
        file->RunGsmDecoder();
    else
        file->RunImaAdpcmDecoder();
    return 0;
}

void CKWRecordFile::RunImaAdpcmDecoder() {
    ImaAdpcmState state = {};
    int32_t written = 0;
    for (int32_t block = 0; block < m_decodeUnits && !m_stop.load(); ++block) {
        ImaAdpcmDecodeBlock(m_samples + written,
                            m_decodeInput + static_cast<size_t>(block) * kImaAdpcmBlockBytes,
                            &state);
        written += kImaAdpcmBlockSamples;
        Decoded(written);
    }
    EndDecoding(m_decodeUnits * kImaAdpcmBlockSamples);
}

void CKWRecordFile::RunGsmDecoder() {
    CKWGsmState state;
    int32_t written = 0;
    for (int32_t frame = 0; frame < m_decodeUnits && !m_stop.load(); ++frame) {
        GsmDecodeFrame(m_samples + written,
                       m_decodeInput + static_cast<size_t>(frame) * kGsmFrameBytes, &state);
        written += kGsmFrameSamples;
        Decoded(written);
    }
    EndDecoding(m_decodeUnits * kGsmFrameSamples);
}

void CKWRecordFile::Decoded(int32_t count) {
    m_decodedCount.store(count);
    if (count >= m_wantedCount.load())
        WakeWaiter();
}

// On the decoder thread. The coded bytes go as soon as they are no longer read;
// the decoding flag is cleared last but for the wake, whose lock outlives the
// thread: Close joins the thread before anything is freed.
void CKWRecordFile::EndDecoding(int32_t total) {
    FreeCoded();
    KWTRACE(
        ("CKWRecordFile: decoder ended after %d of %d samples\n", m_decodedCount.load(), total));
    m_decoding = false;
    WakeWaiter();
}

void CKWRecordFile::WakeWaiter() {
    CExclusiveGuard guard(&m_waitLock);
    WakeAllConditionVariable(&m_decodedMore);
}

bool CKWRecordFile::WaitForDecoder() {
    m_stop = true;
    if (!m_decoder)
        return true;
    if (WaitForSingleObject(m_decoder->m_hThread, INFINITE) != WAIT_OBJECT_0) {
        KWTRACE_ERROR(("CKWRecordFile: the decoder thread could not be joined, error %lu\n",
                       static_cast<unsigned long>(GetLastError())));
        return false;
    }
    delete m_decoder;
    m_decoder = nullptr;
    return true;
}

void CKWRecordFile::FreeCoded() {
    delete[] m_coded;
    m_coded = nullptr;
}

bool CKWRecordFile::DecryptAudio(uint8_t* audio, int32_t size) {
    if (size < 1 || !audio)
        return true;
    // In place: whole blocks are deciphered, a shorter tail keeps the bytes read.
    const size_t wholeBlocks = static_cast<size_t>(size) / CKWAESCipher::kBlockSize;
    if (m_cipher.Decrypt(audio, audio, static_cast<size_t>(size), m_hdr.GetCheckString(),
                         m_hdr.GetKeyLengthCode()) < wholeBlocks * CKWAESCipher::kBlockSize) {
        KWTRACE_ERROR(("CKWRecordFile::DecryptAudio: the audio could not be deciphered\n"));
        return false;
    }
    return true;
}

RecordingFault CKWRecordFile::ChangeHeader(const HeaderEdit& edit) {
    if (m_path.IsEmpty())
        return RecordingFault::kMissing;
    if (!m_headerWritable) {
        KWTRACE_ERROR(("CKWRecordFile::ChangeHeader: \"%s\" has no header of its own; not "
                       "written\n",
                       m_path.GetString()));
        return m_failed ? m_fault : RecordingFault::kNoHeader;
    }
    return ChangeRecordingHeader(m_path, m_passphrase, &m_shape, edit, &m_hdr);
}

RecordingFault CKWRecordFile::RereadHeader() {
    if (m_path.IsEmpty())
        return RecordingFault::kMissing;
    if (!m_headerWritable)
        return m_failed ? m_fault : RecordingFault::kNoHeader;
    return ReadRecordingHeader(m_path, m_passphrase, &m_shape, &m_hdr);
}
