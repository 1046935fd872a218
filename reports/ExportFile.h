// ExportFile.h: CExportFile, the file an export writes. It is written under a
// temporary name beside the target and takes the target's name only when it
// is complete, so that a failed or interrupted export never leaves a cut file
// where the user expects a report, and never destroys the report saved there
// before. Writes are buffered and any failure is remembered, not thrown.
#pragma once

#include <memory>
#include <string>

class CFile;

class CExportFile {
public:
    enum EMode {
        kBinary,
        // Every line feed reaches the disk as carriage return and line feed.
        kText,
    };

    CExportFile();
    // Abandons a file that was not committed.
    ~CExportFile();
    CExportFile(const CExportFile&) = delete;
    CExportFile& operator=(const CExportFile&) = delete;

    // Creates the temporary file for the target path (an open file is abandoned
    // first); false with the error text set when it cannot be created.
    bool Open(const std::string& path, EMode mode);
    bool IsOpen() const { return m_file != nullptr; }

    // Nothing happens while no file is open or after a write failed.
    void Write(const void* data, size_t size);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Hands the buffered bytes to the temporary file, so that a failing disk
    // shows before the export goes on; the target still appears only at Commit.
    void Flush();

    // Flushes, closes and gives the file the target's name, replacing a file
    // there. False with the error text set when any write, the close or the
    // rename failed; the temporary file is then deleted and the target kept.
    bool Commit();
    // Closes and deletes the temporary file; the target stays as it was.
    void Abandon();

    bool Failed() const { return !m_error.empty(); }
    // Why the file was not written, in a sentence that does not name it: the
    // one who tells the user names it once.
    const std::string& GetError() const { return m_error; }
    const std::string& GetPath() const { return m_path; }

private:
    // Keeps the first reason.
    void Fail(const std::string& why);
    void CloseQuietly();

    std::unique_ptr<CFile> m_file;
    std::string m_path;
    std::string m_partialPath;
    EMode m_mode = kBinary;
    std::string m_buffer;
    std::string m_error;
};
