// FileWindows.cpp: CFile's side on Windows (FilePlatform.h). Every file is a
// Win32 handle and the system keeps the sharing between all opens: there is no
// descriptor, so each call leaves the work to the Win32 handle.
#include "FilePlatform.h"

CFile::PlatformOpen CFile::OpenOnPlatform(const FileOpenRequest&, DWORD*) {
    return PlatformOpen::kThroughWin32;
}

bool CFile::ChecksOwnAccess() const {
    return true;
}

bool CFile::ReadDescriptor(void*, UINT, UINT*) {
    return false;
}

bool CFile::WriteDescriptor(const void*, UINT) {
    return false;
}

bool CFile::SeekDescriptor(LONGLONG, UINT, ULONGLONG*) const {
    return false;
}

bool CFile::DescriptorLength(ULONGLONG*) const {
    return false;
}

bool CFile::TruncateDescriptor(ULONGLONG) {
    return false;
}

bool CFile::FlushDescriptor() {
    return false;
}

void CFile::CloseDescriptor(bool*, DWORD*) {}

void CFile::CloseHandleMadeForDescriptor() {}

bool CFile::DuplicateDescriptor(CFile*) const {
    return false;
}

HANDLE CFile::GetOsHandle() const {
    return m_hWin32;
}

bool CFile::DescriptorStatus(CFileStatus&, const FILETIME*, bool*) const {
    return false;
}

DWORD CheckNotOpenByUs(LPCSTR) {
    return NO_ERROR;
}

bool ReadHeadDirectly(LPCSTR, void*, UINT, UINT*, CHeldFolders*, int*, FileHeadRead*) {
    return false;
}

ULONGLONG LengthOfHeadFile(int) {
    return 0;
}

void CloseHeadFile(int) {}
