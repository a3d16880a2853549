// spectrel-bench-doc FILE OUTPUT [N]: times the windowed program's open and
// save transfer on FILE: the load into a CSpectrelDoc and the store of every
// N-th (default 16th) data line to OUTPUT, both through the 4096-byte
// archive. OUTPUT is removed afterwards. Prints one line: load and store
// wall times in seconds.

#include "app/spectrel_doc.h"

#include "framework/base/exceptions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "Usage: spectrel-bench-doc FILE OUTPUT [N]\n");
        return 2;
    }
    const CString output = argv[2];
    try {
        CSpectrelDoc document;
        if (argc == 4)
            document.m_nKeepEvery = std::atoi(argv[3]);
        auto start = std::chrono::steady_clock::now();
        document.OnOpenDocument(argv[1]);
        const double load = SecondsSince(start);

        start = std::chrono::steady_clock::now();
        document.OnSaveDocument(output);
        const double store = SecondsSince(start);
        ::unlink(output.GetString());

        std::printf("load %.6f store %.6f lines %lld\n", load, store,
                    static_cast<long long>(document.m_dataLines.GetSize().Get()));
    } catch (const CFileException& e) {
        ::unlink(output.GetString());
        std::fprintf(stderr, "%s\n", e.GetErrorMessage().GetString());
        return 1;
    } catch (const CException& e) {
        ::unlink(output.GetString());
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
