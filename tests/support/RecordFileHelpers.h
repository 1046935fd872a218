// RecordFileHelpers.h: helpers of the tests of opened recordings and their
// exports: CDecoderGate (holds a decoder thread before it reports its end),
// CMailCapture (catches the mails a recording sends), BookmarkComment,
// Soxi, SoxSamples, InOwnTrash, MakeRepeatedRecording, SamplesOf and
// Correlation; and with HostCommand.h the host's shell and paths
// (RunNativeCommand, HostPath).
#pragma once

#include <windows.h>

#include <mapi.h>

#include "Common/KWRecordFile.h"
#include "tests/support/HostCommand.h"

#include <cstdint>
#include <string>
#include <vector>

// Holds the trace log's lock. A decoder thread traces one line when it ends,
// after its last sample and before it clears the decoding flag, so while the
// gate is closed a recording stays "decoding" with its samples written. The
// holding thread itself may still trace (the lock is re-entrant).
class CDecoderGate {
public:
    CDecoderGate();
    ~CDecoderGate();
    CDecoderGate(const CDecoderGate&) = delete;
    CDecoderGate& operator=(const CDecoderGate&) = delete;

    void Open();

private:
    bool m_closed;
};

// One mail handed to the mail client.
struct SCapturedMail {
    std::string subject;
    std::string note; // the body with one blank per attachment
    ULONG flags;
    std::vector<std::string> attachments;
    std::vector<std::string> attachmentBytes; // each file as it was during the send
};

// Replaces MAPISendMail for its lifetime: every mail is kept, and the send
// answers result (SUCCESS_SUCCESS unless set otherwise).
class CMailCapture {
public:
    CMailCapture();
    ~CMailCapture();
    CMailCapture(const CMailCapture&) = delete;
    CMailCapture& operator=(const CMailCapture&) = delete;

    std::vector<SCapturedMail> mails;
    ULONG result;

private:
    static ULONG WINAPI SendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG);
    static CMailCapture* s_current;
};

// The comment text that holds the bookmark area (start, end) after text, as
// the recorders and the player write it.
std::string BookmarkComment(int start, int end, const std::string& text = std::string());

// What soxi says of a file: one field (-t type, -r rate, -c channels, -b bits,
// -s samples, -D seconds, -e encoding) without its line end; soxi's complaint
// when it cannot read the file.
std::string Soxi(const std::string& option, const std::string& path);
// The samples sox decodes from a file, as 16-bit mono; none when it cannot.
std::vector<int16_t> SoxSamples(const std::string& path);
// Whether a file of that name was moved into the recycle bin of this test
// program. Wine's recycle bin is the XDG trash of $XDG_DATA_HOME; wine-test
// gives every test program a data folder of its own, removed when it ends,
// so that a deleted recording never reaches the host user's trash. False
// when the program runs with the host user's data folder.
bool InOwnTrash(const std::string& name);

// The bytes of a version-4 recording in GSM (49) or IMA ADPCM (17) whose audio
// is one coded part of the test signal (seed) repeated: one second of GSM, or
// 16 blocks (8064 samples) of IMA ADPCM; a long recording is made quickly so.
// *sampleCount gets the samples of the whole; the header's duration is their
// whole seconds.
std::string MakeRepeatedRecording(int32_t format, int32_t repeats, int32_t* sampleCount,
                                  uint32_t seed = 9);

// A copy of all samples of an opened recording.
std::vector<int16_t> SamplesOf(const CKWRecordFile& file);

// Normalised correlation of two signals over the shorter length: near 1 for the
// same audio through a lossy coding, near 0 for unrelated audio.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b);
