// test_SourceState.cpp: whether a recording is still the file an archiver
// read, by its open handle and by its path: untouched, rewritten, grown, cut,
// gone, and written too shortly before it was read to tell by its time.
#include "native/gtest.h"

#include "ArchiveTestFiles.h"

#include "SourceState.h"

#include "framework/FileTimes.h"

#include <ctime>
#include <functional>
#include <string>

namespace {

const int64_t kLongAgo = 1600000000;

class SourceStateTest : public ::testing::Test {
protected:
    // The file written with its write time set long ago, and its state as
    // an archiver reading it now takes it.
    SSourceState Old(const std::string& bytes) {
        EXPECT_TRUE(WriteWholeFile(m_path, bytes));
        const FILETIME written = FileTimeOfTime(kLongAgo);
        EXPECT_TRUE(SetFileTimes(m_path, nullptr, &written));
        return SourceStateNow(bytes.size(), FileTimeTicks(written));
    }
    SourceCheck ByHandle(const SSourceState& state) {
        const HANDLE file = ::CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return SourceCheck::kChanged;
        const SourceCheck check = CheckSource(file, state);
        ::CloseHandle(file);
        return check;
    }

    CTempFolder m_folder;
    const std::string m_path = m_folder.File("a.zel");
};

TEST_F(SourceStateTest, AChangeAfterTheReadIsSeenByHandleAndByPath) {
    struct SCase {
        const char* what;
        std::function<void(const std::string& path)> change;
        SourceCheck expected;
    };
    const SCase cases[] = {
        {"untouched", [](const std::string&) {}, SourceCheck::kSame},
        {"rewritten with as many bytes",
         [](const std::string& path) {
             ASSERT_TRUE(WriteWholeFile(path, "abcdeX"));
             const FILETIME later = FileTimeOfTime(kLongAgo + 1);
             ASSERT_TRUE(SetFileTimes(path, nullptr, &later));
         },
         SourceCheck::kChanged},
        {"grown, its time put back",
         [](const std::string& path) {
             ASSERT_TRUE(WriteWholeFile(path, "abcdefg"));
             const FILETIME old = FileTimeOfTime(kLongAgo);
             ASSERT_TRUE(SetFileTimes(path, nullptr, &old));
         },
         SourceCheck::kChanged},
        {"cut", [](const std::string& path) { ASSERT_TRUE(WriteWholeFile(path, "ab")); },
         SourceCheck::kChanged},
        {"gone", [](const std::string& path) { ASSERT_TRUE(::DeleteFileA(path.c_str())); },
         SourceCheck::kChanged},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SSourceState state = Old("abcdef");
        EXPECT_FALSE(state.recent);
        c.change(m_path);
        EXPECT_EQ(c.expected, ByHandle(state));
        EXPECT_EQ(c.expected, CheckSource(m_path.c_str(), state));
    }
    EXPECT_EQ(SourceCheck::kChanged, CheckSource(m_folder.Path().c_str(), Old("abcdef")))
        << "a folder is no recording";
}

// A file written just before it was read may be written again within the
// same step of its file system's clock: its state cannot tell, its bytes must.
TEST_F(SourceStateTest, AFileWrittenJustBeforeTheReadAsksForItsBytes) {
    ASSERT_TRUE(WriteWholeFile(m_path, "abcdef"));
    SFileTimes times;
    ASSERT_TRUE(GetFileTimes(m_path, times));
    const SSourceState state = SourceStateNow(6, FileTimeTicks(times.lastWrite));
    EXPECT_TRUE(state.recent);
    EXPECT_EQ(SourceCheck::kCompareBytes, ByHandle(state));
    EXPECT_EQ(SourceCheck::kCompareBytes, CheckSource(m_path.c_str(), state));
    // Rewritten with as many bytes and given back its write time: only its
    // bytes tell, and the check asks for them.
    ASSERT_TRUE(WriteWholeFile(m_path, "abcdeX"));
    ASSERT_TRUE(SetFileTimes(m_path, nullptr, &times.lastWrite));
    EXPECT_EQ(SourceCheck::kCompareBytes, CheckSource(m_path.c_str(), state));
    // A write time ahead of this machine's clock is as unsure.
    const FILETIME ahead = FileTimeOfTime(std::time(nullptr) + 3600);
    EXPECT_TRUE(SourceStateNow(6, FileTimeTicks(ahead)).recent);
}

} // namespace
