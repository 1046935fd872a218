// Tests of the exports of CKWRecordFile: the PCM and GSM 6.10 WAV files (their
// headers, and how sox reads them back), the save dialogs driven by a thread
// timer, the copy of the recording file, and the mail with its temporary WAV.
#include "native/gtest.h"

#include "Common/KWRecordFile.h"
#include "Common/KWRecordTexts.h"
#include "Common/KWWav.h"
#include "Common/PlaybackManager.h"
#include "Common/Settings.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

CAnsweringApp theApp;

namespace {

// Format code written into every recording header that MakeRecording builds; the audio after the
// header is encoded with EncodeMuLaw to match it.
const int32_t kMuLaw = 7;
// Start time stored in every recording this file makes. The mail test formats the same value to
// predict the subject line and the date line.
const int32_t kStartTime = 1000000000;

// Reads an unsigned 16-bit little-endian value at offset: the bytes 0x31 0x00 give 49. Each char
// is cast to uint8_t first, so a byte of 0x80 or above is not sign-extended into the high bits.
uint16_t ReadLE16(const std::string& bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

// Fixture that gives each test a fresh temporary folder. It also deletes the settings singleton
// both before and after the test.
class ExportTest : public ::testing::Test {
protected:
    // The save dialogs keep their folders in the settings: each test starts
    // without any and leaves none behind.
    ExportTest() {
        theApp.m_answers.clear();
        theApp.m_prompts.clear();
        CSettings::DeleteInstance();
    }
    ~ExportTest() override { CSettings::DeleteInstance(); }

    // A mu-law recording of count samples of the test signal, as name in the
    // test's folder, opened.
    std::string MakeRecording(CKWRecordFile* file, const std::string& name, int32_t count,
                              const std::string& comment = "") {
        RecordingFields fields;
        fields.format = kMuLaw;
        fields.callerId = "5550100";
        fields.comment = comment;
        fields.startTime = kStartTime;
        // Whole seconds at 8000 samples a second, truncated: 8000 samples store 1, 16000 store 2
        // and 8100 store 1.
        fields.duration = count / 8000;
        const std::string path = m_folder.File(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed write or load marks the test failed, but the caller goes on.
        EXPECT_TRUE(WriteWholeFile(path, MakeHeaderV2to4(4, 1440, fields) +
                                             EncodeMuLaw(MakeTestSignal(count, 11))));
        // The version-4 header is not encrypted, so an empty passphrase is enough to load it.
        EXPECT_TRUE(file->Load(path.c_str(), ""));
        return path;
    }

    // Created for each test, so exports of different tests never share a file here. The mail tests
    // use the system temporary folder instead.
    CTempFolder m_folder;
};

TEST_F(ExportTest, UncompressedWavHoldsTheSamplesBehindA44ByteHeader) {
    CKWRecordFile file;
    MakeRecording(&file, "call.zel", 8000);
    const std::string wav = m_folder.File("call.wav");
    ASSERT_TRUE(file.SaveAsWav(wav.c_str(), true));

    const std::string bytes = ReadWholeFile(wav);
    // 44 header bytes plus 8000 samples of 2 bytes each: 44 + 16000 = 16044.
    ASSERT_EQ(16044u, bytes.size());
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    // The RIFF size counts everything after its own 8 bytes: 16044 - 8 = 16036.
    EXPECT_EQ(16036u, ReadLE32(bytes, 4));
    EXPECT_EQ("WAVEfmt ", bytes.substr(8, 8));
    EXPECT_EQ(16u, ReadLE32(bytes, 16));
    // Format tag 1 is PCM. The value at 22 is the channel count, here one.
    EXPECT_EQ(1, ReadLE16(bytes, 20));
    EXPECT_EQ(1, ReadLE16(bytes, 22));
    EXPECT_EQ(8000u, ReadLE32(bytes, 24));
    // Byte rate is 8000 samples × 2 bytes = 16000. Block align is then 2 and bits per sample 16.
    EXPECT_EQ(16000u, ReadLE32(bytes, 28));
    EXPECT_EQ(2, ReadLE16(bytes, 32));
    EXPECT_EQ(16, ReadLE16(bytes, 34));
    EXPECT_EQ("data", bytes.substr(36, 4));
    // The data chunk holds exactly the 16000 sample bytes, with no padding.
    EXPECT_EQ(16000u, ReadLE32(bytes, 40));

    const std::vector<int16_t> samples = SamplesOf(file);
    // sox must decode the very samples the recording yields, which checks both the header and the
    // byte order of the samples.
    EXPECT_EQ(samples, SoxSamples(wav));
    EXPECT_EQ("wav", Soxi("-t", wav));
    EXPECT_EQ("8000", Soxi("-r", wav));
    EXPECT_EQ("1", Soxi("-c", wav));
    EXPECT_EQ("8000", Soxi("-s", wav));
    EXPECT_EQ("Signed Integer PCM", Soxi("-e", wav));

    // The program plays its own export as the samples it saved.
    CKWRecordFile reread;
    // Loading the WAV back through CKWRecordFile shows the program reads its own exports.
    ASSERT_TRUE(reread.Load(wav.c_str(), ""));
    EXPECT_EQ(samples, SamplesOf(reread));
}

// Runs the GSM test once for each sample count given to INSTANTIATE_TEST_SUITE_P below.
class GsmExportTest : public ExportTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GsmExportTest, CompressedWavHoldsEverySampleIn65ByteBlocks) {
    ASSERT_TRUE(CKWRecordFile::CanSaveGsmWav());
    const int32_t count = GetParam();
    // Whole 320-sample blocks, rounded up: 8000 gives 25 and 8100 gives 26.
    const uint32_t blocks = (count + 319) / 320;
    CKWRecordFile file;
    MakeRecording(&file, "call.zel", count);
    const std::string wav = m_folder.File("call.wav");
    ASSERT_TRUE(file.SaveAsWav(wav.c_str(), false));

    const std::string bytes = ReadWholeFile(wav);
    // 60 header bytes (RIFF 12, fmt 28, fact 12, data header 8) plus 65 bytes a block. For 8000
    // samples that is 60 + 25×65 = 1685.
    ASSERT_EQ(60 + blocks * 65, bytes.size());
    EXPECT_EQ("RIFF", bytes.substr(0, 4));
    EXPECT_EQ(bytes.size() - 8, ReadLE32(bytes, 4));
    EXPECT_EQ("WAVEfmt ", bytes.substr(8, 8));
    // The fmt chunk is 20 bytes: the 16 of PCM, then a 2-byte extra size and a 2-byte
    // samples-per-block count.
    EXPECT_EQ(20u, ReadLE32(bytes, 16));
    // Tag 49 is GSM 6.10 in WAV. The file is still mono at 8000 Hz.
    EXPECT_EQ(49, ReadLE16(bytes, 20));
    EXPECT_EQ(1, ReadLE16(bytes, 22));
    EXPECT_EQ(8000u, ReadLE32(bytes, 24));
    // 8000 / 320 = 25 blocks a second, × 65 bytes = 1625 bytes a second. Block align is 65 and
    // bits per sample 0.
    EXPECT_EQ(1625u, ReadLE32(bytes, 28));
    EXPECT_EQ(65, ReadLE16(bytes, 32));
    EXPECT_EQ(0, ReadLE16(bytes, 34));
    // Extra size 2, followed by 320 samples per 65-byte block.
    EXPECT_EQ(2, ReadLE16(bytes, 36));
    EXPECT_EQ(320, ReadLE16(bytes, 38));
    EXPECT_EQ("fact", bytes.substr(40, 4));
    EXPECT_EQ(4u, ReadLE32(bytes, 44));
    // The fact chunk keeps the exact sample count: 8100, not the padded 26×320 = 8320.
    EXPECT_EQ(static_cast<uint32_t>(count), ReadLE32(bytes, 48));
    EXPECT_EQ("data", bytes.substr(52, 4));
    // The data chunk counts whole blocks, padding included.
    EXPECT_EQ(blocks * 65, ReadLE32(bytes, 56));

    EXPECT_EQ("wav", Soxi("-t", wav));
    EXPECT_EQ("8000", Soxi("-r", wav));
    EXPECT_EQ("1", Soxi("-c", wav));
    // GSM 6.10 WAV counts whole blocks: a last short block, padded with
    // silence, reads as a whole one (the fact chunk keeps the exact count).
    EXPECT_EQ(std::to_string(blocks * 320), Soxi("-s", wav));
    EXPECT_EQ("GSM", Soxi("-e", wav));
    // Real GSM of this call, its last samples included.
    const std::vector<int16_t> saved = SamplesOf(file);
    const std::vector<int16_t> decoded = SoxSamples(wav);
    ASSERT_EQ(blocks * 320, decoded.size());
    // A lossy codec never returns the same samples, so only a high correlation with the saved
    // signal is required.
    EXPECT_GT(Correlation(saved, decoded), 0.9);
    // Samples in the last block: 8100 % 320 = 100. For 8000 the last block is full, so the tail is
    // 320.
    const int32_t tail = count % 320 ? count % 320 : 320;
    // Comparing only the tail shows the last, short block was encoded from the signal and not
    // written as silence. The threshold is lower because the window is short.
    EXPECT_GT(Correlation(
                  std::vector<int16_t>(saved.end() - tail, saved.end()),
                  std::vector<int16_t>(decoded.begin() + (count - tail), decoded.begin() + count)),
              0.5);
}

// 8000 fills 25 blocks exactly, while 8100 leaves a 100-sample last block that must be padded.
INSTANTIATE_TEST_SUITE_P(SampleCounts, GsmExportTest, ::testing::Values(8000, 8100));

TEST_F(ExportTest, AFailedWavExportLeavesNoFile) {
    CKWRecordFile file;
    MakeRecording(&file, "call.zel", 8000);
    // The folder "missing" does not exist, so the file cannot be created and SaveAsWav returns
    // false.
    EXPECT_FALSE(file.SaveAsWav(m_folder.File("missing\\call.wav").c_str(), true));

    // A recording without samples has nothing to export.
    const std::string empty = m_folder.File("empty.zel");
    RecordingFields fields;
    fields.format = kMuLaw;
    // A header with no audio bytes after it.
    ASSERT_TRUE(WriteWholeFile(empty, MakeHeaderV2to4(4, 1440, fields)));
    CKWRecordFile headerOnly;
    // Load fails for a header without samples. The save calls below still run on that failed file.
    EXPECT_FALSE(headerOnly.Load(empty.c_str(), ""));
    // Both PCM (true) and GSM (false) must fail without leaving a partial file behind.
    for (bool uncompressed : {true, false}) {
        const std::string wav = m_folder.File("empty.wav");
        EXPECT_FALSE(headerOnly.SaveAsWav(wav.c_str(), uncompressed));
        EXPECT_FALSE(FileExists(wav));
    }
}

// The steps of a save dialog: keeps the suggested name (and the folder the
// dialog opened in), types name, picks the filter (1-based) and presses OK.
std::vector<CUiScript::Step> SaveDialogSteps(const std::string& name, int filter,
                                             std::string* suggested,
                                             std::string* folder = nullptr) {
    // A single step. While the thread has no dialog with an OK button, it returns false and
    // touches nothing; otherwise it fills in the dialog and returns true.
    return {[=]() {
        HWND dialog = FindThreadDialog();
        if (!dialog || !::GetDlgItem(dialog, IDOK))
            return false;
        HWND nameBox = ::GetDlgItem(dialog, 0x47C); // cmb13, else edt1
        if (!nameBox)
            nameBox = ::GetDlgItem(dialog, 0x480);
        char text[MAX_PATH] = {};
        ::GetWindowTextA(nameBox, text, MAX_PATH);
        *suggested = text;
        // The folder is read only when asked for, through the common dialog's CDM_GETFOLDERPATH
        // message.
        if (folder != nullptr) {
            char path[MAX_PATH] = {};
            ::SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
            *folder = path;
        }
        HWND types = ::GetDlgItem(dialog, 0x470); // cmb1
        ::SendMessageA(types, CB_SETCURSEL, filter - 1, 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), (LPARAM)types);
        ::SetWindowTextA(nameBox, name.c_str());
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       (LPARAM)::GetDlgItem(dialog, IDOK));
        return true;
    }};
}

TEST_F(ExportTest, SaveAsWavDialogSavesInTheChosenFormUnderTheChosenName) {
    ASSERT_TRUE(CKWRecordFile::CanSaveGsmWav());
    struct Case {
        const char* typed;
        int filter;
        const char* saved; // the file found afterwards
        uint16_t formatTag;
    };
    // Filter 1 saves GSM (tag 49) and filter 2 saves PCM (tag 1). A typed .WAV, in any case, is
    // kept as typed; any other extension gets .wav added.
    const Case cases[] = {
        {"meeting", 1, "meeting.wav", 49},
        {"meeting.WAV", 2, "meeting.WAV", 1},
        {"notes.txt", 2, "notes.txt.wav", 1},
    };
    CKWRecordFile file;
    // The space in the name checks that the suggested name keeps it: the dialog offers "call 17".
    MakeRecording(&file, "call 17.zel", 8000);
    for (const Case& c : cases) {
        // A fresh folder for each case, so the listing below sees only this case's file.
        CTempFolder target;
        std::string suggested;
        CUiScript script(SaveDialogSteps(target.File(c.typed), c.filter, &suggested));
        EXPECT_TRUE(file.SaveAsWavDlg()) << c.typed;
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ("call 17", suggested);
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA(target.File("*").c_str(), &found);
        ASSERT_NE(INVALID_HANDLE_VALUE, find) << c.typed;
        std::vector<std::string> names;
        // Lists plain files only, skipping "." and "..", to show exactly one file was written
        // under the expected name.
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileA(find, &found));
        FindClose(find);
        EXPECT_EQ(std::vector<std::string>{c.saved}, names) << c.typed;
        // Byte 20 of the WAV holds its format tag.
        EXPECT_EQ(c.formatTag, ReadLE16(ReadWholeFile(target.File(c.saved)), 20)) << c.typed;
    }
    // No message was shown for any of the cases.
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ExportTest, SaveAsZelDialogCopiesTheFileOrSaysWhyNot) {
    CKWRecordFile file;
    const std::string source = MakeRecording(&file, "call.zel", 8000, "keep this");
    std::string suggested;
    {
        // Each script lives in its own block, so it is destroyed before the next one is made.
        CUiScript script(SaveDialogSteps(m_folder.File("copy"), 1, &suggested));
        EXPECT_TRUE(file.SaveAsZelDlg());
    }
    EXPECT_EQ("call", suggested);
    // The copy gets .zel added and matches the source byte for byte.
    EXPECT_TRUE(ReadWholeFile(source) == ReadWholeFile(m_folder.File("copy.zel")));
    EXPECT_TRUE(theApp.m_prompts.empty());

    // Saved over another name of the recording's own file (a hard link), and
    // the replacement confirmed: the file is already there, whole.
    const std::string bytes = ReadWholeFile(source);
    const std::string link = m_folder.File("other name.zel");
    // The link and the source are one file, so saving onto the link copies the file onto itself.
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), source.c_str(), nullptr));
    {
        std::vector<CUiScript::Step> steps = SaveDialogSteps(link, 1, &suggested);
        // A second step answers Yes to the question about replacing the existing file.
        steps.push_back([] {
            HWND question = FindThreadDialog(nullptr, true);
            if (!question)
                return false;
            ::PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                           (LPARAM)::GetDlgItem(question, IDYES));
            return true;
        });
        CUiScript script(steps);
        EXPECT_TRUE(file.SaveAsZelDlg());
        EXPECT_TRUE(script.Finished());
    }
    // The source still holds all its bytes: copying onto itself did not truncate it.
    EXPECT_TRUE(bytes == ReadWholeFile(source));
    EXPECT_TRUE(theApp.m_prompts.empty());
    ASSERT_TRUE(DeleteFileA(link.c_str()));

    // The recording's file is gone: the copy fails, and the user is told.
    ASSERT_TRUE(DeleteFileA(source.c_str()));
    {
        CUiScript script(SaveDialogSteps(m_folder.File("second"), 1, &suggested));
        EXPECT_FALSE(file.SaveAsZelDlg());
    }
    EXPECT_FALSE(FileExists(m_folder.File("second.zel")));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("The recording could not be copied to \"" + m_folder.File("second.zel") + "\".",
              theApp.m_prompts[0]);
}

// Drops one trailing backslash, if there is one, so a folder path compares with the paths the
// dialog and the settings report without it.
std::string WithoutLastBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

// Each export opens in the folder where the user last saved one of its kind,
// WAV or ZEL, else in Documents (not in the folder the program started from).
TEST_F(ExportTest, EachExportOpensInTheFolderLastChosenForItsKind) {
    char documents[MAX_PATH] = {};
    // The user's Documents folder, where a kind that was never saved before opens.
    ASSERT_EQ(S_OK,
              SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents));
    CKWRecordFile file;
    MakeRecording(&file, "call.zel", 8000);
    CTempFolder wavFolder, zelFolder;
    const std::string wav = WithoutLastBackslash(wavFolder.Path());
    const std::string zel = WithoutLastBackslash(zelFolder.Path());
    // Trace: the first WAV opens in Documents and the next in the WAV folder. The first ZEL still
    // opens in Documents, since a WAV choice does not count for ZEL. Later saves open in the last
    // folder of their own kind.
    const struct {
        bool wav;
        std::string target;
        std::string opensIn;
    } steps[] = {
        {true, wavFolder.File("first"), documents},  {true, wavFolder.File("second"), wav},
        {false, zelFolder.File("third"), documents}, {true, wavFolder.File("fourth"), wav},
        {false, zelFolder.File("fifth"), zel},
    };
    for (const auto& s : steps) {
        std::string suggested, folder;
        CUiScript script(SaveDialogSteps(s.target, 1, &suggested, &folder));
        EXPECT_TRUE(s.wav ? file.SaveAsWavDlg() : file.SaveAsZelDlg()) << s.target;
        EXPECT_TRUE(script.Finished()) << s.target;
        // Compared without regard to case, as Windows paths are.
        EXPECT_EQ(0, lstrcmpiA(s.opensIn.c_str(), folder.c_str()))
            << s.target << " opened in " << folder << ", not " << s.opensIn;
        EXPECT_TRUE(FileExists(s.target + (s.wav ? ".wav" : ".zel"))) << s.target;
    }
    // The settings keep the last folder of each kind, without a trailing backslash.
    EXPECT_STREQ(wav.c_str(), CSettings::GetInstance()->GetSaveFolder(SAVE_KIND_WAV));
    EXPECT_STREQ(zel.c_str(), CSettings::GetInstance()->GetSaveFolder(SAVE_KIND_ZEL));
}

// The engine plays a recording while its decoder still runs, so an export can be
// asked for before the decoding ends: the engine's recording waits for the
// decoder and exports every sample, rather than ignore the command.
TEST_F(ExportTest, TheEnginesRecordingExportsWholeWhileStillBeingDecoded) {
    ASSERT_TRUE(CKWRecordFile::CanSaveGsmWav()); // the second filter is uncompressed
    int32_t count = 0;
    const std::string path = m_folder.File("hour.zel");
    // count receives the number of samples the recording holds.
    ASSERT_TRUE(WriteWholeFile(path, MakeRepeatedRecording(49, 3600, &count)));
    CPlaybackManager* engine = CPlaybackManager::GetInstance();
    ASSERT_TRUE(engine->Load(path.c_str()));
    CZELRecordFile* record = engine->GetRecordFile();
    // The test means something only if the export starts while decoding is still going.
    ASSERT_FALSE(record->IsReady()) << "the decoder was not expected to have ended yet";

    std::string suggested;
    {
        // Filter 2 gives PCM, so the file can be compared with the samples byte for byte.
        CUiScript script(SaveDialogSteps(m_folder.File("hour.wav"), 2, &suggested));
        EXPECT_TRUE(record->SaveAsWavDlg());
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ("hour", suggested);
    // Once the export has returned, the decoder has finished.
    EXPECT_TRUE(record->IsReady());
    const std::vector<int16_t> samples = SamplesOf(*record);
    ASSERT_EQ(static_cast<size_t>(count), samples.size());
    const std::string wav = ReadWholeFile(m_folder.File("hour.wav"));
    // Header plus 2 bytes a sample, so every decoded sample was written.
    ASSERT_EQ(CKWWav::kHeaderSize + samples.size() * 2, wav.size());
    // The raw comparison relies on the WAV storing samples in memory order, which is little-endian
    // on Windows.
    EXPECT_EQ(0, memcmp(wav.data() + CKWWav::kHeaderSize, samples.data(), samples.size() * 2));
    // The engine returned by GetInstance is deleted here, not by the fixture.
    delete engine;
}

// Mails go through the temporary folder, which every test program shares:
// each test names its recordings apart.
std::string UniqueName(const char* tag) {
    // The process id keeps two test programs running at once from using the same temporary names.
    return std::string("mail-") + tag + "-" + std::to_string(GetCurrentProcessId());
}

std::string TempPath(const std::string& name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = folder;
    // Adds a separator if GetTempPathA gave a folder without one.
    if (path.back() != '\\')
        path += '\\';
    return path + name;
}

TEST_F(ExportTest, MailAttachesAWavThatIsDeletedOnceSent) {
    struct Case {
        const char* comment;
        const char* commentLine;
    };
    // An empty comment leaves the "My comments" line out entirely.
    const Case cases[] = {
        {"", ""},
        {"call back", "My comments: call back\r\n"},
    };
    const std::string date = FormatStartTime(kStartTime, "Unknown").GetString();
    for (const Case& c : cases) {
        const std::string name = UniqueName("body");
        CKWRecordFile file;
        MakeRecording(&file, name + ".zel", 8000, c.comment);
        CMailCapture capture;
        // The attachment bytes are checked from the capture, because the file itself is gone once
        // EmailAsWav returns.
        EXPECT_TRUE(file.EmailAsWav());

        ASSERT_EQ(1u, capture.mails.size());
        const SCapturedMail& mail = capture.mails[0];
        EXPECT_EQ("Recording With 5550100 at " + date, mail.subject);
        // The note ends with a space after its last line.
        EXPECT_EQ("Please find attached a telephone conversation recorded by me as follows:\r\n"
                  "Conversation With: 5550100\r\n"
                  "Date & Time: " +
                      date + "\r\n" + c.commentLine + " ",
                  mail.note);
        // MAPI_DIALOG asks the mail client to show the mail to the user before it is sent.
        EXPECT_TRUE(mail.flags & MAPI_DIALOG);
        ASSERT_EQ(1u, mail.attachments.size());
        EXPECT_EQ(TempPath(name + ".wav"), mail.attachments[0]);
        // GSM when the codec is there: 25 blocks of 65 bytes behind 60.
        EXPECT_EQ(CKWRecordFile::CanSaveGsmWav() ? 60u + 25 * 65 : 16044u,
                  mail.attachmentBytes[0].size());
        // The temporary WAV is removed once the mail has gone.
        EXPECT_FALSE(FileExists(mail.attachments[0]));
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ExportTest, TwoRecordingsOfOneNameEachMailTheirOwnAudio) {
    // Both recordings have the same name in different folders, so both temporary WAVs get the same
    // path.
    const std::string name = UniqueName("twins");
    CreateDirectoryA(m_folder.File("a").c_str(), nullptr);
    CreateDirectoryA(m_folder.File("b").c_str(), nullptr);
    CKWRecordFile first, second;
    MakeRecording(&first, "a\\" + name + ".zel", 8000);
    MakeRecording(&second, "b\\" + name + ".zel", 16000);
    CMailCapture capture;
    EXPECT_TRUE(first.EmailAsWav());
    EXPECT_TRUE(second.EmailAsWav());
    ASSERT_EQ(2u, capture.mails.size());
    // Byte 48 is the fact chunk's sample count in the GSM layout. The counts are 8000 and 16000,
    // so the second mail did not reuse the first one's file.
    EXPECT_EQ(8000u, ReadLE32(capture.mails[0].attachmentBytes[0], 48));
    EXPECT_EQ(16000u, ReadLE32(capture.mails[1].attachmentBytes[0], 48));
    EXPECT_FALSE(FileExists(TempPath(name + ".wav")));
}

TEST_F(ExportTest, AMailThatFailsIsReportedOnceAndLeavesNoFile) {
    const std::string name = UniqueName("fail");
    CKWRecordFile file;
    MakeRecording(&file, name + ".zel", 8000);

    // The mail client refuses: the mail sender tells the user.
    {
        CMailCapture capture;
        // The client reports failure. EmailAsWav returns false, and the one message is the mail
        // sender's own.
        capture.result = MAPI_E_FAILURE;
        EXPECT_FALSE(file.EmailAsWav());
        EXPECT_EQ(1u, capture.mails.size());
        EXPECT_EQ(1u, theApp.m_prompts.size());
        // The temporary WAV is deleted even when sending fails.
        EXPECT_FALSE(FileExists(TempPath(name + ".wav")));
    }

    // The WAV cannot be written: no mail, and our own message.
    theApp.m_prompts.clear();
    const std::string blocker = TempPath(name + ".wav");
    // A folder at the WAV's path makes writing the WAV fail.
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
    CMailCapture capture;
    EXPECT_FALSE(file.EmailAsWav());
    // Removed before the ASSERT below, so a failed assert cannot leave the folder behind in the
    // shared temporary folder.
    RemoveDirectoryA(blocker.c_str());
    EXPECT_TRUE(capture.mails.empty());
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("The recording could not be mailed: \"" + blocker + "\" could not be written.",
              theApp.m_prompts[0]);
}

TEST_F(ExportTest, CommandsOfARecordingThatIsNotOpenDoNothing) {
    CKWRecordFile file;
    CMailCapture capture;
    bool dialogShown = false;
    // Cancels any dialog that appears and records that one did, so a dialog shown in error cannot
    // hang the test.
    CUiScript cancelAny({[&]() {
        HWND dialog = FindThreadDialog();
        if (!dialog)
            return false;
        dialogShown = true;
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }});
    // file was never loaded.
    EXPECT_FALSE(file.EmailAsWav());
    EXPECT_FALSE(file.SaveAsWavDlg());
    EXPECT_FALSE(file.SaveAsZelDlg());
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(capture.mails.empty());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

} // namespace
