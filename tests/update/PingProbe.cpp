// Runs one reachability attempt with the real ICMP layer and prints what came of it, so that a
// test can run the attempt inside a network namespace it has made:
//   update_probe ADDRESS
// prints "reachable=R ping_res=P tries=T replies=N error=E elapsed_ms=MS" on one line and then
// "message=" followed by what the user would be told (empty when the device answered).
#include <QCoreApplication>
#include <QTextStream>
#include <chrono>

#include "platform/IcmpEcho.h"
#include "text/StringTable.h"
#include "update/Reachability.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: update_probe ADDRESS\n";
        return 2;
    }
    quorvel::StringTable texts;
    texts.Fill_Default_Texts();
    quorvel::IcmpEcho echo;
    const auto began = std::chrono::steady_clock::now();
    const quorvel::PingAttempt attempt = quorvel::Send_Ping(echo, args[1], quorvel::realPingTiming());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    out << "reachable=" << int(attempt.reachable) << " ping_res=" << attempt.ping_res
        << " tries=" << attempt.tries << " replies=" << attempt.replies << " error=" << int(attempt.error)
        << " elapsed_ms=" << elapsed.count()
        << "\nmessage=" << (attempt.reachable ? QString() : quorvel::pingFailure(texts, attempt).text)
        << '\n';
    return 0;
}
