#include "ui/startup/ui_engine.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

// Benchmarks of the screen layer: a GUI application on the offscreen platform, with the program's
// fonts, so that text is measured as the program measures it.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ui::prepareQml();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
