// ZipPathComponent.cpp: splitting paths and the separator helpers.
#include "ZipPathComponent.h"

#include <vector>

namespace {

// Whether the path starts with a drive as the path splitter finds one: a character
// and a colon.
bool HasDrive(const CString& szPath) {
    return szPath.GetLength() >= 2 && szPath[1] == ':';
}

// The drive, folder, title and extension of a path as the runtime library's
// path splitter gives them: the folder keeps its separators and the extension
// its dot.
void SplitParts(const CString& szPath, CString& szDrive, CString& szDir, CString& szTitle,
                CString& szExt) {
    CString szRest = szPath;
    if (HasDrive(szRest)) {
        szDrive = szRest.Left(2);
        szRest = szRest.Mid(2);
    }
    int iLastSep = -1;
    for (int i = 0; i < szRest.GetLength(); i++)
        if (CZipPathComponent::IsSeparatorChar(szRest[i]))
            iLastSep = i;
    szDir = szRest.Left(iLastSep + 1);
    CString szName = szRest.Mid(iLastSep + 1);
    int iDot = szName.ReverseFind('.');
    if (iDot < 0) {
        szTitle = szName;
    } else {
        szTitle = szName.Left(iDot);
        szExt = szName.Mid(iDot);
    }
}

} // namespace

void CZipPathComponent::Split(LPCSTR lpszFullPath) {
    static const char kLongUncPrefix[] = "\\\\?\\unc\\";
    CString szPath = lpszFullPath != nullptr ? lpszFullPath : "";
    int iMatched = 0;
    while (iMatched < 8 && iMatched < szPath.GetLength()) {
        char c = szPath[iMatched];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != kLongUncPrefix[iMatched])
            break;
        iMatched++;
    }
    m_szPrefix.Empty();
    m_szDrive.Empty();
    m_szDirectory.Empty();
    m_szFileTitle.Empty();
    m_szFileExt.Empty();
    if (iMatched == 2 || iMatched == 4 || iMatched == 8) {
        m_szPrefix = szPath.Left(iMatched);
        szPath = szPath.Mid(iMatched);
    }
    SplitParts(szPath, m_szDrive, m_szDirectory, m_szFileTitle, m_szFileExt);
    // Both separators: a folder given with forward slashes must not keep one at
    // its end, or the joined paths would hold doubled separators.
    TrimLeadingSeparators(m_szDirectory);
    TrimTrailingSeparators(m_szDirectory);
    m_szFileExt.TrimLeft('.');
}

CString CZipPathComponent::FolderPath() const {
    CString szPath = m_szPrefix + m_szDrive;
    if (!m_szDrive.IsEmpty() && !m_szDirectory.IsEmpty())
        szPath += '\\';
    return szPath + m_szDirectory;
}

CString CZipPathComponent::NameWithExtension() const {
    if (m_szFileExt.IsEmpty())
        return m_szFileTitle;
    return m_szFileTitle + "." + m_szFileExt;
}

CString CZipPathComponent::FullPath() const {
    CString szPath = FolderPath();
    CString szName = NameWithExtension();
    if (!szName.IsEmpty()) {
        if (szPath.IsEmpty())
            szPath = ".";
        szPath += '\\';
        szPath += szName;
    }
    return szPath;
}

CString CZipPathComponent::PathWithoutDrive() const {
    CString szName = NameWithExtension();
    CString szPath = m_szDirectory;
    if (!szPath.IsEmpty() && !szName.IsEmpty())
        szPath += '\\';
    return szPath + szName;
}

void CZipPathComponent::SetExtension(LPCSTR lpszExt) {
    m_szFileExt = lpszExt != nullptr ? lpszExt : "";
    m_szFileExt.TrimLeft('.');
}

bool CZipPathComponent::EndsWithSeparator(const CString& szPath) {
    int iLength = szPath.GetLength();
    return iLength > 0 && IsSeparatorChar(szPath[iLength - 1]);
}

void CZipPathComponent::TrimTrailingSeparators(CString& szPath) {
    szPath.TrimRight("\\/");
}

void CZipPathComponent::TrimLeadingSeparators(CString& szPath) {
    szPath.TrimLeft("\\/");
}

void CZipPathComponent::AddTrailingSeparator(CString& szPath) {
    TrimTrailingSeparators(szPath);
    szPath += '\\';
}

CString CZipPathComponent::RelativeName(LPCSTR lpszName, bool bFolder) {
    const CZipPathComponent parts(lpszName);
    const CString szRest =
        CString(lpszName).Mid(parts.Prefix().GetLength() + parts.Drive().GetLength());
    std::vector<CString> kept;
    int iStart = 0;
    for (int i = 0; i <= szRest.GetLength(); i++) {
        if (i < szRest.GetLength() && !IsSeparatorChar(szRest[i]))
            continue;
        CString szPart = szRest.Mid(iStart, i - iStart);
        iStart = i + 1;
        // A drive that comes first only once the separators, "." and ".."
        // before it have gone is a drive all the same: left, the name would
        // change again when made relative once more (a rename, a copy).
        if (kept.empty())
            while (HasDrive(szPart))
                szPart = szPart.Mid(2);
        CString szDotsAndBlanks = szPart;
        szDotsAndBlanks.Trim(". ");
        if (!szDotsAndBlanks.IsEmpty())
            kept.push_back(szPart);
        else if (szPart == ".." && !kept.empty())
            kept.pop_back();
    }
    CString szName;
    for (const CString& szPart : kept) {
        if (!szName.IsEmpty())
            szName += '\\';
        szName += szPart;
    }
    if (bFolder && !szName.IsEmpty())
        szName += '\\';
    return szName;
}

ZIPSTRINGCOMPARE SelectCompareFunction(bool bCaseSensitive, bool bCollate) {
    if (bCollate)
        return bCaseSensitive ? &CString::Collate : &CString::CollateNoCase;
    return bCaseSensitive ? &CString::Compare : &CString::CompareNoCase;
}
