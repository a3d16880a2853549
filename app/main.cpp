/*
 * Answers two informational switches on standard output and leaves every other command line to the
 * framework's AfxWinMain, run on the application object theApp. What AfxWinMain returns becomes
 * the exit status of the process.
 */
#include "spectrel_app.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: spectrel [FILE]\n"
    "       spectrel /p FILE | /pt FILE PRINTER DRIVER PORT\n"
    "       spectrel /dde [FILE] | /Register FILE | /Unregister FILE\n"
    "Opens FILE (an .asc spectrum), prints it without a window, waits for the\n"
    "desktop's open or print request, or registers or unregisters. Switches start\n"
    "with - or /; one without a file name does nothing. Qt's own options\n"
    "(-style, -display, -reverse, ...) are Qt's and are not file names.\n"
    "Exit status after /p, /pt, /Register, /Unregister: 0 done (a print: the\n"
    "queue accepted the job), 1 not done; 3 when the display went away under\n"
    "the running program.\n";

}  // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is needed.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Recognised only as the sole argument: followed by anything else, the switch goes on to
    // AfxWinMain like any other argument.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("spectrel %s\n", SPECTREL_VERSION);
        return 0;
    }
    return AfxWinMain(theApp, argc, argv);
}
