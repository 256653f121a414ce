#pragma once
// The main of a benchmark of the window: Qt on the offscreen platform, then the benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>

namespace zel::bench {

inline int RunWindowBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zel::bench
