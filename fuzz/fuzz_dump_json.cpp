// The JSON form of the dump of two arbitrary bank files (input as for fuzz_dump: bank 1's length
// in two little-endian bytes, then bank 1, then bank 2).
#include <QJsonDocument>
#include <QJsonObject>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "fuzz/JsonCheck.h"
#include "image/ImageDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quorvel::fuzz::require;
    quorvel::fuzz::ensureApplication();
    const auto [bank1, bank2] = quorvel::fuzz::splitBinary(data, size);

    // The text is well formed, with the two banks as its members. Dumps longer than this only
    // repeat the records and texts a shorter one holds, at a cost that grows with them.
    const QByteArray json = quorvel::Dump_Banks_Json_Text(bank1, bank2);
    if (json.size() <= 32 * 1024) {
        static quorvel::fuzz::JsonCheck check;
        require(check.wellFormed(std::string_view(json.constData(), static_cast<size_t>(json.size()))));
        require(check.topKeys() == std::vector<std::string_view>{"bank1", "bank2"});
    }

    // Qt's reader, which Dump_Banks_Json uses, reads it the same way. It costs far more than
    // writing the text, so it confirms only the smaller dumps: they take the same paths through the
    // writer (every kind of field, record and text).
    if (json.size() <= 4 * 1024) {
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
        require(error.error == QJsonParseError::NoError && object.contains(QStringLiteral("bank1")) &&
                object.contains(QStringLiteral("bank2")));
    }
    return 0;
}
