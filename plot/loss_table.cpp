/*
 * Sets out the losses of one spectrum's reading as plain text: a heading, then a row per interval,
 * with each difference also given as a percentage of the ordinate's whole range.
 */
#include "loss_table.h"

#include <cstdio>

namespace {

// The widths must match kRow's: its %8.3f%% fills 8 places and a percent sign, hence %9s here.
constexpr const char* kHeading = "%6s %10s %12s %9s %14s %12s %9s\n";
constexpr const char* kRow = "%6d %10llu %12.4g %8.3f%% %14.2f %12.4g %8.3f%%\n";

std::string Printed(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double Share(double value, double range)
{
    // A flat spectrum has range 0, and 0 is answered instead of dividing by it; 0.5 over a range
    // of 20 gives 2.5.
    return range > 0 ? 100 * value / range : 0;
}

}  // namespace

std::string LossTable(const SpectrumReading& reading, const std::string& name, const std::string& yLabel)
{
    const double range = reading.all.MaxY() - reading.all.MinY();
    std::string table = name + ": " + std::to_string(reading.all.Count()) + " points, ordinate " +
                        Printed("%.6g to %.6g", reading.all.MinY(), reading.all.MaxY()) + " (" + yLabel +
                        "), differences from the whole spectrum:\n";
    table += Printed(kHeading, "N", "kept", "largest", "of range", "at wavenumber", "RMS", "of range");
    for (const ThinningLoss& loss : reading.losses)
        table += Printed(kRow, loss.every, static_cast<unsigned long long>(loss.kept), loss.largest,
                         Share(loss.largest, range), loss.largestAtX, loss.rms, Share(loss.rms, range));
    return table;
}
