// The configurator's entry: the program state, the string table and the platform layers are
// created here and handed to the main window, which creates every other window.
#include <csignal>

#include <QApplication>

#include "app/UQuorveleFirmWare.h"
#include "platform/IcmpEcho.h"
#include "platform/NetHttpGet.h"
#include "platform/PosixLauncher.h"
#include "shell/Identity.h"
#include "shell/Program.h"
#include "text/StringTable.h"
#include "ui/AppIcon.h"
#include "ui/QtPlatform.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    // A file-size limit must end a write with an error the program reports, not kill it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setDesktopFileName(quorvel::identity::kApplicationId);
    QApplication::setWindowIcon(quorvel::appIcon());

    // Every window opens centred: the main window on the screen, dialogs over their owner.
    const quorvel::WindowPlacement placement;
    quorvel::QtMessages messages;
    quorvel::QtBrowser browser;
    quorvel::NetHttpGet http;
    quorvel::IcmpEcho echo;
    // While the updater runs the windows keep painting; the update's modal note takes the input.
    quorvel::PosixLauncher launcher([] { QCoreApplication::processEvents(); });
    quorvel::Platform platform{messages, browser, http, echo, launcher};

    quorvel::Program program;
    quorvel::StringTable texts;
    quorvel::TFQuorveleFirmWare window(program, texts, platform);
    window.show();
    return QApplication::exec();
}
