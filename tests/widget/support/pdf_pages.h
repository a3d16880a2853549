#pragma once
// Reads a PDF back with pdftotext (poppler-utils): the text lines of each
// page, blank lines left out.

#include <QString>
#include <QStringList>

#include <vector>

// One entry per page; empty when pdftotext could not read the file.
std::vector<QStringList> PdfPageLines(const QString& path);
