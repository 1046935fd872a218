// PdfFontFiles.h: the TrueType files that stand for the report's font faces in
// a PDF export. Fonts go to the PDF library as the bytes of a file, never by
// name: asked for "Arial" by name it picked a symbol font and every text came
// out as symbols.
#pragma once

#include <string>

// The metric-compatible family that replaces a report face: "Liberation Serif"
// for Times faces, "Liberation Mono" for Courier faces, "Liberation Sans" for
// Arial and every other face.
std::string PdfFontFamilyForFace(const std::string& face);

// Windows path of the regular TrueType file of the face's family, or where that
// family is not installed of its Windows stand-in of the same widths (Arial,
// Times New Roman, Courier New); empty when the system has neither. Each family
// is looked up once per process.
std::string PdfFontFileForFace(const std::string& face);
