// RecordFileHelpers.cpp: helpers of the recording tests.
#include "RecordFileHelpers.h"

#include "AudioFixtures.h"
#include "HostCommand.h"
#include "HostTools.h"
#include "RecordingFixtures.h"
#include "TempFolder.h"

#include "Common/MapiMail.h"
#include "Common/TraceLog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The gate is closed from construction: it enters the trace log's lock at once, and m_closed
// records that Open has not yet run.
CDecoderGate::CDecoderGate() : m_closed(true) {
    g_TraceLog.Enter();
}

CDecoderGate::~CDecoderGate() {
    Open();
}

// Only the first call does anything, so the destructor's call after a test has opened the gate
// itself adds nothing; that first call marks the gate open and traces one line of its own.
void CDecoderGate::Open() {
    if (!m_closed)
        return;
    m_closed = false;
    g_TraceLog.Trace("%s", "test: decoder gate opened");
}

// The capture that the static SendMail stores into: set by each constructor, cleared by the
// destructor.
CMailCapture* CMailCapture::s_current = nullptr;

CMailCapture::CMailCapture() : result(SUCCESS_SUCCESS) {
    s_current = this;
    // Routes every send through SendMail until the destructor removes the override, which it does
    // before clearing s_current.
    CMapiMail::SetSendMailOverride(&CMailCapture::SendMail);
}

CMailCapture::~CMailCapture() {
    CMapiMail::SetSendMailOverride(nullptr);
    s_current = nullptr;
}

// A null subject, note or path becomes empty text, and each attachment's bytes are read at send
// time, so a file changed or deleted after the send still shows as sent; an unreadable file gives
// empty bytes.
ULONG WINAPI CMailCapture::SendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
    SCapturedMail mail;
    mail.subject = message->lpszSubject ? message->lpszSubject : "";
    mail.note = message->lpszNoteText ? message->lpszNoteText : "";
    mail.flags = flags;
    for (ULONG i = 0; i < message->nFileCount; ++i) {
        const char* path = message->lpFiles[i].lpszPathName;
        mail.attachments.push_back(path ? path : "");
        mail.attachmentBytes.push_back(path ? ReadWholeFile(path) : std::string());
    }
    s_current->mails.push_back(mail);
    return s_current->result;
}

namespace {

// Hours, minutes and seconds with two digits each: 3725 gives 01:02:05.
std::string Time(int seconds) {
    char text[32];
    snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace

std::string BookmarkComment(int start, int end, const std::string& text) {
    return "Bookmark at:  " + Time(start) + "\r\n" + text +
           "\r\n\r\n### System information do no edit! ###\r\n<bookmark>\r\n<bstart>" +
           Time(start) + "</bstart>\r\n<bend>" + Time(end) + "</bend>\r\n<bookmark>";
}

std::string Soxi(const std::string& option, const std::string& path) {
    std::string output;
    RunNativeCommand("soxi " + option + " " + HostTools::HostQuoted(path) + " 2>&1", &output);
    // Drops the line end that soxi prints, so a result compares with a bare value such as "8000".
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

std::vector<int16_t> SoxSamples(const std::string& path) {
    std::string raw;
    if (!RunNativeCommand("sox " + HostTools::HostQuoted(path) + " -t raw -e signed -b 16 -", &raw))
        return std::vector<int16_t>();
    // An odd trailing byte is dropped: 7 bytes give 3 samples.
    std::vector<int16_t> samples(raw.size() / 2);
    memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// With GSM and 90 repeats, part is 8000 and *sampleCount 720000, a duration of 90 s; with IMA
// ADPCM and 10 repeats, 80640 samples give 10 whole seconds.
std::string MakeRepeatedRecording(int32_t format, int32_t repeats, int32_t* sampleCount,
                                  uint32_t seed) {
    const int32_t kGsm = 49;
    const int32_t kSecond = 8000;
    const int32_t kImaAdpcmPart = 16 * 504;
    // Any format other than 49 is coded as IMA ADPCM.
    const int32_t part = format == kGsm ? kSecond : kImaAdpcmPart;
    const std::vector<int16_t> signal = MakeTestSignal(part, seed);
    const std::string coded = format == kGsm ? EncodeGsm(signal) : EncodeImaAdpcm(signal);
    *sampleCount = part * repeats;
    RecordingFields fields;
    fields.format = format;
    fields.duration = *sampleCount / kSecond;
    std::string bytes = MakeHeaderV2to4(4, 1440, fields);
    bytes.reserve(bytes.size() + coded.size() * static_cast<size_t>(repeats));
    for (int32_t i = 0; i < repeats; ++i)
        bytes += coded;
    return bytes;
}

// True only when the shell test succeeds: XDG_DATA_HOME is set, is not the host default, and the
// file is present under its Trash/files.
bool InOwnTrash(const std::string& name) {
    std::string output;
    return RunNativeCommand("[ -n \"$XDG_DATA_HOME\" ] && "
                            "[ \"$XDG_DATA_HOME\" != \"$HOME/.local/share\" ] && "
                            "[ -f \"$XDG_DATA_HOME/Trash/files/\"" +
                                HostTools::ShellQuote(name) + " ]",
                            &output);
}

std::vector<int16_t> SamplesOf(const CKWRecordFile& file) {
    const int16_t* samples = nullptr;
    const int32_t count = file.GetSamples(0, file.GetSampleCount(), &samples);
    return count ? std::vector<int16_t>(samples, samples + count) : std::vector<int16_t>();
}

// Only the first min(a.size(), b.size()) samples count; silence in either gives 0 rather than a
// division by zero. b equal to twice a gives 1, b equal to minus a gives -1.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}
