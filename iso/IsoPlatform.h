// IsoPlatform.h: the file functions the ISO image writer stands on: status of a
// path, reading a source file, writing the image, folder listings and the clock.
//
// Paths are Windows paths in UTF-8 ('/' or '\' as separators), so that every
// name a disk holds can be added, whatever the ANSI code page, and paths of
// any length: they reach Win32 through its wide functions (Common/WidePath.h).
// Reading and writing go through the framework's CFile where the path has an
// ANSI form that CFile takes, so that a file is read and written with plain
// system calls and never through the Wine server per call. These classes never
// throw: a failure is a false result, and the Win32 error of the last failure
// is kept for the trace.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CFile;

// POSIX file types and the permission bits given to items added from disk.
constexpr uint32_t kIsoModeTypeMask = 0x3F000;
constexpr uint32_t kIsoModeDirectory = 0x4000;
constexpr uint32_t kIsoModeRegular = 0x8000;
constexpr uint32_t kIsoModeSymlink = 0xA000;
constexpr uint32_t kIsoModeDefaultDirectory = 0x41ED; // drwxr-xr-x
constexpr uint32_t kIsoModeDefaultFile = 0x81A4;      // -rw-r--r--
constexpr uint32_t kIsoModeReadOnlyFile = 0x8124;     // -r--r--r--

struct IsoPathStatus {
    uint32_t mode = 0;      // type and permission bits (see IsoStatPath)
    uint64_t size = 0;      // bytes; 0 for a folder
    uint64_t writeTime = 0; // the last write, in FILETIME units (0 when unknown)
};

// The status of what is at the path. A folder has mode kIsoModeDirectory|0755, a
// file kIsoModeDefaultFile (kIsoModeReadOnlyFile when read-only), and anything
// else that Windows shows (a device) a mode without kIsoModeRegular. False when
// nothing is there or it cannot be asked.
bool IsoStatPath(const char* path, IsoPathStatus* status);

// Now, with milliseconds, for throttling progress reports.
struct IsoClock {
    int64_t seconds = 0;
    int milliseconds = 0;
};
IsoClock IsoNow();
// True when at least 100 ms have passed since last (or the clock went back).
bool IsoProgressDue(const IsoClock& last, const IsoClock& now);

// A source file opened read-only, in binary.
class IsoInputFile {
public:
    IsoInputFile();
    ~IsoInputFile();
    IsoInputFile(const IsoInputFile&) = delete;
    IsoInputFile& operator=(const IsoInputFile&) = delete;

    bool Open(const char* path);
    // Bytes read (fewer only at the end of the file), or -1 on an error.
    long long Read(void* buffer, size_t count);
    void Close();

private:
    std::unique_ptr<CFile> m_file;
};

// The image file: created new for reading and writing (with the permission bits
// the user's new files get), written at a position that can be moved back to
// fill in fields already passed.
class IsoOutputFile {
public:
    IsoOutputFile();
    ~IsoOutputFile(); // closes, leaving the file as it is
    IsoOutputFile(const IsoOutputFile&) = delete;
    IsoOutputFile& operator=(const IsoOutputFile&) = delete;

    // Creates the file; false when it exists already or cannot be created.
    bool CreateNew(const char* path);
    bool Write(const void* data, size_t count); // false when not all were written
    bool Seek(uint64_t position);
    uint64_t Position() const;
    uint64_t Length() const;
    bool Close(); // false when the last writes could not be flushed
    const std::string& Path() const { return m_path; }

private:
    std::unique_ptr<CFile> m_file;
    std::string m_path;
};

// Renames a finished image over its target: replacing an existing target only
// when replace is set. False when the rename fails (the target then is as it was).
bool IsoRenameOver(const char* from, const char* to, bool replace);
// Deletes a file; false when it could not be deleted.
bool IsoDeleteFile(const char* path);
// True when something (file or folder) exists at the path.
bool IsoPathExists(const char* path);

// The entries of a folder, "." and ".." included, in the order Windows gives them.
class IsoListing {
public:
    IsoListing();
    ~IsoListing();
    IsoListing(const IsoListing&) = delete;
    IsoListing& operator=(const IsoListing&) = delete;

    // Searches the folder with "*" (or "/*" when it does not end with a separator).
    bool Open(const char* folder);
    // The next name; false at the end. *shortName (when asked): the short
    // name Windows keeps beside a long one, empty when there is none.
    bool Next(std::string& name, std::string* shortName = nullptr);
    bool Close(); // false when the listing could not be closed

private:
    HANDLE m_search;
    bool m_pending; // the opening search's entry is still to be returned
    WIN32_FIND_DATAW m_found;
};
