#include "support/pdf_pages.h"

#include "run_program.h"

#include <QFile>
#include <QStandardPaths>

std::vector<QStringList> PdfPageLines(const QString& path)
{
    // Run through posix_spawn rather than QProcess, whose way of starting a
    // child hides the threads started after it from ThreadSanitizer.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {};
    const ProgramRun run =
        RunProgram(QFile::encodeName(pdftotext).toStdString(), {"-layout", QFile::encodeName(path).toStdString(), "-"});
    if (run.status != 0)
        return {};
    QStringList pages = QString::fromStdString(run.out).split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    std::vector<QStringList> result;
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines.push_back(line.trimmed());
        result.push_back(lines);
    }
    return result;
}
