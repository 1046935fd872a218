// Converter.h: the exporters of one component class to one format
// (CConverter), the output of one format for one report (CConvertDescriptor and
// its typed wrapper CSpecConvertDscr<T>), and the record by which the export
// walk hands one component part to a converter (SConvertContext).
#pragma once

#include <windows.h>

#include <string>

class CComponent;

// Format indexes, the same in a component's converters, a report's descriptors
// and the preview's format commands.
enum EExportFormat {
    kExportPdf = 0,
    kExportXls = 1,
    kExportHtml = 2,
    kExportCsv = 3,
    kExportRtf = 4,
};

// Filled by the export walk for every placement; converters only read it.
struct SConvertContext {
    // Table: first body row of the part; chart: bitmap page; texts and lines: 0.
    int part = 0;
    // What Measure returned for the part.
    int cx = 0;
    int cy = 0;
    // 0 for a component's first part, 1 for every later part.
    int continued = 0;
    // Report page at zoom 1.0: 814 x 1054, or 1054 x 814 in landscape.
    int pageWidth = 814;
    int pageHeight = 1054;
    // Counted from 1.
    int pageNumber = 1;
    int pageCount = 1;
    COLORREF background = 0xFFFFFF;
    int marginLeft = 50;
    int marginTop = 50;
    int marginRight = 50;
    int marginBottom = 50;
    // 1 only for the last placement of the last page.
    int last = 0;
};

// The output of one format for one report window; the window owns it and
// deletes every format's descriptor alike.
class CConvertDescriptor {
public:
    virtual ~CConvertDescriptor() = default;
    // Called by the export walk after the last page. Ends a run that no converter
    // ended (its last placement had no converter of this format): writes what the
    // format still owes, closes the output and clears the format's run state.
    // True when the whole export reached its file; false when opening or any
    // write failed, when nothing was opened, or when the run could not be ended;
    // the output is then not left at its path as if it were complete.
    virtual bool FinishRun() = 0;
    // Called by the export walk, before FinishRun, when no converter took any
    // part of the report (a report without pages, or one of parts that the
    // format has no converter for, as charts in CSV): the output says so in
    // the text instead of being an empty file or a document without a page.
    virtual void WriteNotice(const std::string& text) = 0;
    // Ends a run that broke off midway (a converter raised an error): whatever
    // the run wrote is deleted, and the file at its path stays as it was.
    virtual void AbandonRun() = 0;
    // Why the last run failed, in words for the user; empty after a good run.
    virtual std::string GetError() const = 0;
};

// One format's descriptor object T, owned. A converter knows its format by this
// exact type. T provides bool FinishRun(), void WriteNotice(const std::string&),
// void AbandonRun() and std::string GetError() const.
template <class T> class CSpecConvertDscr : public CConvertDescriptor {
public:
    explicit CSpecConvertDscr(T* descriptor) : m_descriptor(descriptor) {}
    ~CSpecConvertDscr() override { delete m_descriptor; }
    CSpecConvertDscr(const CSpecConvertDscr&) = delete;
    CSpecConvertDscr& operator=(const CSpecConvertDscr&) = delete;

    T* GetDescriptor() const { return m_descriptor; }

    bool FinishRun() override { return m_descriptor != nullptr && m_descriptor->FinishRun(); }
    void WriteNotice(const std::string& text) override {
        if (m_descriptor != nullptr)
            m_descriptor->WriteNotice(text);
    }
    void AbandonRun() override {
        if (m_descriptor != nullptr)
            m_descriptor->AbandonRun();
    }
    std::string GetError() const override {
        return m_descriptor != nullptr ? m_descriptor->GetError()
                                       : std::string("The export has no output.");
    }

private:
    T* m_descriptor;
};

// The format's descriptor object when the descriptor is of that format, else none.
template <class T> T* GetFormatDescriptor(CConvertDescriptor* descriptor) {
    auto* spec = dynamic_cast<CSpecConvertDscr<T>*>(descriptor);
    return spec != nullptr ? spec->GetDescriptor() : nullptr;
}

// Writes one component class into one format.
class CConverter {
public:
    virtual ~CConverter() = default;
    // 1 when the call was handled; 0 when the descriptor is not of the
    // converter's format, has no output, or the component is not of its class.
    virtual int Convert(CComponent* component, CConvertDescriptor* descriptor,
                        const SConvertContext& context) = 0;
};
