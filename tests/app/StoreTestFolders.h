// StoreTestFolders.h: CStoreTestFolders, configuration folders of one test's
// own for the store tests (tests of one program run in parallel in one Wine
// prefix), and the small file helpers those tests share.
#pragma once

#include "Common/KWSysUtils.h"
#include "Common/KWXMLSettings.h"
#include "Common/Settings.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class CStoreTestFolders {
public:
    // Names a company of the test's own, so that every configuration path of
    // CSettings leads into folders nobody else uses.
    explicit CStoreTestFolders(const char* prefix) {
        static LONG counter = 0;
        char rest[32];
        wsprintfA(rest, "%ld-%lx", InterlockedIncrement(&counter), GetTickCount());
        m_company = CompanyStart(prefix, GetCurrentProcessId()) + rest;
        UseCompany(m_company);
    }
    ~CStoreTestFolders() {
        CKWXMLSettings::DeleteInstance();
        CKWSysUtils* utils = CKWSysUtils::GetInstance();
        for (bool allUsers : {false, true}) {
            std::string folder(utils->GetConfigurationFolder(m_company.c_str(), "", allUsers));
            folder.resize(folder.size() - strlen("Configuration\\"));
            RemoveFolderTree(folder);
        }
        CSettings::SetFolderNamesOverride(nullptr, nullptr, nullptr);
    }
    CStoreTestFolders(const CStoreTestFolders&) = delete;
    CStoreTestFolders& operator=(const CStoreTestFolders&) = delete;

    // The company whose folders these are; a child process of the test that
    // uses it too (UseCompany) works in the same folders, which this object
    // removes.
    const std::string& Company() const { return m_company; }
    static void UseCompany(const std::string& company) {
        CSettings::SetFolderNamesOverride(company.c_str(), "Zel Moxel", "Zel Config");
    }

    // A file of the all-users configuration folder, where the stores live, or
    // of the user's own.
    static std::string File(const char* name, bool allUsers = true) {
        return std::string(CSettings::GetConfigFilePath(allUsers, name));
    }
    static std::string Folder(bool allUsers = true) {
        std::string path = File("x", allUsers);
        return path.substr(0, path.size() - 1);
    }
    // The names in the configuration folder, sorted.
    static std::vector<std::string> Names(bool allUsers = true) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((Folder(allUsers) + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (strcmp(found.cFileName, ".") && strcmp(found.cFileName, ".."))
                names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    // The path of the copy a failed save kept of the file's store, when it is
    // the one file of the user's own configuration folder; empty otherwise.
    static std::string UnsavedCopy(const std::string& file);
    // A store's file as written, without what names its records for good
    // (RecordIdentity.h), made anew by each copy that writes where none was:
    // the root's "Lineage" and "Known", each record's "Born". Empty when the
    // file names no lineage.
    static std::string WithoutNames(std::string text) {
        if (text.find(" Lineage=\"") == std::string::npos)
            return std::string();
        for (const char* attribute : {" Lineage=\"", " Known=\"", " Born=\""}) {
            for (size_t start = text.find(attribute); start != std::string::npos;
                 start = text.find(attribute, start)) {
                const size_t end = text.find('"', start + strlen(attribute));
                text.erase(start, end + 1 - start);
            }
        }
        return text;
    }

    // Removes the folders of every company that the test process dwProcessId
    // named from prefix, for all users and for the user: a child test that was
    // killed never removed its own.
    static void RemoveFoldersOfProcess(const char* prefix, DWORD dwProcessId);

private:
    // "<prefix>-<process id>-": how every company name of a test process starts.
    static std::string CompanyStart(const char* prefix, DWORD dwProcessId) {
        char start[64];
        wsprintfA(start, "%s-%lx-", prefix, dwProcessId);
        return start;
    }

    std::string m_company;
};

// Whether the name is "<file>.<kind>-YYYYMMDD-HHMMSS", with or without a "-n"
// that keeps it from an earlier one.
inline bool IsStampedCopyOf(const std::string& name, const std::string& file, const char* kind) {
    const std::string prefix = file + "." + kind + "-";
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + 15)
        return false;
    const std::string stamp = name.substr(prefix.size(), 15);
    for (size_t i = 0; i < stamp.size(); ++i) {
        if (i == 8 ? stamp[i] != '-' : !isdigit(static_cast<unsigned char>(stamp[i])))
            return false;
    }
    return true;
}

// "<file>.unreadable-YYYYMMDD-HHMMSS": a file the program could not read, kept.
inline bool IsUnreadableBackupOf(const std::string& name, const std::string& file) {
    return IsStampedCopyOf(name, file, "unreadable");
}

inline std::string CStoreTestFolders::UnsavedCopy(const std::string& file) {
    const std::vector<std::string> names = Names(false);
    if (names.size() != 1 || !IsStampedCopyOf(names[0], file, "unsaved"))
        return std::string();
    return Folder(false) + names[0];
}

inline void CStoreTestFolders::RemoveFoldersOfProcess(const char* prefix, DWORD dwProcessId) {
    const std::string start = CompanyStart(prefix, dwProcessId);
    for (int kind : {CKWSysUtils::FOLDER_USER_APPDATA, CKWSysUtils::FOLDER_COMMON_APPDATA}) {
        CKWString root;
        if (!CKWSysUtils::GetInstance()->GetSpecialFolder(kind, root))
            continue;
        const std::string base = std::string(static_cast<const char*>(root)) + "\\";
        for (const std::string& name : FolderNames(base))
            if (name.compare(0, start.size(), start) == 0)
                RemoveFolderTree(base + name + "\\");
    }
}

// A nesting of elements as deep as the count, 7 bytes a level.
inline std::string NestedElements(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<a>";
    for (int i = 0; i < count; ++i)
        text += "</a>";
    return text;
}

// The same text with every LF as the given line end.
inline std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += lineEnd;
        else
            result += c;
    }
    return result;
}
