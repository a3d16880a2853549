#include "conversion.h"

#include "known_files.h"
#include "tools/common/progress_report.h"
#include "tools/common/watched_file.h"

#include "core/store_rule.h"
#include "framework/base/archive.h"
#include "framework/base/exceptions.h"
#include "framework/base/path_utils.h"
#include "framework/base/safe_save_file.h"

#include <array>
#include <cerrno>
#include <new>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The converter reads and writes in 64 KiB blocks, which reads a warm file
// fastest; the line rule does not depend on the buffer size.
constexpr std::size_t kBufferSize = 64 * 1024;

const CString kStandardInput = "standard input";
const CString kStandardOutput = "standard output";

// Messages for the failures that are not file failures; %1 is the input.
constexpr const char* kOutOfMemoryText = "Not enough memory to convert %1.";
constexpr const char* kOtherFailureText = "Failed to convert %1.";
// Failures that the generic text of their cause would hide; %1 is the path.
constexpr std::array<std::pair<int, const char*>, 2> kSystemErrorTexts {{
    {ENXIO, "Nothing reads from the FIFO %1: start its reader first."},
    {EPIPE, "The reader of %1 stopped reading before the output was complete."},
}};
// Refusals to write over a file; %1 is its path.
constexpr const char* kOverInputText = "Refusing to write over the input %1.";
constexpr const char* kOverOutputText = "Refusing to write over %1, the output of an earlier input.";
constexpr const char* kStandardOutputIsInputText = "Refusing to write standard output over the input %1.";

// Standard input or output, handed back unclosed whatever happens.
class CStandardFile : public CFile {
public:
    CStandardFile(int fd, const CString& name, spectrel::FileSystem& files) : CFile(files) { Attach(fd, name); }
    ~CStandardFile() override { Detach(); }
};

CString Filled(const char* text, const CString& path)
{
    CString message = text;
    message.Replace("%1", path.GetString());
    return message;
}

void Say(std::ostream& messages, const char* text, const CString& path)
{
    messages << Filled(text, path).View() << '\n';
}

CString FailureText(const CFileException& e)
{
    for (const auto& [osError, text] : kSystemErrorTexts)
        if (osError == e.m_lOsError)
            return Filled(text, e.m_strFileName);
    return e.GetErrorMessage();
}

void Store(CFile& input, CFile& output, int keepEvery)
{
    CArchive in(&input, CArchive::load, kBufferSize);
    CArchive out(&output, CArchive::store, kBufferSize);
    StoreEveryNthDataLine(in, out, keepEvery);
    out.Close();
}

// Only a shown report reads through the watching file; otherwise the
// archive reads the input itself.
void Transfer(CFile& input, CFile& output, int keepEvery, ProgressReport* progress)
{
    if (!progress) {
        Store(input, output, keepEvery);
        return;
    }
    CWatchedFile watched(input, [progress](std::string_view bytes) { progress->AddBytes(bytes.size()); });
    Store(watched, output, keepEvery);
}

void OpenInput(CFile& file, const CString& path)
{
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
}

// Converts one input to `target` (empty: standard output).
void ConvertTo(CFile& input, const CString& target, int keepEvery, spectrel::FileSystem& files,
               ProgressReport* progress)
{
    if (target.IsEmpty()) {
        CStandardFile output(STDOUT_FILENO, kStandardOutput, files);
        Transfer(input, output, keepEvery, progress);
        return;
    }
    spectrel::SafeSaveFile output(files);
    CFileException error;
    if (!output.OpenForSave(target, &error))
        throw error;
    Transfer(input, output, keepEvery, progress);
    output.Commit();
}

class Converter {
public:
    Converter(const DecimateOptions& options, std::ostream& messages, spectrel::FileSystem& files,
              ProgressReport* progress)
        : m_options(options), m_messages(messages), m_files(files), m_progress(progress)
    {
        for (const CString& input : options.inputs)
            if (input != "-")
                m_inputs.Add(input);
    }

    // Answers whether the input was converted.
    bool Convert(const CString& inputPath)
    {
        try {
            if (inputPath == "-") {
                CStandardFile input(STDIN_FILENO, kStandardInput, m_files);
                return ConvertFile(input, inputPath);
            }
            CFile input(m_files);
            OpenInput(input, inputPath);
            return ConvertFile(input, inputPath);
        } catch (const CFileException& e) {
            m_messages << FailureText(e).View() << '\n';
        } catch (const CMemoryException&) {
            Say(m_messages, kOutOfMemoryText, FullName(inputPath));
        } catch (const std::bad_alloc&) {
            Say(m_messages, kOutOfMemoryText, FullName(inputPath));
        } catch (const std::exception&) {
            Say(m_messages, kOtherFailureText, FullName(inputPath));
        }
        return false;
    }

private:
    // How messages name an input.
    static CString FullName(const CString& inputPath)
    {
        if (inputPath == "-")
            return kStandardInput;
        try {
            return MakeFullPath(inputPath);
        } catch (const CFileException&) {
            return inputPath;
        }
    }

    // How the progress line names an input.
    static CString ProgressName(const CString& inputPath)
    {
        return inputPath == "-" ? kStandardInput : FileNameOf(inputPath);
    }

    static bool IsStandardOutput(const CFile& input)
    {
        struct stat in {};
        struct stat out {};
        return ::fstat(input.m_hFile, &in) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
               in.st_dev == out.st_dev && in.st_ino == out.st_ino;
    }

    // The path the output is written to, as the system is to be given it:
    // the -d folder as written, made absolute (not folded).
    CString TargetFor(const CString& inputPath) const
    {
        if (m_options.folder.IsEmpty())
            return m_options.output;
        return MakeAbsolutePath(m_options.folder + "/" + FileNameOf(MakeFullPath(inputPath)));
    }

    // Standard output must not be the input file itself (appending to it
    // would feed the output back in); a -d target must be neither an
    // input nor an earlier output.
    bool MayWrite(const CFile& input, const CString& inputPath, const CString& target)
    {
        if (target.IsEmpty() && IsStandardOutput(input)) {
            Say(m_messages, kStandardOutputIsInputText, FullName(inputPath));
            return false;
        }
        if (m_options.folder.IsEmpty())
            return true;
        if (m_inputs.Holds(target)) {
            Say(m_messages, kOverInputText, MakeFullPath(target));
            return false;
        }
        if (m_outputs.Holds(target)) {
            Say(m_messages, kOverOutputText, MakeFullPath(target));
            return false;
        }
        return true;
    }

    bool ConvertFile(CFile& input, const CString& inputPath)
    {
        const CString target = TargetFor(inputPath);
        if (!MayWrite(input, inputPath, target))
            return false;
        const ProgressReport::FileScope scope(m_progress, ProgressName(inputPath).View(), ReportedLength(input));
        ConvertTo(input, target, m_options.keepEvery, m_files, m_progress);
        if (!m_options.folder.IsEmpty())
            m_outputs.Add(target);
        return true;
    }

    const DecimateOptions& m_options;
    std::ostream& m_messages;
    spectrel::FileSystem& m_files;
    ProgressReport* m_progress;  // null when no progress is shown
    KnownFiles m_inputs;
    KnownFiles m_outputs;
};

}  // namespace

int ConvertAll(const DecimateOptions& options, std::ostream& messages, spectrel::FileSystem& files)
{
    ProgressReport progress(STDERR_FILENO, options.inputs.size());
    Converter converter(options, messages, files, progress.Enabled() ? &progress : nullptr);
    int status = 0;
    for (const CString& input : options.inputs)
        if (!converter.Convert(input))
            status = 1;
    return status;
}
