// Tests of the change of a recording's header in its file: the one reason
// told for each thing that can stand at the recording's path, and the lock
// that keeps two copies of the program apart: another copy that holds the
// file makes a change wait and then refuse, under one Wine server and (a Unix
// lock on the file) across two.
#include "native/gtest.h"

#include "Common/RecordingHeaderChange.h"
#include "framework/File.h"
#include "tests/support/HostCommand.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <functional>
#include <string>

namespace {

const char kPassphrase[] = "secret";

RecordingFields Sample() {
    RecordingFields f;
    f.format = 6;
    f.callerId = "+49 30 1234567";
    f.comment = "as recorded";
    f.startTime = 1000000000;
    f.duration = 4;
    return f;
}

const HeaderEdit kMark = [](CKWRecordFileHdr& header) { header.SetImportant(1); };

class HeaderChangeTest : public ::testing::Test {
protected:
    std::string Make(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }
    static std::string Recording() {
        return MakeHeaderV2to4(4, 1440, Sample()) + DistinctAudio(32000);
    }

    CTempFolder m_folder;
};

// What stands at the recording's path gives one reason, the same for a change
// and for the read before one (the annotation's); a read-only file is read.
TEST_F(HeaderChangeTest, EachThingAtTheRecordingsPathIsToldByOneReason) {
    const std::string check = LowercaseCheckString(kPassphrase);
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const std::string& path)> make;
        RecordingFault change, read;
    };
    const auto file = [](const std::string& bytes) {
        return [bytes](const std::string& path) { EXPECT_TRUE(WriteWholeFile(path, bytes)); };
    };
    const Case cases[] = {
        {"nothing", "none.zel", [](const std::string&) {}, RecordingFault::kMissing,
         RecordingFault::kMissing},
        {"a folder of its name", "folder.zel",
         [](const std::string& path) { EXPECT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)); },
         RecordingFault::kMissing, RecordingFault::kMissing},
        {"a file cut within its header", "cut.zel", file(Recording().substr(0, 1000)),
         RecordingFault::kCutShort, RecordingFault::kCutShort},
        {"a header alone", "alone.zel", file(Recording().substr(0, 1440)),
         RecordingFault::kCutShort, RecordingFault::kCutShort},
        {"a header of no known version", "unknown.zel",
         file(MakeHeaderOfUnknownVersion(6, Sample()) + DistinctAudio(800)),
         RecordingFault::kDamaged, RecordingFault::kDamaged},
        {"encrypted with another passphrase", "locked.zel",
         file(MakeHeaderV5(Sample(), LowercaseCheckString("other"), 0) + DistinctAudio(800)),
         RecordingFault::kNotDecrypted, RecordingFault::kNotDecrypted},
        {"a WAV file", "call.wav", file(Recording()), RecordingFault::kNoHeader,
         RecordingFault::kNoHeader},
        {"read-only", "readonly.zel",
         [&](const std::string& path) {
             EXPECT_TRUE(WriteWholeFile(path, Recording()));
             EXPECT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
         },
         RecordingFault::kReadOnly, RecordingFault::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_folder.File(c.name);
        c.make(path);
        const std::string before = ReadWholeFile(path);
        const PathKind kind = KindOfPath(path.c_str());
#ifndef __WINE__
        // The Windows build leaves the refusal to the system, which Wine does
        // not make for root.
        if (c.change == RecordingFault::kReadOnly && ReadOnlyFileOpensForWriting(path)) {
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            continue;
        }
#endif
        CKWRecordFileHdr header;
        EXPECT_EQ(c.change, ChangeRecordingHeader(path.c_str(), kPassphrase, nullptr, kMark));
        EXPECT_EQ(c.read, ReadRecordingHeader(path.c_str(), kPassphrase, nullptr, &header));
        EXPECT_TRUE(before == ReadWholeFile(path)) << "the file was written";
        EXPECT_EQ(static_cast<int>(kind), static_cast<int>(KindOfPath(path.c_str())))
            << "a file was made";
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::RemoveDirectoryA(path.c_str());
    }
}

// Holds the recording at a path as another copy of the program holds it for
// its change, on a thread of its own, until told to let go.
class CHolder {
public:
    enum Kind {
        kSameServer,    // its sharing: as a copy on Windows, or under this Wine server
        kAnotherServer, // only its lock: as a copy under another Wine server sees it
    };

    CHolder(const std::string& path, Kind kind) {
        if (kind == kSameServer) {
            m_held = m_file.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite);
            return;
        }
        // Another server's opens share nothing with this one's.
        m_handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(kHeaderLockByte);
        at.OffsetHigh = static_cast<DWORD>(kHeaderLockByte >> 32);
        m_held = m_handle != INVALID_HANDLE_VALUE &&
                 ::LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                              0, &at);
    }
    ~CHolder() { Release(); }
    CHolder(const CHolder&) = delete;
    CHolder& operator=(const CHolder&) = delete;

    bool IsHeld() const { return m_held; }
    void Release() {
        m_file.Abort();
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        m_held = false;
    }

private:
    CFile m_file;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    bool m_held = false;
};

// Lets the holder go from a thread of its own once the change has waited a
// while, so that the change finds the file free on one of its tries.
DWORD WINAPI ReleaseLater(LPVOID param) {
    ::Sleep(300);
    static_cast<CHolder*>(param)->Release();
    return 0;
}

// Another copy holds the recording: a change waits for it, and takes the file
// once it is free; held all the while, the change refuses and says so, and the
// file is as the other copy left it.
TEST_F(HeaderChangeTest, AChangeWaitsForAnotherCopyThenRefusesSayingItIsInUse) {
    for (CHolder::Kind kind : {CHolder::kSameServer, CHolder::kAnotherServer}) {
        SCOPED_TRACE(kind == CHolder::kSameServer ? "the same server" : "another server");
        const std::string path = Make("held.zel", Recording());
        {
            CHolder holder(path, kind);
            ASSERT_TRUE(holder.IsHeld());
            const DWORD start = ::GetTickCount();
            EXPECT_EQ(RecordingFault::kInUse,
                      ChangeRecordingHeader(path.c_str(), "", nullptr, kMark));
            // The tick count moves in steps of up to 16 ms.
            EXPECT_GE(::GetTickCount() - start + 16, kHeldWaitMs);
            EXPECT_TRUE(Recording() == ReadWholeFile(path)) << "the file was written";
        }
        CHolder holder(path, kind);
        ASSERT_TRUE(holder.IsHeld());
        HANDLE releaser = ::CreateThread(nullptr, 0, ReleaseLater, &holder, 0, nullptr);
        ASSERT_NE(nullptr, releaser);
        EXPECT_EQ(RecordingFault::kNone, ChangeRecordingHeader(path.c_str(), "", nullptr, kMark));
        ::WaitForSingleObject(releaser, INFINITE);
        ::CloseHandle(releaser);
        EXPECT_EQ(1u, ReadLE32(ReadWholeFile(path), 12));
    }
}

#ifdef __WINE__
// A host program's try at the change's lock byte of the file at a host path:
// "held" when another process holds it, "free" when it got it (and let it go).
std::string TryLockFromHost(const std::string& hostPath) {
    const std::string command =
        "python3 -c 'import fcntl, os, sys\n"
        "fd = os.open(sys.argv[1], os.O_RDWR)\n"
        "try:\n"
        "    fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, int(sys.argv[2]))\n"
        "    print(\"free\")\n"
        "except OSError:\n"
        "    print(\"held\")' '" +
        hostPath + "' " + std::to_string(kHeaderLockByte);
    std::string output;
    EXPECT_TRUE(RunNativeCommand(command, &output)) << command;
    return output;
}

// Under Wine the lock is a Unix lock on the file, which a copy of the program
// under another Wine server meets as well as any other program of the host:
// held while a change runs, and refused to the change while a host program
// holds it.
TEST_F(HeaderChangeTest, TheLockIsAUnixLockThatAnotherWineServerMeets) {
    const std::string path = Make("unix.zel", Recording());
    const std::string host = HostPath(path);
    ASSERT_FALSE(host.empty());
    EXPECT_EQ("free\n", TryLockFromHost(host));
    std::string during;
    EXPECT_EQ(RecordingFault::kNone,
              ChangeRecordingHeader(path.c_str(), "", nullptr, [&](CKWRecordFileHdr& header) {
                  during = TryLockFromHost(host);
                  header.SetImportant(1);
              }));
    EXPECT_EQ("held\n", during);
    EXPECT_EQ("free\n", TryLockFromHost(host));

    // A host program holds the byte until the file "go" appears.
    const std::string ready = host + ".ready", go = host + ".go";
    const std::string command =
        "python3 -c 'import fcntl, os, sys, time\n"
        "fd = os.open(sys.argv[1], os.O_RDWR)\n"
        "fcntl.lockf(fd, fcntl.LOCK_EX, 1, int(sys.argv[2]))\n"
        "open(sys.argv[3], \"w\").close()\n"
        "deadline = time.time() + 60\n"
        "while not os.path.exists(sys.argv[4]) and time.time() < deadline:\n"
        "    time.sleep(0.01)' '" +
        host + "' " + std::to_string(kHeaderLockByte) + " '" + ready + "' '" + go +
        "' >/dev/null 2>&1 &";
    std::string output;
    ASSERT_TRUE(RunNativeCommand(command, &output));
    const std::string readyPath = path + ".ready";
    const DWORD start = ::GetTickCount();
    while (!FileExists(readyPath) && ::GetTickCount() - start < 30000)
        ::Sleep(10);
    ASSERT_TRUE(FileExists(readyPath)) << "the host program did not take the lock";
    EXPECT_EQ(RecordingFault::kInUse,
              ChangeRecordingHeader(path.c_str(), "", nullptr,
                                    [](CKWRecordFileHdr& header) { header.SetComment("mine"); }));
    ASSERT_TRUE(WriteWholeFile(path + ".go", ""));
    while (TryLockFromHost(host) != "free\n" && ::GetTickCount() - start < 60000)
        ::Sleep(10);
    EXPECT_STREQ("as recorded", std::string(ReadWholeFile(path).c_str() + 144).c_str());
    ::DeleteFileA(readyPath.c_str());
    ::DeleteFileA((path + ".go").c_str());
}
#endif

} // namespace
