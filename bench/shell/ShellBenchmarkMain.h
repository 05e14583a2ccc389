#pragma once

#include "BenchmarkMain.h"

#include <cstdlib>
#include <filesystem>

// Runs the benchmarks with the framework's GUI started and the editor's data
// folder (the working copy, the manual) in a scratch folder of their own,
// removed afterwards.
inline int runShellBenchmarks (int argc, char** argv)
{
    char folder[] = "/tmp/qz61-bench-XXXXXX";

    if (::mkdtemp (folder) == nullptr)
        return 1;

    ::setenv ("XDG_DATA_HOME", folder, 1);

    const int result = runBenchmarksWithFramework (argc, argv);
    std::filesystem::remove_all (folder);
    return result;
}
