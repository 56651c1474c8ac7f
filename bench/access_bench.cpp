// The SNMP manager table at its full 512 rows: loading SNMP_Manager.xml into the grid, showing
// the window with it, the check before saving (duplicate pass included) and saving.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "access/SnmpManagerTable.h"
#include "access/ui/USNMPManagerAccess.h"
#include "base/Platform.h"
#include "text/StringTable.h"

namespace {

using namespace quorvel;
using namespace quorvel::snmp_manager;

// 512 enabled rows that pass every test: distinct OIDs, a few agents, every attribute set.
GridTable fullTable() {
    // Rows are filled from 1 up to rowCount(); the benchmarks below expect tableEnd() 513 after
    // loading, which is 512 data rows past row 0.
    GridTable table = makeSnmpManagerTable();
    for (int r = 1; r < table.rowCount(); ++r) {
        const QString cells[] = {
            QStringLiteral("Y"),
            QStringLiteral("192.168.%1.%2").arg(r / 200).arg(r % 200 + 1),
            QString::number(r % 3 + 1),
            QStringLiteral("Kestra"),
            QStringLiteral("1.3.6.1.4.1.%1.2.1.%2.0").arg(9000 + r).arg(r),
            QStringLiteral("Int"),
            QStringLiteral("Get"),
            QStringLiteral("N"),
            QStringLiteral("N"),
            QStringLiteral("Y"),
            QStringLiteral("5000"),
            QString::number(r * 2),
            QStringLiteral("2"),
            QStringLiteral("Float * 10"),
            QStringLiteral("N"),
            QStringLiteral("operator"),
            QStringLiteral("authpass%1").arg(r),
            QStringLiteral("privpass%1").arg(r),
            QStringLiteral("Auth Priv"),
            QStringLiteral("SHA"),
            QStringLiteral("AES"),
            QStringLiteral("Zähler %1 — Pumpenhaus Nord").arg(r),
        };
        // Column c takes cells[c - 1]; column 0 is left as makeSnmpManagerTable made it.
        for (int c = 1; c < table.columnCount(); ++c) table.setCell(r, c, cells[c - 1]);
    }
    return table;
}

// Built once on first use and shared by every caller, so filling the default texts never lands
// inside a timed loop.
const StringTable& englishTexts() {
    static const StringTable texts = [] {
        StringTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return texts;
}

class NoMessages final : public Messages {
public:
    void error(const QString&) override {}
    void warning(const QString&) override {}
    void information(const QString&) override {}
    // Every question is answered yes and every other message dropped, so the window never waits on
    // a reply.
    bool question(const QString&) override { return true; }
};

// A window needs a GUI application; benchmarks of the core do not.
QApplication* guiApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    // A core application already exists, and a QApplication cannot be created beside it, so the
    // caller skips.
    if (QCoreApplication::instance()) return nullptr;
    // A platform already chosen in the environment is kept; otherwise the window runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must outlive it, hence static.
    static int argc = 1;
    static char name[] = "quorvel_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return &app;
}

void BM_SnmpLoadFullFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SNMP_Manager.xml"));
    // saveSnmpManager gives a value only on failure; the file is written once, outside timing.
    if (saveSnmpManager(path, fullTable())) return state.SkipWithError("cannot write the file");
    GridTable table = makeSnmpManagerTable();
    for (auto _ : state) {
        // Each load starts from an emptied grid rather than one holding the previous iteration's
        // rows.
        table.resetRows();
        const TableLoad load = loadSnmpManager(path, table);
        benchmark::DoNotOptimize(load.rowsNotLoaded);
    }
    // Checked after timing, on the last load's result.
    if (table.tableEnd() != 513) state.SkipWithError("not every row loaded");
}
BENCHMARK(BM_SnmpLoadFullFile)->Unit(benchmark::kMillisecond);

void BM_SnmpWindowShowFullFile(benchmark::State& state) {
    if (!guiApplication()) return state.SkipWithError("no GUI application");
    QTemporaryDir dir;
    Program program;
    program.projectsFolder = dir.path();
    // The window finds its file through program.file, so the file is written at that same path
    // before the window is built.
    program.setConfiguration(QStringLiteral("."));
    if (saveSnmpManager(program.file(ProjectFile::SNMP_Manager), fullTable())) {
        return state.SkipWithError("cannot write the file");
    }
    NoMessages messages;
    QStringList rowBuffer;
    TFSNMPManagerAccess window(program, englishTexts(), messages, rowBuffer);
    for (auto _ : state) {
        window.FormShow();
        // Events posted while showing are handled inside the timed iteration.
        QCoreApplication::processEvents();
    }
    if (window.table().tableEnd() != 513) state.SkipWithError("not every row loaded");
}
BENCHMARK(BM_SnmpWindowShowFullFile)->Unit(benchmark::kMillisecond);

void BM_SnmpCheck512EnabledRows(benchmark::State& state) {
    const GridTable table = fullTable();
    // Confirmed before timing, so the loop measures a check that passes every row.
    if (!checkSnmpManager(table, englishTexts()).passed) return state.SkipWithError("the rows should pass");
    for (auto _ : state) benchmark::DoNotOptimize(checkSnmpManager(table, englishTexts()).passed);
}
BENCHMARK(BM_SnmpCheck512EnabledRows)->Unit(benchmark::kMillisecond);

void BM_SnmpSaveFullTable(benchmark::State& state) {
    const GridTable table = fullTable();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SNMP_Manager.xml"));
    for (auto _ : state) {
        // Each iteration overwrites the same file.
        if (saveSnmpManager(path, table)) return state.SkipWithError("cannot write the file");
    }
}
BENCHMARK(BM_SnmpSaveFullTable)->Unit(benchmark::kMillisecond);

}  // namespace
