// The dump of two arbitrary bank files, as text and as JSON (input: bank 1's length in two little-endian
// bytes, then bank 1, then bank 2).
#include <QJsonDocument>
#include <QJsonObject>

#include "fuzz/FuzzSupport.h"
#include "image/ImageDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorvel::fuzz::ensureApplication();
    const auto [bank1, bank2] = quorvel::fuzz::splitBinary(data, size);
    (void)quorvel::Dump_Banks(bank1, bank2);
    // The JSON form is written as text, which Dump_Banks_Json reads back. Reading it costs more
    // than writing it, so it is read back only for the smaller dumps: they take the same paths
    // through the writer (every kind of field, record and text), and any text that does not read
    // back whole is a fault.
    const QByteArray json = quorvel::Dump_Banks_Json_Text(bank1, bank2);
    if (json.size() <= 8 * 1024) {
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
        quorvel::fuzz::require(error.error == QJsonParseError::NoError &&
                               object.contains(QStringLiteral("bank1")) &&
                               object.contains(QStringLiteral("bank2")));
    }
    return 0;
}
