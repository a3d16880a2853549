#include "conversion.h"

#include "known_files.h"
#include "mapped_input.h"
#include "parallel_conversion.h"
#include "turn_order.h"
#include "tools/common/progress_report.h"
#include "tools/common/watched_file.h"

#include "core/store_rule.h"
#include "framework/base/lines/archive.h"
#include "framework/base/lines/chunk_runner.h"
#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"
#include "framework/base/files/safe_save_file.h"
#include "framework/base/lines/thread_count.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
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
// An input that got shorter or was written while it was converted; %1 is
// its path.
constexpr const char* kInputChangedText = "%1 changed while it was being converted; its conversion is incomplete.";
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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A regular input in byte ranges, mapped where the system maps it (and
// read through the program's own file system), else read by position. An
// input whose size or modification time differs at the end changed while
// it was read.
void ConvertRegularInChunks(CFile& input, CFile& output, int keepEvery, const ChunkedConversion& how,
                            spectrel::ByteCount size)
{
    spectrel::FileSystem& files = input.Files();
    const CString& name = input.GetFilePath();
    struct stat before {};
    if (files.StatOpen(input.m_hFile, before) != 0)
        before = {};
    spectrel::ReadAt read = spectrel::PreadFrom(files, input.m_hFile, name);
    std::unique_ptr<RangeInput> ranges;
    if (&files == &spectrel::RealFileSystem())
        ranges = MappedInput::Map(input.m_hFile, size, name, read);
    if (!ranges)
        ranges = std::make_unique<ReadInput>(read, size, name);
    ConvertInChunks(*ranges, output, keepEvery, how);
    struct stat after {};
    if (files.StatOpen(input.m_hFile, after) != 0 || !SameFile(before, after))
        throw InputChangedException(name);
}

// `threads` above 1 converts a large regular input in chunks; the input must
// then be read from its start (a named file, not standard input).
void Store(CFile& input, CFile& output, int keepEvery, std::size_t threads)
{
    ChunkedConversion how;
    how.threads = threads;
    const spectrel::ByteCount size(static_cast<spectrel::ByteCount::Raw>(input.IsRegular() ? input.GetLength() : 0));
    if (input.IsRegular() && how.Splits(size) && keepEvery >= 1) {
        ConvertRegularInChunks(input, output, keepEvery, how, size);
        return;
    }
    CArchive in(&input, CArchive::load, kBufferSize);
    CArchive out(&output, CArchive::store, kBufferSize);
    StoreEveryNthDataLine(in, out, keepEvery);
    out.Close();
}

// Only a shown report reads through the watching file; otherwise the
// archive reads the input itself. A conversion in chunks reads the input by
// position, so its bytes are counted when it ends.
void Transfer(CFile& input, CFile& output, int keepEvery, std::size_t threads, ProgressReport* progress)
{
    if (!progress) {
        Store(input, output, keepEvery, threads);
        return;
    }
    if (threads > 1 && input.IsRegular()) {
        Store(input, output, keepEvery, threads);
        progress->AddBytes(static_cast<std::size_t>(input.GetLength()));
        return;
    }
    CWatchedFile watched(input, [progress](std::string_view bytes) { progress->AddBytes(bytes.size()); });
    Store(watched, output, keepEvery, 1);
}

void OpenInput(CFile& file, const CString& path)
{
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw error;
}

// Opens `target` for a safe save and converts the input into it; the
// output is moved into place only by its Commit.
void ConvertUncommitted(CFile& input, spectrel::SafeSaveFile& output, const CString& target, int keepEvery,
                        std::size_t threads, ProgressReport* progress)
{
    CFileException error;
    if (!output.OpenForSave(target, &error))
        throw error;
    Transfer(input, output, keepEvery, threads, progress);
}

// Converts one input to `target` (empty: standard output).
void ConvertTo(CFile& input, const CString& target, int keepEvery, std::size_t threads, spectrel::FileSystem& files,
               ProgressReport* progress)
{
    if (target.IsEmpty()) {
        CStandardFile output(STDOUT_FILENO, kStandardOutput, files);
        Transfer(input, output, keepEvery, threads, progress);
        return;
    }
    spectrel::SafeSaveFile output(files);
    ConvertUncommitted(input, output, target, keepEvery, threads, progress);
    output.Commit();
}

class Converter {
public:
    Converter(const DecimateOptions& options, std::ostream& messages, spectrel::FileSystem& files,
              ProgressReport* progress)
        : m_options(options), m_messages(messages), m_files(files), m_progress(progress)
    {
        try {
            const std::string folder = std::filesystem::current_path().string();
            m_workingFolder = folder == "/" ? "" : folder.c_str();
        } catch (const std::filesystem::filesystem_error&) {
            m_anchored = false;  // every path is made absolute where it is used
        }
        for (const CString& input : options.inputs)
            if (input != "-")
                m_inputs.Add(Anchored(input));
    }

    // Answers whether the input was converted; a large regular input is
    // converted on `threads` threads.
    bool Convert(const CString& inputPath, std::size_t threads)
    {
        try {
            if (inputPath == "-") {
                CStandardFile input(STDIN_FILENO, kStandardInput, m_files);
                return ConvertFile(input, inputPath, 1);
            }
            CFile input(m_files);
            OpenInput(input, inputPath);
            return ConvertFile(input, inputPath, threads);
        } catch (...) {
            Report(std::current_exception(), inputPath);
        }
        return false;
    }

    // The inputs of -d (named files) on `jobs` threads, each input on one:
    // every input gets the outcome and the messages, in input order, that
    // Convert gives it in turn. The conversions run ahead; what depends on
    // the inputs before (an output that an earlier input wrote) is decided
    // in input order, before an output is moved into place.
    int ConvertInParallel(const std::vector<CString>& inputs, std::size_t jobs)
    {
        TurnOrder turns(jobs);
        int status = 0;
        std::vector<CString> folders;  // to flush to the disk once each, at the end
        spectrel::RunChunks(inputs.size(), jobs, [&](std::size_t k) {
            try {
                Prepared prepared(Anchored(inputs[k]), m_files);
                prepared.Run(m_options.keepEvery, [this](const CString& path) { return TargetFor(path); });
                turns.Await(k);
                {
                    // In input order: one file at a time counts as done.
                    const ProgressReport::FileScope scope(m_progress, ProgressName(inputs[k]).View(), 0);
                    if (!Finish(prepared, folders))
                        status = 1;
                }
                turns.End();
            } catch (...) {
                turns.Abort();
                throw;
            }
        });
        // The outputs' names are on the disk before the run reports them done.
        for (const CString& folder : folders)
            spectrel::SyncFolder(m_files, folder);
        return status;
    }

private:
    // One input of a parallel -d run, converted but not yet moved into
    // place, with what went wrong on the way.
    struct Prepared {
        Prepared(const CString& path, spectrel::FileSystem& files) : inputPath(path), input(files), output(files) {}

        template <class NameTarget>
        void Run(int keepEvery, NameTarget nameTarget)
        {
            try {
                OpenInput(input, inputPath);
                target = nameTarget(inputPath);
            } catch (...) {
                early = std::current_exception();
                return;
            }
            try {
                ConvertUncommitted(input, output, target, keepEvery, 1, nullptr);
                // On the disk side by side with the other inputs' outputs.
                output.Sync();
                struct stat info {};
                if (output.Files().StatOpen(output.m_hFile, info) == 0)
                    written = KnownFiles::FileId {info.st_dev, info.st_ino};
            } catch (...) {
                late = std::current_exception();
            }
        }

        CString inputPath;
        CFile input;
        CString target;
        spectrel::SafeSaveFile output;
        std::optional<KnownFiles::FileId> written;  // the output's file
        std::exception_ptr early;                   // opening the input, naming the target
        std::exception_ptr late;                    // converting
    };

    // Decides a prepared input's outcome as Convert would have: an input
    // that cannot be opened, a refused target, a failed conversion, else
    // the output moved into place.
    // Only the move into place is left to do here, in input order: the
    // output is on the disk already, and its folder is added to `folders`
    // to be flushed once at the end.
    bool Finish(Prepared& prepared, std::vector<CString>& folders)
    {
        if (prepared.early) {
            Report(prepared.early, prepared.inputPath);
            return false;
        }
        const std::optional<KnownFiles::Name> target = KnownFiles::Look(prepared.target);
        if (!MayWrite(prepared.input, prepared.inputPath, prepared.target, target))
            return false;  // the uncommitted output goes with `prepared`
        try {
            if (prepared.late)
                std::rethrow_exception(prepared.late);
            prepared.output.Commit(spectrel::SafeSaveFile::FolderSync::later);
        } catch (...) {
            Report(std::current_exception(), prepared.inputPath);
            return false;
        }
        if (const CString folder = prepared.output.FolderToSync();
            !folder.IsEmpty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
        if (target)
            m_outputs.Add({target->absolute, prepared.written});
        return true;
    }

    // The message for a failed input.
    void Report(const std::exception_ptr& failure, const CString& inputPath)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const CFileException& e) {
            m_messages << FailureText(e).View() << '\n';
        } catch (const InputChangedException& e) {
            Say(m_messages, kInputChangedText, e.m_strFileName);
        } catch (const CMemoryException&) {
            Say(m_messages, kOutOfMemoryText, FullName(inputPath));
        } catch (const std::bad_alloc&) {
            Say(m_messages, kOutOfMemoryText, FullName(inputPath));
        } catch (const std::exception&) {
            Say(m_messages, kOtherFailureText, FullName(inputPath));
        }
    }

    // A relative path made absolute with the working folder looked up once
    // (what MakeAbsolutePath gives, without asking the system each time).
    CString Anchored(const CString& path) const
    {
        if (!m_anchored || path.IsEmpty() || path == "-" || path.View().front() == '/')
            return path;
        return m_workingFolder + "/" + path;
    }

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
        return MakeAbsolutePath(Anchored(m_options.folder) + "/" + FileNameOf(MakeFullPath(inputPath)));
    }

    // Standard output must not be the input file itself (appending to it
    // would feed the output back in); a -d target must be neither an
    // input nor an earlier output.
    bool MayWrite(const CFile& input, const CString& inputPath, const CString& target)
    {
        return MayWrite(input, inputPath, target, KnownFiles::Look(target));
    }
    // The same with the target looked up once (none: a path too long to
    // name any file).
    bool MayWrite(const CFile& input, const CString& inputPath, const CString& target,
                  const std::optional<KnownFiles::Name>& name)
    {
        if (target.IsEmpty() && IsStandardOutput(input)) {
            Say(m_messages, kStandardOutputIsInputText, FullName(inputPath));
            return false;
        }
        if (m_options.folder.IsEmpty())
            return true;
        if (name && m_inputs.Holds(*name)) {
            Say(m_messages, kOverInputText, MakeFullPath(target));
            return false;
        }
        if (name && m_outputs.Holds(*name)) {
            Say(m_messages, kOverOutputText, MakeFullPath(target));
            return false;
        }
        return true;
    }

    bool ConvertFile(CFile& input, const CString& inputPath, std::size_t threads)
    {
        const CString target = TargetFor(inputPath);
        if (!MayWrite(input, inputPath, target))
            return false;
        const ProgressReport::FileScope scope(m_progress, ProgressName(inputPath).View(), ReportedLength(input));
        ConvertTo(input, target, m_options.keepEvery, threads, m_files, m_progress);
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
    CString m_workingFolder;  // "" for the root
    bool m_anchored = true;
};

}  // namespace

int ConvertAll(const DecimateOptions& options, std::ostream& messages, spectrel::FileSystem& files)
{
    ProgressReport progress(STDERR_FILENO, options.inputs.size());
    Converter converter(options, messages, files, progress.Enabled() ? &progress : nullptr);
    const std::size_t jobs = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : spectrel::DefaultThreadCount();
    // Several inputs share the threads, one each (-d only: standard output
    // takes the inputs one after the other); a single input takes them all.
    if (options.inputs.size() > 1 && !options.folder.IsEmpty() && jobs > 1)
        return converter.ConvertInParallel(options.inputs, jobs);
    int status = 0;
    for (const CString& input : options.inputs)
        if (!converter.Convert(input, options.inputs.size() == 1 ? jobs : 1))
            status = 1;
    return status;
}
