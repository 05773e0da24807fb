#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace kvx::bench {

// The main of a benchmark program whose code needs a Qt application object (timers, queued
// calls, QSettings). QApplication for the ones that build widgets.
template<typename App = QCoreApplication> int runWithApp(int argc, char **argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kvx::bench
