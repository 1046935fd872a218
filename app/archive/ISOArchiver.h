// ISOArchiver.h: CISOArchiver, the archiver that builds an ISO-9660 image in
// memory and writes it as one file.
//
// Every job starts from a new, empty image; a job that took no file writes
// nothing. After the write the image file is read back and every file in it is
// compared with its source before it counts as archived.
#pragma once

#include "Archiver.h"

#include <memory>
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
    std::unique_ptr<IsoVolume> m_volume;
    CKWString m_path;
};
