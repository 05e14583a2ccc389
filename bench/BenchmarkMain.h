#pragma once

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// Runs the benchmarks with the framework started, as the programs run.
inline int runBenchmarksWithFramework (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
