// ISOArchiver.h: CISOArchiver, the archiver that builds an ISO-9660 image in
// memory and writes it as one file.
//
// Every job starts from a new, empty image; a job that took no file writes
// nothing. A name already taken in an image directory (case ignored, as
// Windows reads the image) gives the next file " (2)", " (3)", ... After the
// write the image file is read back and every file in it is compared with its
// source before it counts as archived. Stop abandons the job in hand: an
// image being written is dropped (what was at the target stays) and nothing
// is confirmed; while it is read back, the files not yet compared are not.
#pragma once

#include "Archiver.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct IsoVolume;

class CISOArchiver : public IArchiver {
public:
    explicit CISOArchiver(ArchivePercentFn percent);
    ~CISOArchiver() override;

    int Archive() override;
    int Stop() override;
    int AddFile(const char* target, const char* source, const char* subfolder,
                LONG fileTime) override;
    int GetKind() const override { return 3; }
    LONGLONG GetSizeMB() const override;
    void Reset() override;

private:
    // A file taken into the image in this job.
    struct SAdded {
        CKWString source;
        CKWString name;        // its path in the image, '/'-separated, as the program spells it
        std::string imagePath; // the same in UTF-8, as the image spells it
    };

    // A new, empty image: the files of this job are forgotten.
    void NewVolume();
    // Finds or makes the image directories of a subfolder (backslashes): the
    // directory's path in *name (ANSI) and *imagePath (UTF-8), both ending with
    // '/'. A negative code of the image writer when one cannot be made.
    int MakeDirectories(const CKWString& subfolder, CKWString* name, std::string* imagePath);
    // Reads the written image back and confirms every file whose bytes equal
    // its source's; 0 when all were confirmed.
    int Verify();

    std::unique_ptr<IsoVolume> m_volume; // the same object for the archiver's life
    CKWString m_path;
    std::vector<SAdded> m_added;
    std::atomic<bool> m_stop{false};
};
