// OutsideHeaderChanges.h: what happens to a recording, in another copy of the
// program or outside it, between the moment a window read it (listed it, or
// had the engine load it) and the moment the window writes a change of its
// header: a table that the header writes of the list, the player and the
// scoring are each tried against, with what each must come to while the
// engine holds the recording and while it does not. With TookOnly, the check
// that a file took the window's change and nothing else, and
// HeaderFailureText, what the user is told of a refused one.
#pragma once

#include "Common/KWRecordFileHdr.h"
#include "Common/RecordingHeaderChange.h"
#include "framework/File.h"
#include "native/gtest.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The passphrase that the tests of the table set: the encrypted recording put
// in a recording's place opens with it.
const char kOutsidePassphrase[] = "moxel";

struct SOutsideChange {
    const char* what;
    // Does it to the recording at path, a version-4 recording of mu-law audio
    // of a few seconds, as the fixtures write them.
    std::function<void(const std::string& path)> make;
    // What the write comes to while the engine holds the recording (it loaded
    // it before the change), and while it does not: kNone when the file takes
    // the window's change, else the one reason told.
    RecordingFault held, notHeld;
    // Undoes what keeps the file from taking a write or the folder from going:
    // a read-only file made writable, a folder of its name removed.
    std::function<void(const std::string& path)> undo = [](const std::string&) {};
    // Read-only: the Windows build leaves the refusal to the system, which
    // Wine does not make for root.
    bool readOnly = false;
};

// The bytes of the file with text in a field of its header (a version-4
// header, whose record lies in the file as it is).
inline std::string WithText(std::string bytes, size_t offset, size_t size, const char* text) {
    std::string field(size, '\0');
    field.replace(0, strlen(text), text);
    return bytes.replace(offset, size, field);
}

inline std::vector<SOutsideChange> OutsideChanges() {
    const auto another = [](int32_t startTime) {
        RecordingFields fields;
        fields.format = 7;
        fields.callerId = "<0800 999";
        fields.comment = "another call";
        fields.startTime = startTime;
        fields.duration = 3;
        return fields;
    };
    const std::string check = LowercaseCheckString(kOutsidePassphrase);
    return {
        {"another copy changed its Caller ID and comment",
         [](const std::string& path) {
             std::string bytes = ReadWholeFile(path);
             bytes = WithText(bytes, 16, 128, "<555 0100");
             bytes = WithText(bytes, 144, 1024, "B: promised a call back");
             EXPECT_TRUE(WriteWholeFile(path, bytes));
         },
         RecordingFault::kNone, RecordingFault::kNone},
        {"another recording of a 1,200-byte header put in its place",
         [=](const std::string& path) {
             EXPECT_TRUE(WriteWholeFile(path, MakeHeaderV2to4(3, 1200, another(1100000000)) +
                                                  DistinctAudio(24000)));
         },
         RecordingFault::kReplaced, RecordingFault::kNone},
        {"another recording, encrypted, put in its place",
         [=](const std::string& path) {
             EXPECT_TRUE(
                 WriteWholeFile(path, MakeHeaderV5(another(1100000000), check, 0) +
                                          EncryptLikeRecorder(DistinctAudio(24000), check, 0)));
         },
         RecordingFault::kReplaced, RecordingFault::kNone},
        {"another call of the same layout and length put in its place",
         [=](const std::string& path) {
             const size_t length = ReadWholeFile(path).size();
             EXPECT_TRUE(WriteWholeFile(path, MakeHeaderV2to4(4, 1440, another(1100000000)) +
                                                  DistinctAudio(length - 1440)));
         },
         RecordingFault::kReplaced, RecordingFault::kNone},
        {"cut within its header",
         [](const std::string& path) {
             EXPECT_TRUE(WriteWholeFile(path, ReadWholeFile(path).substr(0, 1000)));
         },
         RecordingFault::kCutShort, RecordingFault::kCutShort},
        {"cut within its audio",
         [](const std::string& path) {
             const std::string bytes = ReadWholeFile(path);
             EXPECT_TRUE(WriteWholeFile(path, bytes.substr(0, bytes.size() - 4000)));
         },
         RecordingFault::kReplaced, RecordingFault::kNone},
        {"made read-only",
         [](const std::string& path) {
             EXPECT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
         },
         RecordingFault::kReadOnly, RecordingFault::kReadOnly,
         [](const std::string& path) {
             EXPECT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
         },
         true},
        {"a folder of its name put in its place",
         [](const std::string& path) {
             EXPECT_TRUE(::DeleteFileA(path.c_str()) && ::CreateDirectoryA(path.c_str(), nullptr));
         },
         RecordingFault::kMissing, RecordingFault::kMissing,
         [](const std::string& path) { ::RemoveDirectoryA(path.c_str()); }},
    };
}

// The header that bytes begin with, read with passphrase; its audio offset,
// 0 when it does not read.
inline uint32_t ReadHeaderOf(const std::string& bytes, const char* passphrase,
                             CKWRecordFileHdr& header) {
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(&copy[0]), static_cast<UINT>(copy.size()));
    return header.Read(file, passphrase);
}

// Whether the file at path holds what it held before (bytes), with edit made
// on its header and nothing else changed: its length, its layout and version,
// every other field, the bytes before the record (an encrypted header's
// version and check block) and all that follows the header (the audio).
inline ::testing::AssertionResult TookOnly(const std::string& path, const std::string& before,
                                           const char* passphrase, const HeaderEdit& edit) {
    const std::string after = ReadWholeFile(path);
    if (after.size() != before.size())
        return ::testing::AssertionFailure()
               << "the file's length went from " << before.size() << " to " << after.size();
    CKWRecordFileHdr expected, now;
    const uint32_t offset = ReadHeaderOf(before, passphrase, expected);
    if (offset == 0)
        return ::testing::AssertionFailure() << "the header before does not read";
    edit(expected);
    if (ReadHeaderOf(after, passphrase, now) != offset ||
        now.GetStoredVersion() != expected.GetStoredVersion())
        return ::testing::AssertionFailure() << "the header's layout or version changed";
    if (!now.HasSameRecord(expected))
        return ::testing::AssertionFailure()
               << "the header is not the one before with the change: Caller ID \""
               << now.GetCallerId().GetString() << "\", comment \"" << now.GetComment().GetString()
               << "\", important " << now.GetImportant();
    if (after.compare(offset, std::string::npos, before, offset, std::string::npos) != 0)
        return ::testing::AssertionFailure() << "the audio after the header changed";
    if (expected.IsEncrypted() && after.compare(0, 48, before, 0, 48) != 0)
        return ::testing::AssertionFailure() << "the check block changed";
    return ::testing::AssertionSuccess();
}

// What the user is told of a header change of the recording at path that was
// refused for fault.
inline std::string HeaderFailureText(const std::string& path, RecordingFault fault) {
    const char* why = "The file did not take them (a disk or network error).";
    switch (fault) {
    case RecordingFault::kMissing:
        why = "The recording is missing.";
        break;
    case RecordingFault::kCutShort:
        why = "The recording is cut short: its file ends before its audio.";
        break;
    case RecordingFault::kReadOnly:
        why = "The recording is read-only, or this user may not change it.";
        break;
    case RecordingFault::kReplaced:
        why = "The recording has changed since the player opened it: another recording, or the "
              "same one cut or grown, lies there now. Eject it and open it again to see what it "
              "holds.";
        break;
    case RecordingFault::kInUse:
        why = "The recording is in use by another program or by another copy of this program. "
              "Try again in a moment.";
        break;
    default:
        break;
    }
    return "Failed to write the call's details into " + path + "!\r" + why;
}
