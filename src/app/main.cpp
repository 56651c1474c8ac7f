// The configurator's entry: the program state, the string table and the platform layers are
// created here and handed to the main window, which creates every other window.
#include <QApplication>

#include "app/Program.h"
#include "app/UQuorveleFirmWare.h"
#include "app/common/QtPlatform.h"
#include "text/StringTable.h"

namespace {

// Placeholders until the real layers are wired in: no network, no external program.
class NoHttp final : public quorvel::HttpGet {
public:
    QByteArray get(const QUrl&) override { return {}; }
};
class NoEcho final : public quorvel::Echo {
public:
    Result ping(const QString&, const QByteArray&, std::chrono::milliseconds) override {
        return {Outcome::Error, 0, QStringLiteral("not available")};
    }
};
class NoLauncher final : public quorvel::Launcher {
public:
    Outcome startAndWait(const QString&, std::chrono::milliseconds) override { return Outcome::NotStarted; }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));

    quorvel::QtMessages messages;
    quorvel::QtBrowser browser;
    NoHttp http;
    NoEcho echo;
    NoLauncher launcher;
    quorvel::Platform platform{messages, browser, http, echo, launcher};

    quorvel::Program program;
    quorvel::StringTable texts;
    quorvel::TFQuorveleFirmWare window(program, texts, platform);
    window.show();
    return QApplication::exec();
}
