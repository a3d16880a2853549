/*
 * Takes the tool from its arguments to its exit status. RunPlot answers usage errors, help and
 * version itself and leaves the plotting to a Plotter, which reads the inputs in order, prints
 * their loss tables and draws a figure for each, or gathers the readings for one overlaid figure
 * at the end. A failed input or figure is reported and turns the status to 1 while the remaining
 * inputs go on. The identity of each file opened is kept, and Draw compares its target with them
 * before writing.
 */
#include "plot_main.h"

#include "file_reading.h"

#include "plot/legend_text.h"
#include "plot/loss_table.h"
#include "plot_options.h"
#include "tools/common/progress_report.h"
#include "tools/common/watched_file.h"

#include "framework/base/exceptions.h"
#include "framework/base/files/path_utils.h"
#include "framework/base/files/safe_save_file.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kProgram = "spectrel-plot";
const CString kStandardInput = "standard input";

// Standard input, handed back unclosed.
class CStandardInput : public CFile {
public:
    CStandardInput() { Attach(STDIN_FILENO, kStandardInput); }
    ~CStandardInput() override { Detach(); }
};

struct Plotted {
    std::string name;   // how messages name the input: as given
    std::string label;  // how figures name it: its file name
    // Null when the input could not be read or plotted; the reason has been reported by then.
    std::unique_ptr<SpectrumReading> reading;
};

class Plotter {
public:
    Plotter(const PlotOptions& options, std::ostream& out, std::ostream& err, const std::vector<FigureWriter>& writers)
        : m_options(options), m_out(out), m_err(err), m_writers(writers),
          m_progress(STDERR_FILENO, options.inputs.size())
    {
    }

    int Run()
    {
        std::vector<Plotted> overlaid;
        for (const std::string& input : m_options.inputs) {
            Plotted plotted = Read(input);
            if (!plotted.reading)
                continue;
            // The table goes out before the figure is drawn, so it is printed even if the figure
            // then fails. The flush keeps it in order with messages on the other stream.
            if (m_options.error)
                m_out << LossTable(*plotted.reading, plotted.name, YLabel(*plotted.reading)) << std::flush;
            // An overlaid figure needs all readings at once, so they stay in memory until the loop
            // ends. Otherwise a reading is released at the end of its own round.
            if (m_options.overlay)
                overlaid.push_back(std::move(plotted));
            else
                Draw({{plotted.reading.get(), plotted.label}}, FigurePath(m_options, input));
        }
        // When no input could be plotted, no overlaid figure is drawn.
        if (!overlaid.empty()) {
            std::vector<FigureInput> inputs;
            for (const Plotted& plotted : overlaid)
                inputs.push_back({plotted.reading.get(), plotted.label});
            // The empty input name is not used: with --overlay the path comes from -o or from the
            // fixed overlay name.
            Draw(inputs, FigurePath(m_options, {}));
        }
        return m_status;
    }

private:
    static std::string YLabel(const SpectrumReading& reading)
    {
        return YAxisLabel(reading.labels.yUnits, reading.all.MinY(), reading.all.MaxY());
    }

    void Fail(const std::string& message)
    {
        m_err << kProgram << ": " << message << '\n' << std::flush;
        // Nothing sets the status back to 0, so a single failure shows in the exit status whatever
        // succeeds later.
        m_status = 1;
    }

    // Answers the input's reading, or none (said why) when it cannot be
    // plotted.
    Plotted Read(const std::string& input)
    {
        const std::string name = input == "-" ? std::string(kStandardInput.View()) : input;
        Plotted plotted {name, std::string(FileNameOf(CString(name)).View()), nullptr};
        try {
            if (input == "-") {
                CStandardInput file;
                plotted.reading = ReadFile(file, plotted.label);
            } else {
                CFile file;
                CFileException error;
                if (!file.Open(CString(input), CFile::modeRead, &error))
                    throw error;
                // Noted before the reading starts, so a file whose reading fails is still
                // protected from being overwritten.
                m_inputs.push_back(IdentityOf(file.m_hFile));
                plotted.reading = ReadFile(file, plotted.label);
            }
        } catch (const CFileException& e) {
            // Failures end here and not in Run, so the loop can go on to the next input. Running
            // out of memory can arrive as the framework's exception or as the standard one, and
            // both get the same message.
            Fail(std::string(e.GetErrorMessage().View()));
        } catch (const CMemoryException&) {
            Fail("not enough memory to read " + plotted.name);
        } catch (const std::bad_alloc&) {
            Fail("not enough memory to read " + plotted.name);
        }
        // Dropping the reading makes an input that cannot be plotted look to Run like one that
        // could not be read.
        if (plotted.reading && !Plottable(*plotted.reading, plotted.name))
            plotted.reading.reset();
        return plotted;
    }

    // `name`: how the progress line names the input.
    std::unique_ptr<SpectrumReading> ReadFile(CFile& file, const std::string& name)
    {
        ReadingRequest request;
        request.keepEvery = m_options.keepEvery;
        if (m_options.error)
            request.lossIntervals = LossIntervals(m_options);
        const bool watching = m_progress.Enabled();
        if (watching)
            request.progress = [this](std::uint64_t bytes) { m_progress.AddBytes(bytes); };
        // A named local, so that it lasts until the whole file has been read.
        const ProgressReport::FileScope scope(watching ? &m_progress : nullptr, name, ReportedLength(file));
        return std::make_unique<SpectrumReading>(ReadSpectrum(file, request));
    }

    static std::string OverflowText(const SeriesSketch& all)
    {
        // Both ends can be finite while their difference is not: from -1e308 to 1e308 the span
        // overflows to infinity. The wavenumbers are tested first, and if their span is finite the
        // message names the ordinates.
        const bool x = !std::isfinite(all.MaxX() - all.MinX());
        // %g writes at most 13 characters for a double, as in -1.79769e+308, so two of them with "
        // to " and the ending zero take 31 at most.
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", x ? all.MinX() : all.MinY(), x ? all.MaxX() : all.MaxY());
        return std::string(x ? "the wavenumbers" : "the ordinates") + " run from " + range +
               ", a span too large to plot (scale the values down first)";
    }

    bool Plottable(const SpectrumReading& reading, const std::string& name)
    {
        // Unreadable lines are only a warning: they go straight to m_err and not through Fail, so
        // the exit status stays as it was. Positions count from 0 inside and from 1 in the
        // message.
        if (reading.unreadable > 0)
            m_err << kProgram << ": " << name << ": " << LinesText(reading.unreadable)
                  << " could not be read as two numbers (the first is data line " << reading.firstUnreadable + 1
                  << ")\n"
                  << std::flush;
        if (reading.all.Count() > 0 && !reading.all.SpansFit()) {
            Fail(name + ": " + OverflowText(reading.all));
            return false;
        }
        if (reading.all.Count() > 0)
            return true;
        if (reading.dataLines == 0)
            Fail(name + ": no data lines to plot (nothing follows a line that begins with \"#DATA\")");
        else
            Fail(name + ": no data line reads as two numbers, so there is nothing to plot");
        return false;
    }

    // Device and inode together name a file whatever path leads to it, so "a.svg", "./a.svg" and a
    // hard link to it compare equal.
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        bool known = false;
    };

    static FileIdentity IdentityOf(int fd)
    {
        struct stat info {};
        // Pipes, terminals and other devices stay unknown and match nothing, so reading from and
        // writing to the same terminal is not refused.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            return {};
        return {info.st_dev, info.st_ino, true};
    }

    bool IsAnInput(const std::string& path) const
    {
        struct stat info {};
        // A path that does not exist yet cannot be an input. stat follows symbolic links, so a
        // link that leads to an input is recognised too.
        if (::stat(path.c_str(), &info) != 0)
            return false;
        for (const FileIdentity& input : m_inputs)
            if (input.known && input.device == info.st_dev && input.inode == info.st_ino)
                return true;
        return false;
    }

    const FigureWriter* WriterFor(const std::string& format) const
    {
        for (const FigureWriter& writer : m_writers)
            if (format == writer.format)
                return &writer;
        return nullptr;
    }

    void Draw(const std::vector<FigureInput>& inputs, const std::string& path)
    {
        const FigureWriter* writer = WriterFor(m_options.format);
        if (!writer) {
            Fail("this build cannot write " + m_options.format + " figures");
            return;
        }
        if (IsAnInput(path)) {
            Fail("refusing to write the figure over the input " + path);
            return;
        }
        // The whole figure is made in memory before the output is opened, so a failure to lay it
        // out or encode it leaves an existing file at that path untouched.
        const std::string bytes =
            writer->write(LayOutFigure(inputs, m_options.keepEvery, m_options.width, m_options.height));
        if (bytes.empty()) {
            Fail("could not make the " + m_options.format + " figure for " + path);
            return;
        }
        try {
            spectrel::SafeSaveFile file;
            CFileException error;
            if (!file.OpenForSave(CString(path), &error))
                throw error;
            file.Write(bytes.data(), bytes.size());
            file.Commit();
        } catch (const CFileException& e) {
            Fail(std::string(e.GetErrorMessage().View()));
        }
    }

    // The options, streams and writers are held by reference and must outlive the Plotter. In
    // RunPlot they do, since the Plotter is a temporary that ends with the return statement.
    const PlotOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    const std::vector<FigureWriter>& m_writers;
    ProgressReport m_progress;
    std::vector<FileIdentity> m_inputs;  // the regular files read
    int m_status = 0;
};

}  // namespace

int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::vector<FigureWriter>& writers)
{
    const ParsedPlotLine parsed = ParsePlotLine(args);
    // A usage error is reported before the action is looked at, so a bad command line yields
    // status 2 even when it also asks for help.
    if (!parsed.error.empty()) {
        err << kProgram << ": " << parsed.error << "\n"
            << "Try 'spectrel-plot --help'.\n";
        return 2;
    }
    switch (parsed.options.action) {
    case PlotOptions::Action::help: out << PlotUsageText(); return 0;
    case PlotOptions::Action::version: out << kProgram << " " << SPECTREL_VERSION << "\n"; return 0;
    case PlotOptions::Action::plot: break;
    }
    return Plotter(parsed.options, out, err, writers).Run();
}
