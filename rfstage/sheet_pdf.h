// A design sheet printed to PDF by headless Chromium, run as a process with a fresh profile
// in a temporary directory, its output checked and put in place through PlotOutput.
#ifndef RFSTAGE_SHEET_PDF_H_
#define RFSTAGE_SHEET_PDF_H_

#include <string>

#include "rfstage/status.h"

namespace rfstage {

/// The path of the chromium program on PATH, or empty when it is not installed.
std::string ChromiumPath();

/// Prints `html` (a whole sheet) with `chromium` into `*pdf` (the PDF's bytes); the file
/// error when Chromium cannot be run or writes no PDF.
Status PrintHtmlToPdf(const std::string& chromium, const std::string& html, std::string* pdf);

}  // namespace rfstage

#endif  // RFSTAGE_SHEET_PDF_H_
