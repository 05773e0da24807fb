#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace kvx::bench {

// The main of a benchmark program whose code needs a Qt application object (timers, queued
// calls, QSettings). QApplication for the ones that build widgets, offscreen unless the
// caller names a platform.
template<typename App = QCoreApplication> int runBenchmarks(int argc, char **argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

template<typename App = QCoreApplication> int runWithApp(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<App>(argc, argv);
}

} // namespace kvx::bench
