// KWRecordFile.h: CKWRecordFile, one opened recording decoded to 16-bit samples at
// 8000 per second, and CZELRecordFile, the kind the playback engine and the views
// hold. Why an open or a header's change failed is a RecordingFault
// (RecordingFault.h).
//
// A-law, mu-law, WAV and headerless files are decoded inside Load. IMA ADPCM and
// GSM recordings get a decoder thread: Load returns as soon as the samples are
// allocated at their final length, and the player may read them at once. Only
// the samples decoded so far are handed out (GetSamples); WaitForSamples waits
// for more. The samples are not cleared first: their memory is taken as the
// decoder writes it, not all at the open (an hour is 57.6 MB).
//
// Threads: a recording belongs to the thread that loads it. Its decoder thread
// writes only the samples ahead of the decoded count, the decoded count and the
// decoding flag, and frees the coded bytes when it ends. The decoder is joined
// (never abandoned) before the samples are freed: it tests the stop flag after
// every block or frame, so the join takes one block at most.
//
// Every open ends ready (IsReady, once a decoder has finished) or failed
// (HasFailed), so that a caller waiting for the decoder can tell the two apart.
//
// A header change (important flag, comment, Caller ID, bookmark area) goes
// into the file at once, as the file holds it then (ChangeHeader,
// RecordingHeaderChange.h), and only while the file is still the recording
// that was opened; the recording's header then is the file's. WAV and
// headerless files never get one, and a file deleted since the open is not
// made again. Nothing is kept to be written later.
//
// The exports (WAV, copy, mail) are in KWRecordFileExport.cpp.
#pragma once

#include "KWAESCipher.h"
#include "KWRecordFileHdr.h"
#include "RecordingFault.h"
#include "RecordingHeaderChange.h"

#include "framework/AfxString.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

class CFile;
class CWinThread;

class CKWRecordFile {
public:
    static const int32_t kSamplesPerSecond = 8000;
    // Decoded samples after which a recording still being decoded may play.
    static const int32_t kEnoughSamples = 560000; // 70 seconds
    static const DWORD kLoadWaitMs = 100000;
    // The end that asks WaitForSamples to wait for the decoder to end.
    static const int32_t kAllSamples = INT32_MAX;

    CKWRecordFile();
    // Closes the recording, joining its decoder.
    virtual ~CKWRecordFile();
    CKWRecordFile(const CKWRecordFile&) = delete;
    CKWRecordFile& operator=(const CKWRecordFile&) = delete;

    // A null path closes the recording and succeeds; otherwise opens and decodes
    // (or starts decoding) the file.
    BOOL Load(const char* path, const char* passphrase);
    // Load with the passphrase of the settings, then waits for the decoder, at
    // most kLoadWaitMs.
    BOOL LoadAndWait(const char* path);
    void Close();
    // Waits, at most timeoutMs, until the samples before end are decoded or no
    // decoder runs; an end past the samples waits for the decoder to end. True
    // when that came; false on the timeout. Only the owning thread waits.
    bool WaitForSamples(int32_t end, DWORD timeoutMs);

    bool IsOpen() const { return !m_path.IsEmpty(); }
    // Opened well and no decoder runs.
    bool IsReady() const { return IsOpen() && !m_failed && !m_decoding.load(); }
    // The last open found no samples to play: a missing, unreadable, short or
    // undecodable file, or a header that did not read. Cleared by Close.
    bool HasFailed() const { return m_failed; }
    // Why the last open failed; kNone after one that did not, and after Close.
    RecordingFault GetFault() const { return m_fault; }
    // False after a failed open.
    bool HasDecodedEnough() const;

    // Points *samples at the sample at offset and returns how many follow, at
    // most count; 0 when offset is outside the samples. While a decoder runs,
    // only the samples it has decoded follow.
    int32_t GetSamples(int32_t offset, int32_t count, const int16_t** samples) const;
    int32_t GetSampleCount() const { return m_sampleCount; }
    // Changes with every Close, and so with every open that reads a file: a
    // view that keeps something made from the samples tells by it (and by the
    // sample count, which a crop lowers) whether they are still the same.
    uint32_t GetSamplesSerial() const { return m_samplesSerial; }
    // Lowers the sample count; a count outside 0 to the current one is ignored.
    void SetSampleCount(int32_t count);
    CString GetPath() const { return m_path; }
    int32_t GetDuration() const { return m_hdr.GetDuration(); }
    CString GetComment() const { return m_hdr.GetComment(); }
    CString GetCallerId() const { return m_hdr.GetCallerId(); }
    int32_t GetImportant() const { return m_hdr.GetImportant(); }
    bool GetBookmark(int* start, int* end) const { return m_hdr.GetBookmark(start, end); }

    // Makes edit on the header of the recording's file as the file holds it
    // now and writes it there, while the file is still the recording opened
    // (ChangeRecordingHeader). kNone when the file holds the change; this
    // recording's header is then the file's, another copy's changes
    // included. Else why not, with the header as it was: kMissing when
    // nothing is open, kNoHeader for a WAV or headerless file (and the
    // bookmark copy), the fault of a failed open, or the change's fault.
    RecordingFault ChangeHeader(const HeaderEdit& edit);
    // The header as the file held it at the last open, read or change.
    const CKWRecordFileHdr& GetHeader() const { return m_hdr; }
    // Reads the header again from the file, while it is still the recording
    // opened; the faults are ChangeHeader's.
    RecordingFault RereadHeader();

    // Exports, for a recording that IsReady (the dialogs and the mail do nothing
    // otherwise). Failures are reported to the user by the dialogs and the mail.
    static bool CanSaveGsmWav();
    // Writes the samples as a WAV file: GSM 6.10 unless uncompressed is true or
    // no GSM codec is available, else 16-bit PCM. False, with no file left,
    // when nothing could be written.
    bool SaveAsWav(const char* path, bool uncompressed);
    bool SaveAsWavDlg();
    bool SaveAsZelDlg();
    bool EmailAsWav();

protected:
    // Decodes size bytes of IMA ADPCM or GSM audio into the samples; returns
    // the sample count (0 for a format that is not known). A-law and mu-law
    // are expanded while they are read (ReadTableCoded).
    virtual int32_t Decode(int32_t format, const uint8_t* data, int32_t size);
    // Allocate the samples at their final length and start the decoder thread.
    virtual int32_t DecodeGsm(const uint8_t* data, int32_t size);
    virtual int32_t DecodeImaAdpcm(const uint8_t* data, int32_t size);
    // Deciphers, in place, size bytes of the audio of a protected file; false,
    // with the bytes as they were, when they cannot be deciphered.
    bool DecryptAudio(uint8_t* audio, int32_t size);

    // Shared by the exports of this class and those of the bookmark copy.
    CString GetBaseName() const;
    static CString GetTempFolder();
    // Shows a save dialog in the folder of the export's kind (".wav" or ".zel",
    // SaveFolders.h); the chosen path with the extension appended unless
    // present, or empty on Cancel. *filterIndex gets the chosen filter.
    CString AskSavePath(const char* filter, const char* extension, DWORD* filterIndex) const;
    // Mails the file with this recording's subject and body; the mail sender
    // reports its own failures.
    bool MailFile(const char* path) const;
    // Shows an error box with the text of format, its %s replaced by path.
    static void ReportFailure(const char* format, const char* path);

    static const char kZelFilter[]; // the save dialog's filter for recordings

    int16_t* m_samples; // owns (new[]); null when nothing is decoded
    int32_t m_sampleCount;
    CKWRecordFileHdr m_hdr;
    CKWAESCipher m_cipher; // for the audio of protected files
    bool m_headerWritable; // ChangeHeader may write: the header read well from this .zel

private:
    BOOL Open(const char* path, const char* passphrase);
    BOOL OpenFile(const char* path, const char* passphrase);
    void ResetHeaderless(const char* path);
    // *size gets the bytes of audio after offset, and the file is placed at
    // them; false when they are too many for a sample count.
    static bool GetAudioSize(CFile& file, uint32_t offset, int32_t* size);
    static int32_t ReadFully(CFile& file, uint8_t* into, int32_t size);
    // Reads the audio after offset into the coded buffer; *size gets the bytes read.
    bool ReadAudio(CFile& file, uint32_t offset, int32_t* size);
    // Reads A-law or mu-law audio after offset straight into samples of its
    // length, a piece at a time (deciphered first when protected), and
    // returns the sample count. The codes of an hour never take 28.8 MB of
    // their own beside the samples' 57.6 MB.
    int32_t ReadTableCoded(CFile& file, uint32_t offset, int32_t format);
    bool LoadWavSamples(int32_t size);
    // Why an open found no samples in audio bytes of that format after the header.
    static RecordingFault NoSamplesFault(int32_t format, bool wav, ULONGLONG audio);
    int32_t StartDecoder(int32_t format, const uint8_t* data, int32_t count, int32_t units);
    // Sets the stop flag and joins the decoder thread; false when the thread
    // could not be joined (its buffers must then be left alone).
    bool WaitForDecoder();
    void FreeCoded();

    static UINT AFX_CDECL DecoderThreadProc(LPVOID param);
    void RunImaAdpcmDecoder();
    void RunGsmDecoder();
    // On the decoder thread: publishes the samples before count and wakes a
    // waiter that wants no more.
    void Decoded(int32_t count);
    void EndDecoding(int32_t total);
    // Wakes the waiter of WaitForSamples.
    void WakeWaiter();
    // Samples that may be read: the decoded ones while a decoder runs.
    int32_t GetReadableCount() const;

    uint8_t* m_coded;             // owns (new[]); the decoder frees it when it ends
    std::atomic<bool> m_decoding; // a decoder runs
    bool m_failed;                // the last open failed
    RecordingFault m_fault;       // why it failed
    CString m_path;
    // Of a header read well: the file as it was opened, and the passphrase
    // that read it, by which a change reads the file's header again.
    SRecordingShape m_shape;
    CString m_passphrase;
    uint32_t m_samplesSerial;

    // Decoder record: the thread object is owned (not self-deleting) so that it
    // can be joined. Format, input and units are set before the thread starts;
    // the thread writes only the decoded count and the decoding flag.
    CWinThread* m_decoder;
    int32_t m_decodeFormat;
    const uint8_t* m_decodeInput; // borrows the coded buffer
    int32_t m_decodeUnits;        // whole blocks or frames to decode
    std::atomic<int32_t> m_decodedCount;
    std::atomic<bool> m_stop;

    // WaitForSamples sleeps on m_decodedMore under m_waitLock; the decoder
    // wakes it once the count reaches m_wantedCount (kAllSamples: nobody waits
    // for a count) and when it ends. In-process, so that a wait costs no call
    // into the Wine server.
    SRWLOCK m_waitLock;
    CONDITION_VARIABLE m_decodedMore;
    std::atomic<int32_t> m_wantedCount;
};

class CPlaybackManager;

// The recording that the playback engine holds and the views reach through it.
// The wave-out device plays straight from its samples, so only the engine, which
// stops the device first, may load or close it; the views read it, change its
// header and export it.
//
// The engine plays while the decoder still runs, so a command given just after
// the load finds the recording not yet ready: its exports first wait for the
// decoder (under a second for an hour of GSM) rather than ignore the command.
class CZELRecordFile : public CKWRecordFile {
public:
    bool SaveAsWavDlg();
    bool SaveAsZelDlg();
    bool EmailAsWav();

private:
    friend class CPlaybackManager;
    using CKWRecordFile::Close;
    using CKWRecordFile::Load;
    using CKWRecordFile::LoadAndWait;
};
