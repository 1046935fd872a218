// PrintOut.h: the jobs of the CUPS-PDF printer that scripts/test.sh sets up as
// the default (cups-pdf.sh): its folder, and the PDF files a test's jobs wrote
// into it, once each is whole.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace PrintOut {

// The folder the printer writes into (ZM_PRINT_OUT) as a Win32 path with its
// trailing backslash; empty when the run did not set one up.
std::string Folder();

// The names of the PDF files in the folder.
std::set<std::string> PdfFiles(const std::string& folder);

// The PDF files the printer wrote since the listing before, once each is
// whole (poppler reads its pages); waits up to a minute for the first.
std::vector<std::string> WaitForNewPdfs(const std::string& folder,
                                        const std::set<std::string>& before, size_t expected);

} // namespace PrintOut
