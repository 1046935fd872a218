// KWFileListEntry.h: CKWFileListEntry, one recording in a list: its path, the
// values and texts a list shows for it, and its flags.
//
// An entry is a value object: copies are independent, so lists and threads
// copy it freely; derived entries add their fields after these. It is filled
// from the file name by SetPath, then from the header by LoadHeader; both may
// be called again at any time. A failed LoadHeader leaves error texts in place
// of the list texts, so that a row shows the reason.
//
// The texts live in one block of their own lengths, not in fields of their
// largest size: a list of 100,000 recordings would otherwise hold 2 KB of
// mostly empty text per call. A text returned by an accessor stays valid until
// the next call that changes one of the entry's texts (SetPath, LoadHeader,
// TakeHeader, SetCallerId, SetComment, assignment) or the entry's end.
//
// A path of MAX_PATH characters or more is not stored: cut short it would name
// another file. The entry then keeps an empty path and LoadHeader reports
// "File error!".
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class CHeldFolders;
class CKWRecordFileHdr;
struct StartTimeZone;

class CKWFileListEntry {
public:
    // The longest texts, terminator included, that the entry keeps.
    static constexpr int kPathSize = MAX_PATH; // 260
    static constexpr int kTextSize = 129;
    static constexpr int kCommentSize = 1025;

    static const char kUnknownText[];         // "?"
    static const char kFileErrorText[];       // "File error!"
    static const char kFileErrorComment[];    // why the file was not read
    static const char kDecryptErrorText[];    // "Decryption error!"
    static const char kDecryptErrorComment[]; // why the file was not decrypted

    CKWFileListEntry();
    CKWFileListEntry(const CKWFileListEntry& other);
    CKWFileListEntry& operator=(const CKWFileListEntry& other);
    virtual ~CKWFileListEntry();

    // Stores the path and takes the User ID and date text from a file name of
    // the form "<User ID>-<date>...".
    void SetPath(const char* path);
    // Reads the recording's header with the passphrase and fills the entry;
    // false, with the error texts in place, when it could not be read.
    bool LoadHeader(const char* passphrase);
    // The same, with the date shown in the zone given: a list of many
    // recordings takes the zone once (CurrentStartTimeZone), and may hold the
    // folders of its files (folders, or null).
    bool LoadHeader(const char* passphrase, const StartTimeZone& zone,
                    CHeldFolders* folders = nullptr);
    // Fills the entry from a header read well (one that a change wrote), as
    // LoadHeader does from the file's.
    void TakeHeader(const CKWRecordFileHdr& header, const StartTimeZone& zone);
    // Sets the bookmark flag as the header would read with the area (start, end)
    // set, or cleared by (-1, -1). The file is not changed.
    void SetBookmark(int start, int end, const char* passphrase);
    // Size of the recording file in bytes; 0 when it cannot be opened.
    ULONGLONG GetFileSize() const;

    void SetCallerId(const char* text);
    void SetComment(const char* text);

    // The entry's own texts, not copies.
    const char* GetPath() const { return Text(kPathText); }
    const char* GetCallerId() const { return Text(kCallerIdText); }
    const char* GetUserId() const { return Text(kUserIdText); }
    const char* GetDurationText() const { return Text(kDurationText); }
    const char* GetDateTimeText() const { return Text(kDateText); }
    const char* GetComment() const { return Text(kCommentText); }
    const char* GetSecondDurationText() const { return Text(kSecondDurationText); }

    BOOL IsImportant() const { return m_important != 0; }
    int32_t GetStartTime() const { return m_startTime; }
    int32_t GetDuration() const { return m_duration; }
    int32_t GetSecondDuration() const { return m_secondDuration; }
    int32_t GetRecordType() const { return m_recordType; }
    BOOL IsHeaderLoaded() const { return m_headerLoaded != 0; }
    BOOL HasBookmark() const { return m_bookmark != 0; }
    BOOL IsEncrypted() const { return m_encrypted != 0; }
    // The last LoadHeader could not read the header: the User ID, Caller ID,
    // date and duration hold the error text, which names no one.
    BOOL IsUnreadable() const { return m_unreadable != 0; }

    // Read and set directly by the lists (the important mark, sorting by time).
    int32_t m_important;
    int32_t m_startTime;
    int32_t m_duration;
    int32_t m_secondDuration;
    int32_t m_recordType;
    int32_t m_headerLoaded;

private:
    enum TextIndex {
        kPathText,
        kCallerIdText,
        kUserIdText,
        kDurationText,
        kDateText,
        kCommentText,
        kSecondDurationText,
        kTextCount
    };
    // A text to store: at most max characters of text (null: empty).
    struct TextChange {
        TextIndex index;
        const char* text;
        size_t max;
    };

    const char* Text(TextIndex index) const { return m_texts + m_offsets[index]; }
    // Builds the block anew with the changed texts and the others as they are.
    void ChangeTexts(const TextChange* changes, size_t count);
    template <size_t N> void ChangeTexts(const TextChange (&changes)[N]) {
        ChangeTexts(changes, N);
    }
    void SetErrorTexts(const char* text, const char* comment);
    size_t BlockSize() const;
    void ReleaseTexts();

    // Every text with its terminator, one after the other; a new entry points
    // at a shared constant block of its first texts, which is never freed.
    const char* m_texts;
    uint16_t m_offsets[kTextCount];
    uint8_t m_unreadable; // in the offsets' padding: an entry stays as large
    int32_t m_bookmark;
    int32_t m_encrypted;
};
