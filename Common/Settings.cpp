/*
 * Keeps the program's settings in one CSettings created on first use and moves them between memory
 * and XML files through the one document that CKWXMLSettings::GetInstance returns. Load reads
 * three files in turn: the all-users global.xml, which picks the copy of the shared product's
 * config.xml to read; that shared file, for the export and delete policy; and the user's own
 * config.xml. Save writes only the user's own config.xml. Load, Save and LoadBranding each hold
 * m_lock while they use the shared XML document. Folder paths use the string table's company and
 * product names unless SetFolderNamesOverride has replaced them.
 */
#include "Settings.h"

#include "KWSemaphore.h"
#include "KWSysUtils.h"
#include "KWXMLSettings.h"
#include "SetAsideFile.h"
#include "TraceLog.h"

#include "framework/WinApp.h"

#include <new>

CSettings* CSettings::s_instance = nullptr;

namespace {

// String-table ids of the folder names, and the names used when the table
// lacks them.
const UINT kCompanyStringId = 1000;
const UINT kProductStringId = 128;
const UINT kSharedProductStringId = 159;
const char kCompanyName[] = "Brennix";
const char kProductName[] = "Zel Moxel";
const char kSharedProductName[] = "Zel Config";

// One default width per list column, set by the constructor and kept by any column whose saved
// width is not read.
const int kDefaultColumnWidths[CSettings::COLUMN_COUNT] = {40,  25, 100, 100, 58, 130,
                                                           100, 40, 225, 58,  50, 50};

// The elements of the folders of ESaveKind, in its order.
const char* const kSaveFolderNames[SAVE_KIND_COUNT] = {
    "SaveFolderList",      "SaveFolderWav", "SaveFolderZel", "SaveFolderReport", "SaveFolderForms",
    "SaveFolderQuestions", "SaveFolderZip", "SaveFolderIso", "SaveFolderDisk"};

// Joined to a configuration folder by ConfigPath; global.xml and branding.xml are looked up in the
// all-users folder only.
const char kGlobalFile[] = "global.xml";
const char kConfigFile[] = "config.xml";
const char kBrandingFile[] = "branding.xml";

// Set by SetFolderNamesOverride; while true, both path functions use the three names below instead
// of the string table's.
bool g_namesOverridden = false;
CString g_companyOverride;
CString g_productOverride;
CString g_sharedProductOverride;

// An id missing from the string table, or one that holds an empty string, gives the fallback.
CString LoadName(UINT id, const char* fallback) {
    CString name;
    if (!name.LoadString(id) || name.IsEmpty())
        name = fallback;
    return name;
}

// Nothing is put between the folder that GetConfigurationFolder returns and the file name.
CString ConfigPath(const CString& company, const CString& product, BOOL allUsers,
                   const char* fileName) {
    CKWString folder = CKWSysUtils::GetInstance()->GetConfigurationFolder(
        CKWString(company), CKWString(product), allUsers != FALSE);
    CString path(static_cast<const char*>(folder));
    path += fileName;
    return path;
}

// The first "section" child of the root whose "name" is "settings" (exact case).
TiXmlElement* FindSettingsSection(CKWXMLSettings* xml) {
    for (TiXmlElement* section = CKWXMLSettings::GetChild(xml->GetRootElement(), "section");
         section; section = CKWXMLSettings::NextSibling(section, "section")) {
        CString name;
        if (CKWXMLSettings::GetStringAttribute(section, "name", name, "") && name == "settings")
            return section;
    }
    return nullptr;
}

// Loads the file into the shared document and returns its settings section,
// or null when the file is missing, unreadable or has no such section.
TiXmlElement* LoadSettingsSection(CKWXMLSettings* xml, const CString& path) {
    CString rootName, version;
    // Each call loads into the shared document, so LoadLocked reads what it needs from one section
    // before it loads the next file.
    if (!xml->Load(path, rootName, version))
        return nullptr;
    return FindSettingsSection(xml);
}

int ReadInt(TiXmlElement* section, const char* name, int defaultValue) {
    int value;
    // GetChild gives null when the section lacks the element; the null child and defaultValue both
    // go to GetIntValue.
    CKWXMLSettings::GetIntValue(CKWXMLSettings::GetChild(section, name), value, defaultValue);
    return value;
}

CString ReadString(TiXmlElement* section, const char* name) {
    CString value;
    CKWXMLSettings::GetStringValue(CKWXMLSettings::GetChild(section, name), value, "");
    return value;
}

void WriteInt(TiXmlElement* section, const char* name, int value) {
    CKWXMLSettings::AddIntText(CKWXMLSettings::AddElement(section, name), value);
}

void WriteString(TiXmlElement* section, const char* name, const char* text) {
    CKWXMLSettings::AddText(CKWXMLSettings::AddElement(section, name), text);
}

} // namespace

// Created without a lock; after DeleteInstance the next call makes a fresh instance with the
// constructor's defaults.
CSettings* CSettings::GetInstance() {
    if (!s_instance)
        s_instance = new CSettings;
    return s_instance;
}

void CSettings::DeleteInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The nothrow allocation keeps a failed one from throwing out of the constructor; it leaves m_lock
// null, which is traced.
CSettings::CSettings()
    : m_lock(new (std::nothrow) CKWLoggedSemaphore("SETTINGS", false)), m_disableDelete(0),
      m_blockExport(0), m_showHistory(1),
      m_savePassphrase(0), m_callScore{LocationSetting::MODE_ALL_USERS, CString()},
      m_scoreForm{LocationSetting::MODE_ALL_USERS, CString()}, m_keepOwnFile(false),
      m_changed(false) {
    if (!m_lock)
        KWTRACE_ERROR(("Failed to allocate memory for file list semaphore."));
    m_columnWidths.SetSize(COLUMN_COUNT);
    for (int i = 0; i < COLUMN_COUNT; ++i)
        m_columnWidths[i] = kDefaultColumnWidths[i];
}

CSettings::~CSettings() {
    // A destructor run on the instance clears s_instance as well, so GetInstance then creates a
    // new one instead of returning the freed pointer.
    delete m_lock;
    if (s_instance == this)
        s_instance = nullptr;
}

void CSettings::Load() {
    CString notice;
    LoadLocked(notice);
    // Cleared after the read because LoadLocked assigns the fields directly, so a load never
    // counts as an unsaved change.
    m_changed = false;
    // Told once the lock is free, since the box runs a message loop. The file
    // is out of the way afterwards, so the next start does not tell it again.
    if (!notice.IsEmpty())
        AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
}

void CSettings::LoadLocked(CString& notice) {
    // Held for the whole read, across all three loads into the shared XML document.
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    CKWXMLSettings* xml = CKWXMLSettings::GetInstance();

    // GlobalSettings 1 in the all-users global.xml picks the all-users copy of the shared config;
    // any other value, or no readable global.xml, picks the user's own.
    int globalSettings = 0;
    if (TiXmlElement* section = LoadSettingsSection(xml, GetConfigFilePath(TRUE, kGlobalFile)))
        globalSettings = ReadInt(section, "GlobalSettings", 0);

    CString sharedPath = GetSharedConfigFilePath(globalSettings == 1, kConfigFile);
    // BlockExport and DisableDelete come only from the shared config and Save never writes them;
    // without a readable shared file they keep their earlier values, 0 from the constructor on a
    // first load.
    if (TiXmlElement* section = LoadSettingsSection(xml, sharedPath)) {
        m_blockExport = ReadInt(section, "BlockExport", 0);
        m_disableDelete = ReadInt(section, "DisableDelete", 0);
    }

    CString ownPath = GetConfigFilePath(FALSE, kConfigFile);
    CString rootName, version;
    // Loaded here rather than through LoadSettingsSection so that a file that failed to load can
    // be told apart from one that loaded without a settings section.
    bool loaded = xml->Load(ownPath, rootName, version);
    // Cleared on every load, so a file that reads again lets Save write once more.
    m_keepOwnFile = false;
    // Only a file that failed to load and holds something is set aside; a missing or empty file
    // just leaves the defaults.
    if (!loaded && HoldsSomething(ownPath)) {
        // Whatever the user had in it is kept under another name, so that the
        // settings can be saved again.
        CString backup;
        if (MoveAside(ownPath, backup)) {
            KWTRACE_ERROR(
                ("%s cannot be read; kept as %s.", ownPath.GetString(), backup.GetString()));
            notice.Format("Your settings could not be read from\n%s\n\nThe file has been kept "
                          "as\n%s\n\nThe program starts with its default settings.",
                          ownPath.GetString(), backup.GetString());
        } else {
            // When the rename fails, Save refuses for as long as this is set, so the defaults are
            // never written over the unreadable file.
            m_keepOwnFile = true;
            KWTRACE_ERROR(("%s cannot be read; it will not be saved over.", ownPath.GetString()));
            notice.Format("Your settings could not be read from\n%s\n\nThe program starts "
                          "with its default settings and cannot save them while that file is "
                          "there.",
                          ownPath.GetString());
        }
    }
    // A file that loaded without a settings section leaves every value as it was, as a missing
    // file does.
    TiXmlElement* section = loaded ? FindSettingsSection(xml) : nullptr;
    if (!section)
        return;
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        CString name;
        name.Format("Col%d", i);
        int width = ReadInt(section, name, -1);
        // A negative width is as unreadable as a missing one.
        if (width < 0)
            break;
        m_columnWidths[i] = width;
    }
    m_showHistory = ReadInt(section, "ShowHistory", 0);
    m_savePassphrase = ReadInt(section, "SavePassphrase", 0);
    // The passphrase is read only when the file says it was saved; otherwise any passphrase held
    // in memory is dropped.
    if (m_savePassphrase)
        m_passphrase = ReadString(section, "Passphrase");
    else
        m_passphrase.Empty();
    m_scoreForm.Mode = ReadInt(section, "callscoreformmode", 0);
    m_scoreForm.Folder = ReadString(section, "callscoreformlocation");
    m_callScore.Mode = ReadInt(section, "callscoremode", 0);
    m_callScore.Folder = ReadString(section, "callscorelocation");
    // One element per ESaveKind, named by kSaveFolderNames in the enum's order; a missing one
    // reads as empty, which GetSaveFolder in SaveFolders.cpp replaces with Documents.
    for (int kind = 0; kind < SAVE_KIND_COUNT; ++kind)
        m_saveFolders[kind] = ReadString(section, kSaveFolderNames[kind]);
}

bool CSettings::Save() {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    // Cleared before anything is written, so it reads false even after a refused or failed save.
    m_changed = false;
    if (m_keepOwnFile) {
        KWTRACE_ERROR(("Settings not saved: the unreadable settings file is kept."));
        return false;
    }
    CKWXMLSettings* xml = CKWXMLSettings::GetInstance();
    // Only the elements below go into the user's file; BlockExport, DisableDelete and
    // GlobalSettings are never among them.
    TiXmlElement* root = xml->CreateDocument(GetConfigFilePath(FALSE, kConfigFile), "profile", "1");
    TiXmlElement* section = CKWXMLSettings::AddElement(root, "section");
    CKWXMLSettings::SetAttribute(section, "name", "settings");
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        CString name;
        name.Format("Col%d", i);
        WriteInt(section, name, m_columnWidths[i]);
    }
    WriteInt(section, "ShowHistory", m_showHistory);
    WriteInt(section, "SavePassphrase", m_savePassphrase);
    // With SavePassphrase off, the element holds empty text instead of the passphrase.
    WriteString(section, "Passphrase", m_savePassphrase ? m_passphrase.GetString() : "");
    WriteInt(section, "callscoreformmode", m_scoreForm.Mode);
    WriteString(section, "callscoreformlocation", m_scoreForm.Folder);
    WriteInt(section, "callscoremode", m_callScore.Mode);
    WriteString(section, "callscorelocation", m_callScore.Folder);
    for (int kind = 0; kind < SAVE_KIND_COUNT; ++kind)
        WriteString(section, kSaveFolderNames[kind], m_saveFolders[kind]);
    // Owner-only: the file may hold the recordings' passphrase in clear text.
    if (!xml->Save(true)) {
        KWTRACE_ERROR(("Failed to save the settings to %s.", xml->GetPath().GetString()));
        return false;
    }
    return true;
}

CString CSettings::LoadBranding() {
    CKWSemaphoreGuard hold(m_lock, __FILE__, __LINE__);
    // Read from branding.xml in the all-users folder; a missing file or section gives an empty
    // string.
    TiXmlElement* section =
        LoadSettingsSection(CKWXMLSettings::GetInstance(), GetConfigFilePath(TRUE, kBrandingFile));
    return section ? ReadString(section, "ResourceFile") : CString();
}

int CSettings::GetColumnWidth(int index) const {
    // -1 marks an index outside the array.
    if (index < 0 || index >= m_columnWidths.GetSize())
        return -1;
    return m_columnWidths[index];
}

// An index outside the array is ignored; like every setter here, the write goes through Change.
void CSettings::SetColumnWidth(int index, int width) {
    if (index >= 0 && index < m_columnWidths.GetSize())
        Change(m_columnWidths[index], width);
}

CString CSettings::GetPassphrase() const {
    // Trimmed on the way out as well as in, since Load stores the file's text untrimmed.
    CString passphrase = m_passphrase;
    passphrase.Trim();
    return passphrase;
}

void CSettings::SetPassphrase(const char* text) {
    CString passphrase = text;
    passphrase.Trim();
    Change(m_passphrase, passphrase);
}

CString CSettings::GetSaveFolder(ESaveKind kind) const {
    // A kind outside the array gives an empty folder, which GetSaveFolder in SaveFolders.cpp
    // treats as none and replaces with Documents.
    if (kind < 0 || kind >= SAVE_KIND_COUNT)
        return CString();
    return m_saveFolders[kind];
}

void CSettings::SetSaveFolder(ESaveKind kind, const char* folder) {
    // A null folder is stored as empty, which clears the folder kept for the kind.
    if (kind >= 0 && kind < SAVE_KIND_COUNT)
        Change(m_saveFolders[kind], CString(folder != nullptr ? folder : ""));
}

// allUsers picks the all-users configuration folder rather than the user's own; the string-table
// names are looked up again on each call.
CString CSettings::GetConfigFilePath(BOOL allUsers, const char* fileName) {
    if (g_namesOverridden)
        return ConfigPath(g_companyOverride, g_productOverride, allUsers, fileName);
    return ConfigPath(LoadName(kCompanyStringId, kCompanyName),
                      LoadName(kProductStringId, kProductName), allUsers, fileName);
}

// Like GetConfigFilePath, but under the shared product's name, whose config.xml holds BlockExport
// and DisableDelete.
CString CSettings::GetSharedConfigFilePath(BOOL allUsers, const char* fileName) {
    if (g_namesOverridden)
        return ConfigPath(g_companyOverride, g_sharedProductOverride, allUsers, fileName);
    return ConfigPath(LoadName(kCompanyStringId, kCompanyName),
                      LoadName(kSharedProductStringId, kSharedProductName), allUsers, fileName);
}

void CSettings::SetFolderNamesOverride(const char* company, const char* product,
                                       const char* sharedProduct) {
    // Only a non-null company turns the override on; a null product name becomes an empty string,
    // and a null company brings back the string table's names.
    g_namesOverridden = company != nullptr;
    g_companyOverride = company ? company : "";
    g_productOverride = product ? product : "";
    g_sharedProductOverride = sharedProduct ? sharedProduct : "";
}
