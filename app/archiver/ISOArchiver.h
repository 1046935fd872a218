// ISOArchiver.h: CISOArchiver, the archiver that builds an ISO-9660 image in
// memory and writes it as one file.
//
// Every job starts from a new, empty image; a job that took no file writes
// nothing. A name already taken in an image directory (case ignored, as
// Windows reads the image) gives the next file " (2)", " (3)", ... While the
// image is written every source is checksummed as it is read; then the image
// file is read back and a file counts as archived only when its bytes in the
// image have that checksum and its source is still the file that was read.
// A source that is removed, or cannot be read, before the writer reaches it
// stops the writer there: the image is written again without the sources
// that cannot be read then, which are left out.
// Stop abandons the job in hand: an image being written is dropped (what was
// at the target stays) and nothing is confirmed; while it is read back, the
// files not yet compared are not.
#pragma once

#include "ArchiveChecksum.h"
#include "Archiver.h"
#include "ISOImageReader.h"
#include "SourceState.h"

#include "iso/IsoVolume.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CISOArchiver : public IArchiver, private IsoFileObserver {
public:
    explicit CISOArchiver(ArchivePercentFn percent);
    ~CISOArchiver() override;

    int Archive() override;
    int Stop() override;
    int AddFile(const char* target, const char* source, const char* subfolder,
                LONG fileTime) override;
    LONGLONG GetSizeMB() const override;
    void Reset() override;
    void RemoveLeftovers(const char* target) override;

private:
    // A file taken into the image in this job.
    struct SAdded {
        IsoDirectory* folder = nullptr; // in the image; holds item
        IsoNode* item = nullptr;        // the file (or folder) in the image
        CKWString source;
        CKWString name;        // its path in the image, '/'-separated, as the program spells it
        std::string imagePath; // the same in UTF-8, as the image spells it
        // Filled in as the image is written: the source as it was read, the
        // checksum of what was read.
        bool written = false;
        SSourceState state;
        CArchiveChecksum checksum;
    };

    void FileStarts(const IsoFile* file, const IsoPathStatus& status) override;
    void FileBytes(const unsigned char* data, size_t count) override;
    // The image writer's progress, to the percent of the archiver whose volume
    // is written: the first half of the percent. An image written again goes
    // on from where the last pass stopped, over what is left of that half.
    static void WriteProgress(IsoVolume* volume, double percent);
    // done of total files read back: the second half of the percent.
    void ReportVerified(size_t done, size_t total) const;

    // A new, empty image: the files of this job are forgotten.
    void NewVolume();
    // Finds or makes the image directories of a subfolder (backslashes): the
    // directory in *directory, its path in *name (ANSI) and *imagePath (UTF-8),
    // both ending with '/'; *made counts the directories made. A negative code
    // of the image writer when one cannot be made.
    int MakeDirectories(const CKWString& subfolder, IsoDirectory** directory, CKWString* name,
                        std::string* imagePath, int* made);
    // Whether the estimated image has reached the size limit. The estimate
    // walks the whole tree, so it is asked only once the files added since it
    // was last asked could have taken the image to the limit.
    bool LimitReached();
    // Writes the image, again without the sources that stopped the writer,
    // and reads it back; 0 when every file that went in was confirmed.
    int WriteAndVerify();
    int WriteImage();
    // After a write that failed with result: takes the sources that stopped
    // it out of the image and leaves them out; how many.
    size_t LeaveOutFailedSources(int result);
    // Reads the written image back and confirms every file that holds what
    // was read from its source; 0 when all were confirmed.
    int Verify();
    // Whether the image's item holds the added file's source.
    bool Holds(CISOImageReader& reader, const CISOImageReader::SItem& item, const SAdded& added);

    std::unique_ptr<IsoVolume> m_volume; // the same object for the archiver's life
    ArchivePercentFn m_percent;
    CKWString m_path;
    std::vector<SAdded> m_added;
    std::unordered_map<const IsoNode*, size_t> m_addedNodes; // the index in m_added
    SAdded* m_writing = nullptr; // the file whose bytes the writer is reading
    // The names in each image directory, upper-cased (Windows compares names
    // so): the directory of that name, or null for a file.
    std::unordered_map<const IsoDirectory*, std::unordered_map<std::u16string, IsoDirectory*>>
        m_names;
    ULONGLONG m_estimate = 0; // bytes, when the estimate was last asked
    ULONGLONG m_growth = 0;   // at most this many bytes added since
    double m_passStart = 0.0; // the percent at which the image's current write began
    double m_written = 0.0;   // the percent the writes reached
    std::atomic<bool> m_stop{false};
};
