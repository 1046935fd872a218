/*
 * Tests the settings store: where its files are placed, how the own file, the two shared files,
 * global.xml and branding.xml are read, what Save writes and in which order, when the store counts
 * as changed, and what becomes of an own file that cannot be read. The fixture gives each test a
 * company name of its own through SetFolderNamesOverride, so that tests run at the same time never
 * share a folder, and it sends error traces to a private log. Most cases write a file, delete the
 * singleton and load a fresh one, so that nothing set in an earlier case carries over. The global
 * answering application records each message shown to the user, and the tests count those
 * messages.
 */
#include "native/gtest.h"
#include "native/tinyxml.h"

#include "Common/KWSysUtils.h"
#include "Common/KWXMLSettings.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#ifdef __WINE__
#include "framework/UnixPath.h"

#include <sys/stat.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

// Answers the message boxes that tell the user of an unreadable settings file.
CAnsweringApp theApp;

namespace {

// Widths a fresh store is expected to hold, one per column index; the list has twelve entries, and
// index 11 is the last one the accessor test treats as valid.
const int kDefaultWidths[CSettings::COLUMN_COUNT] = {40,  25, 100, 100, 58, 130,
                                                     100, 40, 225, 58,  50, 50};

// A settings file whose "settings" section holds the given elements.
std::string SettingsXml(const std::string& elements) {
    // Wraps the elements in a declaration, a profile root of version 1 and one section named
    // "settings", which is the same frame the save test expects Save to write.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<profile version=\"1\">\n"
           "<section name=\"settings\">" +
           elements + "</section>\n</profile>\n";
}

// Collects every column width in index order, so that a whole row can be compared with a single
// EXPECT_EQ.
std::vector<int> Widths(CSettings* settings) {
    std::vector<int> widths;
    for (int i = 0; i < CSettings::COLUMN_COUNT; ++i)
        widths.push_back(settings->GetColumnWidth(i));
    return widths;
}

// The default widths as a vector, so they compare directly with Widths().
std::vector<int> DefaultWidths() {
    return std::vector<int>(kDefaultWidths, kDefaultWidths + CSettings::COLUMN_COUNT);
}

// The name a file moved aside at the given time gets.
std::string BackupName(const SYSTEMTIME& time) {
    // 64 bytes is enough: the 22-character prefix plus the 15-character stamp comes to 37
    // characters before the terminator.
    char name[64];
    // The stamp has the shape YYYYMMDD-HHMMSS: four year digits, then two digits each for month,
    // day, hour, minute and second, with a dash between the date and the time.
    wsprintfA(name, "config.xml.unreadable-%04u%02u%02u-%02u%02u%02u", time.wYear, time.wMonth,
              time.wDay, time.wHour, time.wMinute, time.wSecond);
    return name;
}

// Accepts a name that begins with the backup prefix and is followed by a 15-character stamp; any
// characters after the stamp are not checked.
bool IsBackupName(const std::string& name) {
    const std::string prefix = "config.xml.unreadable-";
    // The length test comes before substr, so a name shorter than the prefix plus the stamp is
    // refused rather than cut short.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + 15)
        return false;
    const std::string stamp = name.substr(prefix.size(), 15);
    for (size_t i = 0; i < stamp.size(); ++i) {
        // Position 8 of the stamp must be the dash and the other 14 positions digits; the cast to
        // unsigned char keeps isdigit away from negative char values.
        if (i == 8 ? stamp[i] != '-' : !isdigit(static_cast<unsigned char>(stamp[i])))
            return false;
    }
    return true;
}

// Gives every test folders of its own (tests run in parallel in one Wine
// prefix) by naming a company of its own, sends error traces to a private log,
// and removes the folders and the singletons afterwards.
class SettingsTest : public ::testing::Test {
protected:
    // m_log is built from m_logFolder, which is declared before it, so the folder already exists
    // when its File is called; swapping the two declarations would break this.
    SettingsTest() : m_log(m_logFolder.File("trace.log")) {
        // The process id keeps tests in different processes apart, the counter keeps tests in one
        // process apart, and the tick count varies the name further.
        static LONG counter = 0;
        char company[64];
        wsprintfA(company, "ZMSettings-%lx-%ld-%lx", GetCurrentProcessId(),
                  InterlockedIncrement(&counter), GetTickCount());
        m_company = company;
        // The second name is the product's own folder and the third the shared one, as the folder
        // test below pairs them.
        CSettings::SetFolderNamesOverride(company, "Zel Moxel", "Zel Config");
        // Only error-level traces reach the private log, which the failed-save test searches.
        g_TraceLog.SetPath(m_log.c_str(), "");
        g_TraceLog.SetLevel(CTraceLog::LEVEL_ERRORS);
        // theApp outlives every test, so the prompts recorded by earlier tests are dropped here.
        theApp.m_prompts.clear();
    }
    ~SettingsTest() override {
        // Tracing stops before the log's folder is removed along with the fixture.
        g_TraceLog.SetLevel(CTraceLog::LEVEL_OFF);
        g_TraceLog.SetPath("", "");
        // Both singletons are deleted so that the next test's GetInstance builds them under that
        // test's own company.
        CSettings::DeleteInstance();
        CKWXMLSettings::DeleteInstance();
        CKWSysUtils* utils = CKWSysUtils::GetInstance();
        // For both the per-user and the all-users location, the folder of the empty product name
        // is taken and its last 14 characters, the length of "Configuration\\", are removed; the
        // rest is taken as the company folder, and that whole tree is deleted.
        for (bool allUsers : {false, true}) {
            CKWString folder = utils->GetConfigurationFolder(m_company.c_str(), "", allUsers);
            std::string companyFolder(folder);
            companyFolder.resize(companyFolder.size() - strlen("Configuration\\"));
            RemoveFolderTree(companyFolder);
        }
        // The built-in names come back for whatever runs after this test.
        CSettings::SetFolderNamesOverride(nullptr, nullptr, nullptr);
    }

    // Path of the per-user own settings file.
    static std::string OwnFile() {
        return std::string(CSettings::GetConfigFilePath(FALSE, "config.xml"));
    }
    // Keeps everything up to and including the last backslash, so that OwnFolder() + name forms a
    // full path.
    static std::string OwnFolder() { return OwnFile().substr(0, OwnFile().rfind('\\') + 1); }

    // A fresh store, loaded.
    static CSettings* Loaded() {
        // The old instance is dropped first, so the store that is returned holds only what Load
        // read from the files.
        CSettings::DeleteInstance();
        CSettings* settings = CSettings::GetInstance();
        settings->Load();
        return settings;
    }

    CTempFolder m_logFolder;
    std::string m_log;
    std::string m_company;
};

TEST_F(SettingsTest, WithoutFilesTheDefaultsHold) {
    CSettings* settings = CSettings::GetInstance();
    settings->Load();
    EXPECT_EQ(DefaultWidths(), Widths(settings));
    // The history is shown by default, and the passphrase is neither kept nor saved.
    EXPECT_TRUE(settings->GetShowHistory());
    EXPECT_FALSE(settings->GetSavePassphrase());
    EXPECT_STREQ("", settings->GetPassphrase());
    EXPECT_FALSE(settings->IsExportBlocked());
    EXPECT_FALSE(settings->IsDeleteDisabled());
    LocationSetting location;
    settings->GetCallScoreLocation(location);
    // Both score locations default to the all-users mode with no folder.
    EXPECT_EQ(LocationSetting::MODE_ALL_USERS, location.Mode);
    EXPECT_STREQ("", location.Folder);
    settings->GetCallScoreFormLocation(location);
    EXPECT_EQ(LocationSetting::MODE_ALL_USERS, location.Mode);
    EXPECT_STREQ("", location.Folder);
    // Without branding.xml no resource library is named.
    EXPECT_STREQ("", settings->LoadBranding());
}

// For each pair of scope and product, the file path must be the configuration folder of the test's
// company and that product followed by the file name, and the folder must exist afterwards, so
// getting the path is what creates it.
TEST_F(SettingsTest, FoldersComeFromTheCompanyAndBothProductNames) {
    CKWSysUtils* utils = CKWSysUtils::GetInstance();
    struct Case {
        BOOL allUsers;
        bool shared;
        const char* product;
    };
    const Case cases[] = {{FALSE, false, "Zel Moxel"},
                          {TRUE, false, "Zel Moxel"},
                          {FALSE, true, "Zel Config"},
                          {TRUE, true, "Zel Config"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + (c.allUsers ? " all users" : " per user"));
        CString path = c.shared ? CSettings::GetSharedConfigFilePath(c.allUsers, "x.xml")
                                : CSettings::GetConfigFilePath(c.allUsers, "x.xml");
        std::string folder(
            utils->GetConfigurationFolder(m_company.c_str(), c.product, c.allUsers != FALSE));
        EXPECT_EQ(folder + "x.xml", std::string(path));
        // The attribute check tells a folder apart both from a missing path and from a file of
        // that name.
        DWORD attributes = GetFileAttributesA(folder.c_str());
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & FILE_ATTRIBUTE_DIRECTORY));
    }
}

// Without the names in a string table (as in this program) the built-in names
// hold. Only the folders are made; nothing is written into them.
TEST_F(SettingsTest, WithoutAStringTableTheProductsOwnNamesHold) {
    // Drops the fixture's override, so the built-in company and product names apply: the own files
    // under the first product name, the shared file under the second.
    CSettings::SetFolderNamesOverride(nullptr, nullptr, nullptr);
    CKWSysUtils* utils = CKWSysUtils::GetInstance();
    EXPECT_EQ(std::string(utils->GetConfigurationFolder("Brennix", "Zel Moxel", true)) + "a.xml",
              std::string(CSettings::GetConfigFilePath(TRUE, "a.xml")));
    EXPECT_EQ(std::string(utils->GetConfigurationFolder("Brennix", "Zel Moxel", false)) + "a.xml",
              std::string(CSettings::GetConfigFilePath(FALSE, "a.xml")));
    EXPECT_EQ(std::string(utils->GetConfigurationFolder("Brennix", "Zel Config", false)) + "a.xml",
              std::string(CSettings::GetSharedConfigFilePath(FALSE, "a.xml")));
}

TEST_F(SettingsTest, TheOwnFileIsReadIntoTheSettings) {
    struct Case {
        const char* name;
        std::string elements;
        std::vector<int> widths;
        BOOL showHistory;
        const char* passphrase;
        int formMode;
        const char* formFolder;
        int scoreMode;
        const char* scoreFolder;
    };
    // Expected rows: the first five widths read as 10 to 14 with defaults after them, and the
    // first three read with defaults after them.
    std::vector<int> firstFive = DefaultWidths();
    for (int i = 0; i < 5; ++i)
        firstFive[i] = 10 + i;
    std::vector<int> firstThree = DefaultWidths();
    for (int i = 0; i < 3; ++i)
        firstThree[i] = 10 + i;
    // Every column gets 200 + i, and the matching <ColN> elements are built alongside, so Col11
    // holds 211.
    std::vector<int> all;
    std::string allColumns;
    for (int i = 0; i < CSettings::COLUMN_COUNT; ++i) {
        all.push_back(200 + i);
        allColumns += "<Col" + std::to_string(i) + ">" + std::to_string(200 + i) + "</Col" +
                      std::to_string(i) + ">";
    }
    // The passphrase is stored with blanks around it and is expected back as "open sesame", so
    // Load trims both ends.
    const std::string fullRest = "<ShowHistory>1</ShowHistory><SavePassphrase>1</SavePassphrase>"
                                 "<Passphrase>  open sesame </Passphrase>"
                                 "<callscoreformmode>2</callscoreformmode>"
                                 "<callscoreformlocation>C:\\forms</callscoreformlocation>"
                                 "<callscoremode>0</callscoremode>"
                                 "<callscorelocation>C:\\scores</callscorelocation>";
    // In the third case the width stops being read at the unreadable Col3, so Col4 keeps its
    // default even though it reads as 14, while ShowHistory, placed after it, is still read; in
    // the fourth, a passphrase is ignored when SavePassphrase is 0.
    const Case cases[] = {
        {"every setting", allColumns + fullRest, all, TRUE, "open sesame", 2, "C:\\forms", 0,
         "C:\\scores"},
        {"widths 0 to 4 only",
         "<Col0>10</Col0><Col1>11</Col1><Col2>12</Col2><Col3>13</Col3><Col4>14</Col4>", firstFive,
         FALSE, "", 0, "", 0, ""},
        {"an unreadable width ends the widths",
         "<Col0>10</Col0><Col1>11</Col1><Col2>12</Col2><Col3>abc</Col3><Col4>14</Col4>"
         "<ShowHistory>1</ShowHistory>",
         firstThree, TRUE, "", 0, "", 0, ""},
        {"a passphrase without SavePassphrase is dropped",
         "<SavePassphrase>0</SavePassphrase><Passphrase>secret</Passphrase>", DefaultWidths(),
         FALSE, "", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(OwnFile(), SettingsXml(c.elements)));
        CSettings::DeleteInstance();
        CSettings* settings = CSettings::GetInstance();
        // The cases without a passphrase expect "" after Load, so Load replaces a passphrase set
        // beforehand even when the file has none.
        settings->SetPassphrase("before load");
        settings->Load();
        EXPECT_EQ(c.widths, Widths(settings));
        EXPECT_EQ(c.showHistory, settings->GetShowHistory());
        EXPECT_STREQ(c.passphrase, settings->GetPassphrase());
        LocationSetting location;
        settings->GetCallScoreFormLocation(location);
        EXPECT_EQ(c.formMode, location.Mode);
        EXPECT_STREQ(c.formFolder, location.Folder);
        settings->GetCallScoreLocation(location);
        EXPECT_EQ(c.scoreMode, location.Mode);
        EXPECT_STREQ(c.scoreFolder, location.Folder);
    }
}

// Only a section whose name is exactly "settings" is read, and only the first one: the capitalised
// "Settings", the unnamed section and the second "settings" section, with 7, are skipped, so
// ShowHistory reads 0. A file that is not XML, is empty, or has no such section leaves the
// defaults in place.
TEST_F(SettingsTest, OnlyTheFirstSectionNamedSettingsCounts) {
    struct Case {
        const char* name;
        std::string content;
        BOOL showHistory;
    };
    const Case cases[] = {
        {"other sections first",
         "<profile><section name=\"Settings\"><ShowHistory>5</ShowHistory></section>"
         "<section><ShowHistory>6</ShowHistory></section>"
         "<section name=\"settings\"><ShowHistory>0</ShowHistory></section>"
         "<section name=\"settings\"><ShowHistory>7</ShowHistory></section></profile>",
         FALSE},
        {"no settings section", "<profile><section name=\"other\"/></profile>", TRUE},
        {"not XML", "<profile><section name=\"settings\"><ShowHistory>0</Show", TRUE},
        {"empty file", "", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(OwnFile(), c.content));
        CSettings::DeleteInstance();
        CSettings* settings = CSettings::GetInstance();
        settings->Load();
        EXPECT_EQ(c.showHistory, settings->GetShowHistory());
        EXPECT_EQ(DefaultWidths(), Widths(settings));
    }
}

// The two shared files disagree on purpose: the all-users one blocks export, the per-user one
// disables delete, so the pair of flags shows which one was read.
TEST_F(SettingsTest, GlobalSettingsChoosesTheSharedFile) {
    ASSERT_TRUE(WriteWholeFile(
        CSettings::GetSharedConfigFilePath(TRUE, "config.xml").GetString(),
        SettingsXml("<BlockExport>1</BlockExport><DisableDelete>0</DisableDelete>")));
    ASSERT_TRUE(WriteWholeFile(
        CSettings::GetSharedConfigFilePath(FALSE, "config.xml").GetString(),
        SettingsXml("<BlockExport>0</BlockExport><DisableDelete>1</DisableDelete>")));
    // global.xml lives in the own all-users folder, not the shared one.
    const std::string global = CSettings::GetConfigFilePath(TRUE, "global.xml").GetString();
    struct Case {
        const char* globalElements; // null: no global.xml
        bool allUsersFile;
    };
    // Only the text "1" picks the all-users shared file; "0", "2", "yes", an empty section and a
    // missing global.xml all pick the per-user one.
    const Case cases[] = {{"<GlobalSettings>1</GlobalSettings>", true},
                          {"<GlobalSettings>0</GlobalSettings>", false},
                          {"<GlobalSettings>2</GlobalSettings>", false},
                          {"<GlobalSettings>yes</GlobalSettings>", false},
                          {"", false},
                          {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.globalElements ? c.globalElements : "no global.xml");
        if (c.globalElements)
            ASSERT_TRUE(WriteWholeFile(global, SettingsXml(c.globalElements)));
        else
            DeleteFileA(global.c_str());
        CSettings::DeleteInstance();
        CSettings* settings = CSettings::GetInstance();
        settings->Load();
        EXPECT_EQ(c.allUsersFile, settings->IsExportBlocked() != FALSE);
        EXPECT_EQ(!c.allUsersFile, settings->IsDeleteDisabled() != FALSE);
    }
}

// The same instance is asked twice with no Load in between, and the answer follows the file, so
// LoadBranding reads branding.xml on each call.
TEST_F(SettingsTest, BrandingNamesTheResourceLibrary) {
    const std::string branding = CSettings::GetConfigFilePath(TRUE, "branding.xml").GetString();
    ASSERT_TRUE(WriteWholeFile(branding, SettingsXml("<ResourceFile>ZelRes.dll</ResourceFile>")));
    EXPECT_STREQ("ZelRes.dll", CSettings::GetInstance()->LoadBranding());
    ASSERT_TRUE(WriteWholeFile(branding, SettingsXml("<Other>x</Other>")));
    EXPECT_STREQ("", CSettings::GetInstance()->LoadBranding());
}

TEST_F(SettingsTest, AccessorsKeepToTheColumnsAndTrimThePassphrase) {
    CSettings* settings = CSettings::GetInstance();
    // Indices below 0 or at COLUMN_COUNT or beyond are ignored when set and read back as -1, and
    // the row of widths stays at its defaults.
    for (int index : {-1, static_cast<int>(CSettings::COLUMN_COUNT), 1000}) {
        settings->SetColumnWidth(index, 77);
        EXPECT_EQ(-1, settings->GetColumnWidth(index)) << index;
    }
    EXPECT_EQ(DefaultWidths(), Widths(settings));
    // 11 is the last valid index, and there the width is stored.
    settings->SetColumnWidth(11, 77);
    EXPECT_EQ(77, settings->GetColumnWidth(11));

    // Blanks, tabs, CR and LF are trimmed at both ends, while the single blank between the words
    // stays.
    settings->SetPassphrase(" \t two words \r\n");
    EXPECT_STREQ("two words", settings->GetPassphrase());
    // Changing the caller's struct after the call does not alter what is read back, so the store
    // keeps a copy of the folder.
    LocationSetting custom = {LocationSetting::MODE_CUSTOM, "D:\\scores"};
    settings->SetCallScoreLocation(custom);
    custom.Folder = "changed after the call";
    LocationSetting read;
    settings->GetCallScoreLocation(read);
    EXPECT_EQ(LocationSetting::MODE_CUSTOM, read.Mode);
    EXPECT_STREQ("D:\\scores", read.Folder);
}

// The application saves the settings soon after one changes: a setter that
// changes a setting marks them, one that sets what is there does not, and
// Load and Save clear the mark.
TEST_F(SettingsTest, ASettingChangedMarksTheSettingsUntilTheyAreSaved) {
    // A store that has just been loaded is not marked as changed.
    CSettings* settings = CSettings::GetInstance();
    settings->Load();
    EXPECT_FALSE(settings->IsChanged());
    const LocationSetting custom = {LocationSetting::MODE_CUSTOM, "D:\\scores"};
    const struct {
        const char* what;
        // A plain function pointer is enough because none of these lambdas captures anything.
        void (*set)(CSettings*);
    } setters[] = {
        {"width", [](CSettings* s) { s->SetColumnWidth(3, 61); }},
        {"history", [](CSettings* s) { s->SetShowHistory(!s->GetShowHistory()); }},
        {"save passphrase", [](CSettings* s) { s->SetSavePassphrase(!s->GetSavePassphrase()); }},
        {"passphrase", [](CSettings* s) { s->SetPassphrase("moxel"); }},
        {"score folder",
         [](CSettings* s) {
             s->SetCallScoreLocation({LocationSetting::MODE_CUSTOM, "D:\\scores"});
         }},
        {"form folder",
         [](CSettings* s) {
             s->SetCallScoreFormLocation({LocationSetting::MODE_USER, CString()});
         }},
        {"save folder", [](CSettings* s) { s->SetSaveFolder(SAVE_KIND_REPORT, "D:\\reports"); }},
    };
    // Each setter moves its value away from what the previous Save left, so each is expected to
    // mark the store, and each Save clears the mark.
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.what);
        setter.set(settings);
        EXPECT_TRUE(settings->IsChanged());
        ASSERT_TRUE(settings->Save());
        EXPECT_FALSE(settings->IsChanged());
    }

    // Set again to what they hold: nothing to write.
    settings->SetColumnWidth(3, 61);
    settings->SetShowHistory(settings->GetShowHistory());
    settings->SetPassphrase("  moxel ");
    settings->SetCallScoreLocation(custom);
    settings->SetSaveFolder(SAVE_KIND_REPORT, "D:\\reports");
    settings->SetSaveFolder(SAVE_KIND_COUNT, "D:\\nowhere");
    settings->SetColumnWidth(CSettings::COLUMN_COUNT, 5);
    EXPECT_FALSE(settings->IsChanged());

    // 62 is set but never saved; dropping the instance discards it, so the reload finds the saved
    // 61 and no mark.
    settings->SetColumnWidth(3, 62);
    CSettings::DeleteInstance();
    settings = CSettings::GetInstance();
    settings->Load();
    EXPECT_FALSE(settings->IsChanged()) << "what was read";
    EXPECT_EQ(61, settings->GetColumnWidth(3));
}

// Names and texts of the settings section's children, in file order.
std::vector<std::pair<std::string, std::string>> SavedSettings(const std::string& path,
                                                               std::string& header) {
    // Parses the saved file with TinyXML and returns the children of the root's first element, in
    // file order; a child with no text gives "".
    std::vector<std::pair<std::string, std::string>> items;
    TiXmlDocument document;
    std::string content = ReadWholeFile(path);
    document.Parse(content.c_str());
    EXPECT_FALSE(document.Error()) << content;
    TiXmlDeclaration* declaration =
        document.FirstChild() ? document.FirstChild()->ToDeclaration() : nullptr;
    TiXmlElement* root = document.RootElement();
    if (!declaration || !root)
        return items;
    TiXmlElement* section = root->FirstChildElement();
    // The header is built as "version encoding root root-version section-name name-attribute", so
    // one string checks the whole frame.
    header = std::string(declaration->Version()) + " " + declaration->Encoding() + " " +
             root->Value() + " " + (root->Attribute("version") ? root->Attribute("version") : "") +
             " " + (section ? section->Value() : "") + " " +
             (section && section->Attribute("name") ? section->Attribute("name") : "");
    // Only the first element under the root is walked, which is the settings section Save writes.
    for (TiXmlElement* e = section ? section->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement())
        items.emplace_back(e->Value(), e->GetText() ? e->GetText() : "");
    return items;
}

TEST_F(SettingsTest, SaveWritesEverySettingInOrderAndReadsBack) {
    // Both passes write every setting; they differ only in whether the passphrase's text is
    // written.
    for (BOOL savePassphrase : {TRUE, FALSE}) {
        SCOPED_TRACE(savePassphrase ? "passphrase saved" : "passphrase not saved");
        CSettings::DeleteInstance();
        CSettings* settings = CSettings::GetInstance();
        for (int i = 0; i < CSettings::COLUMN_COUNT; ++i)
            settings->SetColumnWidth(i, 300 + i);
        settings->SetShowHistory(FALSE);
        settings->SetSavePassphrase(savePassphrase);
        // Contains the XML-special characters < and & and one byte above 127; TinyXML unescapes
        // the markup when the file is read back, and the high byte is expected in the file as two
        // bytes.
        settings->SetPassphrase("a<b&c\xe9");
        // The literal is split because 'e' is a hex digit: written as one literal, the escape
        // would swallow "es" and become a different value.
        settings->SetCallScoreFormLocation({LocationSetting::MODE_CUSTOM, "C:\\Donn\xe9"
                                                                          "es"});
        settings->SetCallScoreLocation({LocationSetting::MODE_USER, ""});
        settings->SetSaveFolder(SAVE_KIND_LIST, "C:\\Listes \xe9t\xe9");
        settings->SetSaveFolder(SAVE_KIND_DISK, "\\\\server\\calls");
        ASSERT_TRUE(settings->Save());

        std::string header;
        auto items = SavedSettings(OwnFile(), header);
        EXPECT_EQ("1.0 UTF-8 profile 1 section settings", header);
        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = 0; i < CSettings::COLUMN_COUNT; ++i)
            expected.emplace_back("Col" + std::to_string(i), std::to_string(300 + i));
        // The expected order is the twelve widths, the flags, the passphrase (written empty when
        // not saved), then the form and score settings with custom written as "2" and user as "0",
        // and then one SaveFolder element for every kind, with empty text for each kind never set.
        expected.insert(expected.end(), {{"ShowHistory", "0"},
                                         {"SavePassphrase", savePassphrase ? "1" : "0"},
                                         {"Passphrase", savePassphrase ? "a<b&c\xc3\xa9" : ""},
                                         {"callscoreformmode", "2"},
                                         {"callscoreformlocation", "C:\\Donn\xc3\xa9"
                                                                   "es"},
                                         {"callscoremode", "0"},
                                         {"callscorelocation", ""},
                                         {"SaveFolderList", "C:\\Listes \xc3\xa9t\xc3\xa9"},
                                         {"SaveFolderWav", ""},
                                         {"SaveFolderZel", ""},
                                         {"SaveFolderReport", ""},
                                         {"SaveFolderForms", ""},
                                         {"SaveFolderQuestions", ""},
                                         {"SaveFolderZip", ""},
                                         {"SaveFolderIso", ""},
                                         {"SaveFolderDisk", "\\\\server\\calls"}});
        EXPECT_EQ(expected, items);

        CSettings::DeleteInstance();
        CSettings* reloaded = CSettings::GetInstance();
        reloaded->Load();
        for (int i = 0; i < CSettings::COLUMN_COUNT; ++i)
            EXPECT_EQ(300 + i, reloaded->GetColumnWidth(i));
        EXPECT_FALSE(reloaded->GetShowHistory());
        // The reload turns the two bytes back into the one byte that was set.
        EXPECT_STREQ(savePassphrase ? "a<b&c\xe9" : "", reloaded->GetPassphrase());
        LocationSetting location;
        reloaded->GetCallScoreFormLocation(location);
        EXPECT_EQ(LocationSetting::MODE_CUSTOM, location.Mode);
        EXPECT_STREQ("C:\\Donn\xe9"
                     "es",
                     location.Folder);
        reloaded->GetCallScoreLocation(location);
        EXPECT_EQ(LocationSetting::MODE_USER, location.Mode);
        EXPECT_STREQ("C:\\Listes \xe9t\xe9", reloaded->GetSaveFolder(SAVE_KIND_LIST));
        EXPECT_STREQ("\\\\server\\calls", reloaded->GetSaveFolder(SAVE_KIND_DISK));
        EXPECT_STREQ("", reloaded->GetSaveFolder(SAVE_KIND_WAV));
    }
}

TEST_F(SettingsTest, TheSavedFileIsReadableByItsOwnerOnly) {
    // The test is skipped where the system keeps no access list for a file, since there is nothing
    // to check.
    if (!FileAccessIsKept())
        GTEST_SKIP() << "this system keeps no access list of a file (Wine)";
    // An older file made with the usual permissions is replaced, not rewritten in place.
    ASSERT_TRUE(WriteWholeFile(OwnFile(), SettingsXml("")));
#ifdef __WINE__
    std::string unixPath;
    ASSERT_TRUE(UnixPathFromWindows(OwnFile().c_str(), unixPath));
    // Under Wine the older file is given the mode 0644, so that it can be read by anyone before
    // Save replaces it.
    ASSERT_EQ(0, chmod(unixPath.c_str(), 0644));
#endif
    ASSERT_FALSE(OnlyTheOwnerMayOpen(OwnFile()));

    CSettings* settings = CSettings::GetInstance();
    settings->Load();
    settings->SetSavePassphrase(TRUE);
    settings->SetPassphrase("secret");
    ASSERT_TRUE(settings->Save());
    EXPECT_TRUE(OnlyTheOwnerMayOpen(OwnFile()));
    // The passphrase is saved as plain text, which is why access to the file has to be limited.
    EXPECT_NE(std::string::npos, ReadWholeFile(OwnFile()).find("secret"));
}

// What cannot be read is renamed beside it, the user is told once, and the
// settings are saved again; a file that is no longer there is no reason to
// tell anything.
TEST_F(SettingsTest, AnUnreadableOwnFileIsKeptAsideAndSavingWorksAgain) {
    // The element is never closed, so the file cannot be parsed; the second pass puts a non-empty
    // folder at the file's path instead.
    const std::string broken = "<profile><section name=\"settings\"><Col0>1</Col0>";
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder named config.xml" : "a file cut short");
        // Removes the config.xml that the previous pass's Save wrote.
        DeleteFileA(OwnFile().c_str());
        if (folder) {
            ASSERT_TRUE(CreateDirectoryA(OwnFile().c_str(), nullptr));
            ASSERT_TRUE(WriteWholeFile(OwnFile() + "\\inside.txt", "kept"));
        } else {
            ASSERT_TRUE(WriteWholeFile(OwnFile(), broken));
        }
        theApp.m_prompts.clear();
        CSettings* settings = Loaded();
        EXPECT_EQ(DefaultWidths(), Widths(settings));

        // The folder holds exactly one entry, the backup, so Load moved config.xml aside instead
        // of copying it.
        std::vector<std::string> names = FolderNames(OwnFolder());
        ASSERT_EQ(1u, names.size());
        EXPECT_TRUE(IsBackupName(names[0])) << names[0];
        const std::string backup = OwnFolder() + names[0];
        // The backup keeps what was there, whether that is the folder's file or the broken text.
        if (folder)
            EXPECT_EQ("kept", ReadWholeFile(backup + "\\inside.txt"));
        else
            EXPECT_EQ(broken, ReadWholeFile(backup));
        // One prompt, and it names the backup's path.
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(backup)) << theApp.m_prompts[0];

        // Saving succeeds again, reloading gives 99, and no second prompt is shown.
        settings->SetColumnWidth(0, 99);
        EXPECT_TRUE(settings->Save());
        EXPECT_EQ(99, Loaded()->GetColumnWidth(0));
        EXPECT_EQ(1u, theApp.m_prompts.size());
        // The backup is removed so that the next pass again finds a single entry.
        if (folder)
            RemoveFolderTree(backup);
        else
            DeleteFileA(backup.c_str());
    }
}

TEST_F(SettingsTest, EarlierBackupsAreNeverOverwritten) {
    // Backups named for this second and the next few, so that the one made now
    // meets a name that is taken whenever it is made.
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&now, &time));
    std::vector<std::string> earlier;
    // A FILETIME counts in units of 100 ns, so 10,000,000 units is one second; adding them before
    // converting back carries the count over into the minute, hour or day.
    for (int second = 0; second < 4; ++second) {
        ULARGE_INTEGER ticks = {{time.dwLowDateTime, time.dwHighDateTime}};
        ticks.QuadPart += second * 10000000ULL;
        FILETIME at = {ticks.LowPart, ticks.HighPart};
        SYSTEMTIME stamp;
        ASSERT_TRUE(FileTimeToSystemTime(&at, &stamp));
        earlier.push_back(BackupName(stamp));
        ASSERT_TRUE(WriteWholeFile(OwnFolder() + earlier.back(), "earlier " + earlier.back()));
    }
    const std::string broken = "<profile>";
    ASSERT_TRUE(WriteWholeFile(OwnFile(), broken));
    // Load finds all four stamps taken, and the test expects the backup to get a name that differs
    // from each of them.
    Loaded();
    for (const std::string& name : earlier)
        EXPECT_EQ("earlier " + name, ReadWholeFile(OwnFolder() + name));
    std::vector<std::string> made;
    // The new backup is the one file whose content is the broken text; exactly one must exist,
    // carry a backup name, and leave config.xml gone.
    for (const std::string& name : FolderNames(OwnFolder())) {
        if (ReadWholeFile(OwnFolder() + name) == broken)
            made.push_back(name);
    }
    ASSERT_EQ(1u, made.size());
    EXPECT_TRUE(IsBackupName(made[0])) << made[0];
    EXPECT_FALSE(FileExists(OwnFile()));
}

// A file of an earlier version with raw ANSI bytes, and an empty file, are read
// without a word to the user, and saved over at exit.
TEST_F(SettingsTest, AnsiAndEmptyOwnFilesAreRead) {
    struct Case {
        const char* name;
        std::string content;
        const char* folder;
    };
    const Case cases[] = {
        {"ANSI bytes",
         SettingsXml("<callscoremode>2</callscoremode>"
                     "<callscorelocation>C:\\Scores\\Jos\xe9</callscorelocation>"),
         "C:\\Scores\\Jos\xe9"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(OwnFile(), c.content));
        CSettings* settings = Loaded();
        LocationSetting location;
        settings->GetCallScoreLocation(location);
        EXPECT_STREQ(c.folder, location.Folder);
        EXPECT_TRUE(theApp.m_prompts.empty());
        // Only config.xml is in the folder, so no backup was made.
        EXPECT_EQ(std::vector<std::string>{"config.xml"}, FolderNames(OwnFolder()));
        settings->SetShowHistory(FALSE);
        EXPECT_TRUE(settings->Save());
        settings = Loaded();
        EXPECT_FALSE(settings->GetShowHistory());
        settings->GetCallScoreLocation(location);
        EXPECT_STREQ(c.folder, location.Folder);
    }
}

// A passphrase is compared byte for byte when a recording opens, and a folder
// with two blanks is another folder than one with one.
TEST_F(SettingsTest, BlanksInsideTextsSurviveARestart) {
    CSettings* settings = CSettings::GetInstance();
    settings->SetSavePassphrase(TRUE);
    settings->SetPassphrase("my  pass word");
    settings->SetCallScoreLocation({LocationSetting::MODE_CUSTOM, "C:\\Scores\\Two  Blanks"});
    settings->SetCallScoreFormLocation({LocationSetting::MODE_CUSTOM, "C:\\Forms\\ Lead"});
    ASSERT_TRUE(settings->Save());
    settings = Loaded();
    EXPECT_STREQ("my  pass word", settings->GetPassphrase());
    LocationSetting location;
    settings->GetCallScoreLocation(location);
    EXPECT_STREQ("C:\\Scores\\Two  Blanks", location.Folder);
    settings->GetCallScoreFormLocation(location);
    EXPECT_STREQ("C:\\Forms\\ Lead", location.Folder);
}

// A folder standing where the file should be makes Save return false.
TEST_F(SettingsTest, AFailedSaveIsTracedAndLeavesNothingBehind) {
    // A folder in the file's place makes the final rename fail.
    ASSERT_TRUE(CreateDirectoryA(OwnFile().c_str(), nullptr));
    EXPECT_FALSE(CSettings::GetInstance()->Save());
    // The failure is written to the trace log at error level.
    EXPECT_NE(std::string::npos, ReadWholeFile(m_log).find("Failed to save the settings"));
    DWORD attributes = GetFileAttributesA(OwnFile().c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    // The folder still holds only config.xml, so no temporary file is left beside it.
    EXPECT_EQ(std::vector<std::string>{"config.xml"}, FolderNames(OwnFolder()));
}

} // namespace
