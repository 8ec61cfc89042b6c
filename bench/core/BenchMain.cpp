/*
 * Registers the component types before a benchmark can look one up by name, and deletes the
 * temporary scene files after the last run.
 */
#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "BenchTypes.h"
#include "registry/AllComponents.h"

int main(int argc, char** argv) {
    miasto::registerAllComponents();
    miasto::bench::registerBenchTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    miasto::bench::removeTempFiles();
    return 0;
}
