#include "bench/BenchFigures.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The entry of every benchmark without a set-up of its own: an event loop for the awaited
// work, and a home of its own so that nothing touches the user's settings. The figures
// that the benchmarks report come last.
int main(int argc, char** argv)
{
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Corvane::Bench::printFigures();
    benchmark::Shutdown();
    return 0;
}
