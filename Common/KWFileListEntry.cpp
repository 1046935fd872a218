// KWFileListEntry.cpp: one recording in a list, filled from its file name and header.
#include "KWFileListEntry.h"

#include "KWRecordFileHdr.h"
#include "KWRecordTexts.h"
#include "TraceLog.h"

#include "framework/Exception.h"
#include "framework/File.h"

#include <algorithm>
#include <cstring>
#include <iterator>

const char CKWFileListEntry::kUnknownText[] = "?";
const char CKWFileListEntry::kFileErrorText[] = "File error!";
const char CKWFileListEntry::kFileErrorComment[] =
    "File error! Unable to find or open the filename specified!";
const char CKWFileListEntry::kDecryptErrorText[] = "Decryption error!";
const char CKWFileListEntry::kDecryptErrorComment[] =
    "Decryption error! Unable to decrypt the file using the passphrase specified!";

namespace {

// Longest texts taken from a header, a file name or a setter.
const size_t kPathMax = CKWFileListEntry::kPathSize - 1;
const size_t kTextMax = CKWFileListEntry::kTextSize - 1;
const size_t kCommentMax = CKWFileListEntry::kCommentSize - 1;
const size_t kHeaderTextMax = 127;
const size_t kHeaderCommentMax = 1023;
const size_t kDateFromNameMax = 127;
// Where a file name "<User ID>-<date>..." turns from the User ID to the date.
const char kNameDateMarker[] = "-2";

// The texts of a new entry in the order of the text indices: an empty path,
// "?" for the Caller ID, User ID, duration and date, an empty comment and "?"
// for the second duration.
const char kNewTexts[] = "\0?\0?\0?\0?\0\0?";
const uint16_t kNewOffsets[] = {0, 1, 3, 5, 7, 9, 10};

} // namespace

CKWFileListEntry::CKWFileListEntry()
    : m_important(0), m_startTime(0), m_duration(0), m_secondDuration(0), m_recordType(0),
      m_headerLoaded(0), m_texts(kNewTexts), m_unreadable(0), m_bookmark(0), m_encrypted(0) {
    std::copy(std::begin(kNewOffsets), std::end(kNewOffsets), m_offsets);
}

CKWFileListEntry::CKWFileListEntry(const CKWFileListEntry& other)
    : m_important(other.m_important), m_startTime(other.m_startTime), m_duration(other.m_duration),
      m_secondDuration(other.m_secondDuration), m_recordType(other.m_recordType),
      m_headerLoaded(other.m_headerLoaded), m_texts(kNewTexts), m_unreadable(other.m_unreadable),
      m_bookmark(other.m_bookmark), m_encrypted(other.m_encrypted) {
    std::copy(std::begin(other.m_offsets), std::end(other.m_offsets), m_offsets);
    if (other.m_texts != kNewTexts) {
        const size_t size = other.BlockSize();
        char* block = new char[size];
        memcpy(block, other.m_texts, size);
        m_texts = block;
    }
}

// The copy is made first, so that a failed allocation leaves this entry as it was.
CKWFileListEntry& CKWFileListEntry::operator=(const CKWFileListEntry& other) {
    if (&other == this)
        return *this;
    CKWFileListEntry copy(other);
    std::swap(m_texts, copy.m_texts);
    std::copy(std::begin(other.m_offsets), std::end(other.m_offsets), m_offsets);
    m_important = other.m_important;
    m_startTime = other.m_startTime;
    m_duration = other.m_duration;
    m_secondDuration = other.m_secondDuration;
    m_recordType = other.m_recordType;
    m_headerLoaded = other.m_headerLoaded;
    m_unreadable = other.m_unreadable;
    m_bookmark = other.m_bookmark;
    m_encrypted = other.m_encrypted;
    return *this;
}

CKWFileListEntry::~CKWFileListEntry() {
    ReleaseTexts();
}

void CKWFileListEntry::ReleaseTexts() {
    if (m_texts != kNewTexts)
        delete[] m_texts;
    m_texts = kNewTexts;
}

size_t CKWFileListEntry::BlockSize() const {
    return m_offsets[kTextCount - 1] + strlen(Text(static_cast<TextIndex>(kTextCount - 1))) + 1;
}

// The new texts may lie in the old block (a text set to itself): they are
// copied before the old block goes.
void CKWFileListEntry::ChangeTexts(const TextChange* changes, size_t count) {
    const char* texts[kTextCount];
    size_t lengths[kTextCount];
    for (int i = 0; i < kTextCount; ++i) {
        texts[i] = Text(static_cast<TextIndex>(i));
        lengths[i] = strlen(texts[i]);
    }
    for (size_t i = 0; i < count; ++i) {
        const TextChange& change = changes[i];
        texts[change.index] = change.text ? change.text : "";
        lengths[change.index] = strnlen(texts[change.index], change.max);
    }
    size_t size = 0;
    for (size_t length : lengths)
        size += length + 1;
    char* block = new char[size];
    size_t offset = 0;
    for (int i = 0; i < kTextCount; ++i) {
        memcpy(block + offset, texts[i], lengths[i]);
        block[offset + lengths[i]] = '\0';
        m_offsets[i] = static_cast<uint16_t>(offset);
        offset += lengths[i] + 1;
    }
    ReleaseTexts();
    m_texts = block;
}

void CKWFileListEntry::SetPath(const char* path) {
    const size_t length = path ? strnlen(path, kPathSize) : 0;
    if (length > kPathMax) {
        KWTRACE_ERROR(("CKWFileListEntry::SetPath: a path of %d characters or more is not "
                       "stored\n",
                       kPathSize));
        ChangeTexts({{kPathText, "", 0},
                     {kUserIdText, kUnknownText, kTextMax},
                     {kDateText, kUnknownText, kTextMax}});
        return;
    }
    const char* marker = length ? strstr(path, kNameDateMarker) : nullptr;
    if (!marker) {
        ChangeTexts({{kPathText, path, kPathMax},
                     {kUserIdText, kUnknownText, kTextMax},
                     {kDateText, kUnknownText, kTextMax}});
        return;
    }
    const char* backslash = strrchr(path, '\\');
    const char* name = backslash ? backslash + 1 : path;
    // A marker in a folder name leaves the User ID empty.
    const size_t userIdLength = name <= marker ? std::min<size_t>(marker - name, kTextMax) : 0;
    ChangeTexts({{kPathText, path, kPathMax},
                 {kUserIdText, name, userIdLength},
                 {kDateText, marker + 1, kDateFromNameMax}});
}

bool CKWFileListEntry::LoadHeader(const char* passphrase) {
    return LoadHeader(passphrase, CurrentStartTimeZone());
}

bool CKWFileListEntry::LoadHeader(const char* passphrase, const StartTimeZone& zone,
                                  CHeldFolders* folders) {
    CKWRecordFileHdr header;
    m_headerLoaded = 1;
    if (header.LoadFromFile(GetPath(), passphrase, folders) == 0) {
        // A freshly made header has the encrypted flag clear: set, it says the
        // file is protected and the passphrase did not open it.
        if (header.IsEncrypted()) {
            SetErrorTexts(kDecryptErrorText, kDecryptErrorComment);
            m_encrypted = 1;
        } else {
            SetErrorTexts(kFileErrorText, kFileErrorComment);
        }
        return false;
    }
    TakeHeader(header, zone);
    return true;
}

void CKWFileListEntry::TakeHeader(const CKWRecordFileHdr& header, const StartTimeZone& zone) {
    m_headerLoaded = 1;
    m_important = header.GetImportant();
    m_startTime = header.GetStartTime();
    m_duration = std::max(0, header.GetDuration());
    m_secondDuration = std::max(0, header.GetSecondDuration());
    m_recordType = header.GetRecordType();
    const CString callerId = header.GetCallerId();
    const CString userId = header.GetUserId();
    const CString date = FormatStartTime(m_startTime, header.GetRecorderType(), zone);
    const CString duration = FormatDuration(m_duration);
    const CString secondDuration = FormatDuration(m_secondDuration);
    const CString comment = header.GetComment();
    ChangeTexts({{kCallerIdText, callerId, kHeaderTextMax},
                 {kUserIdText, userId, kHeaderTextMax},
                 {kDateText, date, kHeaderTextMax},
                 {kDurationText, duration, kTextMax},
                 {kSecondDurationText, secondDuration, kTextMax},
                 {kCommentText, comment, kHeaderCommentMax}});
    m_encrypted = header.IsEncrypted() ? 1 : 0;
    m_unreadable = 0;
    int start = 0, end = 0;
    m_bookmark = ParseBookmarkText(comment, &start, &end) ? 1 : 0;
}

// The comment now says why the header was not read, so no bookmark is shown;
// the texts in place of the User ID and Caller ID name no one, which the
// entry says (IsUnreadable) for those that group calls by them.
void CKWFileListEntry::SetErrorTexts(const char* text, const char* comment) {
    m_unreadable = 1;
    ChangeTexts({{kCommentText, comment, kCommentMax},
                 {kCallerIdText, text, kTextMax},
                 {kUserIdText, text, kTextMax},
                 {kDateText, text, kTextMax},
                 {kDurationText, text, kTextMax}});
    m_bookmark = 0;
}

// The flag follows what the changed header would read back, so clearing an
// area clears it even when the area came from the file.
void CKWFileListEntry::SetBookmark(int start, int end, const char* passphrase) {
    CKWRecordFileHdr header;
    if (!m_headerLoaded && header.LoadFromFile(GetPath(), passphrase) == 0)
        return;
    header.SetBookmark(start, end);
    int areaStart = 0, areaEnd = 0;
    m_bookmark = header.GetBookmark(&areaStart, &areaEnd) ? 1 : 0;
}

ULONGLONG CKWFileListEntry::GetFileSize() const {
    CFile file;
    if (!GetPath()[0] || !file.Open(GetPath(), CFile::modeRead | CFile::shareDenyNone))
        return 0;
    ULONGLONG size = 0;
    try {
        size = file.GetLength();
    } catch (CException* e) {
        e->Delete();
    }
    file.Abort();
    return size;
}

void CKWFileListEntry::SetCallerId(const char* text) {
    ChangeTexts({{kCallerIdText, text, kTextMax}});
}

void CKWFileListEntry::SetComment(const char* text) {
    ChangeTexts({{kCommentText, text, kCommentMax}});
}
